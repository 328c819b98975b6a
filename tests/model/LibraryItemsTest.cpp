/*
 * Checks the items of the library files (glossary entries, quick styles, CSS definitions and
 * preview sizes) and the document that reads and writes them. The first tests build items in
 * memory and look at keys, conversions from CSS and the rule text they give. The later ones pass a
 * path and a kind to DictionaryItemXMLDoc: Read fills its items and state, while Write saves a
 * dictionary given to it and leaves those items alone. Fixtures come from the test data and are
 * only read; whatever is written goes to a temporary folder, mostly through one document and back
 * through a fresh one, so that the check sees the file and not the writer's memory.
 */
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include "TestSupport.h"
#include "foundation/OrderedDict.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using TestSupport::DataPath;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

using ItemDict = OrderedDict<QString, std::shared_ptr<DictionaryItemInterface>>;
using GlossaryDict = OrderedDict<QString, std::shared_ptr<GlossaryEntry>>;
using StyleDict = OrderedDict<QString, std::shared_ptr<StyleDef>>;
using CSSDict = OrderedDict<QString, std::shared_ptr<UserDefCSS>>;

QString Lib(const char* name) { return DataPath(QStringLiteral("model/library/") + QString::fromUtf8(name)); }

// Gives null both for an index outside the list, where value() returns an empty pointer, and for
// an item of another type. Tests therefore check for null before they use the result.
template <typename T> std::shared_ptr<T> ItemAs(const DictionaryItemXMLDoc& doc, int index)
{
    return std::dynamic_pointer_cast<T>(doc.items.value(index));
}

std::shared_ptr<GlossaryEntry> Entry(const QString& key, const QString& text)
{
    return std::make_shared<GlossaryEntry>(key, text);
}

// No constructor takes the style's name, so it is set afterwards; without a name the style has an
// empty key.
std::shared_ptr<StyleDef> Style(const QString& name, const QString& font = QString(), qint32 size = 0)
{
    auto style = std::make_shared<StyleDef>(font, size);
    style->StyleName = name;
    return style;
}

// A CSS definition element parsed from text, kept alive with its document.
struct Element {
    // The node is only a handle into the document's memory, so the two stay together: a node that
    // outlived its document would point at freed data.
    pugi::xml_document document;
    pugi::xml_node node;
    explicit Element(const char* xml)
    {
        document.load_string(xml);
        node = document.document_element();
    }
};

// Builds a definition from property and value pairs in the given order. The name "c" plays no part
// in the style conversions.
UserDefCSS Css(std::initializer_list<std::pair<const char*, const char*>> properties)
{
    UserDefCSS css(QStringLiteral("c"));
    for (const auto& [name, value] : properties)
        css.AddAttributeValue(QString::fromUtf8(name), QString::fromUtf8(value));
    return css;
}

// Each test gets an empty folder that is deleted afterwards, so files of the same name in
// different tests never meet.
class LibraryFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString PathOf(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Writes the items as the kind, reads the file back and returns the reading document.
    std::unique_ptr<DictionaryItemXMLDoc> RoundTrip(const ItemDict& dict, const QString& kind)
    {
        // One path serves every call, so a second call in the same test finds the file the first
        // one left and has to replace or accept it.
        const QString file = PathOf("roundtrip.xml");
        DictionaryItemXMLDoc writer(file, kind);
        // A failed write is noted with EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(writer.Write(&dict));
        auto reader = std::make_unique<DictionaryItemXMLDoc>(file, kind);
        reader->Read();
        EXPECT_TRUE(reader->isValid);
        return reader;
    }
};

} // namespace

// ---- GlossaryEntry ----

TEST(GlossaryEntryTest, DefaultEntryHasThreeEmptyElementsAndNoStyle)
{
    GlossaryEntry entry;
    EXPECT_EQ(entry.Count(), 2);
    EXPECT_TRUE(entry.KeyName().isEmpty());
    EXPECT_TRUE(entry.FullText().isEmpty());
    EXPECT_EQ(entry.Style, nullptr);
}

TEST(GlossaryEntryTest, KeepsTextsExactlyAndKeyThroughInterface)
{
    // Blanks, a tab and line ends at the edges show that neither key nor text is trimmed.
    const QString key = QStringLiteral("  ab \r\n");
    const QString text = QStringLiteral("\tfull text\n");
    GlossaryEntry entry(key, text);
    // Going through the interface calls KeyName as the library code does, without knowing that the
    // item is a glossary entry.
    const DictionaryItemInterface& item = entry;
    EXPECT_EQ(entry.abbrev(), key);
    EXPECT_EQ(item.KeyName(), key);
    EXPECT_EQ(entry.FullText(), text);

    entry.SetFullText(QString());
    EXPECT_EQ(entry.KeyName(), key);
    // Setting the text replaces an element and adds none, so the count stays as it was.
    EXPECT_EQ(entry.Count(), 2);

    // Editors build an entry step by step through the list's Set; the key follows element 1.
    entry.Set(1, QStringLiteral("renamed"));
    EXPECT_EQ(item.KeyName(), QStringLiteral("renamed"));
}

// ---- StyleDef ----

TEST(StyleDefTest, ConstructorsSetTheirFieldsOnly)
{
    const StyleDef plain;
    EXPECT_FALSE(plain.Bold || plain.Italic || plain.Underline || plain.UseBaseFont || plain.UseBaseSize);
    EXPECT_EQ(plain.FontColor, Color());
    EXPECT_EQ(plain.Size, 0);
    EXPECT_EQ(plain.Alignment, 0);

    const StyleDef sized(QStringLiteral("Georgia"), 14);
    EXPECT_EQ(sized.FontName, QStringLiteral("Georgia"));
    EXPECT_EQ(sized.Size, 14);
    EXPECT_TRUE(sized.StyleName.isEmpty());

    // The arguments are font, size, bold, italic, underline, colour and base font. Italic alone is
    // false among the three styles, so a swap with a neighbour would show. The base size has no
    // argument and must be set separately.
    const StyleDef full(QStringLiteral("Georgia"), 9, true, false, true, Color(0x123456), true);
    EXPECT_TRUE(full.Bold);
    EXPECT_FALSE(full.Italic);
    EXPECT_TRUE(full.Underline);
    EXPECT_EQ(full.FontColor, Color(0x123456));
    EXPECT_TRUE(full.UseBaseFont);
    EXPECT_FALSE(full.UseBaseSize);
}

TEST(StyleDefTest, CopyTakesFormattingButNotNameOrAlignment)
{
    StyleDef named(QStringLiteral("Georgia"), 14, true, true, true, Color(0xABCDEF), true);
    named.UseBaseSize = true;
    named.StyleName = QStringLiteral("Warning");
    named.Alignment = 2;

    // Code that copies a style has to give the copy its own name and alignment: the name comes out
    // empty and the alignment 0, although the source has "Warning" and 2.
    const StyleDef copy(named);
    EXPECT_TRUE(copy.KeyName().isEmpty());
    EXPECT_EQ(copy.Alignment, 0);
    EXPECT_EQ(copy.FontName, QStringLiteral("Georgia"));
    EXPECT_EQ(copy.Size, 14);
    EXPECT_TRUE(copy.Bold && copy.Italic && copy.Underline && copy.UseBaseFont && copy.UseBaseSize);
    EXPECT_EQ(copy.FontColor, Color(0xABCDEF));
}

TEST(StyleDefTest, MatchTestComparesCharacterStylesAndWantsNoFontOrSizeInOther)
{
    // The comparison is one-sided. The receiver may have a font and a size, as here, but the other
    // style must have neither, even when they are the same as the receiver's.
    const StyleDef receiver(QStringLiteral("Georgia"), 14, true, false, true, Color(0x0000FF), false);
    struct Case {
        const char* what;
        StyleDef other;
        bool matches;
    };
    auto other = [](const char* font, qint32 size, bool bold, bool italic, bool underline, quint32 rgb) {
        return StyleDef(QString::fromUtf8(font), size, bold, italic, underline, Color(rgb), false);
    };
    // After the matching first row, each row departs from it in one respect, so a failure points
    // at one comparison. In the last row the colours differ by 1 in red alone.
    const Case cases[] = {
        { "same styles, no font or size", other("", 0, true, false, true, 0x0000FF), true },
        { "other names the receiver's font", other("Georgia", 0, true, false, true, 0x0000FF), false },
        { "other has a size", other("", 14, true, false, true, 0x0000FF), false },
        { "bold differs", other("", 0, false, false, true, 0x0000FF), false },
        { "italic differs", other("", 0, true, true, true, 0x0000FF), false },
        { "underline differs", other("", 0, true, false, false, 0x0000FF), false },
        { "one colour channel differs", other("", 0, true, false, true, 0x0100FF), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(receiver.Operator_And(c.other), c.matches) << c.what;

    // Base flags and names do not take part.
    StyleDef flagged = other("", 0, true, false, true, 0x0000FF);
    flagged.UseBaseFont = true;
    flagged.UseBaseSize = true;
    flagged.StyleName = QStringLiteral("x");
    EXPECT_TRUE(receiver.Operator_And(flagged));
}

TEST(StyleDefTest, FontSizeFromCss)
{
    const StyleDef::TextDefaults defaults { 12, QStringLiteral("Verdana") };
    struct Case {
        const char* value;
        qint32 size;
    };
    // With a default size of 12, percentages are taken of it and cut, not rounded: 33% is 3.96 and
    // gives 3. Fractions of pixels are cut too, and 12.9pt gives the same 10 as 12pt. Units and
    // words that are not handled, such as "1.2em" and "smaller", leave the default 12, whereas an
    // empty value, "px" without a number, "all" and "x-" give 0.
    const Case cases[] = {
        { "14px", 14 },
        { "14.9px", 14 },
        { "14PX", 14 },
        { "px", 0 },
        { "10pt", 9 },
        { "12pt", 10 },
        { "12.9pt", 10 },
        { "150%", 18 },
        { "75%", 9 },
        { "33%", 3 },
        { "xx-small", 8 },
        { "x-small", 9 },
        { "small", 10 },
        { "medium", 12 },
        { "large", 13 },
        { "x-large", 14 },
        { "xx-large", 15 },
        { "XX-LARGE", 15 },
        { "1.2em", 12 },
        { "smaller", 12 },
        { "all", 0 },
        { "x-", 0 },
        { "", 0 },
    };
    for (const Case& c : cases) {
        // The defaults are handed in, so the result does not depend on the preferences of the
        // machine or of another test.
        const StyleDef style(Css({ { "font-size", c.value } }), defaults);
        EXPECT_EQ(style.Size, c.size) << c.value;
    }
}

TEST(StyleDefTest, OtherPropertiesFromCss)
{
    const StyleDef::TextDefaults defaults { 12, QStringLiteral("Verdana") };

    // Neither property has a counterpart in the style, so size and font come from the defaults and
    // everything else stays unset.
    const StyleDef bare(Css({ { "text-align", "center" }, { "background-color", "FFFFFF" } }), defaults);
    EXPECT_EQ(bare.Size, 12);
    EXPECT_EQ(bare.FontName, QStringLiteral("Verdana"));
    EXPECT_FALSE(bare.Bold || bare.Italic || bare.Underline);
    EXPECT_FALSE(bare.UseBaseFont || bare.UseBaseSize);
    EXPECT_TRUE(bare.StyleName.isEmpty());

    // Only the name with a blank in it gets quotes, and the comma is followed by a blank.
    const StyleDef family(Css({ { "font-family", "Lucida Grande,Verdana" } }), defaults);
    EXPECT_EQ(family.FontName, QStringLiteral("\"Lucida Grande\", Verdana"));

    struct Flag {
        const char* property;
        const char* value;
        bool set;
    };
    // Weights count as bold from 700 on, so 600 is not bold. A decoration has to be "underline" as
    // a whole: together with "overline" it does not count.
    const Flag flags[] = {
        { "font-weight", "bold", true },
        { "font-weight", "bolder", true },
        { "font-weight", "700", true },
        { "font-weight", "900", true },
        { "font-weight", "600", false },
        { "font-weight", "normal", false },
        { "font-style", "italic", true },
        { "font-style", "OBLIQUE", true },
        { "font-style", "normal", false },
        { "text-decoration", "underline", true },
        { "text-decoration", "Underline", true },
        { "text-decoration", "underline overline", false },
    };
    for (const Flag& f : flags) {
        const StyleDef style(Css({ { f.property, f.value } }), defaults);
        // Each row sets one property and looks only at the flag that belongs to it.
        const bool got = QString::fromUtf8(f.property) == u"font-weight" ? style.Bold
            : QString::fromUtf8(f.property) == u"font-style"             ? style.Italic
                                                                         : style.Underline;
        EXPECT_EQ(got, f.set) << f.property << ": " << f.value;
    }

    // Property names are looked up ignoring case, as every dictionary key is.
    EXPECT_TRUE(StyleDef(Css({ { "Font-Weight", "bold" } }), defaults).Bold);
}

TEST(StyleDefTest, ColourFromCss)
{
    const StyleDef::TextDefaults defaults { 12, QString() };
    struct Case {
        const char* value;
        quint32 rgb;
    };
    // The "#" may be missing, and a three-digit colour has each digit doubled: 36C becomes 33 66
    // CC. Colour names are not known here, so "red" ends up black.
    const Case cases[] = {
        { "#336699", 0x336699 },
        { "336699", 0x336699 },
        { "#aBcDeF", 0xABCDEF },
        { "#36C", 0x3366CC },
        { "#333", 0x333333 },
        { "red", 0x000000 },
    };
    for (const Case& c : cases) {
        const StyleDef style(Css({ { "color", c.value } }), defaults);
        EXPECT_EQ(style.FontColor, Color(c.rgb)) << c.value;
    }
}

TEST(StyleDefTest, CssConversionReadsThePreferences)
{
    // This constructor gets no defaults and takes them from the preferences: 50% of 20 is 10, and
    // the font, which the CSS does not name, is Georgia. The other conversion tests hand in their
    // own defaults and do not depend on these values.
    Preferences::SetIntegerValue(QStringLiteral("defaultTextSize"), 20);
    Preferences::SetStringValue(QStringLiteral("defaultTextFont"), QStringLiteral("Georgia"));
    const StyleDef style(Css({ { "font-size", "50%" } }));
    EXPECT_EQ(style.Size, 10);
    EXPECT_EQ(style.FontName, QStringLiteral("Georgia"));
}

// ---- UserDefCSS ----

TEST(UserDefCSSTest, RuleTextAndInfo)
{
    UserDefCSS note(QStringLiteral("note"));
    note.AddAttributeValue(QStringLiteral("color"), QStringLiteral("336699"));
    // The rule text adds the "#" but the stored value stays as it was given, which GetInfo shows.
    EXPECT_EQ(note.ToString(), QStringLiteral("note {\n  color: #336699;\n}"));
    EXPECT_EQ(note.GetInfo(), QStringLiteral("color:336699"));
    EXPECT_EQ(note.KeyName(), QStringLiteral("note"));
    EXPECT_FALSE(note.DefaultStyle);

    // A definition without properties still gives a complete rule, with nothing between the
    // braces.
    const UserDefCSS empty(QStringLiteral("plain"));
    EXPECT_EQ(empty.ToString(), QStringLiteral("plain {\n}"));
    EXPECT_TRUE(empty.GetInfo().isEmpty());
    EXPECT_TRUE(empty.FontDef().isEmpty());

    UserDefCSS box(QStringLiteral("box"));
    box.AddAttributeValue(QStringLiteral("background-color"), QStringLiteral("#FFFFFF"));
    // The name is written in the case it was given, yet it is still taken for a colour and gets
    // its "#".
    box.AddAttributeValue(QStringLiteral("Border-Color"), QStringLiteral("00FF00"));
    box.AddAttributeValue(QStringLiteral("font-family"), QStringLiteral("Lucida Grande,Verdana"));
    box.AddAttributeValue(QStringLiteral("margin"), QStringLiteral("4px"));
    EXPECT_EQ(box.ToString(),
        QStringLiteral("box {\n"
                       "  background-color: #FFFFFF;\n"
                       "  Border-Color: #00FF00;\n"
                       "  font-family: \"Lucida Grande\", Verdana;\n"
                       "  margin: 4px;\n"
                       "}"));
    // GetInfo lists the stored values, one property to a line: no added "#", no quotes round the
    // font name and no line end after the last.
    EXPECT_EQ(box.GetInfo(),
        QStringLiteral("background-color:#FFFFFF\nBorder-Color:00FF00\n"
                       "font-family:Lucida Grande,Verdana\nmargin:4px"));
}

// Only a bare hexadecimal colour gets its "#": keywords and functions from an imported sheet
// stay as they came.
TEST(UserDefCSSTest, ColourValuesKeepTheirForm)
{
    struct Case {
        const char* value;
        const char* written;
    };
    // A bare value is taken for a colour code only with three or six hexadecimal digits. "12345"
    // has five and "ggg" has other letters, so both stay as they are. The short form is not
    // widened: "fff" becomes "#fff".
    const Case cases[] = {
        { "336699", "#336699" },
        { "fff", "#fff" },
        { "#00FF00", "#00FF00" },
        { "red", "red" },
        { "rgb(10, 20, 30)", "rgb(10, 20, 30)" },
        { "rgba(0,0,0,.5)", "rgba(0,0,0,.5)" },
        { "transparent", "transparent" },
        { "inherit", "inherit" },
        { "12345", "12345" },
        { "ggg", "ggg" },
    };
    for (const Case& c : cases) {
        UserDefCSS css(QStringLiteral("c"));
        css.AddAttributeValue(QStringLiteral("background-color"), QString::fromUtf8(c.value));
        EXPECT_EQ(css.ToString(),
            QStringLiteral("c {\n  background-color: ") + QString::fromUtf8(c.written) + QStringLiteral(";\n}"))
            << c.value;
    }
}

TEST(UserDefCSSTest, ReassignedPropertyKeepsOneEntryWithTheLastValue)
{
    UserDefCSS css(QStringLiteral("c"));
    css.AddAttributeValue(QStringLiteral("margin"), QStringLiteral("1px"));
    css.AddAttributeValue(QStringLiteral("padding"), QStringLiteral("2px"));
    // The second value for margin replaces the first in its old place, so margin still comes
    // before padding.
    css.AddAttributeValue(QStringLiteral("margin"), QStringLiteral("3px"));
    EXPECT_EQ(css.Count(), 2);
    EXPECT_EQ(css.GetInfo(), QStringLiteral("margin:3px\npadding:2px"));
}

TEST(UserDefCSSTest, BorderRadiusCarriesVendorPrefixes)
{
    UserDefCSS css(QStringLiteral("round"));
    css.AddAttributeValue(QStringLiteral("border-radius"), QStringLiteral("4px"));
    // Only the plain property is spread over the prefixed names. A prefixed one that was set
    // itself is written once, in its own place, so the -moz line appears twice with different
    // values.
    css.AddAttributeValue(QStringLiteral("-moz-border-radius"), QStringLiteral("2px"));
    EXPECT_EQ(css.ToString(),
        QStringLiteral("round {\n"
                       "  -webkit-border-radius: 4px;\n"
                       "  -moz-border-radius: 4px;\n"
                       "  border-radius: 4px;\n"
                       "  -moz-border-radius: 2px;\n"
                       "}"));
}

TEST(UserDefCSSTest, NewUserDefCSSFromElements)
{
    struct Case {
        const char* xml;
        bool made;
    };
    // The children are read by position and their names do not matter: first the name, then
    // attribute and value in turn. A value may be empty, as the second row shows. The element is
    // refused when the name is empty, when no pair follows, or when the last attribute has no
    // value, as in the fifth row with four children.
    const Case cases[] = {
        { "<item><Name>n</Name><Attribute>color</Attribute><Value>1</Value></item>", true },
        { "<x><a>n</a><b>margin</b><c/></x>", true },
        { "<item><Name>n</Name></item>", false },
        { "<item><Name/><Attribute>color</Attribute><Value>1</Value></item>", false },
        { "<item><Name>n</Name><Attribute>color</Attribute><Value>1</Value><Attribute>margin</Attribute></item>",
            false },
        { "<item/>", false },
    };
    for (const Case& c : cases) {
        const Element element(c.xml);
        const auto css = UserDefCSS::NewUserDefCSS(element.node);
        EXPECT_EQ(css != nullptr, c.made) << c.xml;
        if (css) {
            EXPECT_FALSE(css->DefaultStyle);
        }
    }

    // "MARGIN" finds the entry made for "margin" because keys ignore case, so one property is
    // left, with the later value.
    const Element repeated("<item><Name>n</Name><A>margin</A><V>1px</V><A>MARGIN</A><V>2px</V></item>");
    const auto css = UserDefCSS::NewUserDefCSS(repeated.node);
    ASSERT_NE(css, nullptr);
    EXPECT_EQ(css->Count(), 1);
    EXPECT_EQ(css->Value(QStringLiteral("margin")), QStringLiteral("2px"));
}

// ---- Library files ----

TEST_F(LibraryFilesTest, ReadsGlossaryFixture)
{
    // The kind is given in small letters here and in capitals for the quick styles below; kinds
    // are matched without regard to case.
    DictionaryItemXMLDoc doc(Lib("glossary.xml"), QStringLiteral("glossary"));
    doc.Read();
    ASSERT_TRUE(doc.isValid);
    EXPECT_EQ(doc.Status(), DictionaryItemXMLDoc::ReadStatus::Read);
    ASSERT_EQ(doc.items.size(), 3);

    const auto plain = ItemAs<GlossaryEntry>(doc, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->KeyName(), QStringLiteral("qh"));
    EXPECT_EQ(plain->FullText(), QStringLiteral("Quillory Help"));
    EXPECT_EQ(plain->Style, nullptr);

    const auto tagged = ItemAs<GlossaryEntry>(doc, 1);
    ASSERT_NE(tagged, nullptr);
    // The tags and "&nbsp;" come out as typed characters: the reader undoes the XML escaping but
    // does not turn the HTML entity into a no-break space.
    EXPECT_EQ(tagged->FullText(), QStringLiteral("<b>bold</b>&nbsp;caf\u00E9 \"x\" & y"));
    ASSERT_NE(tagged->Style, nullptr);
    const StyleDef& style = *tagged->Style;
    EXPECT_TRUE(style.Bold);
    EXPECT_FALSE(style.Italic);
    EXPECT_TRUE(style.Underline); // "2" is true
    EXPECT_TRUE(style.UseBaseSize);
    EXPECT_FALSE(style.UseBaseFont);
    EXPECT_EQ(style.FontName, QStringLiteral("Lucida Grande"));
    EXPECT_EQ(style.Size, 14);
    EXPECT_EQ(style.FontColor, Color(0xFF0000));
    // The style inside an entry carries formatting; its name stays empty unless the file gives
    // one, as the third entry does.
    EXPECT_TRUE(style.StyleName.isEmpty());

    const auto named = ItemAs<GlossaryEntry>(doc, 2);
    ASSERT_NE(named, nullptr);
    ASSERT_NE(named->Style, nullptr);
    EXPECT_EQ(named->Style->StyleName, QStringLiteral("Heading"));
    EXPECT_FALSE(named->Style->Bold);
    EXPECT_EQ(named->Style->Size, 0);
    EXPECT_EQ(named->Style->FontColor, Color(0x00FF00));
}

TEST_F(LibraryFilesTest, ReadsQuickStyleFixture)
{
    DictionaryItemXMLDoc doc(Lib("quickstyles.xml"), QStringLiteral("QUICKSTYLE"));
    doc.Read();
    ASSERT_TRUE(doc.isValid);
    ASSERT_EQ(doc.items.size(), 2);

    const auto note = ItemAs<StyleDef>(doc, 0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->KeyName(), QStringLiteral("Note & Tip"));
    EXPECT_EQ(note->FontName, QStringLiteral("\"Lucida Grande\", Verdana"));
    EXPECT_TRUE(note->Bold && note->Italic && note->UseBaseFont);
    EXPECT_FALSE(note->Underline || note->UseBaseSize);
    EXPECT_EQ(note->Size, 12);
    EXPECT_EQ(note->FontColor, Color(0x336699));

    // A quick style without a name is still an item, unlike a glossary entry with an empty key,
    // which the reader passes over.
    const auto unnamed = ItemAs<StyleDef>(doc, 1);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_TRUE(unnamed->KeyName().isEmpty());
    // Colour text with a leading transparency byte reads as its last six digits.
    EXPECT_EQ(unnamed->FontColor, Color(0x102030));
    EXPECT_EQ(unnamed->Alignment, 0);
}

TEST_F(LibraryFilesTest, ReadsCssFixture)
{
    DictionaryItemXMLDoc doc(Lib("css.xml"), QStringLiteral("CSS Definitions"));
    doc.Read();
    ASSERT_TRUE(doc.isValid);
    ASSERT_EQ(doc.items.size(), 2);

    const auto note = ItemAs<UserDefCSS>(doc, 0);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->KeyName(), QStringLiteral("note"));
    // The colour is held without a "#" and the fonts without quotes; both are added only when the
    // rule text is made.
    EXPECT_EQ(note->GetInfo(), QStringLiteral("color:000000\nfont-family:Lucida Grande,Verdana"));

    const auto renamed = ItemAs<UserDefCSS>(doc, 1);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->KeyName(), QStringLiteral("renamed"));
    // A property with an empty value is kept, so the key must be looked for itself: the value
    // alone cannot tell "empty" from "not there".
    EXPECT_TRUE(renamed->HasKey(QStringLiteral("margin")));
    EXPECT_TRUE(renamed->Value(QStringLiteral("margin")).isEmpty());
}

TEST_F(LibraryFilesTest, ReadsPreviewSizesFixture)
{
    DictionaryItemXMLDoc doc(Lib("Default HTML Preview Styles"), QStringLiteral("defaultHTMLPreviewStyles"));
    doc.Read();
    ASSERT_TRUE(doc.isValid);
    ASSERT_EQ(doc.items.size(), 3);
    struct Want {
        const char* name;
        qint32 width;
        qint32 height;
    };
    // The second entry has no name and no sizes and still counts as an item, and the height of -3
    // is taken as it stands, not raised to zero.
    const Want wants[] = { { "iPad", 768, 1024 }, { "", 0, 0 }, { "Odd &amp;", 12, -3 } };
    for (int i = 0; i < 3; ++i) {
        const auto size = ItemAs<DefaultHTMLPreviewStyle>(doc, i);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->KeyName(), QString::fromUtf8(wants[i].name));
        EXPECT_EQ(size->WinWidth, wants[i].width);
        EXPECT_EQ(size->WinHeight, wants[i].height);
    }
}

TEST_F(LibraryFilesTest, GlossaryFileBytes)
{
    auto styled = Entry(QStringLiteral("qh"), QStringLiteral("<b>Quillory</b> & \"Help\""));
    // Bold and underline are set and italic is not, and the size is negative, so the file shows
    // how each of these is written.
    styled->Style
        = std::make_shared<StyleDef>(QStringLiteral("Lucida Grande"), -2, true, false, true, Color(0x336699), false);
    styled->Style->UseBaseSize = true;
    // A name set on an entry's style must leave no trace in the file; if it were written, the
    // comparison of bytes below would fail.
    styled->Style->StyleName = QStringLiteral("never written here");
    GlossaryDict dict;
    dict.SetValue(QStringLiteral("qh"), styled);
    // The entity as text and the real no-break space stand side by side, since the file has to
    // keep them apart.
    dict.SetValue(QStringLiteral("nb"), Entry(QStringLiteral("nb"), QStringLiteral("a&nbsp;b\u00A0c")));

    const QString file = PathOf("ZOV Glossary.xml");
    DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
    ASSERT_TRUE(doc.Write(&dict));
    // The whole file is compared byte for byte with a stored one, so a change of indent, attribute
    // order or escaping fails here even when the file would read back the same. A deliberate
    // change of the format needs a new stored file.
    EXPECT_EQ(ReadFile(file), ReadFile(Lib("written-glossary.xml")));
}

TEST_F(LibraryFilesTest, GlossaryRoundTripKeepsTextsAndStyle)
{
    // The text is held in an XML attribute, where a parser turns a plain tab or line end into a
    // blank; these come back only if the writer escapes them. The entities must not be decoded
    // once too often either: "&amp;nbsp;" must not come back as "&nbsp;".
    const QString texts[] = {
        QStringLiteral("<p class=\"x\">Tips & Tricks</p>"),
        QStringLiteral("lone & ampersand, 'apostrophe', > and <"),
        QStringLiteral("  blanks and\r\nline ends\n\tand a tab  "),
        QStringLiteral("caf\u00E9 \u00A0 \u2014 \U0001F600"),
        QStringLiteral("&nbsp;"),
        QStringLiteral("x&nbsp;y &amp;nbsp; &lt; &#160;"),
    };
    ItemDict dict;
    int n = 0;
    for (const QString& text : texts) {
        // The keys contain markup characters as well, so their escaping is tested along with the
        // texts.
        const QString key = QStringLiteral("k%1 <&>").arg(++n);
        dict.SetValue(key, Entry(key, text));
    }
    auto styled = Entry(QStringLiteral("styled"), QStringLiteral("s"));
    styled->Style
        = std::make_shared<StyleDef>(QStringLiteral("A <b> & \"c\""), 11, false, true, false, Color(0x0A0B0C), true);
    dict.SetValue(styled->KeyName(), styled);

    // These three kinds all hold glossary entries, so one dictionary can be written as each of
    // them.
    for (const QString& kind :
        { QStringLiteral("Glossary"), QStringLiteral("Placeholder"), QStringLiteral("html snippets") }) {
        const auto doc = RoundTrip(dict, kind);
        ASSERT_EQ(doc->items.size(), dict.Count()) << kind.toStdString();
        for (int i = 0; i < dict.Count(); ++i) {
            const auto wrote = std::dynamic_pointer_cast<GlossaryEntry>(dict.ValueAt(i));
            const auto read = ItemAs<GlossaryEntry>(*doc, i);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->KeyName(), wrote->KeyName());
            EXPECT_EQ(read->FullText(), wrote->FullText());
        }
        // The styled entry was added last, so it is the last item read.
        const auto style = ItemAs<GlossaryEntry>(*doc, dict.Count() - 1)->Style;
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->FontName, QStringLiteral("A <b> & \"c\""));
        EXPECT_EQ(style->Size, 11);
        EXPECT_TRUE(style->Italic && style->UseBaseFont);
        EXPECT_FALSE(style->Bold || style->Underline || style->UseBaseSize);
        EXPECT_EQ(style->FontColor, Color(0x0A0B0C));
    }
}

TEST_F(LibraryFilesTest, EntryWithEmptyKeyOrTextIsWrittenButNotReadBack)
{
    GlossaryDict dict;
    dict.SetValue(QStringLiteral("a"), Entry(QStringLiteral("a"), QString()));
    // The dictionary's key is "b" but the entry's own key is empty, and it is the entry's own key
    // that is written.
    dict.SetValue(QStringLiteral("b"), Entry(QString(), QStringLiteral("text")));
    dict.SetValue(QStringLiteral("c"), Entry(QStringLiteral("c"), QStringLiteral("kept")));
    dict.SetValue(QStringLiteral("d"), nullptr);

    const QString file = PathOf("g.xml");
    ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("Glossary")).Write(&dict));
    // The null value is left out, so four dictionary entries give three elements. Of these the
    // reader drops the one without text and the one without a key, which leaves "c".
    EXPECT_EQ(ReadFile(file).count("<glossaryentry"), 3);

    DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
    doc.Read();
    ASSERT_EQ(doc.items.size(), 1);
    EXPECT_EQ(doc.items.first()->KeyName(), QStringLiteral("c"));
}

// XML cannot hold most control characters, so the writer drops them: the reader drops them too,
// and an entry keyed only by them is not read, rather than read and lost at the next save.
TEST_F(LibraryFilesTest, ControlCharactersAreReadAsTheyWillBeWritten)
{
    const QString file = PathOf("g.xml");
    // The string is split after \x02 because a hexadecimal escape takes in every hexadecimal digit
    // that follows, and B is one. The second key reads as the characters "&#1;" once the XML
    // escaping is undone; as a reference to a control character it counts as nothing too, so that
    // entry is passed over like the first.
    ASSERT_TRUE(TestSupport::WriteFile(file,
        "<?xml version=\"1.0\"?>\n<root>\n"
        "<glossaryentry abbrev=\"\x1c\x01\" fullText=\"gone\" />\n"
        "<glossaryentry abbrev=\"&amp;#1;\" fullText=\"gone too\" />\n"
        "<glossaryentry abbrev=\"A\x02"
        "B\" fullText=\"one\x1f"
        "two\" />\n"
        "</root>\n"));
    DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
    doc.Read();
    ASSERT_TRUE(doc.isValid);
    ASSERT_EQ(doc.items.size(), 1);
    const auto entry = std::dynamic_pointer_cast<GlossaryEntry>(doc.items.first());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->KeyName(), QStringLiteral("AB"));
    EXPECT_EQ(entry->FullText(), QStringLiteral("onetwo"));
}

// Found by fuzzing: whatever a library file gives as any kind writes and reads back as as many
// items.
TEST_F(LibraryFilesTest, WhatIsReadWritesAndReadsBackWhole)
{
    for (const QString& kind : { DictionaryItemXMLDoc::kGlossary, DictionaryItemXMLDoc::kPlaceholder,
             DictionaryItemXMLDoc::kHTMLSnippets, DictionaryItemXMLDoc::kQuickStyle,
             DictionaryItemXMLDoc::kCSSDefinitions, DictionaryItemXMLDoc::kPreviewStyles }) {
        // The same file is read as each kind in turn. A kind that refuses it has nothing to write
        // and is skipped; the others must give back as many items as they read.
        DictionaryItemXMLDoc doc(Lib("fuzz-control-key.xml"), kind);
        doc.Read();
        if (!doc.isValid)
            continue;
        const QString copy = PathOf("copy.xml");
        // WriteItems takes the list a read has filled, so no dictionary, which would join items
        // with equal keys, stands in between.
        ASSERT_TRUE(DictionaryItemXMLDoc(copy, kind).WriteItems(doc.items)) << kind.toStdString();
        DictionaryItemXMLDoc back(copy, kind);
        back.Read();
        EXPECT_TRUE(back.isValid) << kind.toStdString();
        EXPECT_EQ(back.items.size(), doc.items.size()) << kind.toStdString();
    }
}

TEST_F(LibraryFilesTest, QuickStylesSkipTheDefaultStyle)
{
    StyleDict dict;
    // Dictionary keys ignore case, so the three names alone would fall together as one entry; the
    // added count makes them "Default style0", "DEFAULT STYLE1" and "default Style2". The writer
    // must go by the style's own name, since none of these keys is equal to it.
    for (const char* name : { "Default style", "DEFAULT STYLE", "default Style" })
        dict.SetValue(QString::fromUtf8(name) + QString::number(dict.Count()), Style(QString::fromUtf8(name)));
    auto warning = Style(QStringLiteral("Warning <b>"), QStringLiteral("Georgia"), 13);
    warning->Bold = true;
    warning->FontColor = Color(0xCC0000);
    warning->UseBaseSize = true;
    dict.SetValue(QStringLiteral("w"), warning);
    // A style with no name is not the default style and has to be saved.
    dict.SetValue(QStringLiteral("e"), Style(QString()));

    const QString file = PathOf("ZOV QuickStyles.xml");
    ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("QuickStyle")).Write(&dict));
    DictionaryItemXMLDoc doc(file, QStringLiteral("QuickStyle"));
    doc.Read();
    // Five styles went in; the three spellings of the default style are left out, and the other
    // two keep their order.
    ASSERT_EQ(doc.items.size(), 2);
    const auto read = ItemAs<StyleDef>(doc, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->StyleName, QStringLiteral("Warning <b>"));
    EXPECT_EQ(read->FontName, QStringLiteral("Georgia"));
    EXPECT_EQ(read->Size, 13);
    EXPECT_TRUE(read->Bold && read->UseBaseSize);
    EXPECT_EQ(read->FontColor, Color(0xCC0000));
    EXPECT_TRUE(doc.items.at(1)->KeyName().isEmpty());
}

TEST_F(LibraryFilesTest, CssRoundTripKeepsOrderAndEmptyValues)
{
    auto css = std::make_shared<UserDefCSS>(QStringLiteral("note & <tip>"));
    css->AddAttributeValue(QStringLiteral("font-family"), QStringLiteral("\"Lucida Grande\", Verdana"));
    css->AddAttributeValue(QStringLiteral("margin"), QString());
    css->AddAttributeValue(QStringLiteral("color"), QStringLiteral("336699"));
    // This flag is not saved: the definition comes back with it false.
    css->DefaultStyle = true;
    CSSDict dict;
    dict.SetValue(css->KeyName(), css);
    // A definition without properties does not survive a save, because the reader refuses an
    // element that holds only a name.
    dict.SetValue(QStringLiteral("bare"), std::make_shared<UserDefCSS>(QStringLiteral("bare")));

    const QString file = PathOf("ZOV CSS Definitions.xml");
    ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("CSS Definitions")).Write(&dict));
    // Plain text content: escaped as XML needs, never HTML-encoded.
    EXPECT_TRUE(ReadFile(file).contains("<Name>note &amp; &lt;tip&gt;</Name>"));

    DictionaryItemXMLDoc doc(file, QStringLiteral("CSS Definitions"));
    doc.Read();
    ASSERT_EQ(doc.items.size(), 1); // "bare" has no properties
    const auto read = ItemAs<UserDefCSS>(doc, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->KeyName(), css->KeyName());
    EXPECT_EQ(read->GetInfo(), css->GetInfo());
    EXPECT_FALSE(read->DefaultStyle);
}

TEST_F(LibraryFilesTest, PreviewSizesRoundTrip)
{
    OrderedDict<QString, std::shared_ptr<DefaultHTMLPreviewStyle>> dict;
    dict.SetValue(QStringLiteral("Small & narrow"),
        std::make_shared<DefaultHTMLPreviewStyle>(QStringLiteral("Small & narrow"), 320, 480));
    dict.SetValue(QStringLiteral("Wide"), std::make_shared<DefaultHTMLPreviewStyle>(QStringLiteral("Wide"), 1920, -1));
    // RoundTrip takes only a dictionary of general items, so it serves for the empty case here,
    // and the typed dictionary is written directly below.
    const auto doc = RoundTrip(ItemDict(), QStringLiteral("defaultHTMLPreviewStyles"));
    EXPECT_TRUE(doc->items.isEmpty());

    const QString file = PathOf("Default HTML Preview Styles");
    ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("defaultHTMLPreviewStyles")).Write(&dict));
    DictionaryItemXMLDoc read(file, QStringLiteral("defaultHTMLPreviewStyles"));
    read.Read();
    ASSERT_EQ(read.items.size(), 2);
    const auto first = ItemAs<DefaultHTMLPreviewStyle>(read, 0);
    EXPECT_EQ(first->name, QStringLiteral("Small & narrow"));
    EXPECT_EQ(first->WinWidth, 320);
    EXPECT_EQ(first->WinHeight, 480);
    // Sizes are saved with their sign, so -1 comes back as -1.
    EXPECT_EQ(ItemAs<DefaultHTMLPreviewStyle>(read, 1)->WinHeight, -1);
}

TEST_F(LibraryFilesTest, MixedDictionaryWritesOnlyTheKindsItems)
{
    // The values share only the interface, so the writer must choose by each item's real type. An
    // item of another kind is left out without making the write fail.
    ItemDict dict;
    dict.SetValue(QStringLiteral("g"), Entry(QStringLiteral("g"), QStringLiteral("glossary")));
    dict.SetValue(QStringLiteral("s"), Style(QStringLiteral("s")));
    auto css = std::make_shared<UserDefCSS>(QStringLiteral("c"));
    css->AddAttributeValue(QStringLiteral("margin"), QStringLiteral("0"));
    dict.SetValue(QStringLiteral("c"), css);

    struct Case {
        const char* kind;
        const char* key;
    };
    const Case cases[] = { { "Glossary", "g" }, { "QuickStyle", "s" }, { "CSS Definitions", "c" } };
    for (const Case& c : cases) {
        // All three kinds are written to the same path one after another, so each write also has
        // to replace a file of another kind.
        const auto doc = RoundTrip(dict, QString::fromUtf8(c.kind));
        ASSERT_EQ(doc->items.size(), 1) << c.kind;
        EXPECT_EQ(doc->items.first()->KeyName(), QString::fromUtf8(c.key)) << c.kind;
    }
}

TEST_F(LibraryFilesTest, EmptyDictionaryAndUnknownKind)
{
    const QString file = PathOf("empty.xml");
    const GlossaryDict none;
    // An empty dictionary still makes a file, with a bare root element; that file reads as valid
    // with no items, which is not the same as a missing one.
    ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("Glossary")).Write(&none));
    pugi::xml_document written;
    ASSERT_TRUE(written.load_file(file.toUtf8().constData()));
    EXPECT_STREQ(written.document_element().name(), "root");
    EXPECT_FALSE(written.document_element().first_child());

    DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
    doc.Read();
    EXPECT_TRUE(doc.isValid);
    EXPECT_TRUE(doc.items.isEmpty());

    ItemDict dict;
    dict.SetValue(QStringLiteral("g"), Entry(QStringLiteral("g"), QStringLiteral("t")));
    const QString other = PathOf("other.xml");
    DictionaryItemXMLDoc unknown(other, QStringLiteral("Colors"));
    // An unknown kind is no error: the write succeeds with an empty root, and the read of a good
    // glossary is valid and yields nothing. A misspelt kind therefore shows only by its missing
    // items.
    EXPECT_TRUE(unknown.Write(&dict));
    ASSERT_TRUE(written.load_file(other.toUtf8().constData()));
    EXPECT_FALSE(written.document_element().first_child());
    DictionaryItemXMLDoc unknownRead(Lib("glossary.xml"), QStringLiteral("Colors"));
    unknownRead.Read();
    EXPECT_TRUE(unknownRead.isValid);
    EXPECT_TRUE(unknownRead.items.isEmpty());
}

TEST_F(LibraryFilesTest, ReadAppendsAndWriteLeavesTheReadStateAlone)
{
    const QString file = PathOf("g.xml");
    // The fixture is copied because the write below replaces the file.
    ASSERT_TRUE(QFile::copy(Lib("glossary.xml"), file));
    DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
    doc.Read();
    doc.Read();
    // A second read adds its three items to the first three, so a caller that wants the file's
    // content alone uses a new document.
    EXPECT_EQ(doc.items.size(), 6);

    // What a read loaded is not written back: the write is of the dictionary alone.
    GlossaryDict dict;
    dict.SetValue(QStringLiteral("new"), Entry(QStringLiteral("new"), QStringLiteral("entry")));
    ASSERT_TRUE(doc.Write(&dict));
    EXPECT_TRUE(doc.isValid);
    // The six items from the reads are still held after the write, while the file now has only the
    // one from the dictionary. The two must not be taken for each other.
    EXPECT_EQ(doc.items.size(), 6);
    DictionaryItemXMLDoc reread(file, QStringLiteral("Glossary"));
    reread.Read();
    ASSERT_EQ(reread.items.size(), 1);
    EXPECT_EQ(reread.items.first()->KeyName(), QStringLiteral("new"));
}

TEST_F(LibraryFilesTest, FilesThatCannotBeReadAreReportedNotFatal)
{
    struct Case {
        const char* what;
        QString file;
        DictionaryItemXMLDoc::ReadStatus status;
        bool problemTold;
    };
    const QString emptyFile = PathOf("zero.xml");
    ASSERT_TRUE(WriteFile(emptyFile, QByteArray()));
    // No path and a missing file are ordinary states, such as a library never saved, and give no
    // message. A file that is there but does not parse is reported, and a zero-length one counts
    // among these.
    const Case cases[] = {
        { "no file", QString(), DictionaryItemXMLDoc::ReadStatus::NoFile, false },
        { "missing", PathOf("missing.xml"), DictionaryItemXMLDoc::ReadStatus::Missing, false },
        { "not XML", Lib("broken.xml"), DictionaryItemXMLDoc::ReadStatus::Malformed, true },
        { "empty file", emptyFile, DictionaryItemXMLDoc::ReadStatus::Malformed, true },
    };
    for (const Case& c : cases) {
        DictionaryItemXMLDoc doc(c.file, QStringLiteral("Glossary"));
        doc.Read();
        EXPECT_FALSE(doc.isValid) << c.what;
        EXPECT_TRUE(doc.items.isEmpty()) << c.what;
        EXPECT_EQ(doc.Status(), c.status) << c.what;
        EXPECT_EQ(!doc.Problem().isEmpty(), c.problemTold) << c.what;
    }
}

// A library that failed to load is never overwritten: it is kept where it is when there is
// nothing to save, and otherwise set aside under a free "(unreadable)" name, with the user told.
TEST_F(LibraryFilesTest, UnreadableLibraryIsKeptNotOverwritten)
{
    // Cut off after 200 bytes, the glossary is no longer well-formed XML but still holds text
    // worth keeping.
    const QByteArray damaged = ReadFile(Lib("glossary.xml")).left(200);
    struct Case {
        const char* what;
        const char* file;
        QByteArray content;
        const char* taken; // an earlier set-aside file already there, or null
        int items; // items in the dictionary written
        bool written;
        const char* aside; // where the old content must be afterwards, or null
    };
    // A taken name is never reused: with "(unreadable)" already there, the next is "(unreadable
    // 2)". The mark goes before the extension, or at the end when there is none. With nothing to
    // save the write is refused, and the damaged file stays under its own name.
    const Case cases[] = {
        { "damaged, items added", "ZOV Glossary.xml", damaged, nullptr, 1, true, "ZOV Glossary (unreadable).xml" },
        { "damaged, aside name taken", "ZOV Glossary.xml", damaged, "ZOV Glossary (unreadable).xml", 2, true,
            "ZOV Glossary (unreadable 2).xml" },
        { "damaged, nothing to save", "ZOV Glossary.xml", damaged, nullptr, 0, false, nullptr },
        { "not XML at all", "ZOV Placeholders.xml", "placeholders", nullptr, 1, true,
            "ZOV Placeholders (unreadable).xml" },
        { "no extension", "Default HTML Preview Styles", damaged, nullptr, 1, true,
            "Default HTML Preview Styles (unreadable)" },
        { "zero-length file holds nothing to lose", "ZOV Glossary.xml", QByteArray(), nullptr, 1, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QString::fromUtf8(c.file));
        ASSERT_TRUE(WriteFile(file, c.content));
        const QByteArray earlier = "an earlier unreadable library";
        if (c.taken != nullptr) {
            ASSERT_TRUE(WriteFile(folder.filePath(QString::fromUtf8(c.taken)), earlier));
        }

        // The library as the application holds it after the failed load, plus what was added.
        DictionaryItemXMLDoc reader(file, QStringLiteral("Glossary"));
        reader.Read();
        EXPECT_FALSE(reader.isValid);
        GlossaryDict dict;
        for (int i = 0; i < c.items; ++i) {
            const QString key = QStringLiteral("k") + QString::number(i);
            dict.SetValue(key, Entry(key, QStringLiteral("v")));
        }
        // A new document does the writing, so it has to find out by itself that the file on disk
        // cannot be read; nothing is handed over from the failed read.
        DictionaryItemXMLDoc writer(file, QStringLiteral("Glossary"));
        EXPECT_EQ(writer.Write(&dict), c.written);

        if (c.aside != nullptr) {
            // The file set aside must have the old bytes exactly, and the message must name it so
            // that the user can find it.
            EXPECT_EQ(ReadFile(folder.filePath(QString::fromUtf8(c.aside))), c.content);
            EXPECT_TRUE(writer.Problem().contains(QString::fromUtf8(c.aside))) << writer.Problem().toStdString();
        } else {
            // Without a file set aside there are two outcomes: the refused write, which must say
            // why, and the replaced zero-length file, which gives no message.
            EXPECT_EQ(writer.Problem().isEmpty(), c.written);
        }
        if (c.taken != nullptr) {
            EXPECT_EQ(ReadFile(folder.filePath(QString::fromUtf8(c.taken))), earlier);
        }
        if (c.written) {
            DictionaryItemXMLDoc reread(file, QStringLiteral("Glossary"));
            reread.Read();
            EXPECT_TRUE(reread.isValid);
            EXPECT_EQ(reread.items.size(), c.items);
        } else {
            EXPECT_EQ(ReadFile(file), c.content);
        }
        // Nothing else appears beside the library.
        const qsizetype expected = 1 + (c.aside != nullptr ? 1 : 0) + (c.taken != nullptr ? 1 : 0);
        // Hidden files are counted too, so a temporary file left behind by the write would show.
        // With the aside name taken the sum is 1 + 1 + 1 = 3: the library, the new aside file and
        // the earlier one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), expected);
    }
}

TEST_F(LibraryFilesTest, FailedWritesAreReportedAndChangeNothing)
{
    GlossaryDict dict;
    dict.SetValue(QStringLiteral("k"), Entry(QStringLiteral("k"), QStringLiteral("v")));

    EXPECT_FALSE(DictionaryItemXMLDoc(QString(), QStringLiteral("Glossary")).Write(&dict));
    // The cast says which dictionary type is meant, which a bare nullptr cannot. A null dictionary
    // is refused and is not treated as an empty one, which would have made a file.
    EXPECT_FALSE(DictionaryItemXMLDoc(PathOf("g.xml"), QStringLiteral("Glossary"))
                     .Write(static_cast<const GlossaryDict*>(nullptr)));
    EXPECT_FALSE(QFileInfo::exists(PathOf("g.xml")));

    // The writer does not create the folder; it fails and says so.
    DictionaryItemXMLDoc noFolder(PathOf("no such folder/g.xml"), QStringLiteral("Glossary"));
    EXPECT_FALSE(noFolder.Write(&dict));
    EXPECT_FALSE(noFolder.Problem().isEmpty());

    // A folder where the file should be cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.xml")));
    EXPECT_FALSE(DictionaryItemXMLDoc(PathOf("taken.xml"), QStringLiteral("Glossary")).Write(&dict));
    // The folder must still be there after the failed write, neither removed nor renamed.
    EXPECT_TRUE(QFileInfo(PathOf("taken.xml")).isDir());
}

namespace {

// Tells whether a path still leads to the same file. A save that puts a new file in place changes
// the number even when the bytes are equal, which comparing contents would miss. Gives -1 when the
// file cannot be looked up.
qint64 InodeOf(const QString& file)
{
    struct stat st { };
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

} // namespace

// A library file is written only when its items changed, and a file holding more than its items
// (a comment, an unknown element or attribute, an entry the reader passes over) is kept beside
// the new one when they did.
TEST_F(LibraryFilesTest, AFileIsRewrittenOnlyWhenItsItemsChangedAndKeptWhenItHeldMore)
{
    const QByteArray ours
        = "<?xml version=\"1.0\"?>\n<root>\n\t<glossaryentry abbrev=\"qh\" fullText=\"Quillory\" />\n</root>\n";
    // Holds four things a rewrite would lose: a comment, an unknown attribute, an entry with no
    // key or text, and an unknown element. It yields the same single item as the other file.
    const QByteArray handMade = "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<root>\n"
                                "\t<glossaryentry abbrev=\"qh\" fullText=\"Quillory\" note=\"mine\" />\n"
                                "\t<glossaryentry abbrev=\"\" fullText=\"\" />\n\t<group name=\"later\" />\n</root>\n";
    struct Case {
        const char* name;
        QByteArray file;
        bool change;
        bool written;
        bool kept;
    } cases[] = {
        { "our file, same items", ours, false, false, false },
        { "our file, changed items", ours, true, true, false },
        { "hand-made file, same items", handMade, false, false, false },
        { "hand-made file, changed items", handMade, true, true, true },
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("ZOV Placeholders.xml"));
        ASSERT_TRUE(TestSupport::WriteFile(file, c.file));
        DictionaryItemXMLDoc reader(file, QStringLiteral("Placeholder"));
        reader.Read();
        ASSERT_EQ(reader.items.size(), 1) << c.name;
        GlossaryDict dict;
        dict.SetValue(QStringLiteral("qh"), Entry(QStringLiteral("qh"), QStringLiteral("Quillory")));
        if (c.change)
            dict.SetValue(QStringLiteral("new"), Entry(QStringLiteral("new"), QStringLiteral("entry")));
        // Has to be taken before the write, while the first file is still in place.
        const qint64 inode = InodeOf(file);

        DictionaryItemXMLDoc writer(file, QStringLiteral("Placeholder"));
        // True here means that the file holds the dictionary's items, whether or not it had to be
        // written; an unchanged file is a success too.
        ASSERT_TRUE(writer.Write(&dict)) << c.name;
        EXPECT_EQ(InodeOf(file) != inode, c.written) << c.name;
        // For the hand-made file with unchanged items this also shows that its comment and extra
        // elements are still there.
        EXPECT_EQ(ReadFile(file) == c.file, !c.written) << c.name;
        DictionaryItemXMLDoc reread(file, QStringLiteral("Placeholder"));
        reread.Read();
        EXPECT_EQ(reread.items.size(), c.change ? 2 : 1) << c.name;
        const QString previous = QDir(folder.path()).filePath(QStringLiteral("ZOV Placeholders (previous).xml"));
        EXPECT_EQ(QFileInfo::exists(previous), c.kept) << c.name;
        // The earlier file is kept whole and named in the message. When nothing would be lost,
        // there is no second file and no message.
        if (c.kept) {
            EXPECT_EQ(ReadFile(previous), c.file);
            EXPECT_TRUE(writer.Problem().contains(QStringLiteral("\"ZOV Placeholders (previous).xml\""))) << c.name;
        } else {
            EXPECT_TRUE(writer.Problem().isEmpty()) << c.name;
        }
    }
}

namespace {

// A glossary as another system wrote it: the texts in the encoding its declaration names, raw.
TEST_F(LibraryFilesTest, LibraryFileInAnotherEncodingIsReadAndWrittenBackWhole)
{
    const QString full = QStringLiteral("Caf\u00e9 \u00ab cr\u00e8me \u00bb");
    // The two encodings store the accented letters as different bytes: é is E9 in windows-1252 and
    // 8E in macintosh. A reader that ignored the declaration could not get both right.
    for (const char* encoding : { "windows-1252", "macintosh" }) {
        SCOPED_TRACE(encoding);
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + QString::fromLatin1(encoding)
            + QStringLiteral("\"?><root><glossaryentry abbrev=\"caf\u00e9\" fullText=\"") + full
            + QStringLiteral("\"/></root>");
        QStringEncoder encoder(encoding);
        const QString file = PathOf("ZOV Glossary.xml");
        // The second round uses the same path and so starts by overwriting the file saved in the
        // first.
        ASSERT_TRUE(WriteFile(file, encoder.encode(xml)));
        DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
        doc.Read();
        ASSERT_TRUE(doc.isValid) << doc.Problem().toStdString();
        ASSERT_EQ(doc.items.size(), 1);
        const auto entry = ItemAs<GlossaryEntry>(doc, 0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->KeyName(), QStringLiteral("caf\u00e9"));
        EXPECT_EQ(entry->FullText(), full);

        // Saved unchanged, the file stays as it is; saved with an entry more, it is written whole.
        GlossaryDict dict;
        dict.SetValue(entry->KeyName(), entry);
        const QByteArray before = ReadFile(file);
        // The comparison is made on the decoded items, so an unchanged library keeps its old
        // encoding and its bytes.
        ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("Glossary")).Write(&dict));
        EXPECT_EQ(ReadFile(file), before);
        dict.SetValue(QStringLiteral("new"), Entry(QStringLiteral("new"), QStringLiteral("added")));
        ASSERT_TRUE(DictionaryItemXMLDoc(file, QStringLiteral("Glossary")).Write(&dict));
        const QByteArray saved = ReadFile(file);
        EXPECT_NE(saved, before);
        // Decoding as UTF-8 puts a replacement character wherever the bytes do not fit, so finding
        // none shows that the accented letters were converted and not copied raw.
        EXPECT_FALSE(QString::fromUtf8(saved).contains(QChar::ReplacementCharacter));
        DictionaryItemXMLDoc again(file, QStringLiteral("Glossary"));
        again.Read();
        ASSERT_EQ(again.items.size(), 2);
        EXPECT_EQ(ItemAs<GlossaryEntry>(again, 0)->KeyName(), QStringLiteral("caf\u00e9"));
        EXPECT_EQ(ItemAs<GlossaryEntry>(again, 0)->FullText(), full);
    }
}

TEST_F(LibraryFilesTest, LibraryFileInAnEncodingThatCannotBeReadIsRefused)
{
    const QString file = PathOf("ZOV Glossary.xml");
    // There is no declaration, so XML takes the file as UTF-8. There E9 opens a sequence of three
    // bytes, but a quotation mark follows, so the text cannot be decoded.
    const QByteArray bytes = "<root><glossaryentry abbrev=\"x\" fullText=\"caf\xE9\"/></root>";
    ASSERT_TRUE(WriteFile(file, bytes));
    DictionaryItemXMLDoc doc(file, QStringLiteral("Glossary"));
    doc.Read();
    EXPECT_FALSE(doc.isValid);
    // The message names both the file and the encoding that was tried. The read is refused as a
    // whole, with no letters replaced by guesses, because a later save would make the guesses
    // permanent.
    EXPECT_TRUE(doc.Problem().contains(QStringLiteral("ZOV Glossary.xml"))) << doc.Problem().toStdString();
    EXPECT_TRUE(doc.Problem().contains(QStringLiteral("\"UTF-8\""))) << doc.Problem().toStdString();
    EXPECT_EQ(ReadFile(file), bytes);
}

} // namespace
