/*
 * Checks the CSS text that BookStyleSheet writes for a book and the registry of classes it keeps
 * in a RunState. The fixture gives a test a fresh preferences store, a run begun as a non-CHM
 * build and a Verdana 12pt book; the tests then change the book, register styles or write files,
 * and mostly compare whole strings, so blanks, semicolons and line ends count. Classes enter
 * run.StylesDict through AppendStyleToDict and StyleDefToStylesDict, or directly, and
 * GetStylesFileStr and StyleDefinitionContent turn that same dictionary into rules. BeginBuild has
 * to come before the first registration, because a run without a dictionary registers nothing.
 */
#include "html/BookStyleSheet.h"
#include "TestText.h"

#include "foundation/BusyScope.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/StyleDef.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <sys/stat.h>

#include "QtPrinting.h"

namespace {

using HTMLUtils::RunState;
namespace CSS = BookStyleSheet;

// GoogleTest makes a new fixture object for each test, so run and book never carry classes or
// settings from one test to the next. The preferences are shared by the whole process and have to
// be bound anew in SetUp and let go in TearDown.
class BookStyleSheetTest : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    // The values set here are the base the expected texts are measured against: a style in Verdana
    // or at 12pt leaves that declaration out, so changing them changes expectations all over the
    // file.
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes preferences
        // to a path without a folder.
        ASSERT_TRUE(pDir.isValid());
        Preferences::Load(pDir.filePath(QStringLiteral("prefs.ini")));
        // Creates the class registry and sets the style counter to zero; false makes it a build
        // that is not CHM.
        run.BeginBuild(false);
        book = std::make_unique<BookSettings>();
        book->Font(QStringLiteral("Verdana"));
        book->Size(12);
        book->Target(QStringLiteral("Web Browser"));
        // With the default links on, LinkStyleStr gives an empty string, which keeps link rules
        // out of the sheets until a test switches this off.
        book->linkdefault = true;
        // The same size as the book's, so the caption rule has no font-size of its own until a
        // test changes it.
        book->CaptionSize = 12;
    }

    // A quick style as the library holds it.
    static std::unique_ptr<StyleDef> Style(const QString& font, qint32 size, bool bold = false, Color colour = Color())
    {
        // The flags after the size are bold, italic and underline. Just bold can be chosen through
        // the helper; tests that need the others set Italic or Underline on the result. An empty
        // font or a size of 0 means that the style says nothing about it, and no declaration is
        // written.
        auto style = std::make_unique<StyleDef>(font, size, bold, false, false, colour, false);
        return style;
    }

    // Declared before run and book, so it is destroyed after them and the folder outlasts both.
    QTemporaryDir pDir;
    RunState run;
    std::unique_ptr<BookSettings> book;
};

// --- Declaration blocks of quick styles ---

TEST_F(BookStyleSheetTest, StyleTextHoldsOnlyWhatDiffersFromTheBase)
{
    // Everything differs from the Verdana 12pt base, so each declaration appears, in a fixed
    // order. The colour bytes 0x33, 0x66, 0x99 come out as #336699 in the last line, which has no
    // semicolon, while the weight line has a blank after its own.
    const auto style = Style(QStringLiteral("Courier"), 14, true, Color::FromRGB(0x33, 0x66, 0x99));
    EXPECT_EQ(CSS::StyleDefToText(*style, book.get()),
        S(" {\n  font-family: Courier;\n  font-size: 14pt;\n  font-weight: bold; \n  color: #336699\n}"));

    // 12 is the book's size, so the font-size line is gone while font and weight remain.
    const auto sameSize = Style(QStringLiteral("Courier"), 12, true);
    EXPECT_EQ(CSS::StyleDefToText(*sameSize, book.get()), S(" {\n  font-family: Courier;\n  font-weight: bold; \n}"));

    // Neither font nor size is given: what is left is the pair of flags, italic before underline.
    auto emphasis = Style(QString(), 0);
    emphasis->Italic = true;
    emphasis->Underline = true;
    EXPECT_EQ(
        CSS::StyleDefToText(*emphasis, book.get()), S(" {\n  font-style: italic; \n  text-decoration: underline; \n}"));
}

// Courier and 9pt both differ from the base, so a missing declaration can come from nothing but
// its flag. With both flags set the block is still written, with an empty body.
TEST_F(BookStyleSheetTest, BaseFontAndSizeFlagsSuppressTheirDeclarations)
{
    struct Case {
        bool useBaseFont;
        bool useBaseSize;
        const char* expected;
    };
    const Case cases[] = {
        { false, false, " {\n  font-family: Courier;\n  font-size: 9pt;\n}" },
        { true, false, " {\n  font-size: 9pt;\n}" },
        { false, true, " {\n  font-family: Courier;\n}" },
        { true, true, " {\n}" },
    };
    for (const Case& c : cases) {
        auto style = Style(QStringLiteral("Courier"), 9);
        style->UseBaseFont = c.useBaseFont;
        style->UseBaseSize = c.useBaseSize;
        EXPECT_EQ(CSS::StyleDefToText(*style, book.get()), S(c.expected));
    }
}

TEST_F(BookStyleSheetTest, FontWithBlanksIsTrimmedQuotedAndMatchesTheBookFont)
{
    // The outer blanks are dropped and the inner one calls for quotes; size 0 adds no font-size.
    const auto style = Style(QStringLiteral("  Lucida Grande "), 0);
    EXPECT_EQ(CSS::StyleDefToText(*style, book.get()), S(" {\n  font-family: \"Lucida Grande\";\n}"));

    // The comparison uses the trimmed name and ignores letter case, so the style now matches the
    // book and its block is empty.
    book->Font(QStringLiteral("lucida grande"));
    EXPECT_EQ(CSS::StyleDefToText(*style, book.get()), S(" {\n}"));
}

TEST_F(BookStyleSheetTest, WithoutABookTheBaseComesFromThePreferences)
{
    // The book pointer may be null. The store is fresh here, and the base it yields is neither
    // Geneva nor 10pt, so both declarations are written.
    const auto style = Style(QStringLiteral("Geneva"), 10);
    EXPECT_EQ(CSS::StyleDefToText(*style, nullptr), S(" {\n  font-family: Geneva;\n  font-size: 10pt;\n}"));

    // Once the stored base equals the style, the unchanged style gives an empty block: the
    // preferences are read at each call.
    Preferences::SetStringValue(QStringLiteral("HTMLBaseFont"), QStringLiteral("Geneva"));
    Preferences::SetIntegerValue(QStringLiteral("HTMLBaseSize"), 10);
    EXPECT_EQ(CSS::StyleDefToText(*style, nullptr), S(" {\n}"));
}

// --- The class registry ---

TEST_F(BookStyleSheetTest, GeneratedClassesAreNumberedAndEqualTextsShareOne)
{
    // An empty name asks for a generated class. The four calls below give Style1, Style2, Style1,
    // Style1: a text already registered, in any letter case, returns its class and uses up no
    // number.
    const QString first = S(" {\n  font-weight: bold; \n}");
    const QString second = S(" {\n  font-style: italic; \n}");
    EXPECT_EQ(CSS::AppendStyleToDict(run, first, QString()), S("Style1"));
    EXPECT_EQ(CSS::AppendStyleToDict(run, second, QString()), S("Style2"));
    EXPECT_EQ(CSS::AppendStyleToDict(run, first, QString()), S("Style1"));
    EXPECT_EQ(CSS::AppendStyleToDict(run, first.toUpper(), QString()), S("Style1"));
    // The counter follows the generated names and not the calls: four calls, two names.
    EXPECT_EQ(run.LastStyleNum, 2);
    EXPECT_EQ(run.StylesDict->Count(), 2);
    // HasStyle just looks a text up, also without regard to case, and answers with an empty string
    // when no class has it.
    EXPECT_EQ(CSS::HasStyle(run, second.toUpper()), S("Style2"));
    EXPECT_EQ(CSS::HasStyle(run, S(" {\n}")), QString());

    // The next run starts counting again.
    run.BeginBuild(false);
    // The same text was Style2 before; with the dictionary emptied and the counter back at zero it
    // is the first again.
    EXPECT_EQ(CSS::AppendStyleToDict(run, second, QString()), S("Style1"));
}

// HTML class names are case-sensitive: a quick style "Note" and a CSS definition "note" each keep
// their class and their rule, whichever comes first.
TEST_F(BookStyleSheetTest, ClassesWhoseNamesDifferInCaseKeepTheirOwnRules)
{
    // Its text differs from the CSS definition in every declaration, so a mix-up of the two
    // classes would show in the sheet.
    auto quick = Style(QStringLiteral("Courier"), 16);
    quick->StyleName = S("Note");
    quick->Bold = true;
    // This text begins with its own selector name, unlike quick style texts, which begin with a
    // blank and a brace. The sheet then has to put just the dot in front.
    const QString css = S("note {\n  color: #336699;\n}");
    for (const bool quickFirst : { true, false }) {
        SCOPED_TRACE(quickFirst ? "quick style first" : "CSS definition first");
        // Empties the registry, so that the second pass really meets the CSS definition first.
        run.BeginBuild(false);
        if (quickFirst) {
            EXPECT_EQ(CSS::StyleDefToStylesDict(run, *quick, book.get()), S("Note"));
        }
        EXPECT_EQ(CSS::AppendStyleToDict(run, css, S("note")), S("note"));
        // In the first pass this finds the class already there; in the second it is the first
        // registration of Note and must not settle for the existing note.
        EXPECT_EQ(CSS::StyleDefToStylesDict(run, *quick, book.get()), S("Note"));
        EXPECT_EQ(run.StylesDict->Count(), 2);
        EXPECT_TRUE(CSS::ClassDeclarations(run, S("Note")).contains(S("font-weight: bold;")));
        EXPECT_EQ(CSS::ClassDeclarations(run, S("note")), css);
        // Without the base rules the sheet consists of class rules alone and needs no book, hence
        // the null pointer.
        const QString sheet = CSS::GetStylesFileStr(run, false, nullptr);
        EXPECT_TRUE(sheet.contains(S(".Note {\n  font-family: Courier;\n  font-size: 16pt;\n  font-weight: bold;")))
            << sheet.toStdString();
        EXPECT_TRUE(sheet.contains(S(".note {\n  color: #336699;\n}"))) << sheet.toStdString();
    }
}

TEST_F(BookStyleSheetTest, ShortTextsAndMissingRegistryRegisterNothing)
{
    // Five characters are too few for a class and six are enough. The refused text takes no
    // number, so the next one is still Style1.
    EXPECT_EQ(CSS::AppendStyleToDict(run, S("12345"), QString()), QString());
    EXPECT_EQ(CSS::AppendStyleToDict(run, S("123456"), QString()), S("Style1"));
    EXPECT_EQ(run.StylesDict->Count(), 1);

    // No BeginBuild, so there is no dictionary. These calls answer with an empty string and do not
    // create one, even when a name is given.
    RunState noRegistry;
    EXPECT_EQ(CSS::AppendStyleToDict(noRegistry, S(" {\n  color: #FF0000\n}"), S("Red")), QString());
    EXPECT_EQ(CSS::HasStyle(noRegistry, S("anything")), QString());
    EXPECT_EQ(CSS::StyleDefToStylesDict(noRegistry, *Style(QStringLiteral("Courier"), 0), book.get()), QString());
}

TEST_F(BookStyleSheetTest, NamesWithBlanksAreKeyedWithUnderscores)
{
    // The name passed in and the key differ, so callers have to use the returned class in the page
    // and not the name they sent.
    const QString text = S(" {\n  font-weight: bold; \n}");
    // The class comes back as it is keyed: a blank would split it into two classes.
    EXPECT_EQ(CSS::AppendStyleToDict(run, text, S("Big Red")), S("Big_Red"));
    EXPECT_TRUE(run.StylesDict->HasKey(S("Big_Red")));
    EXPECT_FALSE(run.StylesDict->HasKey(S("Big Red")));

    auto style = Style(QStringLiteral("Courier"), 0);
    style->StyleName = QStringLiteral("Code Sample");
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *style, book.get()), S("Code_Sample"));
    EXPECT_EQ(run.StylesDict->Value(S("Code_Sample")), S(" {\n  font-family: Courier;\n}"));
    // A name with a blank never matches a key directly, but its text finds the class again.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *style, book.get()), S("Code_Sample"));
    // Big_Red and Code_Sample: the repeated call above added no third class.
    EXPECT_EQ(run.StylesDict->Count(), 2);
}

TEST_F(BookStyleSheetTest, QuickStyleClasses)
{
    // Nothing of its own: no class, nothing registered, named or not.
    auto plain = Style(QStringLiteral("Verdana"), 12);
    // Verdana at 12pt is the base itself, so the text is an empty block, and an empty block earns
    // no class even under a name.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *plain, book.get()), QString());
    plain->StyleName = QStringLiteral("Plain");
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *plain, book.get()), QString());
    EXPECT_EQ(run.StylesDict->Count(), 0);

    // A registered name is taken as it stands, whatever its text now is.
    auto warn = Style(QString(), 0, true);
    warn->StyleName = QStringLiteral("Warn");
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *warn, book.get()), S("Warn"));
    // The name differs from Warn in case and the look differs too. The caller gets its own
    // spelling back, and the text kept under Warn is still the bold one.
    auto changed = Style(QStringLiteral("Courier"), 0);
    changed->StyleName = QStringLiteral("warn");
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *changed, book.get()), S("warn"));
    EXPECT_EQ(run.StylesDict->Value(S("Warn")), S(" {\n  font-weight: bold; \n}"));

    // An unnamed style with the same look shares the named class.
    const auto same = Style(QString(), 0, true);
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *same, book.get()), S("Warn"));
    // The unnamed style found Warn by its text, so no generated name was needed.
    EXPECT_EQ(run.LastStyleNum, 0);
}

// A class found by its text is the first registered one with that text in any letter case; it
// then holds the run's own text, under its key with "_" for blanks (a new key when the found one
// has a blank). A class under the empty key is never found.
TEST_F(BookStyleSheetTest, FoundClassesTakeTheRunsOwnText)
{
    // The entries are set directly because the usual calls would turn the blank into an underscore
    // and would not store under an empty key. Upper case in two of the texts makes the later
    // rewriting visible.
    run.StylesDict->SetValue(S("my style"), S(" {\n  FONT-WEIGHT: bold; \n}"));
    run.StylesDict->SetValue(QString(), S(" {\n  font-style: italic; \n}"));
    run.StylesDict->SetValue(S("Warn"), S(" {\n  TEXT-DECORATION: underline; \n}"));
    run.StylesDict->SetValue(S("Also"), S(" {\n  text-decoration: underline; \n}"));
    const StyleDef bold(QString(), 0, true, false, false, Color(), false);
    const StyleDef italic(QString(), 0, false, true, false, Color(), false);
    const StyleDef underline(QString(), 0, false, false, true, Color(), false);

    // Matches the text under "my style" apart from case. The key with the blank stays as it is,
    // and my_style is added with the lower-case text.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, bold, book.get()), S("my_style"));
    // The one match lies under the empty key, which does not count, so a class is generated.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, italic, book.get()), S("Style1"));
    // Also holds exactly this text, but Warn comes earlier and matches apart from case, so Warn is
    // taken and its text is rewritten in lower case.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, underline, book.get()), S("Warn"));
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, bold, book.get()), S("my_style"));
    // The entry under the empty key is again the first with this text, so Style1 is not reached
    // although it would fit, and a second number is used.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, italic, book.get()), S("Style2"));

    // Registration order: the four entries set by hand, then the three classes in the order the
    // calls made them.
    const QStringList keys
        = { S("my style"), QString(), S("Warn"), S("Also"), S("my_style"), S("Style1"), S("Style2") };
    const QStringList texts = { S(" {\n  FONT-WEIGHT: bold; \n}"), S(" {\n  font-style: italic; \n}"),
        S(" {\n  text-decoration: underline; \n}"), S(" {\n  text-decoration: underline; \n}"),
        S(" {\n  font-weight: bold; \n}"), S(" {\n  font-style: italic; \n}"), S(" {\n  font-style: italic; \n}") };
    // Fatal on purpose: the loop below indexes both lists by the dictionary's count and would run
    // past them if it were larger.
    ASSERT_EQ(run.StylesDict->Count(), int(keys.size()));
    for (int i = 0; i < run.StylesDict->Count(); ++i) {
        EXPECT_EQ(run.StylesDict->Key(i), keys[i]);
        EXPECT_EQ(run.StylesDict->ValueAt(i), texts[i]);
    }
    EXPECT_EQ(run.LastStyleNum, 2);
}

// A page's journal keeps one copy of each text it met; texts that differ only in letter case are
// different questions, and the registry's answer to the second rewrites the class's text.
TEST_F(BookStyleSheetTest, TheJournalReplaysTextsThatDifferOnlyInCaseApart)
{
    // Copied before anything is registered and before the journal is attached, so a replay starts
    // from the same state as the recording did.
    const RunState before = run;
    CSS::ClassJournal journal;
    // The run holds a plain pointer to a local object. It is reset to null below before the
    // replay, which also ends the recording.
    run.classJournal = &journal;
    const auto courier = Style(QStringLiteral("Courier"), 10);
    const auto shouted = Style(QStringLiteral("COURIER"), 10);
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *courier, book.get()), S("Style1"));
    const QString first = CSS::ClassDeclarations(run, S("Style1"));
    // COURIER gives a text equal to the first apart from case, so the class stays Style1 but now
    // holds the second spelling. A journal that took the two texts for one would miss this
    // rewrite.
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *shouted, book.get()), S("Style1"));
    const QString second = CSS::ClassDeclarations(run, S("Style1"));
    EXPECT_EQ(CSS::StyleDefToStylesDict(run, *courier, book.get()), S("Style1"));
    ASSERT_NE(first, second);
    // The third call, with the first spelling, has put the first text back, so the class changed
    // twice after it was created.
    EXPECT_EQ(CSS::ClassDeclarations(run, S("Style1")), first);
    run.classJournal = nullptr;

    RunState again = before;
    // Replaying on the copy has to give the same keys in the same order, the same texts and the
    // same counters as the run that was recorded.
    ASSERT_TRUE(journal.Replay(again));
    ASSERT_EQ(again.StylesDict->Count(), run.StylesDict->Count());
    for (int i = 0; i < run.StylesDict->Count(); ++i) {
        EXPECT_EQ(again.StylesDict->Key(i), run.StylesDict->Key(i));
        EXPECT_EQ(again.StylesDict->ValueAt(i), run.StylesDict->ValueAt(i));
    }
    EXPECT_EQ(again.LastStyleNum, run.LastStyleNum);
    EXPECT_EQ(again.ClassChanges, run.ClassChanges);
}

// --- Link and caption rules ---

TEST_F(BookStyleSheetTest, LinkRules)
{
    // The fixture leaves linkdefault on, which means no link rules at all.
    EXPECT_EQ(CSS::LinkStyleStr(*book), QString());

    book->linkdefault = false;
    book->AppleStyleLinks = true;
    // A fixed text that takes nothing from the link fonts and colours. It ends at the closing
    // brace without a line end, which shows again where class rules follow it.
    EXPECT_EQ(CSS::LinkStyleStr(*book),
        S("a[href]:link {\n  color: #3366CC;\n  text-decoration: none;\n}\na[href]:hover {\n"
          "  text-decoration: underline;\n}\na[href]:visited {\n  color: #011E57;\n}"));

    book->AppleStyleLinks = false;
    book->LinkFont(QStringLiteral("Arial"));
    book->LinkColor = Color(0x0000FF);
    book->LinkUnderline = true;
    // Neither visited nor hover set: their rules have empty bodies.
    EXPECT_EQ(CSS::LinkStyleStr(*book),
        S("a[href]:link  {\nfont-family: Arial;\nfont-weight: normal;\ntext-decoration: underline;\ncolor: #0000FF;\n}"
          "\na[href]:visited  {\n}\n\na[href]:hover {\n}\n"));

    // All three alike: one rule for the three selectors.
    book->VisitedFont(QStringLiteral("Arial"));
    book->VisitedColor = Color(0x0000FF);
    book->VisitedUnderline = true;
    // The spelling differs from Arial in case alone, which still counts as alike for joining the
    // selectors.
    book->HoverFont(QStringLiteral("arial"));
    book->HoverColor = Color(0x0000FF);
    book->HoverUnderline = true;
    EXPECT_EQ(CSS::LinkStyleStr(*book),
        S("a[href]:link, a[href]:visited, a[href]:hover  {\nfont-family: Arial;\nfont-weight: normal;\n"
          "text-decoration: underline;\ncolor: #0000FF;\n}\n"));

    // Hover now differs in weight and slant, so it leaves the shared rule while link and visited
    // stay joined. Its own rule keeps the font as spelled for hover, "arial".
    book->HoverBold = true;
    book->HoverItalic = true;
    EXPECT_EQ(CSS::LinkStyleStr(*book),
        S("a[href]:link, a[href]:visited  {\nfont-family: Arial;\nfont-weight: normal;\ntext-decoration: underline;\n"
          "color: #0000FF;\n}\na[href]:hover {\nfont-family: arial;\nfont-weight: bold;\nfont-style: italic;\n"
          "text-decoration: underline;\ncolor: #0000FF;\n}\n"));
}

TEST_F(BookStyleSheetTest, CaptionDeclarations)
{
    // With no caption font and the book's own size there is nothing to declare, and just the
    // opening line end is left.
    EXPECT_EQ(CSS::BuildCaptionStyle(*book), S("\n"));

    book->CaptionFont(QStringLiteral("VERDANA"));
    // A font equal to the book's apart from case is left out like an unset one.
    EXPECT_EQ(CSS::BuildCaptionStyle(*book), S("\n"));

    // In a font list the names are quoted one by one: the name with blanks gets quotes, serif
    // stays bare.
    book->CaptionFont(QStringLiteral("Times New Roman, serif"));
    book->CaptionSize = 9;
    book->CaptionColor = Color(0x808080);
    book->CaptionBold = true;
    book->CaptionItalic = true;
    book->CaptionUnderline = true;
    EXPECT_EQ(CSS::BuildCaptionStyle(*book),
        S("\n  font-family: \"Times New Roman\", serif;\n  font-size: 9pt;\n  color: #808080;\n"
          "  font-weight: bold;\n  font-style: italic;\n  text-decoration: underline;\n"));
}

// --- The book style sheet ---

TEST_F(BookStyleSheetTest, WholeStyleSheetOfASmallBook)
{
    book->HasSubIndexLinks = true;
    book->SubIndexFontSize = 10;
    book->ShowPrintPageLink = true;
    // Stored without a selector, so the sheet puts ".Style1" in front.
    CSS::AppendStyleToDict(run, S(" {\n  font-weight: bold; \n}"), QString());
    // Stored with its own name in front, so the sheet adds just the dot. Both forms end up as
    // complete rules.
    run.StylesDict->SetValue(S("Note"), S("Note {\n  color: green;\n}"));

    // The order matters as much as the texts: base rule, page links, navigation links, caption,
    // then the classes as registered. Here the body and pagelinks declarations are not indented,
    // unlike those of GetStylesFileStr.
    EXPECT_EQ(CSS::StyleDefinitionContent(run, *book, true, false),
        S("body, p, td {\nfont-family: Verdana;\nfont-size: 12pt;\n}\n"
          ".pagelinks {\nfont-size: 10pt;\nline-height: 175%;\n}\n"
          ".navlinks {\n  font-size: 12pt;\n}\n"
          ".zov-caption {\n}\n"
          ".Style1 {\n  font-weight: bold; \n}\n"
          ".Note {\n  color: green;\n}\n"));
    // Building the sheet also writes the navigation link size back into the book, here the book's
    // own 12.
    EXPECT_EQ(book->navlinktextsize, 12);
}

TEST_F(BookStyleSheetTest, NavigationLinkRuleAndItsSize)
{
    // Stored even when no rule is written.
    EXPECT_EQ(CSS::StyleDefinitionContent(run, *book, false, false),
        S("body, p, td {\nfont-family: Verdana;\nfont-size: 12pt;\n}\n"));
    EXPECT_EQ(book->navlinktextsize, 12);

    // A size already set is kept and not replaced by the book's 12.
    book->navlinktextsize = 8;
    EXPECT_TRUE(
        CSS::StyleDefinitionContent(run, *book, false, true).endsWith(S(".navlinks {\n  font-size: 8pt;\n}\n")));
}

// The converter leaves paragraphs in the book's alignment bare: a centred or right-aligned
// book's body rule carries that alignment, in the page's rules and in the style sheet file.
TEST_F(BookStyleSheetTest, BodyRuleCarriesTheBooksTextAlignment)
{
    // Alignment 1 gives center and 2 gives right; 0 and 3 add no declaration.
    const struct {
        qint32 textalign;
        const char* declaration;
    } cases[] = { { 0, "" }, { 1, "text-align: center;\n" }, { 2, "text-align: right;\n" }, { 3, "" } };
    for (const auto& c : cases) {
        book->textalign = c.textalign;
        EXPECT_TRUE(CSS::StyleDefinitionContent(run, *book, false, false)
                        .startsWith(S("body, p, td {\nfont-family: Verdana;\nfont-size: 12pt;\n") + S(c.declaration)
                            + S("}\n")))
            << c.textalign;
        const QString file = CSS::GetStylesFileStr(run, true, book.get());
        // This sheet indents its declarations by two blanks, so the indent is expected just when
        // there is a declaration to carry it.
        EXPECT_TRUE(file.startsWith(S("body, p, td {\n  font-family: Verdana;\n  font-size: 12pt;\n")
            + (*c.declaration ? S("  ") + S(c.declaration) : QString()) + S("}\n")))
            << c.textalign << file.toStdString();
    }
}

TEST_F(BookStyleSheetTest, NavigationBoxStylesOnlyOutsideCHM)
{
    // Filled beforehand, so nothing is loaded from a file.
    run.AppleNavLinksStylesStr = S("#navbox { top: 0; }\n");
    book->AppleNavLinks = true;
    // GetAppleNavStyles puts a line end in front of the styles, which leaves a blank line after
    // the body rule.
    EXPECT_TRUE(CSS::StyleDefinitionContent(run, *book, false, false).endsWith(S("}\n\n#navbox { top: 0; }\n")));
    EXPECT_EQ(CSS::GetAppleNavStyles(run, book.get()), S("\n#navbox { top: 0; }\n"));

    // The target alone switches the styles off: AppleNavLinks is still set and the text is still
    // in the run.
    book->Target(QStringLiteral("chm (windows html viewer)"));
    EXPECT_FALSE(CSS::StyleDefinitionContent(run, *book, false, false).contains(S("navbox")));
    EXPECT_EQ(CSS::GetAppleNavStyles(run, book.get()), QString());
    EXPECT_EQ(CSS::GetAppleNavStyles(run, nullptr), QString());
}

// A CHM book's chapter sub-index rule follows the CHM book's own switch and size, in both style
// sheets; the web book's pair is left for web books.
TEST_F(BookStyleSheetTest, CHMSubIndexRuleTakesTheCHMSwitchAndSize)
{
    book->Target(QStringLiteral("chm (windows html viewer)"));
    book->HasSubIndexLinks = true;
    book->SubIndexFontSize = 9;
    // The web pair is set and the CHM switch is not, so a CHM book writes no rule in either sheet.
    EXPECT_FALSE(CSS::GetStylesFileStr(run, true, book.get()).contains(S(".pagelinks")));
    EXPECT_FALSE(CSS::StyleDefinitionContent(run, *book, false, false).contains(S(".pagelinks")));
    book->HasCHMSubindex = true;
    book->CHMSubIndexFontSize = 11;
    // 11 comes from the CHM size, not the web book's 9. The two sheets differ in the indent of the
    // declaration.
    EXPECT_TRUE(CSS::GetStylesFileStr(run, true, book.get()).contains(S(".pagelinks {\n  font-size: 11pt;")));
    EXPECT_TRUE(CSS::StyleDefinitionContent(run, *book, false, false).contains(S(".pagelinks {\nfont-size: 11pt;")));
}

TEST_F(BookStyleSheetTest, AppleLinksLeaveTheFirstClassOnTheLastLinkLine)
{
    book->linkdefault = false;
    book->AppleStyleLinks = true;
    CSS::AppendStyleToDict(run, S(" {\n  font-weight: bold; \n}"), QString());
    // The Apple link text has no closing line end, so the class selector follows its last brace
    // directly, which CSS reads as two rules.
    EXPECT_TRUE(CSS::StyleDefinitionContent(run, *book, false, false)
                    .endsWith(S("\na[href]:visited {\n  color: #011E57;\n}.Style1 {\n  font-weight: bold; \n}\n")));
}

TEST_F(BookStyleSheetTest, BaseRulesOfIndexAndFramesPages)
{
    // Three ways to an empty sheet: no registry, base rules wanted without a book, and class rules
    // wanted with none registered.
    RunState noRegistry;
    EXPECT_EQ(CSS::GetStylesFileStr(noRegistry, true, book.get()), QString());
    EXPECT_EQ(CSS::GetStylesFileStr(run, true, nullptr), QString());
    EXPECT_EQ(CSS::GetStylesFileStr(run, false, nullptr), QString());

    // For a bullet list the li rule has its line height and no list type.
    book->ContentsListType = QStringLiteral("BULLET");
    EXPECT_EQ(CSS::GetStylesFileStr(run, true, book.get()),
        S("body, p, td {\n  font-family: Verdana;\n  font-size: 12pt;\n}\n\nli {\n  line-height: 150%;\n}\n"));

    struct Case {
        const char* listType;
        const char* line;
    };
    // Another list type is copied as spelled, upper case included, and an empty one leaves the
    // value blank.
    for (const Case& c :
        { Case { "Upper-Alpha", "list-style-type: Upper-Alpha\n" }, Case { "", "list-style-type: \n" } }) {
        book->ContentsListType = S(c.listType);
        EXPECT_TRUE(
            CSS::GetStylesFileStr(run, true, book.get()).contains(S("  line-height: 150%;\n") + S(c.line) + u'}'));
    }

    book->HasSubIndexLinks = true;
    book->SubIndexFontSize = 9;
    book->linkdefault = false;
    book->AppleStyleLinks = true;
    const QString text = CSS::GetStylesFileStr(run, true, book.get());
    // Page links come before the list rule, and the link rules close the sheet, again without a
    // line end.
    EXPECT_TRUE(text.contains(S(".pagelinks {\n  font-size: 9pt;\n  line-height: 175%;\n}\n\nli {")));
    EXPECT_TRUE(text.endsWith(S("}\n\na[href]:link {\n  color: #3366CC;\n  text-decoration: none;\n}\n"
                                "a[href]:hover {\n  text-decoration: underline;\n}\n"
                                "a[href]:visited {\n  color: #011E57;\n}")));
}

TEST_F(BookStyleSheetTest, RegisteredClassRules)
{
    // Four kinds of entry: a bare block gets the dot and the key, a text starting with its own key
    // gets the dot, and a text that does neither or an entry under the empty key is left out.
    run.StylesDict->SetValue(S("Quote"), S(" {\n  font-style: italic; \n}"));
    run.StylesDict->SetValue(S("Warning"), S("Warning {\n  color: red;\n}"));
    run.StylesDict->SetValue(S("Bare"), S("bare"));
    run.StylesDict->SetValue(QString(), S(" {\n  color: blue;\n}"));
    int yields = 0;
    // The callback counts how often the loop over the registry yields. It runs once per entry, so
    // the two entries that give no rule are counted too.
    const BusyScope busy([&yields] { ++yields; });
    EXPECT_EQ(CSS::GetStylesFileStr(run, false, nullptr),
        S(".Quote {\n  font-style: italic; \n}\n.Warning {\n  color: red;\n}\n"));
    EXPECT_EQ(yields, 4);
}

// --- Navigation-bar styles ---

TEST_F(BookStyleSheetTest, NavigationBarFileDropsItsOpeningComment)
{
    const QString file = pDir.filePath(QStringLiteral("NavBar.css"));
    struct Case {
        const char* content;
        const char* expected;
    };
    // The opening comment goes together with the line end after it, CRLF as well. A comment that
    // is never closed takes the rest of the file with it.
    const Case cases[] = {
        { "/* Navigation bar */\n#navbox { top: 0; }\n", "#navbox { top: 0; }\n" },
        { "/* Navigation bar */\r\n#navbox { top: 0; }", "#navbox { top: 0; }" },
        { "\n  /* after blank lines */\n#navbox { top: 0; }", "#navbox { top: 0; }" },
        // Without a header comment the file is all rules, a comment among them included.
        { "#navbox { top: 0; }", "#navbox { top: 0; }" },
        { "#navbox { top: 0; }\n/* the links */\n.navlink { color: red; }",
            "#navbox { top: 0; }\n/* the links */\n.navlink { color: red; }" },
        // The comment's end on the line of the first rule leaves that rule whole.
        { "/* bar */#navbox { top: 0; }", "#navbox { top: 0; }" },
        { "", "DEFAULT" },
        { "/* only a comment */", "" },
        { "/* a comment never closed\n#navbox { top: 0; }", "" },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TestSupport::WriteFile(file, c.content));
        // The fallback text also loses its opening comment, so an empty file gives DEFAULT. A file
        // holding just a comment is not empty and does not fall back.
        CSS::LoadAppleNavStyles(run, file, S("/**/\nDEFAULT"));
        EXPECT_EQ(run.AppleNavLinksStylesStr, S(c.expected)) << c.content;
    }

    // A file that does not exist falls back in the same way as an empty one.
    CSS::LoadAppleNavStyles(run, pDir.filePath(QStringLiteral("missing.css")), S("/* d */\nrules"));
    EXPECT_EQ(run.AppleNavLinksStylesStr, S("rules"));
    // A FIFO in the file's place is not waited on.
    const QString fifo = pDir.filePath(QStringLiteral("fifo.css"));
    // Opening a FIFO for reading normally blocks until something writes to it, so a plain open
    // would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CSS::LoadAppleNavStyles(run, fifo, S("/* d */\nfifo rules"));
    EXPECT_EQ(run.AppleNavLinksStylesStr, S("fifo rules"));
    // With neither a path nor a fallback the result is empty, and it replaces the rules loaded
    // before.
    CSS::LoadAppleNavStyles(run, QString(), QString());
    EXPECT_EQ(run.AppleNavLinksStylesStr, QString());
}

TEST_F(BookStyleSheetTest, NavigationStylesAreLoadedFromTheUsersFileWhenEmpty)
{
    // Checked before use, since the test writes to this path.
    const QString userFile = Globals::AppleNavBarFile();
    ASSERT_FALSE(userFile.isEmpty());
    ASSERT_TRUE(TestSupport::WriteFile(userFile, "/* mine */\n#navbox { color: red; }\n"));
    book->AppleNavLinks = true;

    // The run's text is still empty, so this call reads the file, drops its comment and keeps the
    // rest.
    EXPECT_EQ(CSS::GetAppleNavStyles(run, book.get()), S("\n#navbox { color: red; }\n"));
    // Kept for the rest of the application's run: a new build does not reload it.
    ASSERT_TRUE(TestSupport::WriteFile(userFile, "/* mine */\nchanged\n"));
    run.BeginBuild(false);
    EXPECT_EQ(CSS::GetAppleNavStyles(run, book.get()), S("\n#navbox { color: red; }\n"));
    // Removed so that the file cannot be picked up by a later test that finds its own text empty.
    QFile::remove(userFile);
}

} // namespace
