#include "platform/SafeFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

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
        { ".index.html.0a1b2c3", true },
        { ".pic.png.zzzzzzz", true },
        { ".a.0000000", true },
        { ".notes.json", false }, // a user's hidden file: the suffix is too short
        { ".index.html.0a1b2c", false },
        { ".index.html.0a1b2c3d", false },
        { ".index.html.0A1B2C3", false },
        { ".index.html.0a1-2c3", false },
        { "index.html.0a1b2c3", false }, // not hidden
        { "..0a1b2c3", false }, // no name of a target
        { ".0a1b2c3", false },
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
    const QString target = QDir(outside.path()).filePath(S(".page.html.1234567"));
    ASSERT_TRUE(TestSupport::WriteFile(target, "theirs"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".index.html.0a1b2c3")), "cut"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".style.css.zzzzzzz")), "cut"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S(".notes.json")), "mine"));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath(S("index.html.0a1b2c3")), "mine"));
    ASSERT_TRUE(QFile::link(target, folder.filePath(S(".link.html.7654321"))));
    ASSERT_TRUE(folder.mkdir(S(".folder.html.1111111")));

    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(dir.path()), 2);
    QStringList left = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left,
        QStringList({ S(".folder.html.1111111"), S(".link.html.7654321"), S(".notes.json"), S("index.html.0a1b2c3") }));
    EXPECT_EQ(TestSupport::ReadFile(target), "theirs");

    const QString linkedFolder = folder.filePath(S("linked"));
    ASSERT_TRUE(QFile::link(outside.path(), linkedFolder));
    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(linkedFolder), 0);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(QString()), 0);
    EXPECT_EQ(SafeFiles::RemoveWriteTemporaries(folder.filePath(S("missing"))), 0);
}

} // namespace
