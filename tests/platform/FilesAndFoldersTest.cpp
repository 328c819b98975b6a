/*
 * Checks the path, folder, Trash and volume-name helpers of Globals and Utilities, mostly on real
 * files. Paths that depend on the user come from HOME, and some tests leave files in the support
 * folder or the Trash there, so they count on a HOME made for testing. Most helpers report failure
 * by an empty string or false, and the tests look at the disk as well as at the result. The name
 * and volume rules need no files and are run through small tables of cases.
 */
#include "platform/FilesAndFolders.h"
#include "TestText.h"
#include "platform/desktop/RevealFolder.h"

#include "TestPrompts.h"
#include "TestSupport.h"
#include "foundation/Utilities.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The folder of the home Trash that holds the items themselves; their records lie beside it in
// info, which a test below reaches through "/../info".
QString TrashFiles()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
}

TEST(FilesAndFolders, SupportFoldersLieInTheTemporaryHome)
{
    const QString home = qEnvironmentVariable("HOME");
    const QString support = Globals::GetSupportFolder();
    // Checked first because an empty path is how GetSupportFolder reports failure, and the paths
    // below are built on it.
    ASSERT_FALSE(support.isEmpty());
    EXPECT_TRUE(support.startsWith(home));
    EXPECT_TRUE(support.endsWith(QStringLiteral("/org.quillory.Quillory")));
    EXPECT_TRUE(QFileInfo(support).isDir());

    const QString library = Globals::GetLibraryFilesFolder();
    EXPECT_EQ(library, support + QStringLiteral("/Library Files"));
    EXPECT_TRUE(QFileInfo(library).isDir());
    EXPECT_EQ(Globals::AppleNavBarFile(), support + QStringLiteral("/NavBar.css"));
    // Unlike the two folders, which exist after the call, this file is only named and not created.
    EXPECT_FALSE(QFileInfo::exists(Globals::AppleNavBarFile()));
}

TEST(FilesAndFolders, LibraryFilesThatIsAFileGivesMissing)
{
    const QString support = Globals::GetSupportFolder();
    // The folder has to go first, since a file cannot take its name while it is there.
    QDir(support + QStringLiteral("/Library Files")).removeRecursively();
    ASSERT_TRUE(TestSupport::WriteFile(support + QStringLiteral("/Library Files"), "not a folder"));
    // The file in the way is neither replaced nor returned as if it were a folder.
    EXPECT_EQ(Globals::GetLibraryFilesFolder(), QString());
}

TEST(FilesAndFolders, SupportFolderThatCannotBeMadeAlerts)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(data);
    QDir(data + QStringLiteral("/org.quillory.Quillory")).removeRecursively();
    // A plain file now has the folder's name, so the folder cannot be made even though its parent
    // exists.
    ASSERT_TRUE(TestSupport::WriteFile(data + QStringLiteral("/org.quillory.Quillory"), "x"));
    // Records the alerts instead of showing them, so their text, number and beep can be compared.
    TestPrompts prompts;
    EXPECT_EQ(Globals::GetSupportFolder(&prompts), QString());
    EXPECT_EQ(prompts.alerts,
        QStringList { S("Quillory cannot access the Application Support folder and cannot continue.") });
    EXPECT_EQ(prompts.alertBeeps, QList<bool> { true });
    // Without a support folder there is no path at all, not a bare /NavBar.css at the root.
    EXPECT_EQ(Globals::AppleNavBarFile(), QString());
}

TEST(FilesAndFolders, AssuredAndPublicFolders)
{
    QTemporaryDir dir;
    // Neither a nor b exists, so one call must make both levels.
    const QString deep = dir.path() + QStringLiteral("/a/b");
    EXPECT_EQ(Globals::GetAssuredFolder(deep), deep);
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_EQ(Globals::GetAssuredFolder(QString()), QString());

    const QString pub = dir.path() + QStringLiteral("/out");
    Globals::CreatePublicFolder(pub);
    ASSERT_TRUE(QFileInfo(pub).isDir());
    // The folder must not be writable by all other users.
    EXPECT_FALSE(QFileInfo(pub).permissions() & QFileDevice::WriteOther);
    ASSERT_TRUE(TestSupport::WriteFile(pub + QStringLiteral("/keep.txt"), "x"));
    // Called again on a folder that exists, it must leave the contents as they are.
    Globals::CreatePublicFolder(pub);
    EXPECT_TRUE(QFileInfo::exists(pub + QStringLiteral("/keep.txt")));
}

TEST(FilesAndFolders, MoveToTrashFindsAFreeName)
{
    QTemporaryDir dir;
    // Trashes three files of one name in turn. Each holds its round number, so the contents show
    // which file got which name.
    for (int round = 0; round < 3; ++round) {
        const QString page = dir.path() + QStringLiteral("/page.xml");
        ASSERT_TRUE(TestSupport::WriteFile(page, QByteArray::number(round)));
        EXPECT_TRUE(Globals::MoveToTrash(page));
        EXPECT_FALSE(QFileInfo::exists(page));
    }
    // The first keeps its name and the later ones get a number after the extension: page.xml,
    // page.xml1, page.xml2. Nothing in the Trash is overwritten.
    EXPECT_EQ(TestSupport::ReadFile(TrashFiles() + QStringLiteral("/page.xml")), QByteArray("0"));
    EXPECT_EQ(TestSupport::ReadFile(TrashFiles() + QStringLiteral("/page.xml1")), QByteArray("1"));
    EXPECT_EQ(TestSupport::ReadFile(TrashFiles() + QStringLiteral("/page.xml2")), QByteArray("2"));
    // The record must carry the same number as the item it describes. In the home Trash the
    // original path is absolute, hence the slash after Path=.
    const QByteArray info = TestSupport::ReadFile(TrashFiles() + QStringLiteral("/../info/page.xml2.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=/"));

    const QString folder = dir.path() + QStringLiteral("/images");
    // Writing the file also makes the images folder, which then goes to the Trash whole.
    ASSERT_TRUE(TestSupport::WriteFile(folder + QStringLiteral("/a.png"), "png"));
    EXPECT_TRUE(Globals::MoveToTrash(folder));
    EXPECT_TRUE(QFileInfo::exists(TrashFiles() + QStringLiteral("/images/a.png")));
    EXPECT_FALSE(Globals::MoveToTrash(QString()));
    EXPECT_FALSE(Globals::MoveToTrash(dir.path() + QStringLiteral("/missing")));
}

TEST(FilesAndFolders, MoveToTrashOnAnotherVolumeUsesThatVolumesTrash)
{
    // A memory file system stands for a USB disk; the home Trash lies in the test's own HOME.
    const QString volume = QStringLiteral("/dev/shm");
    const QString homeData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QTemporaryDir dir(volume + QStringLiteral("/trash-test-XXXXXX"));
    // Skips where the folder cannot be made, where /dev/shm is not a mount of its own, or where it
    // is the same device as the home Trash, since an item would then not cross volumes.
    if (!dir.isValid() || QStorageInfo(dir.path()).rootPath() != volume
        || QStorageInfo(dir.path()).device() == QStorageInfo(homeData).device())
        GTEST_SKIP() << "no second volume to try";
    // The Trash of one user at the top of a volume, named by the user id.
    const QString trash = volume + QStringLiteral("/.Trash-") + QString::number(::getuid());
    // Begins with the random name of the temporary folder, because this Trash is shared by later
    // runs and an old item of the same name would shift the numbers.
    const QString name = QFileInfo(dir.path()).fileName() + QStringLiteral("-notes.html");
    const QString item = dir.filePath(name);
    // The second file finds the name taken, so the numbering is tested on this Trash too.
    for (const char* text : { "first", "second" }) {
        ASSERT_TRUE(TestSupport::WriteFile(item, text));
        ASSERT_TRUE(Globals::MoveToTrash(item));
        EXPECT_FALSE(QFileInfo::exists(item));
    }
    EXPECT_EQ(TestSupport::ReadFile(trash + QStringLiteral("/files/") + name), QByteArray("first"));
    EXPECT_EQ(TestSupport::ReadFile(trash + QStringLiteral("/files/") + name + u'1'), QByteArray("second"));
    const QByteArray info
        = TestSupport::ReadFile(trash + QStringLiteral("/info/") + name + QStringLiteral("1.trashinfo"));
    // Relative to the volume's top folder, as a volume's own Trash records it.
    const QByteArray recorded = "[Trash Info]\nPath=" + QFileInfo(dir.path()).fileName().toUtf8() + '/' + name.toUtf8();
    EXPECT_TRUE(info.startsWith(recorded)) << info.toStdString();
    // Exactly rwx for the owner and nothing for group or others. Qt reports the current user's
    // rights as separate User bits, so both sets are expected.
    EXPECT_TRUE(QFileInfo(trash).permissions()
        == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ExeUser));
    // The item must not have been copied into the home Trash.
    EXPECT_FALSE(QFileInfo::exists(TrashFiles() + u'/' + name));
    // The volume's Trash lies outside the temporary folder and is not removed with it, so both
    // items and their records are deleted here.
    for (const QString& suffix : { QString(), QStringLiteral("1") }) {
        QFile::remove(trash + QStringLiteral("/files/") + name + suffix);
        QFile::remove(trash + QStringLiteral("/info/") + name + suffix + QStringLiteral(".trashinfo"));
    }
}

TEST(FilesAndFolders, MoveToTrashTakesABrokenLinkAsALink)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("gone.html"));
    // The target never existed. QFileInfo::exists follows links and answers false here, so a test
    // for existence alone would take the link for a missing item.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("missing")), link));
    EXPECT_TRUE(Globals::MoveToTrash(link));
    // Asks for the link itself; exists would be false for a broken link whether or not it had been
    // moved.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(TrashFiles() + QStringLiteral("/gone.html")).isSymLink());
}

TEST(FilesAndFolders, EqualsAndWithinFolder)
{
    QTemporaryDir dir;
    const QString top = dir.path() + QStringLiteral("/Book Folder");
    const QString file = top + QStringLiteral("/html/page.html");
    ASSERT_TRUE(TestSupport::WriteFile(file, "x"));

    // Linux file names are case-sensitive: names that differ only in letter case are two items,
    // and a folder so named does not contain the other's files.
    ASSERT_TRUE(TestSupport::WriteFile(dir.path() + QStringLiteral("/book folder/html/page.html"), "y"));
    const QString lower = dir.path() + QStringLiteral("/book folder");
    // Serves both tables below. For isWithinFolder, a is the folder and b the item looked for in
    // it.
    struct Case {
        const char* what;
        QString a;
        QString b;
        bool equal;
    };
    // Dots in a path are resolved before comparing, also for items that do not exist. An empty
    // path equals no item.
    const Case equalCases[] = {
        { "same file", file, top + QStringLiteral("/html/../html/page.html"), true },
        { "same missing item", top + QStringLiteral("/nothing"), top + QStringLiteral("/./nothing"), true },
        { "name in other case", file, top + QStringLiteral("/html/PAGE.html"), false },
        { "missing names in other case", top + QStringLiteral("/nothing"), top + QStringLiteral("/Nothing"), false },
        { "folders in other case", top, lower, false },
        { "no reference", file, QString(), false },
        { "other folder", file, top + QStringLiteral("/page.html"), false },
    };
    for (const Case& c : equalCases)
        EXPECT_EQ(Globals::Equals(c.a, c.b), c.equal) << c.what;

    // Being within is strict: a folder does not contain itself, the depth below it does not
    // matter, and swapping the two arguments gives false.
    const Case withinCases[] = {
        { "two levels below", top, file, true },
        { "swapped", file, top, false },
        { "itself", top, top, false },
        { "no folder", QString(), file, false },
        { "folder in other case", lower, file, false },
        { "other case holding its own file", top, lower + QStringLiteral("/html/page.html"), false },
        { "item in other case", top + QStringLiteral("/HTML"), file, false },
    };
    for (const Case& c : withinCases)
        EXPECT_EQ(Globals::isWithinFolder(c.a, c.b), c.equal) << c.what;

    EXPECT_EQ(Globals::CleanShellPath(top + QStringLiteral("/html/../html")), top + QStringLiteral("/html"));
    EXPECT_EQ(Globals::CleanShellPath(QString()), QString());
    // There is nothing to compare; an empty path and a missing folder only have to return without
    // harm.
    Globals::RevealFolder(QString());
    Globals::RevealFolder(top + QStringLiteral("/missing"));
}

TEST(FilesAndFolders, Names)
{
    // Only the part after the last dot goes, so a.b.c gives a.b. In .hidden that is the whole
    // name, which leaves nothing.
    struct Case {
        const char* path;
        const char* expected;
    } cases[]
        = { { "/x/a.b.c", "a.b" }, { "/x/name.", "name" }, { "/x/.hidden", "" }, { "/x/plain", "plain" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::NameWithoutExtension(S(c.path)), S(c.expected)) << c.path;

    // The dot between name and extension is added once, whether or not the extension brings its
    // own, and not at all for an empty extension.
    EXPECT_EQ(Utilities::SaveFileName(S("Book"), S("zo5i")), S("Book.zo5i"));
    EXPECT_EQ(Utilities::SaveFileName(S("Book"), S(".zo5i")), S("Book.zo5i"));
    EXPECT_EQ(Utilities::SaveFileName(S("Book"), S("")), S("Book"));
}

TEST(FilesAndFolders, VolumeMatching)
{
    // A stored name matches if it is the volume's name followed by a space or hyphen and a number,
    // in any letter case.
    for (const char* stored : { "Backup 1", "Backup-2", "backup 3" })
        EXPECT_TRUE(Utilities::ConfirmPartialVolumeMatch(S("Backup"), S(stored))) << stored;
    // The same name without a number does not count as a partial match, nor do further letters or
    // a letter in place of the number.
    for (const char* stored : { "Backup", "Backups", "Backup A", "Other 1" })
        EXPECT_FALSE(Utilities::ConfirmPartialVolumeMatch(S("Backup"), S(stored))) << stored;

    // Includes an empty name, which must not match everything, and a name with a slash, which a
    // stored path writes as %2F.
    const QStringList mounted { S(""), S("Macintosh HD"), S("My/Disk"), S("Backup") };
    EXPECT_FALSE(Utilities::FolderItemAvailable(QByteArray(), mounted));
    // No /Volumes/ part, so no volume has to be mounted and the item counts as available.
    EXPECT_TRUE(Utilities::FolderItemAvailable("/home/writer/book.zo5i\nbook.zo5i", mounted));
    // The volume name ends at the zero byte. The length is given because a plain C string would
    // stop there: 19 characters and the zero make 20.
    EXPECT_TRUE(Utilities::FolderItemAvailable(QByteArray("x/Volumes/My%2FDisk\0rest", 20), mounted));
    // Found through the partial match: backup 2 stands for the mounted Backup, and the lower-case
    // volumes is recognised as well.
    EXPECT_TRUE(Utilities::FolderItemAvailable(QByteArray("x/volumes/backup 2\0rest", 23), mounted));
    EXPECT_FALSE(Utilities::FolderItemAvailable(QByteArray("x/Volumes/Gone\0rest", 19), mounted));
    // The byte 0xFF inside the stored name does not prevent the match with Macintosh HD.
    EXPECT_TRUE(Utilities::FolderItemAvailable(QByteArray("/Volumes/Macintosh\xFF HD\0", 23), mounted));

    // Against the system's own mounts: only a named volume is looked for among them.
    EXPECT_FALSE(Utilities::FolderItemAvailable(QByteArray()));
    EXPECT_TRUE(Utilities::FolderItemAvailable("/home/writer/book.zo5i\nbook.zo5i"));
    // 34 bytes: 29 up to the end of the volume name, the zero byte and the four letters after it.
    const QByteArray gone("x/Volumes/No Such Volume 7f3c\0rest", 34);
    EXPECT_FALSE(Utilities::FolderItemAvailable(gone));
}

TEST(FilesAndFolders, SystemVersionAndHelpAnchor)
{
    // The hexadecimal digits are the version: 0x1049 reads as 10.4.9. SysVers gets the same digits
    // as the decimal number 1049.
    EXPECT_EQ(Globals::GetSystemVersionString(0x1049), S("Apple Mac OS X 10.4.9"));
    EXPECT_EQ(Utilities::SysVers, 1049);
    EXPECT_EQ(Globals::GetSystemVersionString(0x1068), S("Apple Mac OS X 10.6.8"));
    EXPECT_EQ(Utilities::SysVers, 1068);
    EXPECT_FALSE(Globals::GetSystemVersionString().isEmpty());
    // The call without a version left SysVers alone, so it still holds the 1068 of the call
    // before. It is shared state, and the order of these lines matters.
    EXPECT_EQ(Utilities::SysVers, 1068);

    bool asked = false;
    // Stands in for the help viewer and notes whether it was called at all.
    const auto viewer = [&](const QString&) {
        asked = true;
        return true;
    };
    EXPECT_FALSE(Utilities::LookupAppleHelpAnchor(QString(), viewer));
    // An empty anchor is turned down before the viewer is asked.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(Utilities::LookupAppleHelpAnchor(S("intro"), viewer));
    // With no viewer the lookup returns false instead of calling an empty function.
    EXPECT_FALSE(Utilities::LookupAppleHelpAnchor(S("intro"), {}));
}

} // namespace

namespace {

TEST(FilesAndFolders, ResourcesFolderLiesBesideTheExecutableFolder)
{
    const QString resources = Globals::ResourcesFolder();
    ASSERT_FALSE(resources.isEmpty());
    EXPECT_TRUE(QFileInfo(resources).isDir());
    // Also shows that the path has no trailing slash, since fileName would then be empty.
    EXPECT_EQ(QFileInfo(resources).fileName(), QStringLiteral("resources"));
}

} // namespace
