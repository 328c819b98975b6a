#include "platform/SafeFiles.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

TEST(SafeFiles, AtomicWriteReplacesWhole)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/f.txt");
    ASSERT_TRUE(SafeFiles::AtomicWrite(file, "first version, long"));
    ASSERT_TRUE(SafeFiles::AtomicWrite(file, "second"));
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("second"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { S("f.txt") });
    EXPECT_FALSE(SafeFiles::AtomicWrite(QString(), "x"));
    EXPECT_FALSE(SafeFiles::AtomicWrite(dir.path(), "x"));
    EXPECT_FALSE(SafeFiles::AtomicWrite(dir.path() + QStringLiteral("/missing/f.txt"), "x"));
}

TEST(SafeFiles, SafeChildPathRefusesEscapes)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    EXPECT_EQ(SafeFiles::SafeChildPath(base, S("index.html")), base + QStringLiteral("/index.html"));
    EXPECT_EQ(SafeFiles::SafeChildPath(base, S("..hidden")), base + QStringLiteral("/..hidden"));
    for (const QString& bad : { S(""), S("."), S(".."), S("../x"), S("a/b"), S("/etc/passwd"), S("a\\b"), QString(QString(QChar(0)) + u'x') })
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
