// The anchors palette beside another book: the other book's index database is only read. An
// older one loads and stays as it was; a newer, damaged or missing one is refused with the
// palette's message, the palette keeps what it showed, and no file is made or changed.

#include "windows/links/AnchorListWin.h"
#include "FixtureBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Database.h"
#include "ui/MenuCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The members are public because the spoiling functions below reach them through a reference to
// this base class, which protected access would not allow from a derived test. Members are
// destroyed in reverse order: the palette goes before the prompts and the model it was built on,
// and the folder goes last, after the model has let go of the current book.
class AnchorListWinTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MakeBooks(dir.path());
    }
    // The current book "Guide" with an anchor on page 100001, and the other book "Reference"
    // with one on page 100005, in the folder.
    void MakeBooks(const QString& folder)
    {
        // The project window's context tells the writer what its reads find, as the palette's does.
        model.prompts = &prompts;
        // Called again for a new folder, this replaces the paths and the model's current book, so
        // a palette built on the earlier book should be gone by then.
        currentFile = FixtureBook::MakeProjectBook(folder, QStringLiteral("Guide"));
        otherFile = FixtureBook::MakeProjectBook(folder, QStringLiteral("Reference"));
        // A fatal assertion leaves just the function it stands in, so a failure inside the book
        // maker has to be asked for here before its files are used.
        ASSERT_FALSE(HasFatalFailure());
        model.CurrentBook = std::make_shared<BookSettings>(currentFile);
        ASSERT_TRUE(model.CurrentBook->Read(model));
        ASSERT_TRUE(DBManager::OpenDatabase(model.CurrentBook.get(), model));
        ASSERT_TRUE(model.CurrentBook->DB()->SQLExecute(
            QStringLiteral("INSERT INTO AnchorsTable (PageID, Name) VALUES (100001, 'steps')")));
        // The settings are read merely to learn where the index database lies. The anchor is then
        // added over a separate connection, and the model never holds the other book.
        BookSettings other(otherFile);
        ASSERT_TRUE(other.Read(model));
        otherDB = other.DBFile();
        Execute(QStringLiteral("INSERT INTO AnchorsTable (PageID, Name) VALUES (100005, 'options')"));
    }
    // Opens its own connection to the other book's database for one statement, so nothing the
    // palette uses takes part in preparing the file.
    void Execute(const QString& sql)
    {
        Database db;
        ASSERT_TRUE(db.Connect(otherDB, false));
        ASSERT_TRUE(db.SQLExecute(sql)) << sql.toStdString();
    }
    // Collects the first column of the rows in order. The blank row that closes a page's block
    // appears as an empty string, so the expected lists end with one.
    QStringList Shown() const
    {
        QStringList rows;
        for (int row = 0; row < palette->Rows().ListCount(); ++row)
            rows.append(palette->Rows().Cell(row, 0));
        return rows;
    }
    void LoadOther(const QString& file)
    {
        // Stands in for the file chooser, which would otherwise wait for a person. The path is
        // captured by value, as the function stays in the palette after this call returns.
        palette->ChooseSettingsFile = [file] { return file; };
        palette->HandleOpenOtherBookAnchors();
    }

    QTemporaryDir dir;
    QString currentFile;
    QString otherFile;
    QString otherDB;
    ModelContext model;
    TestPrompts prompts;
    std::unique_ptr<AnchorListWin> palette;
};

TEST_F(AnchorListWinTest, AnotherBooksAnchorsAreReadWithoutTouchingItsFile)
{
    // An older file: read as it is, never raised to the current version.
    Execute(QStringLiteral("UPDATE FileInfoTable SET version = 3"));
    // The bytes are taken after the version has been lowered, so the comparison at the end covers
    // nothing but what the palette did.
    const QByteArray before = TestSupport::ReadFile(otherDB);
    palette = std::make_unique<AnchorListWin>(model, nullptr, prompts);
    palette->LoadBookAnchors(model.CurrentBook, false);
    // A page gives a heading row of its id and title, a row for each named anchor and a blank row.
    ASSERT_EQ(Shown(), (QStringList { QStringLiteral("100001 \u2014 Install:"), QStringLiteral("steps"), QString() }));
    // With one book there is nothing to choose between and the menu stays hidden; it appears below
    // once the second book is in it.
    EXPECT_FALSE(palette->BooksPopupMenu()->isVisibleTo(palette.get()));

    LoadOther(otherFile);
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(Shown(), (QStringList { QStringLiteral("100005 \u2014 Open:"), QStringLiteral("options"), QString() }));
    // Row 1 is the anchor "options". Its tag carries the book's name in angle brackets before the
    // page id, as the page belongs to a book other than the current one.
    EXPECT_EQ(palette->Rows().CellTag(1, 0).toString(), QStringLiteral("<Reference>100005 "));
    EXPECT_EQ(palette->BooksPopupMenu()->count(), 2);
    EXPECT_TRUE(palette->BooksPopupMenu()->isVisibleTo(palette.get()));
    EXPECT_EQ(TestSupport::ReadFile(otherDB), before);
}

// Each round makes two good books, spoils the other one in a single way, and expects exactly one
// message, an unchanged list and an unchanged file.
TEST_F(AnchorListWinTest, AnUnusableOtherBookIsRefusedAndChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void(AnchorListWinTest&)> spoil;
        // The word SETTINGS in a message marks the place of the settings file's path, which is not
        // known until the round has made its folder.
        QString message;
    };
    const QString dataIndex = QStringLiteral("Error reading the data index file.");
    const Case cases[] = {
        { "newer file",
            [](AnchorListWinTest& t) { t.Execute(QStringLiteral("UPDATE FileInfoTable SET version = 99")); },
            dataIndex },
        { "damaged file",
            [](AnchorListWinTest& t) {
                // Opening for writing alone empties the file first, so nothing of the real
                // database is left behind the text.
                QFile file(t.otherDB);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("this is not a database, only some text that fills a page or so");
            },
            dataIndex },
        { "no page tree", [](AnchorListWinTest& t) { t.Execute(QStringLiteral("DROP TABLE FolderRefs")); }, dataIndex },
        { "missing file", [](AnchorListWinTest& t) { ASSERT_TRUE(QFile::remove(t.otherDB)); }, dataIndex },
        // A refusal is told once, with the reader's reason when it has one.
        { "unreadable settings",
            [](AnchorListWinTest& t) {
                QFile file(t.otherFile);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("<root");
            },
            QStringLiteral("There was a problem reading the Help Book settings file.") },
        { "settings in bytes that are not their encoding",
            [](AnchorListWinTest& t) {
                QFile file(t.otherFile);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                // The byte E9 starts a longer sequence in UTF-8, but a quotation mark follows it,
                // so the file contradicts the encoding it declares.
                file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root title=\"caf\xe9\"/>");
            },
            QStringLiteral("There was a problem reading the Help Book settings file. The file \"SETTINGS")
                + QStringLiteral("\" holds bytes that are not text in its encoding \"UTF-8\", so it was not read.") },
        { "settings file gone", [](AnchorListWinTest& t) { ASSERT_TRUE(QFile::remove(t.otherFile)); },
            QStringLiteral("There was a problem reading the Settings file.") },
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each round keeps one case's damage away from the next.
        const QString folder = dir.filePath(QString::number(++round));
        ASSERT_TRUE(QDir().mkpath(folder));
        MakeBooks(folder);
        ASSERT_FALSE(HasFatalFailure());
        c.spoil(*this);
        // Recorded after the spoiling, because in one case the database is gone by now. It must
        // then still be absent at the end: a failed try may not leave a new file behind.
        const bool existed = QFileInfo::exists(otherDB);
        const QByteArray before = existed ? TestSupport::ReadFile(otherDB) : QByteArray();
        palette = std::make_unique<AnchorListWin>(model, nullptr, prompts);
        palette->LoadBookAnchors(model.CurrentBook, false);
        const QStringList shown = Shown();
        // Drops whatever was told while preparing and loading the current book, so the list
        // compared below holds the refusal alone.
        prompts.alerts.clear();

        LoadOther(otherFile);
        QString message = c.message;
        message.replace(QStringLiteral("SETTINGS"), QDir::toNativeSeparators(otherFile));
        EXPECT_EQ(prompts.alerts, QStringList { message });
        EXPECT_EQ(Shown(), shown) << "the palette keeps what it showed";
        // The refused book must not be added to the menu, which still holds the current book
        // alone.
        EXPECT_EQ(palette->BooksPopupMenu()->count(), 1);
        EXPECT_EQ(QFileInfo::exists(otherDB), existed);
        if (existed) {
            EXPECT_EQ(TestSupport::ReadFile(otherDB), before);
        }
        // The palette goes before the next round replaces the model's current book.
        palette.reset();
    }
}

TEST_F(AnchorListWinTest, TheCurrentBooksOwnSettingsFileIsRefused)
{
    palette = std::make_unique<AnchorListWin>(model, nullptr, prompts);
    palette->LoadBookAnchors(model.CurrentBook, false);
    // The path takes a detour through "Guide/.." but leads to the current book's own file.
    // Comparing the two paths as plain text would miss that and load the book a second time.
    LoadOther(QDir(dir.path()).filePath(QStringLiteral("Guide/../Guide/Guide.zo5i")));
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("You selected the current Help Book.") });
    EXPECT_EQ(palette->BooksPopupMenu()->count(), 1);
}

// The pages that hold anchors come in the tree's order (by parent, then sort order), each with
// its anchors in the database's order; a page missing from the tree is headed by its id alone,
// and an anchor without a name gets no row.
TEST_F(AnchorListWinTest, ThePagesComeInTheTreesOrderWithTheirAnchors)
{
    Database& db = *model.CurrentBook->DB();
    // Removes the "steps" anchor from SetUp, so the blocks below come from these six rows alone.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM AnchorsTable")));
    // The pages are mixed on purpose: 100002 is entered first yet has to come after 100001, so the
    // order of entry cannot pass for the tree's order. 100006 has one unnamed anchor, and 999 is
    // not in the tree.
    for (const auto& [page, name] : { std::pair { 100002, "b1" }, { 100001, "a1" }, { 100002, "b2" }, { 100006, "" },
             { 999, "ghost" }, { 100001, "a2" } })
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO AnchorsTable (PageID, Name) VALUES (?, ?)"),
            { page, QString::fromLatin1(name) }));
    QStringList blocks;
    // Joins each block as heading, bar and names. Page 100006 ends in a bare bar: its unnamed
    // anchor still brings the page in, but adds no name.
    for (const AnchorList::Page& page : BookAnchors::LoadAnchorsForFolderRef(db))
        blocks.append(page.heading + u'|' + page.names.join(u','));
    EXPECT_EQ(blocks,
        (QStringList { QStringLiteral("999|"), QStringLiteral("100006 \u2014 About:|"),
            QStringLiteral("100001 \u2014 Install:|a1,a2"), QStringLiteral("100002 \u2014 Setup:|b1,b2") }));
}

// Escape in the palette and File > Close, as Ctrl+W sends it, close it.
TEST_F(AnchorListWinTest, EscapeAndFileCloseCloseThePalette)
{
    for (const bool byCommand : { false, true }) {
        SCOPED_TRACE(byCommand ? "File > Close" : "Escape");
        // Made with new and watched by a QPointer, as closing may or may not destroy the window.
        // The delete at the end of the round suits both, since deleting null does nothing.
        QPointer<AnchorListWin> window = new AnchorListWin(model, nullptr, prompts);
        window->LoadBookAnchors(model.CurrentBook, false);
        window->show();
        // A widget gets the keyboard focus only in the active window, so the window is activated
        // before the list is given the focus and the focus is awaited.
        QApplication::setActiveWindow(window);
        window->lb()->setFocus();
        QTRY_VERIFY(window->lb()->hasFocus());
        if (byCommand) {
            ASSERT_NE(window->MenuHandlers(), nullptr);
            EXPECT_TRUE(window->MenuHandlers()->Run(MenuCommands::kFileClose, -1));
        } else {
            QTest::keyClick(window->lb(), Qt::Key_Escape);
        }
        // Either outcome counts as closed. The null test comes first, so a destroyed window is
        // never asked whether it is visible.
        QTRY_VERIFY(window.isNull() || !window->isVisible());
        delete window.data();
    }
}

} // namespace
