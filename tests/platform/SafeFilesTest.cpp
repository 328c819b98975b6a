#include "platform/SafeFiles.h"
#include "TestText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <csignal>
#include <sys/resource.h>

namespace {

// Both kinds of write give the same guarantees but durability.
class AtomicWriteTest : public ::testing::TestWithParam<SafeFiles::Sync> { };

INSTANTIATE_TEST_SUITE_P(SafeFiles, AtomicWriteTest,
    ::testing::Values(SafeFiles::Sync::ToDisk, SafeFiles::Sync::Deferred),
    [](const auto& testInfo) { return testInfo.param == SafeFiles::Sync::ToDisk ? "ToDisk" : "Deferred"; });

TEST_P(AtomicWriteTest, ReplacesWhole)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/f.txt");
    ASSERT_TRUE(SafeFiles::AtomicWrite(file, "first version, long", GetParam()));
    ASSERT_TRUE(SafeFiles::AtomicWrite(file, "second", GetParam()));
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("second"));
    ASSERT_TRUE(SafeFiles::AtomicWrite(file, QByteArray(), GetParam()));
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { S("f.txt") });
    EXPECT_FALSE(SafeFiles::AtomicWrite(QString(), "x", GetParam()));
    EXPECT_FALSE(SafeFiles::AtomicWrite(dir.path(), "x", GetParam()));
    EXPECT_FALSE(SafeFiles::AtomicWrite(dir.path() + QStringLiteral("/missing/f.txt"), "x", GetParam()));
}

// New files get the process's default permissions, as any other file the user makes.
TEST_P(AtomicWriteTest, NewFileHasTheDefaultPermissions)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/page.html");
    const QString plain = dir.path() + QStringLiteral("/plain.html");
    ASSERT_TRUE(SafeFiles::AtomicWrite(file, "<p>", GetParam()));
    ASSERT_TRUE(TestSupport::WriteFile(plain, "<p>"));
    EXPECT_EQ(QFileInfo(file).permissions(), QFileInfo(plain).permissions());
}

TEST(SafeFiles, SafeChildPathRefusesEscapes)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    EXPECT_EQ(SafeFiles::SafeChildPath(base, S("index.html")), base + QStringLiteral("/index.html"));
    EXPECT_EQ(SafeFiles::SafeChildPath(base, S("..hidden")), base + QStringLiteral("/..hidden"));
    for (const QString& bad :
        { S(""), S("."), S(".."), S("../x"), S("a/b"), S("/etc/passwd"), S("a\\b"), QString(QString(QChar(0)) + u'x') })
        EXPECT_EQ(SafeFiles::SafeChildPath(base, bad), QString()) << bad.toStdString();
    EXPECT_EQ(SafeFiles::SafeChildPath(QString(), S("x")), QString());
}

TEST(SafeFiles, SafeChildPathRefusesLinkOutOfFolder)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString link = dir.path() + QStringLiteral("/out");
    ASSERT_TRUE(QFile::link(outside.path(), link));
    EXPECT_EQ(SafeFiles::SafeChildPath(dir.path(), S("out")), QString());
}

TEST_P(AtomicWriteTest, CopyReplacesWholeOrKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/picture.png");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(TestSupport::WriteFile(file, old));
    // Longer than one piece of the copy.
    QByteArray picture(3 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 7 % 251);
    QBuffer source(&picture);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(SafeFiles::AtomicCopy(source, file, GetParam()));
    EXPECT_EQ(TestSupport::ReadFile(file), picture);

    QBuffer unread;
    EXPECT_FALSE(SafeFiles::AtomicCopy(unread, file, GetParam()));
    EXPECT_EQ(TestSupport::ReadFile(file), picture);
    source.seek(0);
    EXPECT_FALSE(SafeFiles::AtomicCopy(source, dir.path(), GetParam()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("picture.png") });
}

// Every name the file system allows can be written and copied atomically, the longest ones
// included, whose temporary name must not pass the 255 bytes a name may have.
TEST_P(AtomicWriteTest, TheLongestNamesAreWrittenToo)
{
    QTemporaryDir dir;
    const QString names[] = {
        QString(251, u'a') + S(".png"),
        // Two bytes a letter, cut only between letters.
        QString(125, QChar(0x00E9)) + S(".png"),
        // Four bytes a letter: a pair of UTF-16 units is never split.
        QString(239, u'x') + QString::fromUcs4(U"\U0001F600\U0001F600\U0001F600") + S(".png"),
    };
    for (const QString& name : names) {
        ASSERT_LE(QFile::encodeName(name).size(), 255) << name.toStdString();
        const QString file = dir.filePath(name);
        EXPECT_TRUE(SafeFiles::AtomicWrite(file, "bytes", GetParam())) << name.size();
        EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("bytes"));
        QByteArray picture("picture");
        QBuffer source(&picture);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        EXPECT_TRUE(SafeFiles::AtomicCopy(source, file, GetParam()));
        EXPECT_EQ(TestSupport::ReadFile(file), picture);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary file is left";
}

} // namespace

namespace {

// The disk fills up in the middle of a write: the old file must survive whole.
TEST_P(AtomicWriteTest, RunningOutOfSpaceKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/book.zo5i");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(TestSupport::WriteFile(file, old));

    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = SafeFiles::AtomicWrite(file, QByteArray(100000, 'n'), GetParam());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(TestSupport::ReadFile(file), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("book.zo5i") });
}

} // namespace

namespace {

TEST(SafeFiles, WriteTemporaryNames)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        { ".quillory-tmp-index.html.0a1b2c3", true },
        { ".quillory-tmp-pic.png.zzzzzzz", true },
        { ".quillory-tmp-a.0000000", true },
        // A user's hidden files, some ending like a temporary without our prefix.
        { ".notes.json", false },
        { ".env.example", false },
        { ".notes.journal", false },
        { ".htaccess.default", false },
        { ".index.html.0a1b2c3", false },
        { ".quillory-tmp-index.html.0a1b2c", false },
        { ".quillory-tmp-index.html.0a1b2c3d", false },
        { ".quillory-tmp-index.html.0A1B2C3", false },
        { ".quillory-tmp-index.html.0a1-2c3", false },
        { "quillory-tmp-index.html.0a1b2c3", false }, // not hidden
        { ".quillory-tmp-.0a1b2c3", false }, // no name of a target
        { ".quillory-tmp-0a1b2c3", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFiles::IsWriteTemporaryName(S(c.name)), c.temporary) << c.name;
}

// Only regular files with a temporary's name go; links (and what they lead to), folders and
// look-alikes stay, and a folder reached through a link is not entered.
TEST(SafeFiles, RemoveWriteTemporariesTakesOnlyLeftOverFiles)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QDir folder(dir.path());
    const QString target = QDir(outside.path()).filePath(S(".quillory-tmp-page.html.1234567"));
    ASSERT_TRUE(TestSupport::WriteFile(target, "theirs"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".quillory-tmp-index.html.0a1b2c3")), "cut"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".quillory-tmp-style.css.zzzzzzz")), "cut"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".notes.json")), "mine"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".env.example")), "mine"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S("index.html.0a1b2c3")), "mine"));
    ASSERT_TRUE(QFile::link(target, folder.filePath(S(".quillory-tmp-link.html.7654321"))));
    ASSERT_TRUE(folder.mkdir(S(".quillory-tmp-folder.html.1111111")));

    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(dir.path()), 2);
    QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left,
        QStringList({ S(".env.example"), S(".notes.json"), S(".quillory-tmp-folder.html.1111111"),
            S(".quillory-tmp-link.html.7654321"), S("index.html.0a1b2c3") }));
    EXPECT_EQ(TestSupport::ReadFile(target), "theirs");

    const QString linkedFolder = folder.filePath(S("linked"));
    ASSERT_TRUE(QFile::link(outside.path(), linkedFolder));
    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(linkedFolder), 0);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(QString()), 0);
    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(folder.filePath(S("missing"))), 0);
}

} // namespace

namespace {

// Every link on the way is followed to its final target, whether that exists or not, so that a
// check of the path judges the place a write would reach.
TEST(SafeFiles, ResolvedPathFollowsEveryLinkExistingOrNot)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The temporary folder may itself lie below a link.
    const QString base = QFileInfo(tmp.path()).canonicalFilePath();
    const QDir dir(base);
    ASSERT_TRUE(dir.mkpath(S("book/pages")));
    ASSERT_TRUE(QFile::link(dir.filePath(S("book/new.rtf")), dir.filePath(S("dangling"))));
    ASSERT_TRUE(QFile::link(S("book"), dir.filePath(S("relative"))));
    ASSERT_TRUE(QFile::link(S("relative/pages/../none.rtf"), dir.filePath(S("chain"))));
    ASSERT_TRUE(QFile::link(S("loop-b"), dir.filePath(S("loop-a"))));
    ASSERT_TRUE(QFile::link(S("loop-a"), dir.filePath(S("loop-b"))));

    const struct {
        const char* path;
        const char* resolved; // below the folder; nullptr: no path
    } cases[] = {
        { "dangling", "book/new.rtf" },
        { "relative/pages/x.rtf", "book/pages/x.rtf" },
        { "relative/missing/deeper/x.rtf", "book/missing/deeper/x.rtf" },
        { "chain", "book/none.rtf" },
        { "book/./pages/../new.rtf", "book/new.rtf" },
        { "loop-a", nullptr },
        { "loop-b/x.rtf", nullptr },
    };
    for (const auto& c : cases) {
        const QString expected = c.resolved == nullptr ? QString() : dir.filePath(S(c.resolved));
        EXPECT_EQ(SafeFiles::ResolvedPath(dir.filePath(S(c.path))), expected) << c.path;
    }
}

// The write lands on the resolved path and replaces a link put there since, never writing
// through it.
TEST(SafeFiles, AtomicWriteResolvedReplacesALinkRatherThanFollowIt)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    const QString victim = dir.filePath(S("victim.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(victim, "theirs"));
    const QString target = dir.filePath(S("out.rtf"));
    ASSERT_TRUE(QFile::link(victim, target));
    ASSERT_TRUE(SafeFiles::AtomicWriteResolved(target, "mine"));
    EXPECT_EQ(TestSupport::ReadFile(victim), "theirs");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(TestSupport::ReadFile(target), "mine");
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

} // namespace
