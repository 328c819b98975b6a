// The page font check and the book-wide font update on a small book: which pages the check finds,
// and what the update writes, passes over and lists.

#include "model/BookFontUpdate.h"
#include "TestText.h"

#include "FixtureBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// The project book (index page 1 above kProjectTree), loaded as the project window loads it, with
// every page written in Helvetica beside a font whose name starts the same.
class BookFontUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settingsFile = FixtureBook::MakeProjectBook(dir.path(), S("Book"));
        book = std::make_shared<BookSettings>(settingsFile);
        context.prompts = &prompts;
        ASSERT_TRUE(book->Read(context));
        context.CurrentBook = book;
        context.SourceFolder = book->SrcFolder();
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, context, S("index"), root));
        for (const qint32 id : Ids())
            WritePage(id, S("Helvetica"));
        context.baseFont = S("Lucida Grande");
    }

    static QList<qint32> Ids() { return { 1, 100000, 100001, 100002, 100003, 100004, 100005, 100006 }; }

    QString File(qint32 id) const { return FixtureBook::PageFile(book->SrcFolder(), id); }

    void WritePage(qint32 id, const QString& font)
    {
        PageFileContent content = FixtureBook::PageContent(id, S("x"),
            S("{\\rtf1{\\fonttbl{\\f0\\fnil Helvetica Neue;}{\\f1\\fnil ") + font + S(";}}\\f1 Helvetica x}"));
        content.textFont = font;
        content.title = S("Page & ") + QString::number(id);
        const auto doc = PageDocument::Build(content);
        ASSERT_TRUE(PageDocument::Write(File(id), doc.get()));
    }

    QString TextFont(qint32 id) const { return PageFiles::GetPageRootAttribute(File(id), S("textfont")); }
    // The source folder's files other than the pages and the database: temporaries left behind.
    QStringList Leftovers() const
    {
        QStringList files = QDir(book->SrcFolder()).entryList(QDir::Files | QDir::Hidden);
        files.removeIf([](const QString& name) { return name.endsWith(S(".xml")) || name.endsWith(S(".zodb")); });
        return files;
    }
    QString RTF(qint32 id) const { return PageFiles::PageRTFFromDoc(PageFiles::GetXMLDocForFile(File(id)).get()); }

    QTemporaryDir dir;
    QString settingsFile;
    std::shared_ptr<BookSettings> book;
    TestPrompts prompts;
    ModelContext context;
    FolderRefPtr root;
};

TEST_F(BookFontUpdateTest, TheCheckFindsAStoredFontOtherThanTheBaseFont)
{
    const FolderRefPtr page = context.RefDict.Value(100001);
    ASSERT_TRUE(page);
    const struct {
        const char* what;
        QByteArray file; // written as the page file; empty: no file
        const char* baseFont;
        bool differs;
    } cases[] = {
        { "another font", "<root textfont=\"Helvetica\"><![CDATA[x]]></root>", "Lucida Grande", true },
        { "the same font in other letters", "<root textfont=\"LUCIDA grande\"><![CDATA[x]]></root>", "Lucida Grande",
            false },
        { "only the older attribute", "<root font=\"Helvetica\"><![CDATA[x]]></root>", "Lucida Grande", false },
        { "an empty stored font", "<root textfont=\"\"><![CDATA[x]]></root>", "Lucida Grande", false },
        { "no base font yet", "<root textfont=\"Helvetica\"><![CDATA[x]]></root>", "", false },
        { "a file that is no page", "this is no page <<<", "Lucida Grande", false },
        { "no page file", {}, "Lucida Grande", false },
    };
    for (const auto& c : cases) {
        QFile::remove(File(100001));
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(WriteFile(File(100001), c.file));
        }
        context.baseFont = S(c.baseFont);
        EXPECT_EQ(BookFontUpdate::PageFontDiffers(context, page.get()), c.differs) << c.what;
    }
    context.baseFont = S("Lucida Grande");
    EXPECT_FALSE(BookFontUpdate::PageFontDiffers(context, nullptr));
}

// Every page of the tree, the index page and the chapters included, gets the base font in its
// attribute and in its font table; the pages are listed in tree order; nothing else of the book
// changes.
TEST_F(BookFontUpdateTest, EveryPageOfTheBookGetsTheBaseFont)
{
    const BookFontUpdate::Params params = BookFontUpdate::ParamsFor(context, root);
    QList<qint32> order;
    for (const BookFontUpdate::Page& page : params.pages)
        order.append(page.id);
    EXPECT_EQ(order, Ids());
    EXPECT_EQ(params.pages.at(2).name, S("Install"));
    EXPECT_EQ(params.baseFont, S("Lucida Grande"));

    const QByteArray database = ReadFile(book->GetDBFile());
    const QByteArray settings = ReadFile(settingsFile);
    const BookFontUpdate::Result result = BookFontUpdate::UpdateFontsForAllPages(params);

    EXPECT_TRUE(result.failures.isEmpty());
    EXPECT_EQ(result.rewritten, Ids().size());
    EXPECT_FALSE(result.cancelled);
    for (const qint32 id : Ids()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(TextFont(id), S("Lucida Grande"));
        EXPECT_EQ(
            RTF(id), S("{\\rtf1{\\fonttbl{\\f0\\fnil Helvetica Neue;}{\\f1\\fnil Lucida Grande;}}\\f1 Helvetica x}"));
        EXPECT_EQ(PageFiles::GetPageRootAttribute(File(id), S("title")), S("Page & ") + QString::number(id));
        EXPECT_FALSE(BookFontUpdate::PageFontDiffers(context, context.RefDict.Value(id).get()));
    }
    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'|').toStdString();
    EXPECT_EQ(Leftovers(), QStringList());
    EXPECT_EQ(ReadFile(book->GetDBFile()), database);
    EXPECT_EQ(ReadFile(settingsFile), settings);

    // A second run finds nothing left to change.
    const QByteArray page = ReadFile(File(100005));
    BookFontUpdate::UpdateFontsForAllPages(BookFontUpdate::ParamsFor(context, root));
    EXPECT_EQ(ReadFile(File(100005)), page);
}

// A page that cannot be rewritten does not stop the walk: it is listed once, at the end, in tree
// order. A page without a file is passed over and not made.
TEST_F(BookFontUpdateTest, PagesThatFailAreListedAndTheRestUpdated)
{
    ASSERT_TRUE(QFile::remove(File(100002)));
    ASSERT_TRUE(WriteFile(File(100006), "this is no page <<<"));
    ASSERT_TRUE(WriteFile(File(100004), "<root textfont=\"Helvetica\"/>"));

    BookFontUpdate::Params params = BookFontUpdate::ParamsFor(context, root);
    params.prompts = &prompts;
    const BookFontUpdate::Result result = BookFontUpdate::UpdateFontsForAllPages(params);

    const QStringList failures { S("Commands (ID: 100004)"), S("About (ID: 100006)") };
    EXPECT_EQ(result.failures, failures);
    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_EQ(prompts.alerts.first(),
        S("There was a problem updating the following pages:\n\nCommands (ID: 100004)\nAbout (ID: 100006)"));
    EXPECT_TRUE(prompts.alertBeeps.first());
    EXPECT_FALSE(QFile::exists(File(100002)));
    EXPECT_EQ(ReadFile(File(100006)), QByteArray("this is no page <<<"));
    for (const qint32 id : { 1, 100000, 100001, 100003, 100005 })
        EXPECT_EQ(TextFont(id), S("Lucida Grande")) << id;
    EXPECT_EQ(Leftovers(), QStringList());
}

// Stopped in the middle, the pages written so far take their places and the rest keep theirs.
TEST_F(BookFontUpdateTest, ACancelledUpdateKeepsThePagesItWrote)
{
    std::atomic_bool cancel { false };
    TestProgress progress;
    // The first report comes before the first page; the walk stops before the second.
    progress.onReport = [&cancel](const TestProgress::Report&) { cancel = true; };
    BookFontUpdate::Params params = BookFontUpdate::ParamsFor(context, root);
    params.progress = &progress;
    params.cancel = &cancel;
    const BookFontUpdate::Result result = BookFontUpdate::UpdateFontsForAllPages(params);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.rewritten, 1);
    EXPECT_EQ(TextFont(1), S("Lucida Grande"));
    for (const qint32 id : Ids().mid(1))
        EXPECT_EQ(TextFont(id), S("Helvetica")) << id;
    EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(BookFontUpdateTest, NothingIsWrittenWithoutPagesOrOnceCancelled)
{
    // A tree of its root only, whose page file is gone.
    ASSERT_TRUE(QFile::remove(File(1)));
    const auto alone = std::make_shared<FolderRef>(1, S("index"), 0);
    BookFontUpdate::Params params = BookFontUpdate::ParamsFor(context, alone);
    params.prompts = &prompts;
    BookFontUpdate::Result result = BookFontUpdate::UpdateFontsForAllPages(params);
    EXPECT_EQ(result.rewritten, 0);
    EXPECT_TRUE(result.failures.isEmpty());
    EXPECT_FALSE(QFile::exists(File(1)));

    // Stopped before the first page: every page keeps its font.
    std::atomic_bool cancel { true };
    params = BookFontUpdate::ParamsFor(context, root);
    params.prompts = &prompts;
    params.cancel = &cancel;
    result = BookFontUpdate::UpdateFontsForAllPages(params);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.rewritten, 0);
    EXPECT_EQ(TextFont(100001), S("Helvetica"));

    // No book folder: nothing to find.
    params = BookFontUpdate::ParamsFor(ModelContext(), root);
    params.prompts = &prompts;
    result = BookFontUpdate::UpdateFontsForAllPages(params);
    EXPECT_EQ(result.rewritten, 0);
    EXPECT_TRUE(prompts.asked.isEmpty());
}

} // namespace
