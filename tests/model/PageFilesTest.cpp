/*
 * Writes real page files into a temporary folder, reads them through PageFiles, and checks both
 * the parsed result and what is left on disk. A repair happens in memory, so the tests compare the
 * file's bytes and the folder's listing after a read. Other tests parse XML strings to check how
 * references in the text are decoded and how text without an RTF header is wrapped. The last one
 * finds a page by its id through the current book of a ModelContext.
 */
#include "model/PageFiles.h"

#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// Each test gets its own empty folder, so Files() shows what the test wrote plus whatever a call
// under test added.
class PageFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // The check is EXPECT, since the ASSERT macros return without a value and so can't be used in
    // a method that returns one.
    QString Page(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

// A read leaves out the bytes XML forbids and says so; the file keeps them.
TEST_F(PageFilesTest, ControlBytesAreLeftOutOfTheReadAndTheFileStays)
{
    // A hex escape runs on through hex digits; y and z end the two here, while a letter from a to
    // f would be swallowed. Dropping 0x0B and 0x1F leaves x, y, z and the two UTF-8 bytes of the
    // accented e.
    const QByteArray broken = "<root title=\"A\">\r\n\t<![CDATA[x\x0By\x1Fz\xC3\xA9]]>\n</root>";
    const QString file = Page(QStringLiteral("100000.xml"), broken);

    bool repaired = false;
    const auto doc = PageFiles::GetXMLDocForFile(file, &repaired);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(repaired);
    EXPECT_STREQ(doc->first_child().attribute("title").value(), "A");
    // Only the forbidden bytes go; line ends, tabs and UTF-8 stay.
    EXPECT_EQ(PageFiles::PageRTFFromDoc(doc.get()), QStringLiteral("xyz\u00e9"));
    EXPECT_EQ(ReadFile(file), broken);
    EXPECT_EQ(Files(), QStringList { QStringLiteral("100000.xml") });

    // Kept beside it before a save replaces it, each time under a free name.
    EXPECT_EQ(PageFiles::KeepOriginal(file), file + QStringLiteral(".orig"));
    EXPECT_EQ(PageFiles::KeepOriginal(file), file + QStringLiteral(".orig-2"));
    EXPECT_EQ(ReadFile(file + QStringLiteral(".orig-2")), broken);
    // An empty name tells the caller that no original was kept.
    EXPECT_TRUE(PageFiles::KeepOriginal(Path(QStringLiteral("nope.xml"))).isEmpty());

    const QString clean = Page(QStringLiteral("1.xml"), "<root><![CDATA[ok]]></root>");
    // The flag is still true from the first read, so the false below shows that the call clears it
    // for a page that needs no repair.
    EXPECT_NE(PageFiles::GetXMLDocForFile(clean, &repaired), nullptr);
    EXPECT_FALSE(repaired);
}

// Without the 0x07 the inner element is still unclosed, so the repaired text doesn't parse either.
// The listing shows that a failed repair leaves no backup behind.
TEST_F(PageFilesTest, StillBrokenWithoutTheBytesGivesNoneAndLeavesTheFile)
{
    const QString file = Page(QStringLiteral("3.xml"), "<root><a>\x07</root>");
    EXPECT_EQ(PageFiles::GetXMLDocForFile(file), nullptr);
    EXPECT_EQ(ReadFile(file), QByteArray("<root><a>\x07</root>"));
    EXPECT_EQ(Files(), QStringList { QStringLiteral("3.xml") });
}

TEST_F(PageFilesTest, UnrepairableFilesAreLeftAlone)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The wide case gives its length because the array holds NULs: 2 bytes of mark plus 6
    // characters of 2 bytes make 14. Without it the array would end at the first NUL.
    const Case cases[] = {
        { "notxml.xml", "this is not XML at all\n\twith a tab" },
        { "unclosed.xml", "<root><a></root>" },
        { "empty.xml", "" },
        // UTF-16 carries zero bytes; stripping them would destroy the file.
        { "wide.xml", QByteArray("\xFF\xFE<\0r\0o\0o\0t\0>\0", 14) },
    };
    for (const Case& c : cases) {
        const QString file = Page(QString::fromUtf8(c.name), c.bytes);
        EXPECT_EQ(PageFiles::GetXMLDocForFile(file), nullptr) << c.name;
        EXPECT_EQ(ReadFile(file), c.bytes) << c.name;
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".orig"))) << c.name;
    }
}

TEST_F(PageFilesTest, Utf16PageReads)
{
    const QString text = QStringLiteral("<root title=\"W\"><![CDATA[w]]></root>");
    QByteArray bytes("\xFF\xFE");
    // utf16() yields code units in the machine's byte order, so the FF FE mark, low byte first,
    // fits a little-endian machine. The append counts bytes, two for each unit.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString file = Page(QStringLiteral("4.xml"), bytes);
    EXPECT_EQ(PageFiles::GetPageRootAttribute(file, QStringLiteral("title")), QStringLiteral("W"));
    EXPECT_EQ(PageFiles::PageRTFForFile(file), QStringLiteral("w"));
}

// An empty path, a missing file and a folder all read as no page, and asking for a missing page
// doesn't create it.
TEST_F(PageFilesTest, MissingFiles)
{
    EXPECT_EQ(PageFiles::GetXMLDocForFile(QString()), nullptr);
    EXPECT_EQ(PageFiles::GetXMLDocForFile(Path(QStringLiteral("nope.xml"))), nullptr);
    EXPECT_EQ(PageFiles::GetXMLDocForFile(dir.path()), nullptr);
    EXPECT_TRUE(PageFiles::PageRTFForFile(Path(QStringLiteral("nope.xml"))).isEmpty());
    EXPECT_TRUE(Files().isEmpty());
}

TEST(PageFiles, PageRTFFromDocDecodesReferences)
{
    struct Case {
        const char* xml;
        QString expected;
    };
    // The page text is decoded once more after the XML parser. The parser passes CDATA on raw, so
    // one &amp; there becomes &, while plain text needs &amp;amp;: the parser makes it &amp; and
    // the second step makes it &. A no-break space comes out as &nbsp; whether written by name, as
    // &#160; or as the character itself.
    const Case cases[] = {
        { "<root><![CDATA[{\\rtf1 a &amp; b&nbsp;c}]]></root>", QStringLiteral("{\\rtf1 a & b&nbsp;c}") },
        { "<root><![CDATA[x&#160;y]]></root>", QStringLiteral("x&nbsp;y") },
        { "<root><![CDATA[x\xC2\xA0y]]></root>", QStringLiteral("x&nbsp;y") },
        { "<root><![CDATA[&lt;b&gt; &#233;]]></root>", QStringLiteral("<b> \u00e9") },
        { "<root>plain &amp;amp;</root>", QStringLiteral("plain &") },
        { "<root ZOVFileVersion=\"5\"><rtfData/></root>", QString() },
        // Text inside an element is the element's text content.
        { "<root><rtfData>{\\rtf1 a &amp;amp; b}</rtfData></root>", QStringLiteral("{\\rtf1 a & b}") },
        { "<root><rtfData>x<![CDATA[&lt;y]]><i>z</i></rtfData></root>", QStringLiteral("x<yz") },
        { "<root/>", QString() },
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml)) << c.xml;
        EXPECT_EQ(PageFiles::PageRTFFromDoc(&doc), c.expected) << c.xml;
        EXPECT_EQ(PageDocument::PageText(doc.first_child()), c.expected) << c.xml;
    }
    EXPECT_TRUE(PageFiles::PageRTFFromDoc(nullptr).isEmpty());
    const pugi::xml_document empty;
    EXPECT_TRUE(PageFiles::PageRTFFromDoc(&empty).isEmpty());
}

// A page whose stored text lacks the RTF header is converted from its plain text, never from
// nothing; a page with its header, or a new page, is as it was.
TEST(PageFiles, PageRTFToConvertReadsHeaderlessTextAsPlainText)
{
    struct Case {
        const char* xml;
        QString expected;
    };
    const Case cases[] = {
        { "<root><![CDATA[Just words.]]></root>",
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl}{\\colortbl;}\\uc0 \\cf0 Just words.}") },
        { "<root><![CDATA[a {b} c\\d\r\nnext\rlast\n]]></root>",
            QStringLiteral(
                "{\\rtf1\\ansi{\\fonttbl}{\\colortbl;}\\uc0 \\cf0 a \\{b\\} c\\\\d\\par next\\par last\\par }") },
        { "<root><![CDATA[caf\xC3\xA9 \xE2\x82\xAC]]></root>",
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl}{\\colortbl;}\\uc0 \\cf0 caf\\u233  \\u8364 }") },
        { "<root><![CDATA[ {\\rtf1\\ansi kept}]]></root>", QStringLiteral(" {\\rtf1\\ansi kept}") },
        { "<root><rtfData/></root>", QStringLiteral("{\\rtf1\\ansi }") },
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml)) << c.xml;
        EXPECT_EQ(PageFiles::PageRTFToConvert(&doc), c.expected) << c.xml;
    }
    EXPECT_EQ(PageFiles::PlainTextAsRTF(QString(QChar(0xFFFD))),
        QStringLiteral("{\\rtf1\\ansi{\\fonttbl}{\\colortbl;}\\uc0 \\cf0 \\u-3 }"));
}

// An empty attribute, an absent one, a missing file and an unparsable file all satisfy isEmpty(),
// so that test can't tell them apart.
TEST_F(PageFilesTest, GetPageRootAttribute)
{
    const QString file = Page(QStringLiteral("5.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root textfont=\"Helvetica\" "
        "fontsize=\"\"><![CDATA[x]]></root>");
    EXPECT_EQ(PageFiles::GetPageRootAttribute(file, QStringLiteral("textfont")), QStringLiteral("Helvetica"));
    EXPECT_TRUE(PageFiles::GetPageRootAttribute(file, QStringLiteral("fontsize")).isEmpty());
    EXPECT_TRUE(PageFiles::GetPageRootAttribute(file, QStringLiteral("TextFont")).isEmpty()) << "names are exact";
    EXPECT_TRUE(PageFiles::GetPageRootAttribute(file, QStringLiteral("title")).isEmpty());
    EXPECT_TRUE(PageFiles::GetPageRootAttribute(Path(QStringLiteral("nope.xml")), QStringLiteral("title")).isEmpty());
    const QString junk = Page(QStringLiteral("6.xml"), "junk");
    EXPECT_TRUE(PageFiles::GetPageRootAttribute(junk, QStringLiteral("title")).isEmpty());
}

TEST_F(PageFilesTest, FolderRefPages)
{
    ModelContext context;
    // The id picks the file: 100000 means 100000.xml in the book's source folder, so both a book
    // and its folder must be set before the page is found.
    const FolderRef node(100000, QStringLiteral("Page"), 1);
    // No book: nothing is read or touched.
    Page(QStringLiteral("100000.xml"), "<root><![CDATA[body &amp; soul]]></root>");
    EXPECT_EQ(PageFiles::GetXMLDocForFolderRef(context, &node), nullptr);
    EXPECT_TRUE(PageFiles::PageRTFForFolderRef(context, &node).isEmpty());
    EXPECT_EQ(PageFiles::GetXMLDocForFolderRef(context, nullptr), nullptr);

    context.CurrentBook = std::make_shared<BookSettings>();
    EXPECT_TRUE(PageFiles::PageRTFForFolderRef(context, &node).isEmpty());

    context.CurrentBook->SrcFolder(dir.path());
    EXPECT_EQ(PageFiles::PageRTFForFolderRef(context, &node), QStringLiteral("body & soul"));
    const FolderRef other(100001, QStringLiteral("Missing"), 1);
    EXPECT_EQ(PageFiles::GetXMLDocForFolderRef(context, &other), nullptr);
    EXPECT_EQ(Files(), QStringList({ QStringLiteral("100000.xml") }));
}

} // namespace
