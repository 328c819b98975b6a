#include "model/PageFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Only a plain file is a page; anything else, a link to a page included, reads as no page, and
// is neither waited on (a FIFO with no writer) nor repaired.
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
    for (const char* name :
        { "link.xml", "gone.xml", "dangling.xml", "folder.xml", "folderlink.xml", "fifo.xml", "1.xml/x" }) {
        EXPECT_EQ(PageFiles::GetXMLDocForFile(Path(name)), nullptr) << name;
        EXPECT_TRUE(PageFiles::KeepOriginal(Path(name)).isEmpty()) << name;
    }
    EXPECT_EQ(PageFiles::GetXMLDocForFile(QString()), nullptr);
}

// A page file that is a link to a file elsewhere (a picture, whose bytes below 0x20 a repair
// would drop) is neither read nor kept as an original; the same holds for a
// link to a damaged page inside the book. Nothing outside the book is written.
TEST_F(PageFilesReadTest, LinksAreNeverRepairedThrough)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString picture = QDir(elsewhere.path()).filePath(QStringLiteral("photo.png"));
    const QByteArray pictureBytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    ASSERT_TRUE(WriteFile(picture, pictureBytes));
    const QByteArray damaged = "<root>\x01</root>";
    ASSERT_TRUE(WriteFile(Path("7.xml"), damaged));

    const struct {
        const char* name;
        QString target;
    } cases[] = {
        { "100001.xml", picture },
        { "100002.xml", Path("7.xml") },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(QFile::link(c.target, Path(c.name))) << c.name;
        EXPECT_EQ(PageFiles::GetXMLDocForFile(Path(c.name)), nullptr) << c.name;
        EXPECT_EQ(PageFiles::PageRTFForFile(Path(c.name)), QString()) << c.name;
        EXPECT_TRUE(PageFiles::KeepOriginal(Path(c.name)).isEmpty()) << c.name;
        EXPECT_TRUE(QFileInfo(Path(c.name)).isSymLink()) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Path(c.name) + QStringLiteral(".orig"))) << c.name;
    }
    EXPECT_EQ(TestSupport::ReadFile(picture), pictureBytes);
    EXPECT_EQ(TestSupport::ReadFile(Path("7.xml")), damaged);
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("photo.png") });
}

// The original kept before a repair is saved goes to a free name: a dangling link in the way of
// "<page>.orig" is taken, not written through to its target outside the book.
TEST_F(PageFilesReadTest, BackupIsNotWrittenThroughALink)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("planted"));
    ASSERT_TRUE(WriteFile(Path("3.xml"), "<root>\x02</root>"));
    ASSERT_TRUE(QFile::link(outside, Path("3.xml.orig")));

    EXPECT_EQ(PageFiles::KeepOriginal(Path("3.xml")), Path("3.xml.orig-2"));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(TestSupport::ReadFile(Path("3.xml.orig-2")), QByteArray("<root>\x02</root>"));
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

// Every reader reads through the same repair, and none writes.
TEST_F(PageFilesReadTest, EveryReaderLeavesTheBytesOutAndTheFileAsItIs)
{
    const QByteArray damaged = "<root title=\"R\"><![CDATA[a\x01"
                               "b]]></root>";
    ASSERT_TRUE(WriteFile(Path("2.xml"), damaged));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(Path("2.xml"), QStringLiteral("title")), QStringLiteral("R"));
    EXPECT_EQ(PageFiles::PageRTFForFile(Path("2.xml")), QStringLiteral("ab"));
    EXPECT_EQ(TestSupport::ReadFile(Path("2.xml")), damaged);
    EXPECT_FALSE(QFileInfo::exists(Path("2.xml.orig")));
}

} // namespace
