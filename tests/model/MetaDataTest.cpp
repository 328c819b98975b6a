/*
 * Checks how a MetaDataInfo is written as XML, read from it and found in a page document.
 * ReadElement and Saved cover the two directions on strings, so no test here needs a file. Some
 * tests compare the exact text, one goes through UTF-8 bytes and back, and a table covers odd
 * input.
 */
#include "TestText.h"
#include "model/MetaDataInfo.h"

#include "platform/XMLFiles.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// The document ends with the call, so the record has to keep its own copies of the texts.
// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value.
MetaDataInfo ReadElement(const char* xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml)) << xml;
    return MetaDataInfo(doc.document_element());
}

// SaveXML fills a node it is given, so the element and its name are made here.
QString Saved(const MetaDataInfo& info)
{
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("metadata");
    info.SaveXML(node);
    return XMLToString::ParseNode(node);
}

TEST(MetaDataInfo, NewRecordIsEmpty)
{
    const MetaDataInfo info;
    EXPECT_SAME(info.Indexing, 0);
    EXPECT_TRUE(info.Keywords.isEmpty());
    EXPECT_TRUE(info.Description.isEmpty());
    EXPECT_TRUE(info.AppleTitle.isEmpty());
    EXPECT_TRUE(info.AppleIcon.isEmpty());
    EXPECT_FALSE(info.Dirty);
}

TEST(MetaDataInfo, WritesTheElement)
{
    EXPECT_SAME(Saved(MetaDataInfo()),
        S("<metadata indexing=\"0\"><keywords ><![CDATA[]]></keywords>"
          "<description ><![CDATA[]]></description></metadata>"));

    MetaDataInfo info;
    // Written as 2, which keeps it apart from the 0 of a new record.
    info.Indexing = MetaDataInfo::IndexingNone;
    info.Keywords = S("cats & dogs");
    info.Description = S("<pets>");
    info.AppleTitle = S("never stored");
    info.Dirty = true;
    // The texts are stored as entities even inside CDATA, so a reader has to decode them itself.
    // AppleTitle and Dirty leave no trace in the element.
    EXPECT_SAME(Saved(info),
        S("<metadata indexing=\"2\"><keywords ><![CDATA[cats &amp; dogs]]></keywords>"
          "<description ><![CDATA[&lt;pets&gt;]]></description></metadata>"));
}

TEST(MetaDataInfo, RoundTripThroughPageFileText)
{
    MetaDataInfo info;
    info.Indexing = 1;
    // "]]>" would end a CDATA section early; it survives because ">" is stored as "&gt;".
    info.Keywords = S("a & b < c, \"d\" Grüße ]]>");
    info.Description = S("line one\nline two");
    const QByteArray text = Saved(info).toUtf8();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.constData(), std::size_t(text.size())));
    const MetaDataInfo back(doc.document_element());
    EXPECT_SAME(back.Indexing, 1);
    EXPECT_SAME(back.Keywords, info.Keywords);
    EXPECT_SAME(back.Description, info.Description);
}

TEST(MetaDataInfo, ReadsLeniently)
{
    // The names of the child elements match in either case. The number is read up to the first
    // character that does not fit, so " 2x" gives 2 and "abc" gives 0. In "&amp;amp;" the parser
    // resolves one level and the record the second, which leaves "&".
    const struct {
        const char* xml;
        qint32 indexing;
        const char* keywords;
        const char* description;
    } cases[] = {
        { "<metadata "
          "indexing=\"1\"><Keywords><![CDATA[k]]></Keywords><DESCRIPTION><![CDATA[d]]></DESCRIPTION></metadata>",
            1, "k", "d" },
        // An empty element is skipped, a later one overrides.
        { "<metadata><keywords/><keywords ><![CDATA[second]]></keywords></metadata>", 0, "second", "" },
        { "<metadata><keywords ><![CDATA[first]]></keywords><keywords></keywords></metadata>", 0, "first", "" },
        { "<metadata><keywords>plain &amp;amp; text</keywords><other>x</other></metadata>", 0, "plain & text", "" },
        { "<metadata indexing=\"abc\"/>", 0, "", "" }, { "<metadata indexing=\" 2x\"/>", 2, "", "" },
        { "<metadata indexing=\"-1\"/>", -1, "", "" },
        { "<metadata Indexing=\"2\"/>", 0, "", "" }, // the attribute name is exact
    };
    for (const auto& c : cases) {
        const MetaDataInfo info = ReadElement(c.xml);
        EXPECT_SAME(info.Indexing, c.indexing) << c.xml;
        EXPECT_SAME(info.Keywords, S(c.keywords)) << c.xml;
        EXPECT_SAME(info.Description, S(c.description)) << c.xml;
    }
}

TEST(MetaDataInfo, FromPageDocument)
{
    EXPECT_FALSE(MetaDataInfo::FromPageDocument(nullptr).has_value());

    pugi::xml_document newPage;
    ASSERT_TRUE(newPage.load_string("<root id=\"100001\"><rtfData/></root>"));
    EXPECT_FALSE(MetaDataInfo::FromPageDocument(&newPage).has_value());
    // Where FromPageDocument has no value to give, LoadMetaData returns an empty record.
    const MetaDataInfo empty = MetaDataInfo::LoadMetaData(&newPage);
    EXPECT_SAME(empty.Indexing, 0);
    EXPECT_TRUE(empty.Keywords.isEmpty());

    // The lookup of the element is exact, and the first one counts.
    pugi::xml_document page;
    // "Metadata" with a capital is passed over, the element with 2 is taken, and the one with 0
    // comes too late.
    ASSERT_TRUE(page.load_string("<root><![CDATA[rtf]]><Metadata indexing=\"1\"/><metadata indexing=\"2\">"
                                 "<keywords ><![CDATA[kw]]></keywords></metadata><metadata indexing=\"0\"/></root>"));
    const auto info = MetaDataInfo::FromPageDocument(&page);
    ASSERT_TRUE(info.has_value());
    EXPECT_SAME(info->Indexing, 2);
    EXPECT_SAME(info->Keywords, S("kw"));
    EXPECT_SAME(MetaDataInfo::LoadMetaData(&page).Indexing, 2);
}

} // namespace
