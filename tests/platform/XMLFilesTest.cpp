/*
 * Checks how a pugixml tree is turned into text, how that text reaches disk, and how a count taken
 * from raw text relates to the parsed tree. The serializer tests work purely in memory and compare
 * exact strings, blanks included. The file tests write into a temporary folder and then read back
 * the bytes or reload the tree, so both the return value and what is left on disk are covered. The
 * last test parses samples with pugixml and uses the resulting tree to bound the count from below
 * and above.
 */
#include "platform/XMLFiles.h"
#include "TestText.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <unistd.h>

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(XMLToString, OneLineForm)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    root.append_attribute("textfont") = "Geneva";
    root.append_attribute("fontsize") = "12";
    root.append_child("rtfData").append_child(pugi::node_pcdata).set_value("{\\rtf1 Hello}");
    root.append_child("metadata");
    // Plain text is expected back as CDATA, so the RTF braces and backslashes need no escaping. An
    // element with content keeps a blank before ">", and a childless one ends in " />".
    EXPECT_EQ(XMLToString::ParseNode(doc),
        S("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root textfont=\"Geneva\" fontsize=\"12\"><rtfData >"
          "<![CDATA[{\\rtf1 Hello}]]></rtfData><metadata /></root>"));
}

TEST(XMLToString, NodeForms)
{
    pugi::xml_document empty;
    EXPECT_EQ(XMLToString::ParseNode(empty), S(kDeclaration));
    // 38 bytes is the declaration alone, so neither a byte order mark nor a line break is added.
    EXPECT_EQ(XMLToString::ParseNode(empty).toUtf8().size(), 38);

    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("e");
    // Only a document gets the declaration; an element passed to either function is written bare.
    EXPECT_EQ(XMLToString::NodeToXMLStr(e), S("<e />"));
    e.append_child(pugi::node_cdata).set_value("a\nb");
    EXPECT_EQ(XMLToString::ParseNode(e), S("<e ><![CDATA[a\nb]]></e>"));
    EXPECT_EQ(XMLToString::ParseAttributes(e), S(""));
    // Values are written exactly as held: callers encode them before they store them.
    e.append_attribute("a") = "x &amp; y";
    e.append_attribute("b") = "é";
    EXPECT_EQ(XMLToString::ParseAttributes(e), S("a=\"x &amp; y\" b=\"é\""));
    // Except tabs and line breaks, which a reader would turn into blanks: text keeps them.
    e.append_attribute("c") = "1\t2\n3\r\n4";
    // "\r\n" becomes two references, &#13;&#10;, so the pair survives attribute normalization on
    // reading.
    EXPECT_EQ(XMLToString::ParseAttributes(e), S("a=\"x &amp; y\" b=\"é\" c=\"1&#9;2&#10;3&#13;&#10;4\""));
    EXPECT_EQ(
        XMLToString::ParseNode(e), S("<e a=\"x &amp; y\" b=\"é\" c=\"1&#9;2&#10;3&#13;&#10;4\"><![CDATA[a\nb]]></e>"));
}

class XMLFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.path() + u'/' + S(name); }
};

TEST_F(XMLFilesTest, CDATAWriteReplacesLongerFileCompletely)
{
    const QString file = Path("1.xml");
    // The old content must be longer than the new 59 bytes; otherwise a write that failed to
    // truncate would leave no visible tail of x's.
    ASSERT_TRUE(TestSupport::WriteFile(file, QByteArray(5000, 'x')));
    pugi::xml_document doc;
    doc.append_child("root").append_attribute("title") = "Café";
    ASSERT_TRUE(Globals::WriteCDATAXML(file, &doc));
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray(kDeclaration) + "<root title=\"Caf\xC3\xA9\"/>");
}

TEST_F(XMLFilesTest, FailuresLeaveTheOldFile)
{
    const QString file = Path("keep.xml");
    ASSERT_TRUE(TestSupport::WriteFile(file, "old"));
    EXPECT_FALSE(Globals::WriteCDATAXML(file, nullptr));
    EXPECT_FALSE(Globals::WriteXML(file, nullptr));
    EXPECT_FALSE(Globals::WriteXML(QString(), nullptr));
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("old"));

    pugi::xml_document doc;
    doc.append_child("root");
    EXPECT_FALSE(Globals::WriteXML(Path("no/such/folder/x.xml"), &doc));
    // The target here is an existing folder, which a file cannot replace.
    EXPECT_FALSE(Globals::WriteCDATAXML(dir.path(), &doc));
}

TEST_F(XMLFilesTest, ReadOnlyFolderIsReportedAndOldFileKept)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const QString sub = Path("ro");
    QDir().mkpath(sub);
    const QString file = sub + QStringLiteral("/p.xml");
    ASSERT_TRUE(TestSupport::WriteFile(file, "old"));
    // The file itself stays writable; only its folder is locked. The expected failure therefore
    // depends on the writer needing to create or rename an entry in that folder.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    pugi::xml_document doc;
    doc.append_child("root");
    EXPECT_FALSE(Globals::WriteCDATAXML(file, &doc));
    // Write permission has to return before the fixture ends, or the temporary folder could not be
    // emptied. The check above is non-fatal, so this line runs even if it fails.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("old"));
}

TEST_F(XMLFilesTest, WriteXMLRoundTripsThroughTheModel)
{
    const QString file = Path("settings.zo5i");
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("root");
    root.append_attribute("title") = "A & B <\"quoted\">";
    ASSERT_TRUE(Globals::WriteXML(file, &doc));
    pugi::xml_document back;
    ASSERT_TRUE(back.load_file(file.toUtf8().constData()));
    EXPECT_STREQ(back.child("root").attribute("title").value(), "A & B <\"quoted\">");
}

} // namespace

namespace {

// Counts attributes and descendants but not the node passed in. For
// "<root><a/><b/>text<c>more</c></root>" the document gives 6: four elements and two text nodes.
qint64 BuiltSize(const pugi::xml_node& node)
{
    qint64 count = 0;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        ++count;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        count += 1 + BuiltSize(child);
    return count;
}

// The count a reader checks before it parses is never below what the parser builds, and stays
// close to it, so that a bound on it is a bound on the tree.
TEST(XMLBounds, TreeSizeIsAtLeastWhatTheParserBuilds)
{
    const char* cases[] = {
        "<a/>",
        "<root><a/><b/>text<c>more</c></root>",
        "<root a=\"1\" b='2' c=\"x=y>z\"><i k='a\"=b'/></root>",
        "<?xml version=\"1.0\"?><!-- <a/><b/> --><root><![CDATA[<a/><b x=1/>]]>tail</root>",
        "<root>\n  <page page=\"1\">\n    <section section=\"2\"><![CDATA[x]]></section>\n  </page>\n</root>\n",
        "<r><?pi <a/> ?>&amp;&lt;<e/></r>",
    };
    // Comments, processing instructions and declarations are dropped by default; keeping them
    // makes the built tree larger and the lower bound stricter.
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;
    for (const char* text : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(text, options)) << text;
        const qint64 built = BuiltSize(doc);
        const qint64 counted = XMLBounds::TreeSize(text, std::strlen(text));
        EXPECT_GE(counted, built) << text;
        // The constant 3 gives tiny inputs room: "<a/>" builds 1 node, so up to 6 may be counted.
        EXPECT_LE(counted, 3 * built + 3) << text;
    }
    EXPECT_EQ(XMLBounds::TreeSize("", 0), 0);
    // Unfinished markup still yields a count, since no parse has to succeed first.
    EXPECT_EQ(XMLBounds::TreeSize("<a b=\"never closed", 18), 3);
}

} // namespace
