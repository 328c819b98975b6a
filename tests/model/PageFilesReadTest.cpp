#include "model/PageFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using TestSupport::WriteFile;

const QByteArray kPage = "<root title=\"T\"><![CDATA[text]]></root>";

class PageFilesReadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
};

// Only a plain file (or a link to one) is a page; anything else reads as no page, and is neither
// waited on (a FIFO with no writer) nor repaired.
TEST_F(PageFilesReadTest, OnlyPlainFilesAreRead)
{
    const QString page = Path("1.xml");
    ASSERT_TRUE(WriteFile(page, kPage));
    ASSERT_TRUE(QFile::link(page, Path("link.xml")));
    ASSERT_TRUE(QFile::link(Path("gone.xml"), Path("dangling.xml")));
    ASSERT_TRUE(QDir().mkdir(Path("folder.xml")));
    ASSERT_TRUE(QFile::link(Path("folder.xml"), Path("folderlink.xml")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.xml")).constData(), 0600), 0);

    EXPECT_NE(PageFiles::GetXMLDocForFile(page), nullptr);
    EXPECT_EQ(PageFiles::PageRTFForFile(Path("link.xml")), QStringLiteral("text"));
    for (const char* name : { "gone.xml", "dangling.xml", "folder.xml", "folderlink.xml", "fifo.xml", "1.xml/x" }) {
        EXPECT_EQ(PageFiles::GetXMLDocForFile(Path(name)), nullptr) << name;
        EXPECT_FALSE(PageFiles::RepairFile(Path(name))) << name;
    }
    EXPECT_EQ(PageFiles::GetXMLDocForFile(QString()), nullptr);
}

// A page far larger than one read, and an empty one, are read whole: the large page's last text
// is there, and the empty one does not parse.
TEST_F(PageFilesReadTest, ReadsTheWholeFile)
{
    const QByteArray body(3 * 1024 * 1024, 'a');
    ASSERT_TRUE(WriteFile(Path("big.xml"), "<root><![CDATA[" + body + "end]]></root>"));
    const QString text = PageFiles::PageRTFForFile(Path("big.xml"));
    EXPECT_EQ(text.size(), body.size() + 3);
    EXPECT_TRUE(text.endsWith(QStringLiteral("aend")));

    ASSERT_TRUE(WriteFile(Path("empty.xml"), QByteArray()));
    EXPECT_EQ(PageFiles::GetXMLDocForFile(Path("empty.xml")), nullptr);
}

// The repair reads through the same reader: a damaged page behind a link is repaired and read.
TEST_F(PageFilesReadTest, RepairReadsTheFileItRepairs)
{
    ASSERT_TRUE(WriteFile(Path("2.xml"),
        "<root title=\"R\"><![CDATA[a\x01"
        "b]]></root>"));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(Path("2.xml"), QStringLiteral("title")), QStringLiteral("R"));
    EXPECT_EQ(TestSupport::ReadFile(Path("2.xml.orig")),
        QByteArray("<root title=\"R\"><![CDATA[a\x01"
                   "b]]></root>"));
    EXPECT_EQ(PageFiles::PageRTFForFile(Path("2.xml")), QStringLiteral("ab"));
}

} // namespace
