// The page editor's two renderings of its page, Save As HTML and the keyword palette's Auto
// fill, with the application's library and the book's contents.

#include "TestText.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "platform/Preferences.h"
#include "windows/editor/MetaDataWin.h"
#include "windows/editor/PageClipboard.h"
#include "windows/editor/TextWin.h"

#include "FixtureBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs a real editor window on a small book in a temporary folder. The page under test, 100001,
// holds a placeholder and the contents marker, so a rendering comes out right only if the library
// and the book's tree both reach it.
class TextWinRenderingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Settings go to a file in the temporary folder for the length of the test; TearDown loads
        // the usual ones again.
        Preferences::Load(dir.filePath(S("prefs.ini")));
        const QString src = dir.filePath(S("Source"));
        ASSERT_TRUE(QDir().mkpath(src));
        model.prompts = &prompts;
        book = std::make_shared<BookSettings>(dir.filePath(S("Guide.zo5i")));
        FixtureBook::Apply(*book,
            { .src = src,
                .dest = dir.filePath(S("Output")),
                .dbFile = QDir(src).filePath(S("Guide.zodb")),
                .title = S("Guide"),
                .target = S("Web Browser"),
                .font = S("Helvetica") });
        book->DesignatedContentsPage = true;
        book->minAutoKeyWordLen = 3;
        // An ASSERT inside a helper leaves only that helper. This wrapper makes SetUp stop too, so
        // later steps do not run on a half-made book.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::OpenWithIndex(*book, model, S("Home")));
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRows(*book, { { 100001, 1, "Intro", false } }));
        ASSERT_NO_FATAL_FAILURE(WritePage(src, 1, S("Home page.")));
        ASSERT_NO_FATAL_FAILURE(
            WritePage(src, 100001, S("Welcome to [[placeholder]]Product[[/placeholder]].\\par kContentsPlaceholder")));
        model.CurrentBook = book;
        model.SourceFolder = src;
        // The tree is loaded only after the rows and page files have been written. The editor
        // below then takes its page from RefDict under 100001.
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, model, S("Home"), root));
        root->isIndex = true;

        // The key must equal the text between the placeholder tags on the page; the entry's second
        // text is what a reader should see in its place.
        library.PlaceholderDict.SetValue(
            S("Product"), std::make_shared<GlossaryEntry>(S("Product"), S("Zephyrine Toolkit")));
        TextWinHosts services;
        // The services are handed over as plain pointers to fixture members, so the editor has to
        // be gone before those members are.
        services.model = &model;
        services.prompts = &prompts;
        services.clips = &clips;
        services.library = &library;
        editor = new TextWin(model.RefDict.Value(100001), book, services);
        ASSERT_NE(editor->EditorWidget(), nullptr);
        editor->init();
    }

    void TearDown() override
    {
        // The palette goes before the editor it was opened on. Both are guarded pointers, null if
        // never set or already destroyed, and deleting null does nothing.
        delete palette;
        delete editor;
        Preferences::Load();
    }

    // The page's text in the form the editor stores it.
    static void WritePage(const QString& src, qint32 id, const QString& body)
    {
        const QString rtf = S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0"
                              "\\blue0;}\\uc0 \\ql\\f0\\cf0\\fs24 ")
            + body + u'}';
        auto doc = PageDocument::Build(FixtureBook::PageContent(id, body, rtf));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(src, id), doc.get()));
    }

    QTemporaryDir dir;
    TestPrompts prompts;
    ModelContext model;
    std::shared_ptr<BookSettings> book;
    FolderRefPtr root;
    LibraryStore library;
    PageClips clips;
    QPointer<TextWin> editor;
    QPointer<MetaDataWin> palette;
};

TEST_F(TextWinRenderingTest, SaveAsHTMLWritesThePageWithTheLibraryAndTheContents)
{
    const QString file = dir.filePath(S("saved.html"));
    // The answer is set beforehand because the fake prompts return it in place of a dialog.
    prompts.saveFileAnswer = file;
    ASSERT_TRUE(editor->MenuHandlers()->Run(S("FileSaveAsHTML"), -1));
    EXPECT_EQ(prompts.saveDialogs, QStringList { S("Save HTML file as...|100001.html") });
    const QString html = QString::fromUtf8(TestSupport::ReadFile(file));
    EXPECT_TRUE(html.contains(S("Welcome to Zephyrine Toolkit."))) << html.toStdString();
    EXPECT_FALSE(html.contains(S("[[placeholder]]"))) << html.toStdString();
    // The link can only come from the contents list: the page body has the marker alone, and
    // "Intro" is the title saved in the book's row.
    EXPECT_TRUE(html.contains(S("<a href=\"100001.html\">Intro</a>"))) << html.toStdString();
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'\n').toStdString();
}

TEST_F(TextWinRenderingTest, AutoFillTakesThePlaceholdersWords)
{
    palette = new MetaDataWin(prompts);
    palette->show();
    palette->init(editor);
    palette->AutoFillBtn->click();
    const QStringList words = palette->KeyWdFld->toPlainText().split(u' ');
    EXPECT_TRUE(words.contains(S("Zephyrine"))) << words.join(u' ').toStdString();
    EXPECT_TRUE(words.contains(S("Toolkit"))) << words.join(u' ').toStdString();
    // The words must come from the rendered text, so the tag's own name must not turn up among the
    // keywords.
    EXPECT_FALSE(words.contains(S("placeholder"))) << words.join(u' ').toStdString();
    // A picture of the palette is saved only when this variable names a folder; the test's result
    // does not depend on it.
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (!folder.isEmpty())
        palette->grab().save(QDir(folder).filePath(S("MetaDataWinAutoFillPlaceholders.png")));
}

} // namespace
