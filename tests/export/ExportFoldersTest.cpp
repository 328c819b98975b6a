/*
 * Runs the folder side of a build against real temporary folders: judging a destination, emptying
 * it, choosing and making the output folders, copying extras and setting modes. The central path
 * is a cycle: EmptyDestination hands back what lay there before and the previous record, the build
 * writes its files, SaveAfterBuild turns the difference into a new record, and the next
 * EmptyDestination uses that record to tell what it may delete from what goes to the Trash.
 * TestPrompts collects the alerts and questions and supplies the answer, so the tests compare
 * exact wording. Preferences, the HOME variable and the Trash outlive a single test, so tests that
 * touch them reset them or allow for what is already there.
 */
#include "export/ExportFolders.h"
#include "TestPrompts.h"
#include "foundation/BusyScope.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

using TestSupport::Tree;

// The assertion sits in a void helper, so a failed write ends the helper but not the test that
// called it; the test is still marked as failed. Callers pass paths whose parent folders do not
// exist yet and rely on WriteFile to make them.
void Touch(const QString& path, const QByteArray& bytes = "x") { ASSERT_TRUE(WriteFile(path, bytes)); }

// Reads the mode of the item itself, without following a link at the end of the path. A missing
// item gives 0, the same as an item whose mode really is 0, so compare with a nonzero mode where
// the item's existence matters.
mode_t Mode(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    // Drops the file type and keeps the permission bits with the setuid, setgid and sticky bits: a
    // plain file's 0100644 becomes 0644.
    return st.st_mode & 07777;
}

// Unlike Mode, chmod follows links, so give it the real path. It is also free of the umask, which
// is why the tests set starting modes this way instead of relying on how the files were created.
void SetMode(const QString& path, mode_t mode) { ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); }

// A book laid out the usual way: Book/Book.zo5i, Book/Source, Book/Images, and Out beside it.
class ExportBookFolders : public ::testing::Test {
protected:
    // Owns everything on disk for one test: the whole tree goes when the fixture is destroyed,
    // except for what a test puts beside it or moves to the Trash.
    QTemporaryDir tmp;
    QString bookFolder, source, images, dest, settingsFile;
    BookSettings book;

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The canonical path is needed because the tests compare whole path strings and alert
        // texts. If the system's temporary folder were itself reached through a link, the paths
        // that the code under test resolves would differ from those built here.
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        bookFolder = root + QStringLiteral("/Book");
        source = bookFolder + QStringLiteral("/Source");
        images = bookFolder + QStringLiteral("/Images");
        dest = root + QStringLiteral("/Out");
        settingsFile = bookFolder + QStringLiteral("/Book.zo5i");
        ASSERT_TRUE(QDir().mkpath(source));
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(QDir().mkpath(dest));
        Touch(settingsFile);
        Touch(source + QStringLiteral("/100001.xml"));
        // The folders and the settings file are on disk before the book is told of them, so each
        // test starts from a book whose folders exist. A fatal failure during SetUp makes the test
        // framework skip the test body.
        book.SrcFolder(source);
        book.DestFolder(dest);
        book.File(settingsFile);
        book.ImageFolder = images;
    }
};

} // namespace

TEST_F(ExportBookFolders, CheckExportFoldersNeedsSourceAndDestinationFolders)
{
    // One TestPrompts serves the three calls, so the list compared at the end also proves that
    // each refusal gave exactly one alert and that they came in this order.
    TestPrompts ui;
    EXPECT_TRUE(ExportFolders::CheckExportFolders(book, book.DestFolder(), ui));
    EXPECT_TRUE(ui.alerts.isEmpty());

    book.DestFolder(settingsFile); // a file, not a folder
    EXPECT_FALSE(ExportFolders::CheckExportFolders(book, book.DestFolder(), ui));
    // Puts the good destination back first, so that the missing source folder is the one thing
    // wrong in the next call.
    book.DestFolder(dest);
    book.SrcFolder(bookFolder + QStringLiteral("/Gone"));
    EXPECT_FALSE(ExportFolders::CheckExportFolders(book, book.DestFolder(), ui));
    EXPECT_EQ(ui.alerts,
        QStringList({ QStringLiteral("You did not select a valid destination folder."),
            QStringLiteral("There is a problem accessing the source folder.") }));
}

TEST_F(ExportBookFolders, DestinationCheckRefusesFoldersThatHoldOrLieInsideTheBook)
{
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    // Resolved like root, so that the home folder is tested by its real location even where the
    // path in HOME goes through a link.
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/web")));
    ASSERT_TRUE(QDir().mkpath(images + QStringLiteral("/web")));
    ASSERT_TRUE(QDir().mkpath(bookFolder + QStringLiteral("/Output")));
    ASSERT_TRUE(QFile::link(source, root + QStringLiteral("/SourceLink")));

    // Any: refused, whichever reason is found first (these folders also hold the book).
    enum Alert { None, Settings, Unsafe, Any };
    // Each destination is judged on its own against the same source, settings file and images
    // folder. The pair bookFolder/Output and images/web shows the boundary: lying inside the
    // book's folder is allowed, lying inside its images folder is not.
    struct Case {
        QString dest;
        Alert alert;
    };
    const Case cases[] = {
        { dest, None },
        { bookFolder + QStringLiteral("/Output"), None }, // beside the source, inside the book's folder
        { bookFolder, Settings }, // the folder of the settings file and the source
        { source, Settings },
        { source + QStringLiteral("/web"), Settings },
        { root + QStringLiteral("/SourceLink"), Settings }, // the source, reached through a link
        { root, Settings }, // holds the whole book
        { images + QStringLiteral("/web"), Unsafe },
        { home, Unsafe },
        { QFileInfo(home).absolutePath(), Any },
        { QStringLiteral("/"), Any },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest.toStdString());
        TestPrompts ui;
        const bool ok = ExportFolders::DeleteDestFolderCheck(c.dest, source, settingsFile, images, ui);
        EXPECT_EQ(ok, c.alert == None);
        if (c.alert == None) {
            EXPECT_TRUE(ui.alerts.isEmpty());
        } else {
            ASSERT_EQ(ui.alerts.size(), 1);
            if (c.alert != Any) {
                // Compares two truth values, so it checks both ways: a Settings case must mention
                // the settings file and an Unsafe case must not. A message that mixed the two
                // reasons would fail one of the rows.
                EXPECT_EQ(ui.alerts.first().contains(QStringLiteral("settings file")), c.alert == Settings);
            }
        }
    }
}

// The question names what would go to the Trash, the first few by name, and says "delete" only
// where a build wrote what would be deleted. No keeps everything.
TEST_F(ExportBookFolders, EmptyingAsksFirstNamingWhatGoesToTheTrashAndKeepsEverythingOnNo)
{
    // Ends with the closing quotation mark, because the expected questions go on directly after
    // the folder's name. The folder is new and no build has been recorded for it, so each file in
    // these cases counts as not written by the last build.
    const QString where = QStringLiteral("the destination folder \"") + dest + u'"';
    struct Case {
        const char* name;
        QStringList files; // "/" at the end: an empty folder
        QString question;
    };
    // Files are counted, not the folders that hold them: toc.html, html/1.html and images/a.png
    // make 3, and they are named in path order, not in the order they were made. With 7 files the
    // first 5 are named and the rest become "2 more". An empty folder has no file to name and gets
    // a question of its own.
    const Case cases[] = {
        { "one file of the writer's", { QStringLiteral("index.html") },
            QStringLiteral("Quillory needs to move 1 file in ") + where
                + QStringLiteral(
                    " that its last build did not write there to the Trash: \"index.html\". Do you want to "
                    "proceed?") },
        { "three, in name order",
            { QStringLiteral("toc.html"), QStringLiteral("html/1.html"), QStringLiteral("images/a.png") },
            QStringLiteral("Quillory needs to move 3 files in ") + where
                + QStringLiteral(" that its last build did not write there to the Trash: \"html/1.html\", "
                                 "\"images/a.png\" and \"toc.html\". Do you want to proceed?") },
        { "more than five",
            { QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("c.html"), QStringLiteral("d.html"),
                QStringLiteral("e.html"), QStringLiteral("f.html"), QStringLiteral("g.html") },
            QStringLiteral("Quillory needs to move 7 files in ") + where
                + QStringLiteral(" that its last build did not write there to the Trash: \"a.html\", \"b.html\", "
                                 "\"c.html\", \"d.html\", \"e.html\" and 2 more. Do you want to proceed?") },
        { "only an empty folder", { QStringLiteral("old/") },
            QStringLiteral("Quillory needs to remove empty folders from ") + where
                + QStringLiteral(". Do you want to proceed?") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty destination. Since the answer is No, the files of the
        // case before would otherwise still be there and change the count.
        ASSERT_TRUE(QDir(dest).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dest));
        for (const QString& file : c.files) {
            if (file.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkpath(dest + u'/' + file));
            } else {
                Touch(dest + u'/' + file);
            }
        }
        const QStringList before = Tree(dest);
        TestPrompts ui;
        ui.confirmAnswer = false;
        EXPECT_FALSE(ExportFolders::EmptyDestination(book, ui));
        // Comparing with a list of one entry checks both the wording and that the question was put
        // once.
        EXPECT_EQ(ui.questions, QStringList(c.question));
        EXPECT_EQ(Tree(dest), before);
    }
}

// Nothing is asked of a folder from which nothing would be deleted or moved to the Trash.
TEST_F(ExportBookFolders, EmptyingAsksOnlyWhenSomethingWouldGo)
{
    struct Case {
        const char* name;
        QStringList files; // "/" at the end: an empty folder
        bool asked;
        bool removeInvisible = false;
    };
    // The version control row turns the preference on to show that even then nothing in .svn or
    // .git is up for removal, not even an empty .git folder. An ordinary empty folder does cause a
    // question, while one that holds a file which stays does not.
    const Case cases[] = {
        { "empty", {}, false },
        { "a version control folder, even with the preference to remove invisible items",
            { QStringLiteral(".svn/entries"), QStringLiteral(".svn/text-base/index.html.svn-base"),
                QStringLiteral(".git/") },
            false, true },
        { "only what stays", { QStringLiteral("script.js"), QStringLiteral(".hidden.html") }, false },
        { "a folder holding what stays", { QStringLiteral("notes/readme.txt") }, false },
        { "an empty folder", { QStringLiteral("old/") }, true },
        { "a page", { QStringLiteral("index.html") }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(dest).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dest));
        for (const QString& file : c.files) {
            if (file.endsWith(u'/')) {
                ASSERT_TRUE(QDir().mkpath(dest + u'/' + file));
            } else {
                Touch(dest + u'/' + file);
            }
        }
        const QStringList before = Tree(dest);
        TestPrompts ui;
        ui.confirmAnswer = false;
        // The preference is shared by the whole process. No fatal assertion stands between setting
        // it here and resetting it after the call, so a failing case cannot leave it on for later
        // tests.
        Preferences::SetBooleanValue(QStringLiteral("RemoveInvisibleItems"), c.removeInvisible);

        // The prepared answer is No, so a question means a false result. Where nothing had to be
        // asked the call succeeds, and a build could go on.
        EXPECT_EQ(ExportFolders::EmptyDestination(book, ui), !c.asked);
        Preferences::SetBooleanValue(QStringLiteral("RemoveInvisibleItems"), false);

        EXPECT_EQ(ui.questions.size(), c.asked ? 1 : 0);
        EXPECT_EQ(Tree(dest), before);
    }
}

// A destination that was not there when the settings were read is found again, or made when the
// folder that would hold it exists.
TEST_F(ExportBookFolders, ADestinationNotMadeYetIsFoundOrMade)
{
    const QString root = QFileInfo(dest).absolutePath();
    struct Case {
        const char* name;
        const char* folder; // below the test's root
        bool madeBefore; // made after the settings were read, before the build
        bool viaFile; // the folder was read from the settings file
        bool result;
    };
    // The rows differ in when the folder appears and in how the settings came to know of it. The
    // last row marks the limit: one missing level is made, but "No/Site" needs two, so it fails
    // and makes neither.
    const Case cases[] = {
        { "made since the settings were read", "Site A", true, true, true },
        { "not made yet", "Site B", false, true, true },
        { "set, not made yet", "Site C", false, false, true },
        { "its parent missing too", "No/Site", false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = root + u'/' + QString::fromUtf8(c.folder);
        BookSettings settings(settingsFile);
        // Writes the path with one object and reads it with another, as a later session would.
        // Because the folder is missing at that moment, the reader leaves DestFolder empty and
        // keeps the path under Tried; that remembered path is what PrepareDestination has to work
        // from.
        if (c.viaFile) {
            book.DestFolder(folder);
            ASSERT_TRUE(book.Write(ModelContext()));
            ASSERT_TRUE(settings.Read(ModelContext()));
            ASSERT_TRUE(settings.DestFolder().isEmpty());
            EXPECT_EQ(settings.Tried(BookSettings::Folder::Destination).absolute, folder);
        } else {
            settings.DestFolder(folder);
        }
        // This must come after the settings were read. Made earlier, the folder would have been
        // found by Read and the case would no longer test the second look.
        if (c.madeBefore) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }

        const QString prepared = ExportFolders::PrepareDestination(settings);

        EXPECT_EQ(prepared, c.result ? folder : QString());
        EXPECT_EQ(QFileInfo(folder).isDir(), c.result);
        // Success is also stored in the settings: DestFolder now gives the folder and the
        // remembered path is cleared. On failure the result and DestFolder are both empty.
        EXPECT_EQ(settings.DestFolder(), c.result ? folder : QString());
        if (c.result) {
            EXPECT_TRUE(settings.Tried(BookSettings::Folder::Destination).absolute.isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/No")));
}

TEST_F(ExportBookFolders, EmptyingDeletesWhatTheLastBuildWroteAndTrashesTheRest)
{
    // Earlier tests trash files of the same names, which would then take these names there.
    const QString trashRoot
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    // Removing a folder that does not exist counts as success in Qt, so this also works on the
    // first run. It must come before the emptying, because the checks below look for exact names
    // in the Trash and a clash would store a file under another name.
    ASSERT_TRUE(QDir(trashRoot).removeRecursively());
    const QString trash = trashRoot + QStringLiteral("/files/");
    // A build wrote these.
    ExportFolders::DestinationEmptying first;
    TestPrompts ui;
    // The destination is still empty, so nothing is asked, but the call has to come before the
    // files are written: it fills first.before and first.previous, which SaveAfterBuild needs to
    // tell the build's files from those already there.
    ASSERT_TRUE(ExportFolders::EmptyDestination(book, ui, first));
    EXPECT_TRUE(ui.questions.isEmpty());
    Touch(dest + QStringLiteral("/index.html"), "built");
    Touch(dest + QStringLiteral("/html/100001.html"), "built");
    Touch(dest + QStringLiteral("/images/pic-record.png"), "built");
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(dest, first.before, first.previous));
    // The record lies outside the output, so that no target publishes it.
    EXPECT_FALSE(BuildRecord::RecordFile(dest).startsWith(dest));
    // Five entries: index.html, html/, html/100001.html, images/ and images/pic-record.png. A
    // record file written into the output would make it six.
    EXPECT_EQ(Tree(dest).size(), 5);

    // Then the user put their own notes there and edited one built page.
    Touch(dest + QStringLiteral("/notes-of-mine.html"), "mine");
    // Lets the clock move on, so that the edited page differs from the built one in its
    // modification time as well as in its size.
    QThread::msleep(5);
    Touch(dest + QStringLiteral("/html/100001.html"), "edited by hand");
    Touch(dest + QStringLiteral("/script.js"), "kept");

    ExportFolders::DestinationEmptying second;
    ASSERT_TRUE(ExportFolders::EmptyDestination(book, ui, second));
    // The count of 2 is the note, which was never recorded, and the edited page, whose recorded
    // state no longer fits. index.html and pic-record.png are unchanged since the build, so they
    // are the "delete" part, and script.js is not mentioned because it stays.
    EXPECT_EQ(ui.questions.last(),
        QStringLiteral("Quillory needs to delete files and folders in the destination folder \"") + dest
            + QStringLiteral("\" and to move 2 files that its last build did not write there to the Trash: "
                             "\"html/100001.html\" and \"notes-of-mine.html\". Do you want to proceed?"));
    EXPECT_EQ(Tree(dest), QStringList(QStringLiteral("script.js")));
    EXPECT_EQ(ReadFile(trash + QStringLiteral("notes-of-mine.html")), QByteArray("mine"));
    // The page lay in html/ but is found directly in the Trash's files folder: files are trashed
    // one by one under their own names, without the folders above them.
    EXPECT_EQ(ReadFile(trash + QStringLiteral("100001.html")), QByteArray("edited by hand"));
    // Files that the build wrote and nobody changed are deleted outright. Finding them here would
    // mean that each rebuild fills the Trash with old output.
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("index.html")));
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("pic-record.png")));
}

TEST(BuildRecordTest, KeepsWhatThePreviousRecordHeldWhenNothingWasRewritten)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    Touch(d + QStringLiteral("/a.html"));
    // With an empty record as the state before the build, each file now in the folder counts as
    // written by it. The tests use this as the short way to record a folder's whole content.
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(d, BuildRecord(), BuildRecord()));
    const BuildRecord previous = BuildRecord::Load(d);
    EXPECT_TRUE(previous.Holds(d + QStringLiteral("/a.html")));

    // A build that stopped before writing: its record still names the earlier build's file.
    Touch(d + QStringLiteral("/user.html"));
    // The snapshot is taken after user.html was added, so nothing differs between before and
    // after: this build wrote nothing. a.html is carried over from the previous record because it
    // is unchanged; user.html is in the snapshot but not in that record, so it stays the writer's.
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(d, BuildRecord::Snapshot(d), previous));
    const BuildRecord again = BuildRecord::Load(d);
    EXPECT_EQ(again.Count(), 1);
    EXPECT_TRUE(again.Holds(d + QStringLiteral("/a.html")));
    EXPECT_FALSE(again.Holds(d + QStringLiteral("/user.html")));
    // Names that hold tabs or line ends survive the record.
    Touch(d + QStringLiteral("/odd\tname\n.html"));
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(d, BuildRecord(), BuildRecord()));
    EXPECT_TRUE(BuildRecord::Load(d).Holds(d + QStringLiteral("/odd\tname\n.html")));
    // Files at every depth count; links, and what a link to a folder leads to, do not.
    Touch(d + QStringLiteral("/html/deep/3.html"));
    QTemporaryDir outside;
    Touch(outside.path() + QStringLiteral("/x.html"));
    ASSERT_TRUE(QFile::link(outside.path(), d + QStringLiteral("/html/elsewhere")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/a.html"), d + QStringLiteral("/html/a-link.html")));
    const BuildRecord snapshot = BuildRecord::Snapshot(d);
    // The four are a.html, user.html, the odd name and html/deep/3.html. The link to a folder, the
    // x.html behind it and the link to a.html add nothing.
    EXPECT_EQ(snapshot.Count(), 4);
    EXPECT_TRUE(snapshot.Holds(d + QStringLiteral("/html/deep/3.html")));
    EXPECT_FALSE(snapshot.Holds(d + QStringLiteral("/html/a-link.html")));
    // A file is known by where it lies, whatever path leads there.
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/html/deep"), d + QStringLiteral("/deep-link")));
    ASSERT_TRUE(QFile::link(d, tmp.path() + QStringLiteral("-link")));
    // These links were made after the snapshot, so Holds must resolve a path when asked instead of
    // comparing spellings. The row with three ".." climbs from html/deep through html and the
    // folder itself to its parent, then comes back down by the folder's name to a.html.
    // elsewhere/x.html resolves to a place outside the folder and is not held.
    const struct {
        QString path;
        bool held;
    } paths[] = {
        { d + QStringLiteral("/html/./deep/../deep/3.html"), true },
        { d + QStringLiteral("//html/deep/3.html"), true },
        { d + QStringLiteral("/deep-link/3.html"), true },
        { tmp.path() + QStringLiteral("-link/html/deep/3.html"), true },
        { d + QStringLiteral("/html/elsewhere/x.html"), false },
        { d + QStringLiteral("/html/deep/../../../") + QFileInfo(d).fileName() + QStringLiteral("/a.html"), true },
        { d + QStringLiteral("/html/deep"), false },
    };
    for (const auto& c : paths)
        EXPECT_EQ(snapshot.Holds(c.path), c.held) << c.path.toStdString();
    // This link lies beside the temporary folder, not in it, so the folder's own clean-up would
    // leave it behind. Removing a link does not touch the folder it leads to.
    QFile::remove(tmp.path() + QStringLiteral("-link"));
    // Loading for a folder that has no record gives a record that holds nothing, not an error.
    EXPECT_FALSE(BuildRecord::Load(tmp.path() + QStringLiteral("/elsewhere")).Holds(d + QStringLiteral("/a.html")));
}

// The record is written without a sync, so a crash may leave it cut anywhere or with its end
// never written (zeros). Whatever is left must never hold a file the whole record did not: here
// the writer's hard links, whose names are the start of recorded names and whose state is theirs.
TEST(BuildRecordTest, ACutOrZeroFilledRecordHoldsNothingTheWholeOneDidNot)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    const QStringList built { QStringLiteral("a.html"), QStringLiteral("b.html") };
    for (const QString& name : built)
        Touch(d + u'/' + name, "built");
    // Must be saved before the hard links are made; otherwise they would be recorded as built
    // files and the test would prove nothing.
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(d, BuildRecord(), BuildRecord()));
    const QString recordFile = BuildRecord::RecordFile(d);
    const QByteArray whole = ReadFile(recordFile);
    QStringList mine;
    for (const QString& name : built) {
        // "a.html" becomes "a.htm", which is what a reader would see if the record were cut one
        // letter before the end of the name. A hard link shares size and modification time with
        // its original, so those would match too and could not expose the wrong name.
        mine << d + u'/' + name.chopped(1);
        ASSERT_EQ(
            ::link(QFile::encodeName(d + u'/' + name).constData(), QFile::encodeName(mine.last()).constData()), 0);
    }
    // Shows that the undamaged record still loads with both files once the links exist, so the
    // refusals below come from the damage and not from a record that no longer fits.
    ASSERT_EQ(BuildRecord::Load(d).Count(), 2);

    for (qsizetype length = 0; length < whole.size(); ++length) {
        const QByteArray cut = whole.left(length);
        // Each length is tried twice, as a short file and filled up with zeros to the full size.
        // Length 0 therefore covers an empty file and one made wholly of zeros; the undamaged
        // length is left out.
        for (const QByteArray& damaged : { cut, QByteArray(cut + QByteArray(whole.size() - length, '\0')) }) {
            ASSERT_TRUE(WriteFile(recordFile, damaged));
            const BuildRecord record = BuildRecord::Load(d);
            // A damaged record may lose entries but must not gain any. Losing one is the mild
            // outcome: the file is then treated as the writer's and goes to the Trash instead of
            // being deleted.
            EXPECT_LE(record.Count(), 2) << length;
            for (const QString& file : mine)
                EXPECT_FALSE(record.Holds(file)) << file.toStdString() << " with the record cut at " << length;
        }
    }
}

// Each refusal names the reason that applies: a system folder, the home folder, a folder that
// holds it, a file, a folder of another user's (judged, for a folder not made yet, by the
// nearest one that is).
TEST(RefusedDestination, SystemFoldersTheHomeFolderAndOthersFoldersAreRefusedForTheirReason)
{
    QTemporaryDir tmp;
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    // A home folder of the test's own, two folders down.
    const QString home = root + QStringLiteral("/users/staff/me");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents")));
    // The real home folder is put back however the test ends.
    struct HomeKept {
        QByteArray path = qgetenv("HOME");
        ~HomeKept() { qputenv("HOME", path); }
    } kept;
    qputenv("HOME", home.toUtf8());
    const QString file = root + QStringLiteral("/notes.txt");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    struct Case {
        QString folder;
        QString reason; // empty: allowed
    };
    const QString system = QStringLiteral("it is a system folder");
    // The rows pair near neighbours. "/etc/" and "/usr/../etc" must be seen as /etc, and
    // "/lib/new-folder" is refused though it need not exist. /tmp itself is refused, yet root/Out
    // in the test's temporary folder is not. "not/made/yet" is allowed here with several levels
    // missing, because this check judges the place and leaves it to PrepareDestination whether the
    // folder can be made.
    std::vector<Case> cases = {
        { root + QStringLiteral("/Out"), QString() },
        { root + QStringLiteral("/not/made/yet"), QString() },
        { home + QStringLiteral("/Documents"), QString() },
        { home + QStringLiteral("/Documents/site"), QString() },
        { QStringLiteral("/"), system },
        { QStringLiteral("/etc"), system },
        { QStringLiteral("/etc/"), system },
        { QStringLiteral("/usr/share/doc"), system },
        { QStringLiteral("/usr/../etc"), system },
        { QStringLiteral("/bin"), system },
        { QStringLiteral("/lib/new-folder"), system },
        { QStringLiteral("/var"), system },
        { QStringLiteral("/proc/self"), system },
        { QStringLiteral("/tmp"), system },
        { home, QStringLiteral("it is your home folder") },
        { home + u'/', QStringLiteral("it is your home folder") },
        { root + QStringLiteral("/users/staff"), QStringLiteral("it holds your home folder") },
        { root + QStringLiteral("/users"), QStringLiteral("it holds your home folder") },
        { file, QStringLiteral("it is a file, not a folder") },
        { file + QStringLiteral("/site"),
            u'"' + file + QStringLiteral("\", where it would be made, is a file, not a folder") },
    };
    // A folder of another user's.
    const QString theirs = root + QStringLiteral("/theirs");
    ASSERT_TRUE(QDir().mkpath(theirs));
    // Giving a folder to another user takes root's rights, so chown is tried only then. For an
    // ordinary user these two rows are left out and the test still passes.
    if (::geteuid() == 0 && ::chown(QFile::encodeName(theirs).constData(), 65534, 65534) == 0) {
        cases.push_back({ theirs, QStringLiteral("it belongs to another user") });
        cases.push_back({ theirs + QStringLiteral("/site"),
            QStringLiteral("it would be made in \"") + theirs
                + QStringLiteral("\", a folder that belongs to another user") });
    }
    // The message repeats the folder as it was given, so "/etc/" keeps its slash in the text even
    // though it was judged as /etc.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString refusal = ExportFolders::RefusedDestination(c.folder);
        if (c.reason.isEmpty())
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_EQ(refusal,
                QStringLiteral("Quillory does not build into the folder \"") + QDir::toNativeSeparators(c.folder)
                    + QStringLiteral("\": ") + c.reason + QStringLiteral(". Choose another destination folder."));
    }
    EXPECT_EQ(ExportFolders::RefusedDestination(QString()), u"You did not select a valid destination folder.");

    const QString link = tmp.path() + QStringLiteral("/etc-link");
    // The link lies in an allowed place and is still refused as a system folder, so what it leads
    // to is judged as well as where it lies.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), link));
    EXPECT_TRUE(ExportFolders::RefusedDestination(link).contains(QStringLiteral("system folder")));
    // A link to a folder of the user's own is refused too, by its own name: the build would
    // empty and fill the folder it leads to.
    const QString own = tmp.path() + QStringLiteral("/Own");
    ASSERT_TRUE(QDir().mkpath(own));
    const QString ownLink = tmp.path() + QStringLiteral("/own-link");
    ASSERT_TRUE(QFile::link(own, ownLink));
    // Tried with and without a slash at the end, because with one the system resolves the path to
    // the folder behind the link, and the link could go unnoticed.
    for (const QString& named : { ownLink, QString(ownLink + u'/') }) {
        const QString refusal = ExportFolders::RefusedDestination(named);
        EXPECT_TRUE(refusal.contains(QStringLiteral("it is a link to another folder"))) << refusal.toStdString();
    }
    // The same folder under its own name is accepted, which shows that the link alone caused the
    // refusals above.
    EXPECT_TRUE(ExportFolders::RefusedDestination(own).isEmpty());
}

TEST_F(ExportBookFolders, EmptyingOnYesRemovesOldOutputAndTheTranslationFolder)
{
    Touch(dest + QStringLiteral("/index.html"));
    Touch(dest + QStringLiteral("/html/100001.html"));
    Touch(dest + QStringLiteral("/images/pic.png"));
    // A .txt file stays when it lies at the top, as readme.txt does below, but this folder goes
    // with its contents.
    Touch(dest + QStringLiteral("/ZOV Translation Base Language/notes.txt"));
    Touch(dest + QStringLiteral("/readme.txt"));
    TestPrompts ui;
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/");
    const QStringList notes { QStringLiteral("notes*.txt") };
    // The Trash may already hold notes from other tests or runs, and a second notes.txt gets a
    // changed name there. Counting the matches before and after works in both cases, where looking
    // for one exact name would not.
    const qsizetype trashedBefore = QDir(trash).entryList(notes, QDir::Files).size();
    EXPECT_TRUE(ExportFolders::EmptyDestination(book, ui));
    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(Tree(dest), QStringList(QStringLiteral("readme.txt")));
    // Nothing was recorded, so what went is in the Trash, file by file as the question counted.
    EXPECT_EQ(QDir(trash).entryList(notes, QDir::Files).size(), trashedBefore + 1);
}

TEST_F(ExportBookFolders, RefusedDestinationIsNeitherAskedAboutNorTouched)
{
    // The book's folder holds the settings file and the source. EmptyDestination has to run its
    // own check before it asks or removes anything, so one alert and no question is the expected
    // trace.
    book.DestFolder(bookFolder);
    TestPrompts ui;
    EXPECT_FALSE(ExportFolders::EmptyDestination(book, ui));
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(source + QStringLiteral("/100001.xml")));
    EXPECT_TRUE(QFileInfo::exists(settingsFile));
}

TEST(CleanFolderContents, DeletesWhatABuildWritesAndKeepsTheRest)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // The list probes the edges of the rule. Index.HTML goes, so case does not matter.
    // page.html.orig goes but page.rev2.html stays, so the last suffix does not decide: what
    // follows the first dot does. Preview/p.html stays although it is a page, and images loses
    // a.gif but keeps sub/b.txt, so the folders above that file stay too.
    for (const char* name : { "index.html", "styles.css", "toc.html", "project.hhp", "contents.hhc", "helpindex.hhk",
             "script.js", "Info.plist", "images/a.gif", "images/sub/b.txt", "Index.HTML", "page.rev2.html",
             "page.html.orig", "html/100001.html", "Preview/p.html" })
        Touch(d + u'/' + QString::fromLatin1(name));
    // Two empty folders, one in the other: once the inner one is gone the outer one is empty as
    // well, and both must be missing from the tree below.
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/old/older")));

    ExportFolders::CleanFolderContents(d, false, false);
    EXPECT_EQ(Tree(d),
        QStringList({ QStringLiteral("Info.plist"), QStringLiteral("Preview/"), QStringLiteral("Preview/p.html"),
            QStringLiteral("images/"), QStringLiteral("images/sub/"), QStringLiteral("images/sub/b.txt"),
            QStringLiteral("page.rev2.html"), QStringLiteral("script.js") }));
    EXPECT_TRUE(QFileInfo(d).isDir());
}

TEST(CleanFolderContents, EmptyPreviewFolderGoesAndRemoveAllLeavesOnlyTheFolder)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    ASSERT_TRUE(QDir().mkpath(d + QStringLiteral("/Preview")));
    Touch(d + QStringLiteral("/movie.mov"));
    Touch(d + QStringLiteral("/.hidden/x.txt"));
    // The second argument is false, so the rules by name apply: the empty Preview folder goes,
    // while the movie and the dot-named folder stay.
    ExportFolders::CleanFolderContents(d, false, false);
    EXPECT_EQ(Tree(d),
        QStringList({ QStringLiteral(".hidden/"), QStringLiteral(".hidden/x.txt"), QStringLiteral("movie.mov") }));

    // With the second argument true the rules by name no longer count. The dot-named folder goes
    // too, although the third argument still says false; the folder that was passed in is kept.
    ExportFolders::CleanFolderContents(d, true, false);
    EXPECT_TRUE(Tree(d).isEmpty());
    EXPECT_TRUE(QFileInfo(d).isDir());
}

TEST(CleanFolderContents, DotNamedItemsStayUnlessThePreferenceLetsThemBeJudged)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    for (const char* name : { ".DS_Store", ".css", ".svn/entries", ".svn/text-base/page.html.svn-base",
             ".git/index.html", ".old.html", "sub/.svn/page.html" })
        Touch(d + u'/' + QString::fromLatin1(name));
    const QStringList all = Tree(d);

    // Nothing goes at all. sub/ stays as well, because the .svn folder in it is kept and so sub/
    // is not empty.
    ExportFolders::CleanFolderContents(d, false, false);
    EXPECT_EQ(Tree(d), all);

    // With the preference the same rules apply to dot-named files: nothing that a build does not
    // write goes. A dot-named folder is a version control system's, at any depth: kept whole.
    ExportFolders::CleanFolderContents(d, false, true);
    QStringList kept = all;
    // .css is the single loss: what follows its first dot is "css", a kind that a build writes.
    // For .old.html that part is "old", so it stays although the name ends in .html, by the same
    // rule that keeps page.rev2.html.
    kept.removeAll(QStringLiteral(".css"));
    EXPECT_EQ(Tree(d), kept);
}

TEST(CleanFolderContents, ReadsThePreferenceWhenNotGiven)
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    Touch(d + QStringLiteral("/.css"));
    // Set explicitly, not assumed to be off, so the result does not depend on which tests ran
    // before. The same call is then made with the preference on, and .css goes the second time.
    Preferences::SetBooleanValue(QStringLiteral("RemoveInvisibleItems"), false);
    ExportFolders::CleanFolderContents(d, false);
    EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("/.css")));
    Preferences::SetBooleanValue(QStringLiteral("RemoveInvisibleItems"), true);
    ExportFolders::CleanFolderContents(d, false);
    Preferences::SetBooleanValue(QStringLiteral("RemoveInvisibleItems"), false);
    EXPECT_TRUE(Tree(d).isEmpty());
}

TEST(CleanFolderContents, LinksAreRemovedAsLinksNeverFollowed)
{
    QTemporaryDir tmp;
    // The destination is a subfolder here, so that the outside folder can lie beside it within the
    // same temporary folder and is cleaned up with it.
    const QString d = tmp.path() + QStringLiteral("/dest");
    const QString outside = tmp.path() + QStringLiteral("/outside");
    Touch(outside + QStringLiteral("/keep.html"));
    Touch(outside + QStringLiteral("/images/keep.png"));
    ASSERT_TRUE(QDir().mkpath(d));
    ASSERT_TRUE(QFile::link(outside, d + QStringLiteral("/linked")));
    // The name matters: in a real images folder a build's pictures are deleted, so a link called
    // images is where following it would cost the writer keep.png.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/images"), d + QStringLiteral("/images")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/keep.html"), d + QStringLiteral("/page.html")));

    ExportFolders::CleanFolderContents(d, false, false);
    EXPECT_EQ(Tree(outside),
        QStringList({ QStringLiteral("images/"), QStringLiteral("images/keep.png"), QStringLiteral("keep.html") }));
    // isSymLink looks at the link itself. An exists() check would follow it and report on
    // keep.html instead.
    EXPECT_FALSE(QFileInfo(d + QStringLiteral("/page.html")).isSymLink());
}

TEST(DeleteFolder, KeepsTheFoldersWhenAskedAndNeverFollowsLinks)
{
    QTemporaryDir tmp;
    const QString top = tmp.path() + QStringLiteral("/top");
    const QString outside = tmp.path() + QStringLiteral("/outside");
    Touch(top + QStringLiteral("/a.txt"));
    Touch(top + QStringLiteral("/one/.b"));
    Touch(top + QStringLiteral("/one/two/c.txt"));
    Touch(outside + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(QFile::link(outside, top + QStringLiteral("/one/link")));

    int yields = 0;
    // The callback counts how often the deletion gives control back, as a window would need during
    // a long one. The counter is declared before the scope and so outlives it. The check below
    // asks for more than zero and not for a number, since how often it yields is not part of the
    // promise.
    const BusyScope busy([&yields] { ++yields; });
    // With false the files go at each depth, the dot-named .b included, and the folders stay. With
    // true, further down, the top folder itself goes as well.
    ExportFolders::DeleteFolder(top, false);
    EXPECT_EQ(Tree(top), QStringList({ QStringLiteral("one/"), QStringLiteral("one/two/") }));
    EXPECT_GT(yields, 0);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));

    ExportFolders::DeleteFolder(top, true);
    EXPECT_FALSE(QFileInfo::exists(top));
}

TEST(CreateTargetSubFolder, MakesOrFindsOnePlainSubFolder)
{
    QTemporaryDir tmp;
    TestPrompts ui;
    TestProgress progress;
    // A missing parent folder gives an empty result without an alert or a progress report, unlike
    // a bad name, which gives both.
    EXPECT_TRUE(
        ExportFolders::CreateTargetSubFolder(QStringLiteral("x"), tmp.path() + QStringLiteral("/gone"), ui, progress)
            .isEmpty());
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_TRUE(progress.reports.isEmpty());

    const QString made = ExportFolders::CreateTargetSubFolder(QStringLiteral("My Book"), tmp.path(), ui, progress);
    EXPECT_EQ(made, tmp.path() + QStringLiteral("/My Book"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    // An existing folder is reused and the same path returned, so a second build lands in the same
    // place instead of a numbered copy.
    EXPECT_EQ(ExportFolders::CreateTargetSubFolder(QStringLiteral("My Book"), tmp.path(), ui, progress), made);
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST(CreateTargetSubFolder, RefusesNamesThatAreNotOneFolderAndEndsTheProgress)
{
    QTemporaryDir tmp;
    const QString parent = tmp.path() + QStringLiteral("/parent");
    ASSERT_TRUE(QDir().mkpath(parent));
    Touch(parent + QStringLiteral("/taken"));
    // The names cover the ways to fail: empty, the parent folder, a path that climbs out, a path
    // of two levels, and a name already used by a file.
    for (const QString& name : { QString(), QStringLiteral(".."), QStringLiteral("../escape"), QStringLiteral("a/b"),
             QStringLiteral("taken") }) {
        SCOPED_TRACE(name.toStdString());
        TestPrompts ui;
        TestProgress progress;
        EXPECT_TRUE(ExportFolders::CreateTargetSubFolder(name, parent, ui, progress).isEmpty());
        EXPECT_EQ(ui.alerts,
            QStringList(QStringLiteral("There was a problem creating the ") + name
                + QStringLiteral(" sub-folder for your Help book.")));
        // A single report with an empty step is what ends the progress display. Without it the
        // display would stay up after the build had been given up.
        ASSERT_EQ(progress.reports.size(), 1);
        EXPECT_TRUE(progress.reports.first().step.isEmpty());
    }
    // Listed from above the parent folder, so that a folder made by "../escape" would show up
    // beside it.
    EXPECT_EQ(Tree(tmp.path()), QStringList({ QStringLiteral("parent/"), QStringLiteral("parent/taken") }));
}

TEST_F(ExportBookFolders, OutputRootForEachLayout)
{
    TestPrompts ui;
    TestProgress progress;
    auto plain = ExportFolders::ChooseOutputRoot(book, dest, ui, progress);
    ASSERT_TRUE(plain.has_value());
    // In the plain layout pages and images share one root. The two differ only in the bundle case
    // further down.
    EXPECT_EQ(plain->root, dest);
    EXPECT_EQ(plain->imagesRoot, dest);

    book.exportForLocalization = true;
    book.baselanguage = QStringLiteral("English");
    book.Title(QStringLiteral("My Book"));
    auto localised = ExportFolders::ChooseOutputRoot(book, dest, ui, progress);
    ASSERT_TRUE(localised.has_value());
    // The localised layout adds two levels, the base language and then the title, and makes them
    // on disk.
    EXPECT_EQ(localised->root, dest + QStringLiteral("/English/My Book"));
    EXPECT_EQ(localised->imagesRoot, localised->root);
    EXPECT_TRUE(QFileInfo(localised->root).isDir());

    // A bundle ignores the localisation flag and uses the language folder the bundle step made.
    book.Target(QStringLiteral("apple help viewer"));
    book.isAppleBundle = true;
    const QString resources = dest + QStringLiteral("/My Book.help/Contents/Resources");
    ASSERT_TRUE(QDir().mkpath(resources + QStringLiteral("/English.lproj")));
    auto bundle
        = ExportFolders::ChooseOutputRoot(book, dest, ui, progress, resources + QStringLiteral("/English.lproj"));
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(bundle->root, resources + QStringLiteral("/English.lproj"));
    // The pages go into the language folder, the images one level up in Resources, where they are
    // not tied to one language.
    EXPECT_EQ(bundle->imagesRoot, resources);
    // An empty language folder means falling back to the plain destination. exportForLocalization
    // is still true from above, so the result also shows that a bundle passes over that flag.
    auto noLanguage = ExportFolders::ChooseOutputRoot(book, dest, ui, progress, QString());
    ASSERT_TRUE(noLanguage.has_value());
    EXPECT_EQ(noLanguage->root, dest);
    EXPECT_TRUE(ui.alerts.isEmpty());
}

TEST_F(ExportBookFolders, LocalisedOutputRefusesATitleThatLeavesTheFolder)
{
    TestPrompts ui;
    TestProgress progress;
    book.exportForLocalization = true;
    book.baselanguage = QStringLiteral("English");
    book.Title(QStringLiteral("../../Book"));
    EXPECT_FALSE(ExportFolders::ChooseOutputRoot(book, dest, ui, progress).has_value());
    EXPECT_EQ(ui.alerts.size(), 1);
    // The levels are made one after the other: English/ already exists when the title is refused,
    // and it is left there. Nothing is made above or beside the destination.
    EXPECT_EQ(Tree(dest), QStringList(QStringLiteral("English/")));
}

TEST(CopyFolder, CopiesVisibleItemsUnderTheirOwnOrANewName)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + QStringLiteral("/F");
    const QString d = tmp.path() + QStringLiteral("/D");
    Touch(f + QStringLiteral("/a.txt"), "alpha");
    Touch(f + QStringLiteral("/.hidden"));
    Touch(f + QStringLiteral("/sub/b.txt"), "beta");
    // A link to a large folder outside. Following it would copy the whole home folder into the
    // output.
    ASSERT_TRUE(QFile::link(QDir::homePath(), f + QStringLiteral("/homelink")));

    // The result is the number of items that could not be copied. The dot-named file and the link
    // are left out on purpose and do not count, so it is 0. An empty new name keeps the folder's
    // own name, F.
    EXPECT_EQ(ExportFolders::CopyFolder(f, d, QString()), 0);
    EXPECT_EQ(Tree(d),
        QStringList({ QStringLiteral("F/"), QStringLiteral("F/a.txt"), QStringLiteral("F/sub/"),
            QStringLiteral("F/sub/b.txt") }));
    EXPECT_EQ(ReadFile(d + QStringLiteral("/F/sub/b.txt")), "beta");

    EXPECT_EQ(ExportFolders::CopyFolder(f, d, QStringLiteral("copy")), 0);
    EXPECT_TRUE(QFileInfo::exists(d + QStringLiteral("/copy/sub/b.txt")));

    // A second build replaces what the first one copied.
    Touch(f + QStringLiteral("/a.txt"), "new");
    EXPECT_EQ(ExportFolders::CopyFolder(f, d, QString()), 0);
    EXPECT_EQ(ReadFile(d + QStringLiteral("/F/a.txt")), "new");
}

// A FIFO among the extras is not a file to copy: it counts as one item not copied and the copy
// goes on, where opening it would have waited for a writer for ever. The same holds for the
// rewrite of line ends.
TEST(CopyFolder, FifoIsNotCopiedAndDoesNotHang)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + QStringLiteral("/F");
    const QString d = tmp.path() + QStringLiteral("/D");
    Touch(f + QStringLiteral("/a.txt"), "alpha");
    ASSERT_EQ(::mkfifo(QFile::encodeName(f + QStringLiteral("/pipe")).constData(), 0600), 0);

    // One item not copied, the pipe, while a.txt still arrives. A link is passed over without
    // being counted; a pipe is counted.
    EXPECT_EQ(ExportFolders::CopyFolder(f, d, QString()), 1);
    EXPECT_EQ(Tree(d), QStringList({ QStringLiteral("F/"), QStringLiteral("F/a.txt") }));
    EXPECT_FALSE(ExportFolders::CopyFileReplacing(f + QStringLiteral("/pipe"), d + QStringLiteral("/pipe")));
    EXPECT_FALSE(ExportFolders::DuplicateFile(f + QStringLiteral("/pipe"), d + QStringLiteral("/pipe")));
    EXPECT_FALSE(ExportFolders::ConvertToSafeEndings(f + QStringLiteral("/pipe")));
    // The refusals must come before the target is opened for writing, or an empty file named pipe
    // would be left in the output.
    EXPECT_FALSE(QFileInfo::exists(d + QStringLiteral("/pipe")));
}

TEST(CopyFolder, ResultsForMissingSourcesAndUnusableDestinations)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + QStringLiteral("/F");
    Touch(f + QStringLiteral("/a.txt"));
    Touch(tmp.path() + QStringLiteral("/file"));

    // -1 means that the copy did not start at all, while a positive result counts single items
    // that failed. Here the source is missing, the destination is empty, or the destination is a
    // file.
    EXPECT_EQ(ExportFolders::CopyFolder(tmp.path() + QStringLiteral("/gone"), tmp.path(), QString()), -1);
    EXPECT_EQ(ExportFolders::CopyFolder(f, QString(), QString()), -1);
    EXPECT_EQ(ExportFolders::CopyFolder(f, tmp.path() + QStringLiteral("/file"), QString()), -1);
    // Into its own tree: refused instead of copying without end.
    EXPECT_EQ(ExportFolders::CopyFolder(f, f + QStringLiteral("/inner"), QString()), -1);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/inner")));
    // A file copied under a name that is not one component is counted as not copied.
    EXPECT_EQ(ExportFolders::CopyFolder(f + QStringLiteral("/a.txt"), tmp.path(), QStringLiteral("../a.txt")), 1);
}

TEST(CopyFolderContents, ItemsLandDirectlyInTheDestination)
{
    QTemporaryDir tmp;
    const QString f = tmp.path() + QStringLiteral("/F");
    const QString d = tmp.path() + QStringLiteral("/D");
    ASSERT_TRUE(QDir().mkpath(f));
    // An empty folder is a success with nothing to do, while a missing one gives -1, so a caller
    // can tell the two apart.
    EXPECT_EQ(ExportFolders::CopyFolderContents(f, d), 0);
    EXPECT_EQ(ExportFolders::CopyFolderContents(tmp.path() + QStringLiteral("/gone"), d), -1);

    Touch(f + QStringLiteral("/a.html"));
    Touch(f + QStringLiteral("/.DS_Store"));
    Touch(f + QStringLiteral("/html/1.html"));
    EXPECT_EQ(ExportFolders::CopyFolderContents(f, d), 0);
    EXPECT_EQ(
        Tree(d), QStringList({ QStringLiteral("a.html"), QStringLiteral("html/"), QStringLiteral("html/1.html") }));
}

TEST(DuplicateFile, CopiesWholeFilesOnly)
{
    QTemporaryDir tmp;
    const QString a = tmp.path() + QStringLiteral("/a.bin");
    // The length is given because the data starts with a zero byte; without it the array would end
    // there and be empty. The copy must carry such bytes through unchanged.
    Touch(a, QByteArray("\0\1\2\3", 4));
    EXPECT_TRUE(ExportFolders::DuplicateFile(a, tmp.path() + QStringLiteral("/b.bin")));
    EXPECT_EQ(ReadFile(tmp.path() + QStringLiteral("/b.bin")), QByteArray("\0\1\2\3", 4));
    EXPECT_FALSE(ExportFolders::DuplicateFile(tmp.path() + QStringLiteral("/gone"), tmp.path() + QStringLiteral("/c")));
    // DuplicateFile does not make missing folders: the caller has to see to it that the target's
    // folder exists.
    EXPECT_FALSE(ExportFolders::DuplicateFile(a, tmp.path() + QStringLiteral("/no/such/folder/c")));
}

TEST(GetUniqueFileName, NumbersTheBaseBeforeTheSuffix)
{
    QTemporaryDir tmp;
    for (const char* name : { "report.txt", "report1.txt", "notes", "a.b.txt", "file." })
        Touch(tmp.path() + u'/' + QString::fromLatin1(name));
    // A free name comes back as it is. For report.txt the number 1 is taken, so 2 is used.
    // "a.b.txt" is split at its last dot, which gives a.b1.txt, and "file." has nothing after its
    // dot, so the number goes to the end. A name with a path in it gives an empty string.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("free.txt"), QStringLiteral("free.txt") },
        { QStringLiteral("report.txt"), QStringLiteral("report2.txt") },
        { QStringLiteral("notes"), QStringLiteral("notes1") },
        { QStringLiteral("a.b.txt"), QStringLiteral("a.b1.txt") },
        { QStringLiteral("file."), QStringLiteral("file.1") },
        { QStringLiteral("../report.txt"), QString() },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ExportFolders::GetUniqueFileName(name, tmp.path()), expected) << name.toStdString();
}

TEST(SafeEndings, EveryLineEndBecomesLF)
{
    // The input ends in a lone CR followed by CRLF. That is two line ends, so it gives two LFs: a
    // CR takes in the LF after it, but not another CR.
    EXPECT_EQ(ExportFolders::ToSafeEndings("a\r\nb\rc\nd\r\r\n"), QByteArray("a\nb\nc\nd\n\n"));
    EXPECT_EQ(ExportFolders::ToSafeEndings("plain"), QByteArray("plain"));
}

TEST(SafeEndings, FileRewriteKeepsItsModificationDate)
{
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/page.xml");
    Touch(file, "one\r\ntwo\rthree\n");
    // Three days back, so that the time of the rewrite itself could not be mistaken for a date
    // that was kept.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    {
        // The block closes the file before it is converted. Setting the time needs an open file.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(ExportFolders::ConvertToSafeEndings(file));
    EXPECT_EQ(ReadFile(file), "one\ntwo\nthree\n");
    // Compared in whole seconds, because a file system may not keep the finer part of the time.
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    EXPECT_FALSE(ExportFolders::ConvertToSafeEndings(tmp.path() + QStringLiteral("/gone.xml")));
}

// A folder of many items has them set on several threads, as on one: the same modes, and a
// record of the same files.
TEST(SetExecutePermissions, ManyItemsOnSeveralThreadsAsOnOne)
{
    QTemporaryDir tmp;
    const mode_t modes[] = { 0600, 0640, 0666, 0700, 0644 };
    // Each thread count gets an output folder of its own, so the run on four threads starts from
    // untouched modes and not from the result of the first.
    for (const int threads : { 1, 4 }) {
        const QString out = tmp.path() + QStringLiteral("/out%1").arg(threads);
        for (int n = 0; n < 300; ++n) {
            const QString file = out + QStringLiteral("/html/%1.html").arg(n);
            Touch(file);
            SetMode(file, modes[n % 5]);
        }
        Touch(out + QStringLiteral("/html/sub/deep.html"));
        SetMode(out + QStringLiteral("/html/sub"), 0700);
        BuildRecord walked = BuildRecord::ForWalk(out);
        EXPECT_TRUE(ExportFolders::SetExecutePermissions(out, &walked, threads)) << threads;
        // The 300 pages and sub/deep.html. An entry lost or added twice while several threads fill
        // one record would change this number.
        EXPECT_EQ(walked.Count(), 301) << threads;
        for (int n = 0; n < 300; ++n) {
            const QString file = out + QStringLiteral("/html/%1.html").arg(n);
            // Pairs by position with the modes table above. Reading is added for everyone and
            // writing by others is taken away: 0600 becomes 0644, 0666 becomes 0664 and 0700
            // becomes 0744.
            const mode_t wanted[] = { 0644, 0644, 0664, 0744, 0644 };
            EXPECT_EQ(Mode(file), wanted[n % 5]) << file.toStdString();
            EXPECT_TRUE(walked.Holds(file)) << file.toStdString();
        }
        EXPECT_EQ(Mode(out + QStringLiteral("/html/sub")), mode_t(0755));
        EXPECT_TRUE(walked.Holds(out + QStringLiteral("/html/sub/deep.html")));
    }
}

TEST(SetExecutePermissions, OutputBecomesReadableFoldersSearchableNothingExecutable)
{
    QTemporaryDir tmp;
    const QString out = tmp.path() + QStringLiteral("/out");
    const QString outside = tmp.path() + QStringLiteral("/secret.txt");
    Touch(out + QStringLiteral("/html/1.html"));
    Touch(out + QStringLiteral("/open.css"));
    Touch(out + QStringLiteral("/tool.sh"));
    Touch(outside);
    ASSERT_TRUE(QFile::link(outside, out + QStringLiteral("/link.txt")));
    // A folder shut even to its owner is opened after its mode is set; one reached through a
    // link is not entered.
    const QString outsideFolder = tmp.path() + QStringLiteral("/private");
    Touch(outsideFolder + QStringLiteral("/key.txt"));
    ASSERT_TRUE(QFile::link(outsideFolder, out + QStringLiteral("/html/linked")));
    SetMode(outsideFolder + QStringLiteral("/key.txt"), 0600);
    Touch(out + QStringLiteral("/html/deep/er/2.html"));
    SetMode(out + QStringLiteral("/html/deep/er/2.html"), 0640);
    // Comes after the page inside was written and given its mode: with mode 0 an ordinary owner
    // can no longer reach anything in this folder.
    SetMode(out + QStringLiteral("/html/deep/er"), 0);
    SetMode(outside, 0600);
    SetMode(out + QStringLiteral("/html/1.html"), 0600);
    SetMode(out + QStringLiteral("/open.css"), 0666);
    SetMode(out + QStringLiteral("/tool.sh"), 0700);
    SetMode(out + QStringLiteral("/html"), 0700);
    SetMode(out, 0700);

    BuildRecord walked = BuildRecord::ForWalk(out);
    EXPECT_TRUE(ExportFolders::SetExecutePermissions(out, &walked));
    EXPECT_EQ(Mode(out), mode_t(0755));
    EXPECT_EQ(Mode(out + QStringLiteral("/html")), mode_t(0755));
    EXPECT_EQ(Mode(out + QStringLiteral("/html/1.html")), mode_t(0644));
    // The group keeps its right to write; others lose theirs.
    EXPECT_EQ(Mode(out + QStringLiteral("/open.css")), mode_t(0664));
    // No right to execute is added, but the owner's existing one is kept: 0700 with reading for
    // everyone is 0744.
    EXPECT_EQ(Mode(out + QStringLiteral("/tool.sh")), mode_t(0744));
    EXPECT_EQ(Mode(outside), mode_t(0600));
    // From mode 0 the folder gains reading and searching for everyone, 0555, and no right to
    // write. Its page below can be changed only if the folder is opened first and entered
    // afterwards.
    EXPECT_EQ(Mode(out + QStringLiteral("/html/deep/er")), mode_t(0555));
    EXPECT_EQ(Mode(out + QStringLiteral("/html/deep/er/2.html")), mode_t(0644));
    EXPECT_EQ(Mode(outsideFolder + QStringLiteral("/key.txt")), mode_t(0600));
    // The walk found the files a snapshot finds, and the record made from it is the same.
    EXPECT_EQ(walked.Count(), 4);
    EXPECT_TRUE(walked.Holds(out + QStringLiteral("/html/deep/er/2.html")));
    EXPECT_FALSE(walked.Holds(out + QStringLiteral("/link.txt")));
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(out, BuildRecord(), BuildRecord()));
    // Must be read before the next save, which writes to the same record file. Without a fourth
    // argument SaveAfterBuild looks through the folder itself; with the walked record it can spare
    // that second pass, provided the bytes come out the same.
    const QByteArray fromSnapshot = ReadFile(BuildRecord::RecordFile(out));
    ASSERT_TRUE(BuildRecord::SaveAfterBuild(out, BuildRecord(), BuildRecord(), &walked));
    EXPECT_EQ(ReadFile(BuildRecord::RecordFile(out)), fromSnapshot);

    // A missing folder and a path that is a file both give false. The record is optional, as these
    // calls show.
    EXPECT_FALSE(ExportFolders::SetExecutePermissions(tmp.path() + QStringLiteral("/gone")));
    EXPECT_FALSE(ExportFolders::SetExecutePermissions(outside));
}
