// The CSS definition editor's vocabulary and name rules, without a window.

#include "windows/library/CSSCatalogue.h"
#include "windows/library/StyleNameRules.h"

#include <gtest/gtest.h>

namespace {

// Pins the table's order as well as its contents: "Background" comes first, "Text" last, and the
// name at index 1 of the fourth row is fixed, so moving a row or a name within that row shows up
// here.
TEST(CSSCatalogueTest, CategoriesComeInMenuOrderAndPositionIsInTwo)
{
    const CSSCatalogue::AttributesTable table = CSSCatalogue::BuildAttributes();
    // Asserted rather than expected, because first(), last() and table[3] below need the rows to
    // exist.
    ASSERT_EQ(table.size(), 14);
    EXPECT_EQ(table.first().first, QStringLiteral("Background"));
    EXPECT_EQ(table.last().first, QStringLiteral("Text"));
    int holdsPosition = 0;
    for (const auto& [category, properties] : table) {
        // Names are split on bare commas with no trimming, so a blank after a comma would become
        // part of the next name and spoil exact matches.
        EXPECT_FALSE(properties.contains(u' ')) << category.toStdString();
        // Matches whole names in the split list, so a longer name such as background-position
        // would not add to the count.
        holdsPosition += properties.split(u',').contains(QStringLiteral("position")) ? 1 : 0;
    }
    EXPECT_EQ(holdsPosition, 2);
    EXPECT_EQ(table[3].second.split(u',').at(1), QStringLiteral("border-radius-top-left"));
}

TEST(CSSCatalogueTest, ColourListHas216WebColours)
{
    const QStringList colours = CSSCatalogue::Colors();
    ASSERT_EQ(colours.size(), 216);
    EXPECT_EQ(colours.first(), QStringLiteral("000000"));
    // The list counts like a three-digit number in base 6, over the steps 00, 33, 66, 99, CC, FF,
    // with red slowest and blue fastest. For 66FF33 the digits are 2, 5 and 1, so its index is
    // 2*36 + 5*6 + 1 = 103.
    EXPECT_EQ(colours[103], QStringLiteral("66FF33"));
    EXPECT_EQ(colours.last(), QStringLiteral("FFFFFF"));
    for (const QString& colour : colours) {
        EXPECT_EQ(colour.size(), 6);
        EXPECT_FALSE(colour.contains(u'#') || colour.contains(u' '));
    }
}

TEST(CSSCatalogueTest, ValueListsFollowTheFirstMatchingRule)
{
    // GetValues gives its choices as one comma-separated string, so the expected colours are
    // joined the same way.
    const QString colours = CSSCatalogue::Colors().join(u',');
    const struct {
        const char* property;
        QString values;
    } cases[] = {
        { "Background-Color", colours },
        { "scrollbar-color", colours },
        // "color" wins before the width rule.
        { "border-left-color", colours },
        { "colour", QString() },
        { " width", QString() },
        { "WIDTH", QStringLiteral("auto,X In,Xcm,Xmm,Xem,Xex,Xpt,Xpc,Xpx,X%") },
        { "outline-width", QStringLiteral("thin,medium,thick,X In,Xcm,Xmm,Xem,Xex,Xpt,Xpc,Xpx") },
        { "position", QStringLiteral("static,relative,absolute,fixed") },
        { "border", QStringLiteral("thin,medium,thick") },
        { "border-radius-bottom-right", QStringLiteral("X px") },
        { "line-height", QStringLiteral("normal,X.X,X In,Xcm,Xmm,Xem,Xex,Xpt,Xpc,Xpx,X%") },
        { "top", QStringLiteral("auto,X%,X In,Xcm,Xmm,Xem,Xex,Xpt,Xpc,Xpx") },
        { "text-shadow", QString() },
    };
    // An unknown property gives an empty string. Letter case is ignored, as "WIDTH" shows, but
    // blanks are not trimmed, so " width" finds nothing.
    for (const auto& c : cases)
        EXPECT_EQ(CSSCatalogue::GetValues(QString::fromLatin1(c.property)), c.values) << c.property;
}

// Blanks go only between a number and a known unit, however many there are, and the unit keeps its
// letter case: "1.5  EM" becomes "1.5EM". "12 pixels" and " bold " stay exactly as typed, while an
// entry of nothing but blanks becomes empty.
TEST(CSSCatalogueTest, ValueEntryJoinsANumberAndItsUnitOnly)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        { "12 px", "12px" },
        { "2 In", "2In" },
        { "1.5  EM", "1.5EM" },
        { "12 pixels", "12 pixels" },
        { " bold ", " bold " },
        { "Xpx", "Xpx" },
        { "   ", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSSCatalogue::CheckValueEntry(QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept)) << c.typed;
}

TEST(StyleNameRulesTest, CSSNamesAreSanitisedAndChecked)
{
    // Refused characters are dropped, not replaced, so the parts close up; a name made of nothing
    // else ends up empty.
    EXPECT_EQ(StyleNameRules::SanitizeName(QStringLiteral("my.class name")), QStringLiteral("myclassname"));
    EXPECT_EQ(StyleNameRules::SanitizeName(QStringLiteral(" .:;!@#$%^&*()+=~`/")), QString());

    // Stands in for the lookup of existing definitions and ignores case, so "Note" clashes with
    // "note" while the message repeats the name as typed.
    const auto taken = [](const QString& name) { return name.compare(u"note", Qt::CaseInsensitive) == 0; };
    const struct {
        const char* name;
        const char* message; // empty: accepted
    } cases[] = {
        { "mystyle", "" },
        { "xstyle", "" },
        { "h4", "" },
        { "td2", "" },
        { "Style2", "CSS styles names cannot begin with \"Style\"" },
        { "STYLEx", "CSS styles names cannot begin with \"Style\"" },
        { "p", "\"p\" is a reserved name." },
        { "P", "\"P\" is a reserved name." },
        { "body", "\"body\" is a reserved name." },
        { "", "Please enter a style name made of letters or digits." },
        { "Note", "You already have a CSS definition named Note" },
        { "a{b", "CSS style names cannot hold double quotes, \"{\", \"}\", \"<\", \">\" or line breaks." },
        { "a<b", "CSS style names cannot hold double quotes, \"{\", \"}\", \"<\", \">\" or line breaks." },
        { "a,b\"q", "CSS style names cannot hold double quotes, \"{\", \"}\", \"<\", \">\" or line breaks." },
    };
    for (const auto& c : cases) {
        const auto refusal = StyleNameRules::CSSNameRefusal(QString::fromLatin1(c.name), taken);
        // No refusal is turned into an empty string, which lets accepted and refused names share
        // one table.
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromLatin1(c.message)) << c.name;
    }
}

TEST(StyleNameRulesTest, CSSPairsThatWouldBreakTheStyleSheetAreRefused)
{
    EXPECT_FALSE(StyleNameRules::CSSPairRefusal(QStringLiteral("width"), QStringLiteral("Xpx")));
    // Each value holds a brace, an angle bracket or a line break, which could end the rule or the
    // style element early.
    for (const char* value : { "red; }", "1px}body{", "</style>", "a\nb", "x{" })
        EXPECT_TRUE(StyleNameRules::CSSPairRefusal(QStringLiteral("color"), QString::fromLatin1(value))) << value;
    // The property name is checked too, not just the value.
    EXPECT_TRUE(StyleNameRules::CSSPairRefusal(QStringLiteral("co}lor"), QStringLiteral("red")));
}

TEST(StyleNameRulesTest, QuickStyleNamesDuplicatesFirstThenReservedAsTyped)
{
    // The ends are trimmed, then each inner blank becomes its own hyphen, so two blanks give two
    // hyphens.
    EXPECT_EQ(StyleNameRules::QuickStyleName(QStringLiteral(" two  words ")), QStringLiteral("two--words"));

    // Holds names in their stored, hyphenated form, because that is the form QuickStyleRefusal
    // looks up: "Default style " is found as "Default-style".
    const auto taken = [](const QString& name) {
        return name.compare(u"Heading", Qt::CaseInsensitive) == 0
            || name.compare(u"Default-style", Qt::CaseInsensitive) == 0;
    };
    // The duplicate check comes first and is skipped while editing. The reserved check then
    // compares the raw text without regard to case, so the trailing blank in "Default style " is
    // enough to get past it.
    const struct {
        const char* typed;
        bool editing;
        const char* message;
        bool beep;
    } cases[] = {
        { "Fresh", false, "", false },
        { "heading", false, "You already have a QuickStyle named heading", false },
        // An edited style keeps its own name.
        { "Heading", true, "", false },
        { "DEFAULT STYLE", true, "The name \"Default style\" is reserved. Please use a different name.", true },
        // Only the text as typed is reserved; its stored form is a plain, if taken, name.
        { "Default style ", false, "You already have a QuickStyle named Default-style", false },
        { "Default style ", true, "", false },
        { "   ", false, "Please enter a name for the QuickStyle.", true },
        { "say \"hi\"", false, "QuickStyle names cannot hold double quotes, \"[[\", \"]]\" or line breaks.", true },
        { "a[[b", false, "QuickStyle names cannot hold double quotes, \"[[\", \"]]\" or line breaks.", true },
        { "a]]b", false, "QuickStyle names cannot hold double quotes, \"[[\", \"]]\" or line breaks.", true },
    };
    for (const auto& c : cases) {
        const auto refusal = StyleNameRules::QuickStyleRefusal(QString::fromLatin1(c.typed), c.editing, taken);
        EXPECT_EQ(refusal ? refusal->message : QString(), QString::fromLatin1(c.message)) << c.typed;
        // An accepted name has no refusal to read, so the beep value in those rows is never
        // compared.
        if (refusal) {
            EXPECT_EQ(refusal->beep, c.beep) << c.typed;
        }
    }
}

} // namespace
