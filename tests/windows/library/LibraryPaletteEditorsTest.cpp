// The library palette opening the glossary, placeholder and snippet editors: what the writer
// enters there reaches the palette's list and the libraries.

#include "LibraryEditorFakes.h"

#include "../../ui/DialogTestSupport.h"
#include "model/LibrarySets.h"
#include "ui/LibraryPaletteHost.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/HTMLEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"

#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Opens the real palette window with its real editors and follows an item from the dialog to the
// library and back to the list. A test chooses a kind by its button, registers with WhenShown what
// the writer does in the dialog, and then clicks plus or edit, which opens it. Glossary entries
// travel through FakeGlossary, whose afterStore refills the palette; placeholders and snippets are
// stored by the palette in the library that WritableLibraries hands out. The host here has a main
// window but neither a book nor a page editor, so nothing is applied or made a book's default.
class NoBookHost final : public LibraryPaletteHost {
public:
    bool HasMainWin() const override { return true; }
    LibraryTarget* FrontWindow() override { return nullptr; }
    std::shared_ptr<BookSettings> CurrentBook() const override { return nullptr; }
    bool WriteBookSettings(BookSettings& /*book*/) override { return false; }
    QString LibraryFolder() const override { return QString(); }
    void ShowHelpFor(const QString& /*key*/) override { }
};

// Gives out one store for reading and for writing, so that the tests see at once what the palette
// writes. Stamps are only counted here and not passed on to the store.
class WritableLibraries final : public LibrariesHost {
public:
    std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    int stamps = 0;
    std::shared_ptr<const LibraryStore> Library() const override { return store; }
    std::shared_ptr<LibraryStore> WritableLibrary() override { return store; }
    void StampStyleSave() override { ++stamps; }
};

class LibraryPaletteEditorsTest : public ::testing::Test {
protected:
    // The values serve as indexes for KindButton, so their order has to stay that of the palette's
    // buttons.
    enum Kind { QuickStyles, Glossary, Placeholders, CSS, Snippets };

    void SetUp() override
    {
        LibraryPaletteHosts hosts;
        hosts.libraries = &libraries;
        hosts.host = &host;
        hosts.prompts = &prompts;
        hosts.glossary = &glossary;
        hosts.styleHosts = [this] { return StyleEditorHosts { prompts }; };
        window = new LibraryPaletteWin(std::move(hosts));
        window->show();
        window->Init();
        // Plays the application's part: FakeGlossary puts the entry into the store and then calls
        // this, which brings it into the list.
        glossary.afterStore = [this] { window->UpdateList(LibrarySets::kGlossary); };
    }
    // The window holds pointers to the fakes below, so it goes before they do.
    void TearDown() override { delete window.data(); }

    // Reads the texts from the view's model, that is, what the writer sees and not what the
    // library holds.
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < window->lb()->model()->rowCount(); ++row)
            rows.append(window->lb()->model()->index(row, 0).data().toString());
        return rows;
    }

    TestPrompts prompts;
    WritableLibraries libraries;
    // Keeps a reference into the store of the libraries, so it has to be declared after them.
    FakeGlossary glossary { *libraries.store };
    NoBookHost host;
    QPointer<LibraryPaletteWin> window;
};

TEST_F(LibraryPaletteEditorsTest, NewGlossaryEntriesAndPlaceholdersComeThroughTheirEditor)
{
    QTest::mouseClick(window->KindButton(Glossary), Qt::LeftButton);
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Glossary Item"));
        dialog->KeyField()->setText(QStringLiteral("qy"));
        dialog->TextField()->setPlainText(QStringLiteral("Quillory"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(window->PlusBtn(), Qt::LeftButton);
    // The part after the bar is the old key; it is empty because the entry is new.
    EXPECT_EQ(glossary.stores, QStringList { QStringLiteral("qy|") });
    EXPECT_EQ(Rows(), QStringList { QStringLiteral("qy") });

    QTest::mouseClick(window->KindButton(Placeholders), Qt::LeftButton);
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Placeholder item"));
        dialog->KeyField()->setText(QStringLiteral("Company"));
        dialog->TextField()->setPlainText(QStringLiteral("Acme"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(window->PlusBtn(), Qt::LeftButton);
    // Looked up in lower case although "Company" was entered: the dictionary ignores case, while
    // the row keeps the writer's spelling.
    ASSERT_TRUE(libraries.store->PlaceholderDict.HasKey(QStringLiteral("company")));
    EXPECT_EQ(libraries.store->PlaceholderDict.Value(QStringLiteral("company"))->FullText(), QStringLiteral("Acme"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Company")));
    EXPECT_EQ(libraries.stamps, 1);
    // Still the one store of "qy": the placeholder did not pass through the glossary host.
    EXPECT_EQ(glossary.stores.size(), 1);
}

TEST_F(LibraryPaletteEditorsTest, AnEditedSnippetReplacesTheOldOne)
{
    // Put in before the kind is shown, because showing it fills the list.
    libraries.store->HTMLEntriesDict.SetValue(QStringLiteral("footer"),
        std::make_shared<GlossaryEntry>(QStringLiteral("footer"), QStringLiteral("<p>old</p>")));
    QTest::mouseClick(window->KindButton(Snippets), Qt::LeftButton);
    // The row is looked up by its text, so that the test does not depend on what else is listed.
    const int row = int(Rows().indexOf(QStringLiteral("footer")));
    ASSERT_GE(row, 0);
    window->lb()->setCurrentIndex(window->lb()->model()->index(row, 0));
    DialogTestSupport::WhenShown<HTMLEditDlg>([](HTMLEditDlg* dialog) {
        EXPECT_EQ(dialog->NameField()->text(), QStringLiteral("footer"));
        dialog->NameField()->setText(QStringLiteral("Page footer"));
        dialog->TextField()->setPlainText(QStringLiteral("<p>new</p>"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(window->EditBtn(), Qt::LeftButton);
    // The new name is another key, so the old entry has to be removed, or the snippet would be
    // there twice.
    EXPECT_FALSE(libraries.store->HTMLEntriesDict.HasKey(QStringLiteral("footer")));
    ASSERT_TRUE(libraries.store->HTMLEntriesDict.HasKey(QStringLiteral("Page footer")));
    EXPECT_EQ(libraries.store->HTMLEntriesDict.Value(QStringLiteral("Page footer"))->FullText(),
        QStringLiteral("<p>new</p>"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Page footer")));
    EXPECT_EQ(libraries.stamps, 1);
}

} // namespace
