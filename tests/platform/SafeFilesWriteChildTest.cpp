/*
 * Runs the SafeFiles calls that write a page into a folder against everything that may already
 * stand at its name, and judges them by what is on disk afterwards. The table tests build a fresh
 * temporary tree for a case through MakeChildFolder, make one write, then compare contents, kinds
 * and folder listings. AtomicWriteChild is held against SafeChildPath followed by AtomicWrite,
 * while WriteNewChild is held against a listing taken before the call. The last test also lowers a
 * limit of the whole process, so it has to put that back before it checks anything.
 */
#include "platform/SafeFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// What is at a name in the folder before the write.
enum class Item { Nothing, File, Folder, LinkToFile, LinkToFolder, LinkOutside, DanglingLink };

// A folder "html" with a file "target" and a folder "a" in it, a file "outside" beside it, and
// the item at the name: the links point at those.
struct ChildFolder {
    QString folder;
    QString outside;
    QString at;
};

// Answers through `made` because the ASSERT macros return from the function and so need it to be
// void. A failure here ends only this function, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void MakeChildFolder(const QTemporaryDir& root, const QString& name, Item item, ChildFolder& made)
{
    ASSERT_TRUE(root.isValid());
    made.folder = root.path() + QStringLiteral("/html");
    made.outside = root.path() + QStringLiteral("/outside");
    // The name is joined unchecked: "" gives the folder itself with a slash at its end, and ".."
    // gives the root. With those names `at` is an existing folder even for Item::Nothing.
    made.at = made.folder + u'/' + name;
    ASSERT_TRUE(QDir().mkpath(made.folder + QStringLiteral("/a")));
    ASSERT_TRUE(WriteFile(made.outside, "outside"));
    ASSERT_TRUE(WriteFile(made.folder + QStringLiteral("/target"), "target"));
    switch (item) {
    case Item::Nothing:
        break;
    case Item::File:
        ASSERT_TRUE(WriteFile(made.at, "old"));
        break;
    case Item::Folder:
        ASSERT_TRUE(QDir().mkdir(made.at));
        break;
    case Item::LinkToFile:
        ASSERT_TRUE(QFile::link(made.folder + QStringLiteral("/target"), made.at));
        break;
    case Item::LinkToFolder:
        ASSERT_TRUE(QFile::link(made.folder + QStringLiteral("/a"), made.at));
        break;
    case Item::LinkOutside:
        ASSERT_TRUE(QFile::link(made.outside, made.at));
        break;
    case Item::DanglingLink:
        // Nothing makes "none", so if it exists after a write, the write went through the link.
        ASSERT_TRUE(QFile::link(made.folder + QStringLiteral("/none"), made.at));
        break;
    }
}

// Writing a child in one step answers as the safety check followed by AtomicWrite, whatever is
// at the name, and leaves the same thing behind.
TEST(SafeFilesWriteChild, AgreesWithCheckThenWrite)
{
    const struct {
        const char* name;
        Item item;
    } cases[] = {
        { "new.html", Item::Nothing },
        { "old.html", Item::File },
        { "dir.html", Item::Folder },
        { "tofile.html", Item::LinkToFile },
        { "todir.html", Item::LinkToFolder },
        { "out.html", Item::LinkOutside },
        { "dangling.html", Item::DanglingLink },
        { "", Item::Nothing },
        { "..", Item::Nothing },
        { "a/b.html", Item::Nothing },
    };
    for (const SafeFiles::Sync sync : { SafeFiles::Sync::Deferred, SafeFiles::Sync::ToDisk }) {
        for (const auto& c : cases) {
            bool results[2] = {};
            QByteArray left[2];
            // Way 0 is the single call, way 1 the check and then the write. Each has a tree of its
            // own, since the first write would change what the second one finds.
            for (int way = 0; way < 2; ++way) {
                QTemporaryDir root;
                const QString name = QString::fromUtf8(c.name);
                ChildFolder made;
                ASSERT_NO_FATAL_FAILURE(MakeChildFolder(root, name, c.item, made));
                const QString& folder = made.folder;
                const QString& outside = made.outside;
                const QString& at = made.at;
                if (way == 0) {
                    results[0] = SafeFiles::AtomicWriteChild(folder, name, "new", sync);
                } else {
                    const QString path = SafeFiles::SafeChildPath(folder, name);
                    // An empty path is the refusal of SafeChildPath. It counts as false without
                    // AtomicWrite being called, to match the single call answering false.
                    results[1] = !path.isEmpty() && SafeFiles::AtomicWrite(path, "new", sync);
                }
                const QFileInfo info(at);
                // Packs the state of the disk into one string: a written "new.html" gives
                // "outside|target||new|3", the three entries being "a", "target" and the page.
                // isSymLink is asked before isDir because isDir follows links and would call a
                // link to a folder "dir". Hidden entries are counted so that a leftover temporary
                // file shows.
                left[way] = ReadFile(outside) + '|' + ReadFile(folder + QStringLiteral("/target")) + '|'
                    + (info.isSymLink()    ? "link"
                            : info.isDir() ? "dir"
                                           : "")
                    + '|' + (info.isFile() ? ReadFile(at) : QByteArray()) + '|'
                    + QByteArray::number(
                        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());
            }
            EXPECT_EQ(results[0], results[1]) << c.name;
            EXPECT_EQ(left[0], left[1]) << c.name;
        }
    }
}

// The cases a build meets: a new page is written, an old one replaced, a folder in the way and a
// link out of the folder refused.
TEST(SafeFilesWriteChild, WritesAndRefuses)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.path();
    EXPECT_TRUE(SafeFiles::AtomicWriteChild(folder, QStringLiteral("1.html"), "one", SafeFiles::Sync::Deferred));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/1.html")), QByteArray("one"));
    // The same name again must succeed and replace the whole content, unlike WriteNewChild, which
    // refuses a name in use.
    EXPECT_TRUE(SafeFiles::AtomicWriteChild(folder, QStringLiteral("1.html"), "two", SafeFiles::Sync::Deferred));
    EXPECT_EQ(ReadFile(folder + QStringLiteral("/1.html")), QByteArray("two"));

    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/2.html")));
    EXPECT_FALSE(SafeFiles::AtomicWriteChild(folder, QStringLiteral("2.html"), "x", SafeFiles::Sync::Deferred));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/2.html")).isDir());

    // A second temporary folder puts the link's target wholly outside the first, and the target
    // must keep its text after the refusal.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(WriteFile(elsewhere.path() + QStringLiteral("/secret"), "secret"));
    ASSERT_TRUE(QFile::link(elsewhere.path() + QStringLiteral("/secret"), folder + QStringLiteral("/3.html")));
    EXPECT_FALSE(SafeFiles::AtomicWriteChild(folder, QStringLiteral("3.html"), "x", SafeFiles::Sync::Deferred));
    EXPECT_EQ(ReadFile(elsewhere.path() + QStringLiteral("/secret")), QByteArray("secret"));
    EXPECT_FALSE(SafeFiles::AtomicWriteChild(QString(), QStringLiteral("4.html"), "x"));
}

// A new child is written whole under its name; whatever already has the name is left as it was,
// a link not followed (a dangling one would otherwise make its target), and nothing else is left
// in the folder, also when the disk fills up in the middle.
TEST(SafeFilesWriteChild, NewChildIsWrittenOnlyWhereNothingIs)
{
    // The last four names are refused although no item was put there, because they are not plain
    // names of a child. The backslash is refused too, though Unix allows it in a file name.
    const struct {
        const char* name;
        Item item;
        bool written;
    } cases[] = {
        { "new.html", Item::Nothing, true },
        { "old.html", Item::File, false },
        { "dir.html", Item::Folder, false },
        { "tofile.html", Item::LinkToFile, false },
        { "todir.html", Item::LinkToFolder, false },
        { "out.html", Item::LinkOutside, false },
        { "dangling.html", Item::DanglingLink, false },
        { "", Item::Nothing, false },
        { "..", Item::Nothing, false },
        { "a/b.html", Item::Nothing, false },
        { "a\\b.html", Item::Nothing, false },
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        const QString name = QString::fromUtf8(c.name);
        ChildFolder made;
        ASSERT_NO_FATAL_FAILURE(MakeChildFolder(root, name, c.item, made));
        const QString& folder = made.folder;
        const QString& outside = made.outside;
        const QString& at = made.at;
        // Taken after the item is in place, so an item that was there belongs to the expected
        // listing.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QString path = SafeFiles::WriteNewChild(folder, name, "new page");
        EXPECT_EQ(!path.isEmpty(), c.written) << c.name;
        EXPECT_EQ(ReadFile(outside), QByteArray("outside")) << c.name;
        EXPECT_EQ(ReadFile(folder + QStringLiteral("/target")), QByteArray("target")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/none"))) << c.name;
        // "a/b.html" would land in this folder if the slash were let through.
        EXPECT_TRUE(QDir(folder + QStringLiteral("/a")).isEmpty()) << c.name;
        QStringList after = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (c.written) {
            EXPECT_EQ(path, at) << c.name;
            EXPECT_EQ(ReadFile(at), QByteArray("new page")) << c.name;
            // A file made by WriteFile beside the page is the measure for its permissions, so the
            // test needs no fixed mode. A page left with the owner-only mode usual for temporary
            // files would normally differ.
            ASSERT_TRUE(WriteFile(folder + QStringLiteral("/plain"), "plain"));
            EXPECT_EQ(QFileInfo(at).permissions(), QFileInfo(folder + QStringLiteral("/plain")).permissions());
            // For "new.html" the listing goes from "a, target" to "a, new.html, target". With the
            // name taken out it must equal `before`, so one more file of any name fails the
            // comparison below.
            after.removeOne(name);
            after.removeOne(QStringLiteral("plain"));
        } else if (c.item == Item::File) {
            // The listing compares names only, so the content has to show that the old file was
            // neither emptied nor replaced.
            EXPECT_EQ(ReadFile(at), QByteArray("old"));
        } else if (c.item != Item::Nothing && c.item != Item::Folder) {
            // entryList leaves out links with a missing target unless QDir::System is given, so
            // for "dangling.html" it is this line that shows the link is still there.
            EXPECT_TRUE(QFileInfo(at).isSymLink()) << c.name;
        }
        EXPECT_EQ(after, before) << c.name;
    }

    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
    // lets the write fail with an error that WriteNewChild can answer, so this must come before
    // the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, since an ordinary process cannot raise its hard limit again.
    // Of the 100000 bytes at most 256 fit in a file, so writing fails part of the way through.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString cut = SafeFiles::WriteNewChild(root.path(), QStringLiteral("big.html"), QByteArray(100000, 'n'));
    // The limit holds for every file the process writes, a redirected test log included, so it is
    // restored before the checks can print. The signal handler goes back only after it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(cut.isEmpty());
    // Hidden is added so that a half-written temporary file with a dot name would count as well as
    // a cut "big.html".
    EXPECT_TRUE(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

} // namespace
