/*
 * Runs operations on whole books and checks what they leave on disk, in the database and before
 * the user: the anchor and contents lists, the clean-up of unused page files, and the import of a
 * chapter or page from another book. OpenBook holds the settings, connection, tree and context
 * that the operations work on, and its TestPrompts gives scripted answers and records what was
 * asked. A test therefore sets its answers first, runs the operation, and then reads prompts, rows
 * and files. The tree in memory is a snapshot, so after an import it has to be reloaded before new
 * pages can be found in it.
 */
#include "TestText.h"
#include "model/BookImport.h"
#include "model/BookLists.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/ImageRef.h"
#include "model/LinkRef.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "model/SourceCleanup.h"

#include "FixtureBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using FixtureBook::Row;

// One open book as the project window holds it: settings, database, tree and context.
struct OpenBook {
    // The order matters: Read fills the settings from which GetDBFile builds the path, DBFile
    // makes the connection that OpenDatabase opens, and the tree is loaded last, from the open
    // database. The checks are EXPECT and not ASSERT because a fatal assertion returns from its
    // function, which a constructor does not allow.
    explicit OpenBook(const QString& settingsFile)
    {
        book = std::make_shared<BookSettings>(settingsFile);
        context.prompts = &prompts;
        EXPECT_TRUE(book->Read(context));
        book->DBFile(book->GetDBFile());
        EXPECT_TRUE(DBManager::OpenDatabase(book.get(), context));
        context.CurrentBook = book;
        context.SourceFolder = book->SrcFolder();
        Reload();
    }
    // Builds the tree anew from the database. Nodes fetched before this call belong to the old
    // tree and do not show rows stored since.
    void Reload()
    {
        FolderRefPtr root;
        FixtureBook::LoadTree(*book, context, book->IndexFileName, root);
    }
    // Turns each row into one string with its cells joined by "|", so an empty cell shows as two
    // bars in a row: page 12 with an empty LinkID and the text "up" reads "12||up".
    QStringList Rows(const QString& sql) const
    {
        QStringList rows;
        auto rs = book->DB()->SQLSelect(sql);
        // A null record set gives an empty list, the same as a query without rows.
        for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext()) {
            QStringList cells;
            // Fields are counted from 1, hence the loop up to and including FieldCount.
            for (int i = 1; i <= rs->FieldCount(); ++i)
                cells.append(rs->TextField(i));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    // The context keeps a pointer to the prompts, so they are declared before it and destroyed
    // after it.
    TestPrompts prompts;
    ModelContext context;
    std::shared_ptr<BookSettings> book;
};

// ---- The anchor and contents lists --------------------------------------------------------------

class BookListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settingsFile = FixtureBook::MakeProjectBook(dir.path(), S("Guide"));
        open = std::make_unique<OpenBook>(settingsFile);
    }
    // The page number is not checked against the tree, which lets a test store anchors of pages
    // that do not exist.
    void AddAnchor(qint32 page, const QString& name)
    {
        ASSERT_TRUE(open->book->DB()->SQLExecute(
            S("INSERT INTO AnchorsTable(PageID, Name, Text, start, length) VALUES(?, ?, '', 0, 0)"), { page, name }));
    }

    QTemporaryDir dir;
    QString settingsFile;
    std::unique_ptr<OpenBook> open;
};

TEST_F(BookListsTest, AnchorListHasAHeaderTreeOrderAndNoFinalLineEnd)
{
    // Stored out of tree order, with a TAB in a name, a page outside the tree and one without rows.
    AddAnchor(100005, S("open\there"));
    // Two anchors on one page show that, within a page, the stored order is kept.
    AddAnchor(100001, S("first"));
    AddAnchor(100001, S("second"));
    AddAnchor(424242, S("stray"));
    const QString out = dir.filePath(S("anchors.txt"));
    open->prompts.saveFileAnswer = out;
    BookLists::CreateAnchorsList(open->context);
    // A recorded dialog is its title and the suggested file name joined by a bar; the suggestion
    // starts with the book's title.
    EXPECT_EQ(open->prompts.saveDialogs, QStringList { S("Save Anchors list as...|Guide Anchor list.txt") });
    // Page 100001 comes before 100005 although it was stored later, and 424242 is left out because
    // the tree has no such page. The TAB inside the name is written unchanged.
    EXPECT_EQ(TestSupport::ReadFile(out),
        QByteArray("Page ID\tPage name\tAnchor name\n100001\tInstall\tfirst\n100001\tInstall\tsecond\n"
                   "100005\tOpen\topen\there"));
    EXPECT_TRUE(open->prompts.alerts.isEmpty());
}

// An anchor outside the tree counts as none, and the user is told so before any save dialog
// appears.
TEST_F(BookListsTest, AnchorListStopsWithoutAnchorsOfTheTree)
{
    AddAnchor(424242, S("stray"));
    BookLists::CreateAnchorsList(open->context);
    EXPECT_EQ(open->prompts.alerts, QStringList { S("There were no anchors found.") });
    EXPECT_TRUE(open->prompts.saveDialogs.isEmpty());

    // A page of the tree whose row is gone lists nothing but the header.
    AddAnchor(100006, S("about"));
    // The tree in memory is not reloaded and still holds page 100006, so its anchor counts as one
    // of the tree. The page's row is gone from the database, though, so no line can be written for
    // it and only the header remains.
    ASSERT_TRUE(open->book->DB()->SQLExecute(S("DELETE FROM FolderRefs WHERE id = 100006")));
    const QString out = dir.filePath(S("header.txt"));
    open->prompts.saveFileAnswer = out;
    BookLists::CreateAnchorsList(open->context);
    EXPECT_EQ(TestSupport::ReadFile(out), QByteArray("Page ID\tPage name\tAnchor name"));
}

TEST_F(BookListsTest, ContentsListEndsEveryLineAndExpandsDisplayNames)
{
    open->context.expandPlaceholders = [](const QString& text, const BookSettings&) {
        return QString(text).replace(S("[[placeholder]]app[[/placeholder]]"), S("Quillory"));
    };
    // The name is changed in the tree only, not in the database, so the expanded name in the
    // output shows that this list takes its names from the tree.
    open->context.BookRef->FindChildByID(100006)->name = S("About [[placeholder]]app[[/placeholder]]");
    const QString out = dir.filePath(S("contents.txt"));
    // An older file at the chosen place has to be replaced, not added to.
    ASSERT_TRUE(TestSupport::WriteFile(out, "old"));
    open->prompts.saveFileAnswer = out;
    BookLists::CreateContentsList(open->context);
    EXPECT_EQ(open->prompts.saveDialogs, QStringList { S("Save contents list as|Help folder contents.txt") });
    ASSERT_EQ(open->prompts.saveRequests.size(), 1);
    EXPECT_EQ(open->prompts.saveRequests.constFirst().filter, S("Text (*.txt)"));
    // Every line ends with a line feed, the last one included, where the anchor list leaves its
    // last line open.
    EXPECT_EQ(TestSupport::ReadFile(out),
        QByteArray("1\tindex\n100000\tGetting Started\n100001\tInstall\n100002\tSetup\n100003\tReference\n"
                   "100004\tCommands\n100005\tOpen\n100006\tAbout Quillory\n"));
}

TEST_F(BookListsTest, UnwritableTargetsKeepTheOldFileAndSayWhy)
{
    const QString folder = dir.filePath(S("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString out = QDir(folder).filePath(S("contents.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(out, "old"));
    // The folder loses its write permission while the file in it keeps its own. The save can only
    // fail if it needs a new entry in the folder, and then the old file is left untouched.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // Permission bits do not hold back the superuser, so the failure cannot be brought about
    // there.
    if (QFileInfo(folder).isWritable() || geteuid() == 0)
        GTEST_SKIP() << "the folder stays writable for this user";
    open->prompts.saveFileAnswer = out;
    BookLists::CreateContentsList(open->context);
    EXPECT_EQ(open->prompts.alerts, QStringList { S("There is a problem creating the file.") });
    EXPECT_EQ(TestSupport::ReadFile(out), QByteArray("old"));
}

// ---- The clean-up of unused source files --------------------------------------------------------

class CleanupTest : public ::testing::Test {
protected:
    // The parameters borrow the tree and the connection of the open book, so the book has to stay
    // alive as long as they are used. No additional used ids are set here.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settingsFile = FixtureBook::MakeProjectBook(dir.path(), S("Guide"));
        open = std::make_unique<OpenBook>(settingsFile);
        source = open->book->SrcFolder();
        params.sourceFolder = source;
        params.root = open->context.BookRef;
        params.db = open->book->DB();
    }
    // The content is no real page: whether a file counts as an unused page is decided by its name.
    void Write(const QString& name) { ASSERT_TRUE(TestSupport::WriteFile(QDir(source).filePath(name), "<x/>")); }

    QTemporaryDir dir;
    QString settingsFile;
    std::unique_ptr<OpenBook> open;
    QString source;
    SourceCleanup::Params params;
};

TEST_F(CleanupTest, MovesOnlyVisibleUnusedPageFilesAndNumbersTheFolders)
{
    // Three of these are to move. "0100001.xml" is among them because names are compared as text,
    // so the leading zero sets it apart from the used "100001.xml". The capital extension, the
    // hidden file and the text file are passed over.
    for (const char* name : { "999.xml", "0100001.xml", "notes.XML", ".x.xml", "keep.txt", "a.b.xml" })
        Write(S(name));
    // A row of the database outside the tree, an open editor's page and a pending cut stay.
    ASSERT_TRUE(open->book->DB()->SQLExecute(S("INSERT INTO FolderRefs(id, ParentID, name) VALUES(555, 0, 'loose')")));
    Write(S("555.xml"));
    Write(S("777.xml"));
    Write(S("888.xml"));
    params.moreUsedIds = { S("777"), S("888") };
    // With the plain name and number 2 taken, the first gap is used: the new folder is number 1,
    // not 3.
    ASSERT_TRUE(QDir(source).mkdir(S("ZOV Cleanup")));
    ASSERT_TRUE(QDir(source).mkdir(S("ZOV Cleanup2")));
    // Answering no keeps the clean-up folder in the source folder, where its content can be
    // listed.
    open->prompts.confirmAnswer = false;

    SourceCleanup::CleanupFolder(params, open->prompts);

    const QDir cleanup(QDir(source).filePath(S("ZOV Cleanup1")));
    ASSERT_TRUE(cleanup.exists());
    // Hidden files are listed too, so a wrongly moved ".x.xml" would show up.
    QStringList moved = cleanup.entryList(QDir::Files | QDir::Hidden);
    moved.sort();
    EXPECT_EQ(moved, (QStringList { S("0100001.xml"), S("999.xml"), S("a.b.xml") }));
    for (const char* stays :
        { "notes.XML", ".x.xml", "keep.txt", "555.xml", "777.xml", "888.xml", "1.xml", "100001.xml" })
        EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(S(stays)))) << stays;
    // The number in the question is that of the files really moved, 3, and both mentions of the
    // folder carry its numbered name.
    EXPECT_EQ(open->prompts.questions,
        QStringList { S("Quillory removed 3 orphaned files from your Help folder. They have been moved to a folder "
                        "named ZOV Cleanup1. Would you like to move ZOV Cleanup1 to the Trash?") });
    EXPECT_EQ(open->prompts.questionBeeps, QList<bool> { true });
}

// With nothing that can be moved (no unused file, or only one the move skips) the writer is told
// so and asked nothing; the clean-up folder, made before the files were looked at, stays empty,
// and the next run makes the next free name.
TEST_F(CleanupTest, NothingToMoveLeavesAnEmptyFolderAndNoQuestion)
{
    // Both cases run on the same source folder. The empty folder left by the first case occupies
    // the plain name, so the second case gets number 1.
    const struct {
        const char* skipped;
        const char* folder;
    } cases[] = { { "", "ZOV Cleanup" }, { "notes.XML", "ZOV Cleanup1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skipped);
        // An empty name stands for the case without any additional file.
        if (*c.skipped != 0)
            Write(S(c.skipped));
        // Taken after the skipped file is written, so that file belongs to the state which must
        // come back.
        const QStringList before = TestSupport::Tree(source);
        // The prompts live as long as the fixture, so the first case's alert would otherwise be
        // counted again.
        open->prompts.alerts.clear();
        SourceCleanup::CleanupFolder(params, open->prompts);
        EXPECT_EQ(open->prompts.alerts, QStringList { S("There were no unused files found in your source folder.") });
        EXPECT_TRUE(open->prompts.questions.isEmpty());
        const QDir made(QDir(source).filePath(S(c.folder)));
        ASSERT_TRUE(made.exists());
        EXPECT_TRUE(made.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QStringList after = TestSupport::Tree(source);
        // Tree marks a folder with a final slash. Once the new folder is taken out, the rest must
        // equal the earlier listing.
        after.removeOne(S(c.folder) + u'/');
        EXPECT_EQ(after, before);
    }
}

// Two unused names that differ only in the extension's case give one file to move: it is moved
// and counted once, and never reported as one that could not be moved.
TEST_F(CleanupTest, ANameInTwoCasesIsMovedOnce)
{
    // Both spellings have to exist at once, so this supposes a file system that tells letter case
    // apart.
    Write(S("notes.XML"));
    Write(S("notes.xml"));
    open->prompts.confirmAnswer = false;
    SourceCleanup::CleanupFolder(params, open->prompts);
    EXPECT_EQ(QDir(QDir(source).filePath(S("ZOV Cleanup"))).entryList(QDir::Files), QStringList { S("notes.xml") });
    // The file with the capital extension is neither moved nor overwritten.
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(S("notes.XML"))));
    EXPECT_EQ(open->prompts.questions,
        QStringList { S("Quillory removed 1 orphaned files from your Help folder. They have been moved to a folder "
                        "named ZOV Cleanup. Would you like to move ZOV Cleanup to the Trash?") });
    EXPECT_TRUE(open->prompts.alerts.isEmpty());
}

TEST_F(CleanupTest, AnsweringNoToTheWarningTouchesNothing)
{
    Write(S("999.xml"));
    const QStringList before = TestSupport::Tree(source);
    open->prompts.confirmAnswer = false;
    // This entry point asks for consent first; CleanupFolder, called directly by the other tests,
    // does not show this warning.
    SourceCleanup::RemoveUnusedFiles(params, open->prompts);
    // A single question shows that the run ended at the warning and never reached the one about
    // the Trash.
    EXPECT_EQ(open->prompts.questions, QStringList { S("Proceed?") });
    EXPECT_TRUE(open->prompts.explanations.first().endsWith(S("depend on.\n\nAre you sure you want to proceed?")));
    // An unchanged listing also means that no clean-up folder was made.
    EXPECT_EQ(TestSupport::Tree(source), before);
}

// Yes sends the folder to the Trash of the book's own volume, which a temporary data home on that
// volume stands for.
TEST_F(CleanupTest, YesSendsTheFolderToTheTrash)
{
    // The variable belongs to the whole process, so its value is kept and put back. If it was
    // unset it comes back empty, which the XDG rules treat alike.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString home = dir.filePath(S("data"));
    ASSERT_TRUE(QDir().mkpath(home));
    // The Trash in the data home only takes files from its own volume; on another volume the
    // folder would go elsewhere and the check below would look in the wrong place.
    ASSERT_EQ(QStorageInfo(home).rootPath(), QStorageInfo(source).rootPath());
    qputenv("XDG_DATA_HOME", home.toUtf8());
    Write(S("999.xml"));
    open->prompts.confirmAnswer = true;
    SourceCleanup::CleanupFolder(params, open->prompts);
    // Put back before the checks, so that no failing one can leave later tests with a data home
    // that has been deleted.
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_FALSE(QFileInfo::exists(QDir(source).filePath(S("ZOV Cleanup"))));
    // Trashed items lie under "files" in the Trash folder, as the freedesktop.org layout has it.
    // The folder arrives whole, with the moved page inside.
    EXPECT_TRUE(QFileInfo::exists(home + S("/Trash/files/ZOV Cleanup/999.xml")));
    EXPECT_TRUE(open->prompts.alerts.isEmpty());
}

TEST_F(CleanupTest, AFolderThatCannotBeMadeStopsBeforeAnyMove)
{
    Write(S("999.xml"));
    // The source folder can still be read and entered but takes no new entries, so the clean-up
    // folder cannot be made.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(source).isWritable() || geteuid() == 0) {
        // The permission is given back before leaving, as the temporary folder could not be
        // emptied without it.
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "the folder stays writable for this user";
    }
    SourceCleanup::CleanupFolder(params, open->prompts);
    // Restored before the first assertion, which would otherwise end the test with a folder that
    // cannot be removed.
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(open->prompts.alerts.size(), 1);
    EXPECT_TRUE(open->prompts.alerts.first().startsWith(S("Couldn't create the folder \"ZOV Cleanup\"")));
    // The unused file is still in its place: nothing is moved before there is a folder to move it
    // to.
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(S("999.xml"))));
}

// ---- The import from another book ----------------------------------------------------------------

class ImportTest : public ::testing::Test {
protected:
    // Makes two books: "Target", which stays open, and "Other", which is closed again and only
    // named by its settings file. The bytes of the other database are kept so that tests can show
    // the import does not change it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString targetFile = FixtureBook::MakeProjectBook(dir.path(), S("Target"));
        otherFile = MakeOtherBook();
        otherDB = QDir(dir.filePath(S("Other/source"))).filePath(S("Other.zodb"));
        otherBytes = TestSupport::ReadFile(otherDB);
        // Without this, a failed read would compare an empty array with another empty array and
        // pass.
        ASSERT_FALSE(otherBytes.isEmpty());
        target = std::make_unique<OpenBook>(targetFile);
        // Chooses the first entry of the next list shown, which for the folder import is the
        // chapter named "Chapter".
        target->prompts.queuedChoices = { 0 };
    }

    // Offers the other book to Import ZOV Page with chapter 100000 of the target selected and
    // chooses the item at choice (0 the chapter, 1 page six, 2 page seven); the chapter as the
    // target's tree holds it afterwards.
    FolderRefPtr ImportPageIntoChapter(int choice)
    {
        // A page import goes to where the selection in the page list is, so a list has to exist,
        // be filled and be shown before the row of chapter 100000 can be found and selected.
        list = std::make_unique<HierList>(&target->context);
        target->context.PageList = list.get();
        list->SetBook(target->book.get());
        list->LoadHierarchy(target->book.get());
        list->ShowHierarchy();
        list->SetListIndex(list->FindRowByID(100000));
        // Stands in for the project window's reading of the index: it fills and shows the same
        // list again. It captures the fixture, so it must not be called after the test has ended.
        target->context.readIndex = [this](BookSettings& book) {
            list->LoadHierarchy(&book);
            list->ShowHierarchy();
            return 1;
        };
        target->prompts.queuedChoices = { choice };
        // The second argument takes the place of the file dialog and returns the other book's
        // settings file.
        BookImport::ImportXMLPage(target->context, [this] { return otherFile; });
        // The new page is stored in the database, so the tree is read again and the chapter
        // returned comes from the new tree.
        target->Reload();
        return target->context.BookRef->FindChildByID(100000);
    }

    // A chapter (5) with pages 6 and 7; page 6 links to 7, to the missing 99 and to the web, and
    // shows pic.png and an image named "../../evil.txt".
    QString MakeOtherBook()
    {
        // Images and source lie side by side in the book's folder, so "../../evil.txt", read from
        // the images folder, leads to the temporary folder itself.
        const QString folder = dir.filePath(S("Other"));
        QDir().mkpath(folder + S("/source"));
        QDir().mkpath(folder + S("/images"));
        const QString file = folder + S("/Other.zo5i");
        const QString source = folder + S("/source");
        BookSettings settings(file);
        settings.SrcFolder(source);
        settings.ImageFolder = folder + S("/images");
        settings.Title(S("Other"));
        settings.IndexFileID = 1;
        settings.IndexFileName = S("index");
        // The name is taken from the title and the path from name and source folder, so the title
        // and folder have to be set first.
        settings.initDBFileName();
        settings.DBFile(settings.GetDBFile());
        ModelContext model;
        FixtureBook::OpenWithIndex(settings, model, settings.IndexFileName);
        FixtureBook::SaveRows(
            settings, { { 5, 1, "Chapter", true }, { 6, 5, "Six", false }, { 7, 5, "Seven", false } });
        ImageDict images;
        ImageRef pic;
        pic.id = 1;
        pic.ImageName = S("pic.png");
        images.SetValue(1, pic);
        ImageRef evil;
        evil.id = 2;
        // The file this name leads to is really created below, so its absence from the target
        // shows that the name was refused, not that there was nothing to copy.
        evil.ImageName = S("../../evil.txt");
        images.SetValue(2, evil);
        PageFileContent six = FixtureBook::PageContent(6, S("x"),
            S("{\\rtf1 see [[IMAGELINK]]src=pic.png; id=\"1\"[[/IMAGELINK]] and [[IMAGELINK]]src=../../evil.txt; "
              "id=\"2\"[[/IMAGELINK]]\r\nend}"));
        // The page content only points to the dictionary, which therefore has to live until the
        // page is built and written.
        six.images = &images;
        EXPECT_TRUE(PageDocument::Write(FixtureBook::PageFile(source, 6), PageDocument::Build(six).get()));
        EXPECT_TRUE(PageDocument::Write(FixtureBook::PageFile(source, 7),
            PageDocument::Build(FixtureBook::PageContent(7, S("y"), S("{\\rtf1 seven}"))).get()));
        FixtureBook::WriteEmptyPage(source, 1, S("index"));
        TestSupport::WriteFile(folder + S("/images/pic.png"), "PNG");
        TestSupport::WriteFile(dir.filePath(S("evil.txt")), "secret");
        // Each entry is a page, the link's target, its text and whether it goes to the web.
        // Together they cover a link within the chapter, one to a page that does not exist, a web
        // link without a target page, and one back.
        for (const auto& [page, linkTarget, text, web] :
            { std::tuple { 6, "7", "to seven", false }, std::tuple { 6, "99", "to nowhere", false },
                std::tuple { 6, "", "to the web", true }, std::tuple { 7, "6", "back", false } }) {
            LinkRef link;
            link.PageID = page;
            link.LinkID = S(linkTarget);
            link.LinkText = S(text);
            link.isWebLink = web;
            link.WebURL = web ? S("https://example.org") : QString();
            EXPECT_TRUE(link.Save(settings.DB()));
        }
        EXPECT_TRUE(settings.DB()->SQLExecute(
            S("INSERT INTO AnchorsTable(PageID, Name, Text, start, length) VALUES(7, 'top', 'Seven', 0, 5)")));
        EXPECT_TRUE(settings.Write(model));
        // Closed so that the bytes which SetUp reads next are those of a file nobody has open.
        settings.DB()->Close();
        return file;
    }

    // A second chapter of the other book (8) with page 9, which shows pic.png and links to 6 and
    // 7 of the first chapter; page 6 links to 9.
    void AddSecondChapter()
    {
        // The other book is opened again from its settings file, as MakeOtherBook has closed it
        // and kept no object.
        BookSettings settings(otherFile);
        ModelContext model;
        ASSERT_TRUE(settings.Read(model));
        ASSERT_TRUE(DBManager::OpenDatabase(&settings, model));
        qint32 sort = 10;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRow(settings, { 8, 1, "Eight", true }, sort));
        ASSERT_NO_FATAL_FAILURE(FixtureBook::SaveRow(settings, { 9, 8, "Nine", false }, sort));
        ImageDict images;
        ImageRef pic;
        pic.id = 1;
        pic.ImageName = S("pic.png");
        images.SetValue(1, pic);
        PageFileContent nine = FixtureBook::PageContent(
            9, S("Nine"), S("{\\rtf1 nine [[IMAGELINK]]src=pic.png; id=\"1\"[[/IMAGELINK]]}"));
        nine.images = &images;
        ASSERT_TRUE(
            PageDocument::Write(FixtureBook::PageFile(settings.SrcFolder(), 9), PageDocument::Build(nine).get()));
        // The links run both ways between the chapters, so an import of either one alone meets
        // links to pages that are not there.
        for (const auto& [page, linkTarget, text] : { std::tuple { 6, "9", "to nine" }, std::tuple { 9, "6", "to six" },
                 std::tuple { 9, "7", "to seven too" } }) {
            LinkRef link;
            link.PageID = page;
            link.LinkID = S(linkTarget);
            link.LinkText = S(text);
            ASSERT_TRUE(link.Insert(settings.DB()));
        }
        settings.DB()->Close();
        // The database was changed here by intent, so the bytes to compare with are read anew;
        // those from SetUp would no longer match.
        otherBytes = TestSupport::ReadFile(otherDB);
    }

    // The one alert that starts so.
    QString AlertStarting(const QString& start) const
    {
        // The text is escaped because alerts contain dots and brackets that would act as pattern
        // signs, and the caret ties it to the start.
        const QStringList found
            = target->prompts.alerts.filter(QRegularExpression(u'^' + QRegularExpression::escape(start)));
        // Fails for none as well as for several, and prints all alerts to show which came instead.
        EXPECT_EQ(found.size(), 1) << start.toStdString() << '\n' << target->prompts.alerts.join(u'\n').toStdString();
        // Gives an empty string when nothing was found, so the caller's own checks fail without
        // reading past the list.
        return found.value(0);
    }

    QTemporaryDir dir;
    QString otherFile;
    QString otherDB;
    QByteArray otherBytes;
    std::unique_ptr<OpenBook> target;
    std::unique_ptr<HierList> list;
};

TEST_F(ImportTest, ChapterComesWithNewIdsRetargetedLinksAndItsImages)
{
    BookImport::ImportXMLFolder(target->context, [this] { return otherFile; });
    EXPECT_EQ(target->prompts.listPrompts, QStringList { S("Select XML folder") });
    // The folder import offers chapters only; pages six and seven are not in the list.
    EXPECT_EQ(target->prompts.listItems, QList<QStringList> { { S("Chapter") } });
    ASSERT_FALSE(target->prompts.alerts.isEmpty());
    EXPECT_EQ(target->prompts.alerts.first(),
        S("Select the Quillory Settings file (.zo5i) whose source contains the folder to import."));
    EXPECT_TRUE(target->prompts.alerts.last().startsWith(S("You can now drag the imported folder")));

    target->Reload();
    // An imported chapter becomes the last child of the root.
    const FolderRefPtr chapter = target->context.BookRef->NthItem(target->context.BookRef->Count() - 1);
    ASSERT_TRUE(chapter);
    EXPECT_EQ(chapter->name, S("Chapter"));
    // The highest id of the target is 100006, so the copies need numbers above it; the other
    // book's 5, 6 and 7 are not kept.
    EXPECT_GT(chapter->id, 100006);
    ASSERT_EQ(chapter->Count(), 2);
    const FolderRefPtr six = chapter->NthItem(0);
    const FolderRefPtr seven = chapter->NthItem(1);
    EXPECT_EQ(six->name, S("Six"));
    EXPECT_EQ(seven->name, S("Seven"));
    const QString source = target->book->SrcFolder();
    EXPECT_TRUE(QFileInfo::exists(FixtureBook::PageFile(source, six->id)));
    // Page seven has no carriage return, picture or raw HTML, so nothing in it needs changing and
    // its copy is the same byte for byte.
    EXPECT_EQ(TestSupport::ReadFile(FixtureBook::PageFile(source, seven->id)),
        TestSupport::ReadFile(dir.filePath(S("Other/source/7.xml"))));

    const QString n6 = QString::number(six->id);
    const QString n7 = QString::number(seven->id);
    // Three of the four link rows arrive. Both links between the pages carry the new ids at both
    // ends, the web link keeps its empty target, and the link to the missing page 99 gets no row.
    EXPECT_EQ(target->Rows(S("SELECT PageID, LinkID, LinkText, isWebLink FROM LinksTable ORDER BY id")),
        (QStringList {
            n6 + S("|") + n7 + S("|to seven|0"), n6 + S("||to the web|1"), n7 + S("|") + n6 + S("|back|0") }));
    // The anchor follows its page to the new id.
    EXPECT_EQ(target->Rows(S("SELECT PageID, Name FROM AnchorsTable")), QStringList { n7 + S("|top") });

    EXPECT_EQ(TestSupport::ReadFile(target->book->ImageFolder + S("/pic.png")), QByteArray("PNG"));
    // The name without its path would have ended up here; the refused picture is not copied under
    // that name either.
    EXPECT_FALSE(QFileInfo::exists(target->book->ImageFolder + S("/evil.txt")));
    EXPECT_EQ(TestSupport::ReadFile(otherDB), otherBytes);
    // Every copy was put in place whole: no temporary file is left.
    for (const QString& folder : { source, target->book->ImageFolder })
        EXPECT_EQ(QDir(folder).entryList({ S(".quillory-tmp-*") }, QDir::Files | QDir::Hidden), QStringList());
}

// A node of the chapter that cannot be stored stops the import with nothing of it kept: no row,
// no link, no page file.
TEST_F(ImportTest, AChapterThatCannotBeStoredWhollyLeavesTheBookAsItWas)
{
    // "Seven" is the last of the chapter's three nodes in tree order. In SQLite, ABORT takes back
    // only the statement that failed, so undoing what was stored before it is left to the import.
    ASSERT_TRUE(target->book->DB()->SQLExecute(S("CREATE TRIGGER refuse BEFORE INSERT ON FolderRefs "
                                                 "WHEN NEW.name = 'Seven' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The sort order is part of the snapshot, so a shift among the existing pages would be noticed
    // too.
    const QStringList rows = target->Rows(S("SELECT id, ParentID, name, sortOrder FROM FolderRefs ORDER BY id"));
    const QStringList files = QDir(target->book->SrcFolder()).entryList(QDir::Files | QDir::Hidden);

    BookImport::ImportXMLFolder(target->context, [this] { return otherFile; });
    // The last alert is read because the request to select a settings file comes before it.
    EXPECT_EQ(target->prompts.alerts.last(), S("There was a problem importing the folder."));
    EXPECT_EQ(target->Rows(S("SELECT id, ParentID, name, sortOrder FROM FolderRefs ORDER BY id")), rows);
    EXPECT_TRUE(target->Rows(S("SELECT id FROM LinksTable")).isEmpty());
    EXPECT_TRUE(target->Rows(S("SELECT id FROM AnchorsTable")).isEmpty());
    // The names are compared with hidden files included, so neither a copied page nor a temporary
    // file may remain.
    EXPECT_EQ(QDir(target->book->SrcFolder()).entryList(QDir::Files | QDir::Hidden), files);
    EXPECT_EQ(TestSupport::ReadFile(otherDB), otherBytes);
}

TEST_F(ImportTest, PageComesAsOnePageOfTheSelectedChapterWithItsLineEndsMade)
{
    // Chapter 5, page 6, page 7 are offered; 6 is chosen.
    const FolderRefPtr chapter = ImportPageIntoChapter(1);
    // Unlike the folder import, this list offers the chapter and its pages together, which is why
    // choice 1 means page six.
    EXPECT_EQ(target->prompts.listPrompts, QStringList { S("Select XML file") });
    EXPECT_EQ(target->prompts.listItems, (QList<QStringList> { { S("Chapter"), S("Six"), S("Seven") } }));
    ASSERT_EQ(chapter->Count(), 3);
    const FolderRefPtr page = chapter->NthItem(2);
    // The new page is called "6", like the file it came from, although the list showed it as
    // "Six".
    EXPECT_EQ(page->name, S("6"));
    const QByteArray copied = TestSupport::ReadFile(FixtureBook::PageFile(target->book->SrcFolder(), page->id));
    // The page file held a carriage return and a line feed together; the pair must become one line
    // feed, not two.
    EXPECT_FALSE(copied.contains('\r'));
    EXPECT_TRUE(copied.contains("\nend}"));
    // The web link keeps its row; the links to other pages of the other book are text, and told.
    EXPECT_EQ(target->Rows(S("SELECT PageID, LinkID, LinkText, isWebLink, WebURL FROM LinksTable")),
        QStringList { QString::number(page->id) + S("||to the web|1|https://example.org") });
    // Looked up by its wording, since its place among the alerts is not part of what is tested.
    const auto told = std::find_if(target->prompts.alerts.cbegin(), target->prompts.alerts.cend(),
        [](const QString& alert) { return alert.contains(S("plain text now")); });
    ASSERT_NE(told, target->prompts.alerts.cend());
    // A link to a known page is told with that page's name. The one to the missing page is told as
    // well, while the web link is not, as it was kept.
    EXPECT_TRUE(told->contains(S("\"to seven\" (to \"Seven\")"))) << told->toStdString();
    EXPECT_TRUE(told->contains(S("\"to nowhere\""))) << told->toStdString();
    EXPECT_FALSE(told->contains(S("to the web"))) << told->toStdString();
    EXPECT_EQ(TestSupport::ReadFile(target->book->ImageFolder + S("/pic.png")), QByteArray("PNG"));
    EXPECT_EQ(TestSupport::ReadFile(otherDB), otherBytes);
}

// A page whose file cannot be written leaves no row in the tree: the import is whole or nothing.
TEST_F(ImportTest, APageWhoseFileCannotBeWrittenLeavesNoRow)
{
    const QStringList rows = target->Rows(S("SELECT id, ParentID, name FROM FolderRefs ORDER BY id"));
    // Where the pages go, a file stands in the way.
    const QString blocked = dir.filePath(S("blocked"));
    // A plain file where the folder should be makes every path below it impossible to write.
    // Unlike a withdrawn permission, this also stops the superuser, so the test need not be
    // skipped.
    ASSERT_TRUE(TestSupport::WriteFile(blocked, "x"));
    // Only the context is redirected; the book's own source folder stays as it was.
    target->context.SourceFolder = blocked;
    const FolderRefPtr chapter = ImportPageIntoChapter(1);
    ASSERT_TRUE(chapter);
    // The chapter still has its two pages, so no row was left for the page whose file failed.
    EXPECT_EQ(chapter->Count(), 2);
    EXPECT_EQ(target->Rows(S("SELECT id, ParentID, name FROM FolderRefs ORDER BY id")), rows);
    EXPECT_TRUE(target->Rows(S("SELECT id FROM LinksTable")).isEmpty());
    ASSERT_FALSE(target->prompts.alerts.isEmpty());
    EXPECT_TRUE(
        target->prompts.alerts.last().startsWith(S("There was a problem saving a reference to the imported file.")))
        << target->prompts.alerts.last().toStdString();
}

// The links that lose their rows lose their look with them: told as plain text, they read as
// text; the web link, which keeps its row, keeps its look.
TEST_F(ImportTest, AnImportedPagesDroppedLinksLoseTheLinkLook)
{
    // In this colour table entry 1 is black and entry 2 blue; body text uses entry 1 and links use
    // entry 2.
    const QString head = S("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;"
                           "\\red0\\green0\\blue255;}\\f0\\cf1 ");
    // The look of a link is bold, underlined and blue, followed by a return to plain black text.
    const auto link = [](const char* text) -> QString { return S("\\b\\ul\\cf2 ") + S(text) + S("\\b0\\ul0\\cf1 "); };
    // A dropped link keeps its formatting codes but switches them off right before its text and on
    // and off again after it. The text itself then stands outside the look, in the default colour.
    const auto plain = [](const char* text) -> QString {
        return S("\\b\\ul\\cf2 \\b0\\ul0\\cf0 ") + S(text) + S("\\b\\ul\\cf2 \\b0\\ul0\\cf1 ");
    };
    const QString source = dir.filePath(S("Other/source"));
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(source, 6),
        PageDocument::Build(FixtureBook::PageContent(6, S("x"),
                                head + S("Go ") + link("to seven") + S(", ") + link("to nowhere") + S(" or ")
                                    + link("to the web") + S(".}")))
            .get()));

    const FolderRefPtr chapter = ImportPageIntoChapter(1);
    ASSERT_EQ(chapter->Count(), 3);
    const auto doc
        = PageFiles::GetXMLDocForFile(FixtureBook::PageFile(target->book->SrcFolder(), chapter->NthItem(2)->id));
    ASSERT_TRUE(doc);
    // Only the two links to pages lose their look; the web link's codes are unchanged.
    EXPECT_EQ(PageFiles::PageRTFFromDoc(doc.get()),
        head + S("Go ") + plain("to seven") + S(", ") + plain("to nowhere") + S(" or ") + link("to the web") + S(".}"));
    EXPECT_EQ(target->Rows(S("SELECT LinkText FROM LinksTable")), QStringList { S("to the web") });

    // The page it led to, imported next, gives the link its row and its look back.
    const qint32 six = chapter->NthItem(2)->id;
    // Page seven comes into the same chapter, which then has its two own pages and two imported
    // ones.
    ASSERT_EQ(ImportPageIntoChapter(2)->Count(), 4);
    const auto again = PageFiles::GetXMLDocForFile(FixtureBook::PageFile(target->book->SrcFolder(), six));
    ASSERT_TRUE(again);
    // The link to seven is as it was in the other book. The one to nowhere stays text, as its page
    // cannot come.
    EXPECT_EQ(PageFiles::PageRTFFromDoc(again.get()),
        head + S("Go ") + link("to seven") + S(", ") + plain("to nowhere") + S(" or ") + link("to the web") + S(".}"));
    // "to seven" got its row only with the second import. "back", from seven to six, is stored at
    // once because six was already there.
    EXPECT_EQ(target->Rows(S("SELECT LinkText FROM LinksTable ORDER BY LinkText")),
        (QStringList { S("back"), S("to seven"), S("to the web") }));
}

// The page's own anchors come with it, and so does a link to one of them.
TEST_F(ImportTest, ImportedPageKeepsItsAnchorsAndItsLinksToItself)
{
    {
        // The connection is limited to this block so that the test no longer has the file open
        // when the import reads it.
        Database db;
        ASSERT_TRUE(db.Connect(otherDB, false));
        LinkRef link;
        // Source and target are the same page, so the link can be kept even though the page comes
        // alone.
        link.PageID = 7;
        link.LinkID = S("7");
        link.anchor = S("top");
        link.LinkText = S("up");
        ASSERT_TRUE(link.Save(&db));
    }
    const FolderRefPtr chapter = ImportPageIntoChapter(2);
    ASSERT_EQ(chapter->Count(), 3);
    const QString id = QString::number(chapter->NthItem(2)->id);
    EXPECT_EQ(target->Rows(S("SELECT PageID, Name, Text FROM AnchorsTable")), QStringList { id + S("|top|Seven") });
    // The new id stands at both ends, and the anchor's name is unchanged.
    EXPECT_EQ(target->Rows(S("SELECT PageID, LinkID, anchor, LinkText FROM LinksTable")),
        QStringList { id + S("|") + id + S("|top|up") });
    const auto told = std::find_if(target->prompts.alerts.cbegin(), target->prompts.alerts.cend(),
        [](const QString& alert) { return alert.contains(S("plain text now")); });
    ASSERT_NE(told, target->prompts.alerts.cend());
    // Page six was not imported, so the link to it is lost and told, unlike the page's link to
    // itself.
    EXPECT_TRUE(told->contains(S("\"back\" (to \"Six\")"))) << told->toStdString();
}

// Raw HTML names pictures as the editor writes them, "[IMAGEFOLDER]/name" unquoted: such a
// picture is copied, and one copied under a free name is renamed there too, with the tags.
TEST_F(ImportTest, RawHTMLPicturesAreCopiedAndFollowTheirNewNames)
{
    const QString otherSource = dir.filePath(S("Other/source"));
    ImageDict images;
    ImageRef pic;
    pic.id = 1;
    pic.ImageName = S("pic.png");
    images.SetValue(1, pic);
    // The page names pic.png twice, by its tag and by an unquoted path, and raw.png only in the
    // raw HTML, without an image record. The folder mark is written in two letter cases on purpose
    // of covering both.
    PageFileContent six = FixtureBook::PageContent(6, S("x"),
        S("{\\rtf1 [[IMAGELINK]]src=pic.png; id=\"1\"[[/IMAGELINK]] <ZOVHTML><img src= [IMAGEFOLDER]/pic.png> "
          "<img src=\"[ImageFolder]/raw.png\"></ZOVHTML>}"));
    six.images = &images;
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(otherSource, 6), PageDocument::Build(six).get()));
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(S("Other/images/raw.png")), "RAW"));
    ASSERT_TRUE(QDir().mkpath(target->book->ImageFolder));
    // The target already has a pic.png with other bytes, so the imported one cannot keep its name
    // and becomes pic-2.png.
    ASSERT_TRUE(TestSupport::WriteFile(target->book->ImageFolder + S("/pic.png"), "MINE"));

    const FolderRefPtr chapter = ImportPageIntoChapter(1);
    ASSERT_EQ(chapter->Count(), 3);
    const QString folder = target->book->ImageFolder;
    // The open book's own picture must not be overwritten.
    EXPECT_EQ(TestSupport::ReadFile(folder + S("/pic.png")), QByteArray("MINE"));
    EXPECT_EQ(TestSupport::ReadFile(folder + S("/pic-2.png")), QByteArray("PNG"));
    EXPECT_EQ(TestSupport::ReadFile(folder + S("/raw.png")), QByteArray("RAW"));
    const auto doc
        = PageFiles::GetXMLDocForFile(FixtureBook::PageFile(target->book->SrcFolder(), chapter->NthItem(2)->id));
    ASSERT_TRUE(doc);
    const QString rtf = PageFiles::PageRTFFromDoc(doc.get());
    // Only the file name is replaced: the blank after the equals sign and the missing quotes stay
    // as written.
    EXPECT_TRUE(rtf.contains(S("<img src= [IMAGEFOLDER]/pic-2.png>"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(S("src=pic-2.png;"))) << rtf.toStdString();
    // No other picture held this name, so raw.png keeps it and its reference is untouched.
    EXPECT_TRUE(rtf.contains(S("\"[ImageFolder]/raw.png\""))) << rtf.toStdString();
}

// A picture beyond ASCII is named in the page text with RTF escapes; renamed on import, its tag
// takes the copy's name all the same.
TEST_F(ImportTest, ARenamedPictureFollowsItsTagWhereThePageTextEscapesTheName)
{
    const QString otherSource = dir.filePath(S("Other/source"));
    ImageDict images;
    ImageRef pic;
    pic.id = 1;
    pic.ImageName = S("caf\u00e9.png");
    images.SetValue(1, pic);
    // The escape gives the letter by its code, 233, and the blank after the number ends the
    // control word without being text. A plain search for the file name would therefore not find
    // it here.
    PageFileContent six = FixtureBook::PageContent(
        6, S("x"), S("{\\rtf1 [[IMAGELINK]]src=caf\\u233 .png; id=\"1\"[[/IMAGELINK]] after}"));
    six.images = &images;
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(otherSource, 6), PageDocument::Build(six).get()));
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(S("Other/images/caf\u00e9.png")), "PNG"));
    ASSERT_TRUE(QDir().mkpath(target->book->ImageFolder));
    ASSERT_TRUE(TestSupport::WriteFile(target->book->ImageFolder + S("/caf\u00e9.png"), "MINE"));

    const FolderRefPtr chapter = ImportPageIntoChapter(1);
    ASSERT_EQ(chapter->Count(), 3);
    EXPECT_EQ(TestSupport::ReadFile(target->book->ImageFolder + S("/caf\u00e9-2.png")), QByteArray("PNG"));
    const auto doc
        = PageFiles::GetXMLDocForFile(FixtureBook::PageFile(target->book->SrcFolder(), chapter->NthItem(2)->id));
    ASSERT_TRUE(doc);
    const QString rtf = PageFiles::PageRTFFromDoc(doc.get());
    // The suffix goes in front of the extension and after the blank that ends the escape, so the
    // tag reads as the copy's name with "-2".
    EXPECT_TRUE(rtf.contains(S("src=caf\\u233 -2.png; id=\"1\""))) << rtf.toStdString();
}

TEST_F(ImportTest, DamagedOrNewerDataFilesAreRefusedAndLeftAlone)
{
    // The order matters: the version is changed first, while the file is still a database, and the
    // junk then overwrites it.
    for (const char* change : { "newer", "junk" }) {
        if (QString::fromLatin1(change) == S("newer")) {
            Database db;
            ASSERT_TRUE(db.Connect(otherDB, false));
            ASSERT_TRUE(db.SQLExecute(S("UPDATE FileInfoTable SET Version = 99")));
        } else {
            // Fourteen bytes repeated 200 times give 2800 bytes of text that is no database.
            ASSERT_TRUE(TestSupport::WriteFile(otherDB, QByteArray("not a database").repeated(200)));
        }
        // Read after the change, since it is the altered file that has to stay as it is.
        const QByteArray before = TestSupport::ReadFile(otherDB);
        target->prompts.alerts.clear();
        BookImport::ImportXMLFolder(target->context, [this] { return otherFile; });
        EXPECT_EQ(target->prompts.alerts.last(), S("Can't open the data file for the selected folder.")) << change;
        EXPECT_EQ(TestSupport::ReadFile(otherDB), before) << change;
    }
    EXPECT_EQ(target->context.BookRef->Count(), 3);
}

// The page of the other book that holds raw HTML: links to page 7 (imported with the chapter)
// and to 99 (not there), and pic.png both through its tag and through the images folder.
void WriteRawHTMLPage(const QString& otherSource)
{
    // The caller passes the source folder, as this helper is no member of the fixture. It replaces
    // page six only; the link rows in the other database stay, so its links exist both as rows and
    // as raw HTML.
    ImageDict images;
    ImageRef pic;
    pic.id = 1;
    pic.ImageName = S("pic.png");
    images.SetValue(1, pic);
    PageFileContent six = FixtureBook::PageContent(6, S("x"),
        S("{\\rtf1 <ZOVHTML><a href=\"[7]\">to seven</a> and <a class=\"x\" href=\"[99]\">to nowhere</a> "
          "<img src=\"[ImageFolder]/pic.png\"></ZOVHTML> [[IMAGELINK]]src=pic.png; id=\"1\"[[/IMAGELINK]]}"));
    six.images = &images;
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(otherSource, 6), PageDocument::Build(six).get()));
}

// What a copied page file holds: its text and the name of its image record 1.
std::pair<QString, QString> CopiedPage(const QString& file)
{
    // The file is parsed afresh from its bytes, so the result shows what was written and not what
    // the import held in memory.
    pugi::xml_document doc;
    const QByteArray bytes = TestSupport::ReadFile(file);
    EXPECT_TRUE(doc.load_buffer(bytes.constData(), std::size_t(bytes.size())));
    const std::optional<ImageDict> images = PageDocument::LoadImages(doc.first_child());
    // A missing record and unreadable image data both give an empty name, which no expected
    // picture name equals.
    return { PageFiles::PageRTFFromDoc(&doc), images && images->HasKey(1) ? images->Value(1).ImageName : QString() };
}

// A chapter's raw-HTML links follow the copies as its link rows do, and a picture whose name the
// open book already gives to another keeps both: the imported one under a free name that its
// pages then name.
TEST_F(ImportTest, RawHTMLLinksFollowTheCopiesAndAPictureOfATakenNameIsKept)
{
    WriteRawHTMLPage(dir.filePath(S("Other/source")));
    ASSERT_TRUE(QDir().mkpath(target->book->ImageFolder));
    ASSERT_TRUE(TestSupport::WriteFile(target->book->ImageFolder + S("/pic.png"), "OURS"));
    // With the first substitute taken too, the search for a free name has to go on to pic-3.png.
    ASSERT_TRUE(TestSupport::WriteFile(target->book->ImageFolder + S("/pic-2.png"), "TAKEN TOO"));

    BookImport::ImportXMLFolder(target->context, [this] { return otherFile; });
    target->Reload();
    const FolderRefPtr chapter = target->context.BookRef->NthItem(target->context.BookRef->Count() - 1);
    ASSERT_TRUE(chapter && chapter->Count() == 2);
    const QString n7 = QString::number(chapter->NthItem(1)->id);
    const auto [text, image] = CopiedPage(FixtureBook::PageFile(target->book->SrcFolder(), chapter->NthItem(0)->id));
    // The id in the brackets is replaced by that of the copied page seven; the rest of the link is
    // unchanged.
    EXPECT_TRUE(text.contains(S("<a href=\"[") + n7 + S("]\">to seven</a>"))) << text.toStdString();
    // The link to the missing page loses its tags, with the class attribute, and keeps its text
    // and the blanks around it.
    EXPECT_TRUE(text.contains(S(" and to nowhere ")));
    EXPECT_FALSE(text.contains(S("[99]")));
    // The new name has to arrive in three places that are read separately: the raw HTML path, the
    // image tag and the page's image record.
    EXPECT_TRUE(text.contains(S("[ImageFolder]/pic-3.png\"")));
    EXPECT_TRUE(text.contains(S("src=pic-3.png; id=\"1\"")));
    EXPECT_EQ(image, S("pic-3.png"));
    EXPECT_EQ(TestSupport::ReadFile(target->book->ImageFolder + S("/pic.png")), QByteArray("OURS"));
    EXPECT_EQ(TestSupport::ReadFile(target->book->ImageFolder + S("/pic-2.png")), QByteArray("TAKEN TOO"));
    EXPECT_EQ(TestSupport::ReadFile(target->book->ImageFolder + S("/pic-3.png")), QByteArray("PNG"));
    EXPECT_EQ(TestSupport::ReadFile(otherDB), otherBytes);
    EXPECT_TRUE(
        AlertStarting(S("Your images folder already held other pictures")).endsWith(S(":\n\npic.png as pic-3.png")));
    // The link to page 99 exists as a row and as raw HTML with the same text. The blank line right
    // before it and the end right after it show that it is listed once.
    EXPECT_TRUE(AlertStarting(S("These links of the imported pages led to pages of the other book that were not "
                                "imported, so they are plain text now:\n\n"))
                    .endsWith(S("\n\n\"to nowhere\" (to page 99)")));
}

// A page imported alone keeps no link to the other book's pages; a picture of the same name and
// the same bytes is the one it shows, with nothing copied.
TEST_F(ImportTest, APageImportedAloneLinksNowhereElseAndSharesAnEqualPicture)
{
    WriteRawHTMLPage(dir.filePath(S("Other/source")));
    ASSERT_TRUE(QDir().mkpath(target->book->ImageFolder));
    // The bytes equal those of the other book's picture, so the name is shared and no second copy
    // is made.
    ASSERT_TRUE(TestSupport::WriteFile(target->book->ImageFolder + S("/pic.png"), "PNG"));
    const FolderRefPtr chapter = ImportPageIntoChapter(1);
    ASSERT_EQ(chapter->Count(), 3);
    const auto [text, image] = CopiedPage(FixtureBook::PageFile(target->book->SrcFolder(), chapter->NthItem(2)->id));
    // Both links lose their tags here, as page seven is not imported with its neighbour.
    EXPECT_TRUE(text.contains(S("<ZOVHTML>to seven and to nowhere <img src=\"[ImageFolder]/pic.png\">")))
        << text.toStdString();
    EXPECT_EQ(image, S("pic.png"));
    EXPECT_EQ(QDir(target->book->ImageFolder).entryList(QDir::Files), QStringList { S("pic.png") });
    EXPECT_TRUE(target->prompts.alerts.filter(S("new names")).isEmpty());
    // The raw-HTML links made text are named with the rows made text; a line is told once.
    const QString told = AlertStarting(S("These links of the imported page led to other pages of the other book"));
    // Each of these links was dropped both as a row and in the raw HTML, and the two are told as
    // one line.
    for (const QString& line : { S("\"to seven\" (to \"Seven\")"), S("\"to nowhere\" (to page 99)") })
        EXPECT_EQ(told.count(line), 1) << line.toStdString() << '\n' << told.toStdString();
}

// Two chapters imported one after the other while the book is open: the links of the first into
// the second are told as text at first and lead to the second's copies once it comes; those of
// the second into the first are kept at once. The picture both show, whose name the open book
// gives to another, is copied once.
TEST_F(ImportTest, ChaptersImportedOneAfterTheOtherKeepTheLinksBetweenThem)
{
    ASSERT_NO_FATAL_FAILURE(AddSecondChapter());
    ASSERT_TRUE(QDir().mkpath(target->book->ImageFolder));
    ASSERT_TRUE(TestSupport::WriteFile(target->book->ImageFolder + S("/pic.png"), "OURS"));

    // Entry 0 is the first chapter; the second run below picks entry 1, "Eight".
    target->prompts.queuedChoices = { 0 };
    BookImport::ImportXMLFolder(target->context, [this] { return otherFile; });
    EXPECT_EQ(target->prompts.listItems.last(), (QStringList { S("Chapter"), S("Eight") }));
    const QString told = AlertStarting(S("These links of the imported pages led to pages of the other book that were "
                                         "not imported, so they are plain text now:\n\n"));
    EXPECT_TRUE(told.contains(S("\"to nine\" (to \"Nine\")"))) << told.toStdString();
    EXPECT_TRUE(told.contains(S("\"to nowhere\" (to page 99)"))) << told.toStdString();
    // Page seven comes with the same chapter, so the link to it is kept and must not be told as
    // lost.
    EXPECT_FALSE(told.contains(S("to seven\""))) << told.toStdString();

    // Cleared so that the checks below see the alerts of the second import only.
    target->prompts.alerts.clear();
    target->prompts.queuedChoices = { 1 };
    BookImport::ImportXMLFolder(target->context, [this] { return otherFile; });
    const QString back = AlertStarting(S("These links of pages imported before from the same book lead to the pages "
                                         "just imported now:\n\n"));
    // The part after the first blank line is the whole list: the link to nine is back, and the one
    // to page 99 is not named.
    EXPECT_EQ(back.section(S("\n\n"), 1), S("\"to nine\" (to \"Nine\")"));
    EXPECT_TRUE(target->prompts.alerts.filter(S("plain text now")).isEmpty())
        << target->prompts.alerts.join(u'\n').toStdString();

    target->Reload();
    const FolderRefPtr root = target->context.BookRef;
    // The imported chapters stand at the end of the root's children in the order in which they
    // were imported.
    const FolderRefPtr first = root->NthItem(root->Count() - 2);
    const FolderRefPtr second = root->NthItem(root->Count() - 1);
    ASSERT_TRUE(first && second && first->Count() == 2 && second->Count() == 1);
    const QString n6 = QString::number(first->NthItem(0)->id);
    const QString n7 = QString::number(first->NthItem(1)->id);
    const QString n9 = QString::number(second->NthItem(0)->id);
    // All five links between the imported pages have rows with new ids. The one from six to nine
    // was dropped by the first import and restored by the second.
    EXPECT_EQ(target->Rows(S("SELECT PageID, LinkID, LinkText FROM LinksTable WHERE isWebLink = 0 ORDER BY LinkText")),
        (QStringList { n7 + u'|' + n6 + S("|back"), n6 + u'|' + n9 + S("|to nine"), n6 + u'|' + n7 + S("|to seven"),
            n9 + u'|' + n7 + S("|to seven too"), n9 + u'|' + n6 + S("|to six") }));
    // The first import copied the picture as pic-2.png. The second finds that copy and uses it, so
    // there is no pic-3.png.
    EXPECT_EQ(QDir(target->book->ImageFolder).entryList(QDir::Files), (QStringList { S("pic-2.png"), S("pic.png") }));
    EXPECT_EQ(
        CopiedPage(FixtureBook::PageFile(target->book->SrcFolder(), second->NthItem(0)->id)).second, S("pic-2.png"));
    EXPECT_EQ(TestSupport::ReadFile(otherDB), otherBytes);
}

TEST(ImportCopy, RawHTMLPageReferencesFollowTheMap)
{
    // Page 9 is left out of the map, so links to it are the ones that have to be dropped.
    const BookImport::IdMap map { { 7, 100010 }, { 8, 100011 } };
    // Tags are recognised in either letter case and written back as they were. In "[8#top]" only
    // the number changes, to "[100011#top]", and markup outside the raw HTML tags is not touched.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        { "<zovhtml><a href=\"[7]\">a</a></zovhtml>", "<zovhtml><a href=\"[100010]\">a</a></zovhtml>" },
        { "<ZOVHTML><A HREF=\"[8#top]\">a</A></ZOVHTML>", "<ZOVHTML><A HREF=\"[100011#top]\">a</A></ZOVHTML>" },
        { "<zovhtml>x <a href=\"[9]\" class=\"c\">b <b>c</b></a> y</zovhtml>", "<zovhtml>x b <b>c</b> y</zovhtml>" },
        { "<zovhtml><a href=\"[ImageFolder]/p.png\">p</a></zovhtml>",
            "<zovhtml><a href=\"[ImageFolder]/p.png\">p</a></zovhtml>" },
        { "outside <a href=\"[7]\">a</a>", "outside <a href=\"[7]\">a</a>" },
        { "<zovhtml><a href=\"[7]\">a</a></zovhtml><a href=\"[8]\">b</a><zovhtml><a href=\"[8]\">c</a></zovhtml>",
            "<zovhtml><a href=\"[100010]\">a</a></zovhtml><a href=\"[8]\">b</a><zovhtml><a href=\"[100011]\">c</a>"
            "</zovhtml>" },
        // A link never closed leads nowhere here either: its opening tag goes, its text stays.
        { "<zovhtml><a href=\"[9]\">never closed</zovhtml>", "<zovhtml>never closed</zovhtml>" },
        { "<zovhtml><a href=\"[7]\">kept open</zovhtml>", "<zovhtml><a href=\"[100010]\">kept open</zovhtml>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BookImport::RemapPageReferences(S(c.text), map), S(c.expected)) << c.text;
    QList<BookImport::DroppedLink> dropped;
    // The dropped link has no end tag, so its reported text stops at the next tag: "never " before
    // the bold tag gives "never", without the blank.
    BookImport::RemapPageReferences(S("<zovhtml>a <a href=\"[9]\">never <b>closed</b></zovhtml>"), map, &dropped);
    ASSERT_EQ(dropped.size(), 1);
    EXPECT_EQ(dropped.first().text, S("never"));
    // The target is reported by its number in the other book, the only one it has, since the map
    // gives it no new one.
    EXPECT_EQ(dropped.first().target, 9);
}

TEST(ImportCopy, CopyFileDataMakesLineEndsAndKeepsOtherBytes)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(S("from.xml"));
    const QString to = dir.filePath(S("to.xml"));
    // Covers the three kinds of line end: the pair becomes one line feed, the lone carriage return
    // becomes one too, and the line feed stays. The last two bytes are one letter in UTF-8.
    ASSERT_TRUE(TestSupport::WriteFile(from, "a\r\nb\rc\n\xc3\xa9"));
    EXPECT_TRUE(BookImport::CopyFileData(from, to));
    EXPECT_EQ(TestSupport::ReadFile(to), QByteArray("a\nb\nc\n\xc3\xa9"));
    // These two high bytes are not valid UTF-8. They must come through unchanged, which a copy
    // that decoded the text would not manage.
    ASSERT_TRUE(TestSupport::WriteFile(from, "a\r\n\xe9\xff\r"));
    EXPECT_TRUE(BookImport::CopyFileData(from, to));
    EXPECT_EQ(TestSupport::ReadFile(to), QByteArray("a\n\xe9\xff\n"));
    // A source that cannot be read gives false, and the target still holds the result of the copy
    // before, so it is not emptied first.
    EXPECT_FALSE(BookImport::CopyFileData(dir.filePath(S("missing.xml")), to));
    EXPECT_EQ(TestSupport::ReadFile(to), QByteArray("a\n\xe9\xff\n"));
}

} // namespace
