/*
 * Exercises the formatting of quick style chunks, the stretches of text between an opener that
 * names a style and its closer. Each test fills a QTextDocument with formatted runs, runs the
 * check against a small in-memory library whose callbacks record what was asked of them, and then
 * reads single characters back to see which look they carry. The cases run from known, unknown,
 * empty and malformed names to the page base, the editor's selection and pages stored as RTF. Most
 * expected positions are offsets counted by hand from the chunk texts.
 */
#include "windows/editor/QuickStyleCheck.h"
#include "TestText.h"
#include "model/PageStore.h"
#include "model/StyleDef.h"
#include "widgets/RTFReader.h"
#include "widgets/RTFWriter.h"
#include "widgets/StyledTextFormat.h"

#include "TestPrompts.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>

namespace {

using Look = StyledTextFormat::CharStyle;

// The chunk has 33 characters: 16 of opener (0 to 15), 7 of text (16 to 22) and 10 of closer (23
// to 32). The offset 17 used in the tests below therefore falls on the first "a" of "careful", and
// a new text here has to keep that offset between the tags.
const QString kChunk = S("[[style=\"Warn\"]]careful[[/style]]");

// A document of plain runs, each with its own look.
struct Run {
    QString text;
    Look look;
};

Look Plain(const char* font = "Helvetica", int points = 12)
{
    Look look;
    look.font = S(font);
    // Looks count in half points, so the default 12 points become 24, while StyleDef and the page
    // base take whole points.
    look.halfPoints = points * 2;
    return look;
}

void Fill(QTextDocument& document, const QList<Run>& runs)
{
    QTextCursor cursor(&document);
    for (const Run& run : runs)
        cursor.insertText(run.text, StyledTextFormat::FormatOf(run.look));
}

// Gives the look of the character at the position. QTextCursor::charFormat describes the character
// before the cursor, so the cursor is set one further on: for position 0 it stands at 1. The
// const_cast is needed because a cursor takes a non-const document, though nothing is changed
// through it here.
Look LookAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position + 1);
    return StyledTextFormat::StyleOf(cursor.charFormat(), document.defaultFont());
}

std::shared_ptr<StyleDef> Style(const char* font, qint32 size, bool bold, Color colour)
{
    auto style = std::make_shared<StyleDef>(S(font), size);
    style->Bold = bold;
    style->FontColor = colour;
    return style;
}

// Stands in for the style library and keeps a record of the calls. Keys are lower case, so "New"
// and "NEW" reach the same entry, and a test that seeds the map directly must use a lower case key
// such as "warn".
struct Library {
    std::map<QString, std::shared_ptr<StyleDef>> styles;
    QStringList defined;
    int listUpdates = 0;

    // The callbacks capture the address of this object, so it has to stay in place and outlive
    // each check that is built from them.
    QuickStyleCheck::Library Hooks()
    {
        QuickStyleCheck::Library hooks;
        hooks.GetQuickStyle = [this](const QString& name) {
            const auto at = styles.find(name.toLower());
            return at == styles.end() ? nullptr : at->second;
        };
        hooks.SetQuickStyle = [this](const QString& name, const std::shared_ptr<StyleDef>& style) {
            // The name is recorded as it was passed, before folding, so a test can see which
            // spelling was used for the definition.
            defined.append(name);
            styles[name.toLower()] = style;
        };
        hooks.UpdateList = [this] { ++listUpdates; };
        return hooks;
    }
};

// Differs from the Helvetica 12 of Plain and from the fonts and sizes of the test styles, so a
// result of Georgia 14 can only have come from the page base.
const QuickStyleCheck::PageBase kBase { S("Georgia"), 14 };

} // namespace

TEST(QuickStyleCheck, AKnownStyleGivesTheWholeChunkItsFormats)
{
    Library library;
    library.styles[S("warn")] = Style("Courier", 18, true, Color(0xCC0000));
    QTextDocument document;
    Fill(document, { { S("before "), Plain() }, { kChunk, Plain() }, { S(" after"), Plain() } });
    TestPrompts prompts;
    QuickStyleCheck check(library.Hooks(), &prompts);

    const auto missing = check.CheckStyles(document, kBase, true);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_TRUE(prompts.alerts.isEmpty());

    Look styled = Plain("Courier", 18);
    styled.bold = true;
    styled.color = Color(0xCC0000);
    // The chunk starts at 7 and ends at 39. The checks probe both sides of each border: 6 and 40
    // must keep the plain look, while 7 and 39, which belong to the tags, must be styled like the
    // text between them.
    const int start = int(S("before ").size());
    EXPECT_EQ(LookAt(document, start - 1), Plain()) << "the text before";
    EXPECT_EQ(LookAt(document, start), styled) << "the opener";
    EXPECT_EQ(LookAt(document, start + 17), styled) << "the styled text";
    EXPECT_EQ(LookAt(document, start + int(kChunk.size()) - 1), styled) << "the closer";
    EXPECT_EQ(LookAt(document, start + int(kChunk.size())), Plain()) << "the text after";
    EXPECT_EQ(document.toPlainText(), S("before ") + kChunk + S(" after"));
}

TEST(QuickStyleCheck, BaseFontAndSizeStandInWhereTheStyleSaysSo)
{
    Library library;
    auto style = Style("Courier", 18, false, Color(0x0000FF));
    // With both flags set, Georgia 14 has to win over the style's own Courier 18, while the colour
    // still comes from the style. Position 20, read below, lies inside "careful".
    style->UseBaseFont = true;
    style->UseBaseSize = true;
    library.styles[S("warn")] = style;
    QTextDocument document;
    Fill(document, { { kChunk, Plain() } });
    QuickStyleCheck(library.Hooks(), nullptr).CheckStyles(document, kBase, true);

    Look expected = Plain("Georgia", 14);
    expected.color = Color(0x0000FF);
    EXPECT_EQ(LookAt(document, 20), expected);
}

TEST(QuickStyleCheck, MalformedOpenersAreSkippedAndTheScanGoesOn)
{
    // A later chunk's quote or closer would complete an opener, so the openers that lack one
    // come last; the one whose closer comes before its quote stands before a good chunk.
    struct Case {
        const char* what;
        const char* broken;
        bool brokenFirst;
    };
    const Case cases[] = {
        { "no closing quote", " [[style=\"Broken]] x [[/style]]", false },
        { "closer before the quote", "[[style=\"Broken[[/style]] \" ", true },
        { "no closer at all", " [[style=\"Broken\"]] x", false },
    };
    for (const Case& c : cases) {
        Library library;
        library.styles[S("warn")] = Style("Courier", 18, true, Color());
        // The name in the broken openers is a defined style too. If one of them were taken for a
        // chunk, its text would turn bold and the check below would notice.
        library.styles[S("broken")] = Style("Courier", 18, true, Color());
        QTextDocument document;
        const QString broken = S(c.broken);
        if (c.brokenFirst)
            Fill(document, { { broken, Plain() }, { kChunk, Plain() } });
        else
            Fill(document, { { kChunk, Plain() }, { broken, Plain() } });
        TestPrompts prompts;
        const auto missing = QuickStyleCheck(library.Hooks(), &prompts).CheckStyles(document, kBase, true);

        EXPECT_TRUE(missing.IsEmpty()) << c.what;
        // Broken text that comes last begins with a blank, so its opener stands at 33 + 1 = 34. In
        // the case that comes first the opener is at 0 and the good chunk follows after the 28
        // broken characters.
        const int brokenAt = c.brokenFirst ? 0 : int(kChunk.size()) + 1;
        const int chunkAt = c.brokenFirst ? int(broken.size()) : 0;
        EXPECT_FALSE(LookAt(document, brokenAt + 3).bold) << c.what;
        EXPECT_TRUE(LookAt(document, chunkAt + 17).bold) << c.what << ": the good chunk";
    }
}

TEST(QuickStyleCheck, AnEmptyNameKeepsItsFormatsAndIsNotReported)
{
    Library library;
    QTextDocument document;
    Look red = Plain();
    red.color = Color(0xFF0000);
    Fill(document, { { S("[[style=\"\"]]text[[/style]]"), red } });
    TestPrompts prompts;
    const auto missing = QuickStyleCheck(library.Hooks(), &prompts).CheckStyles(document, kBase, true);
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_TRUE(library.defined.isEmpty());
    // The opener with its empty name takes 12 characters, so 14 is the "x" of "text".
    EXPECT_EQ(LookAt(document, 14), red);
}

TEST(QuickStyleCheck, AnUnknownStyleIsDefinedFromItsFirstChunkAndReportedOnce)
{
    Library library;
    QTextDocument document;
    Look first = Plain("Verdana", 10);
    first.italic = true;
    first.color = Color(0x00AA00);
    // Differs from the first chunk's name only in case and has another look. It must neither
    // define a second style nor change the one made from Verdana 10.
    const QString later = S("[[style=\"NEW\"]]later[[/style]]");
    Fill(document,
        { { S("[[style=\"New\"]]first[[/style]] "), first }, { later, Plain("Times", 20) },
            { S("[[style=\"Other\"]]x[[/style]]"), Plain() } });
    TestPrompts prompts;
    int yields = 0;
    QuickStyleCheck check(library.Hooks(), &prompts, [&yields] { ++yields; });
    const auto missing = check.CheckStyles(document, kBase, true);

    ASSERT_EQ(missing.Keys(), (QList<QString> { S("New"), S("Other") }));
    EXPECT_EQ(library.defined, (QStringList { S("New"), S("Other") }));
    // The list is refreshed once for the whole check, although two styles were defined.
    EXPECT_EQ(library.listUpdates, 1);
    // There are three chunks, and the test asks for at least one yield per chunk without fixing
    // the exact number.
    EXPECT_GE(yields, 3);
    const StyleDef& made = *library.styles[S("new")];
    EXPECT_EQ(made.StyleName, S("New"));
    EXPECT_EQ(made.FontName, S("Verdana"));
    EXPECT_EQ(made.Size, 10);
    EXPECT_TRUE(made.Italic);
    EXPECT_FALSE(made.Bold);
    EXPECT_EQ(made.FontColor, Color(0x00AA00));
    EXPECT_FALSE(made.UseBaseFont);
    EXPECT_FALSE(made.UseBaseSize);

    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_TRUE(prompts.alertBeeps.first());
    EXPECT_TRUE(prompts.alerts.first().startsWith(S("There were styles referenced in this file for which you did not "
                                                    "have style definitions.")));
    EXPECT_TRUE(prompts.alerts.first().endsWith(S("\nThe missing styles were:\n\nNew, Other")));
    // The first run is 31 characters long, so 40 is the "N" in the opener of the later chunk. It
    // stays Times 20 even though the library now holds a style of that name.
    EXPECT_EQ(LookAt(document, 40), Plain("Times", 20)) << "an unknown style's chunks keep their formats";
}

TEST(QuickStyleCheck, MixedLooksFallBackToThePageBase)
{
    QTextDocument document;
    Look bold = Plain("Verdana", 10);
    bold.bold = true;
    Fill(document, { { S("ab"), bold }, { S("cd"), Plain("Times", 20) } });
    // The range covers both runs, which disagree in font, size and boldness. Font and size then
    // come from the page base and bold falls back to off, while the range over "ab" alone keeps
    // its own values.
    const auto mixed = QuickStyleCheck::SelTextToStyleDef(document, 0, 4, S("Mixed"), kBase);
    EXPECT_EQ(mixed->FontName, S("Georgia"));
    EXPECT_EQ(mixed->Size, 14);
    EXPECT_FALSE(mixed->Bold);
    const auto uniform = QuickStyleCheck::SelTextToStyleDef(document, 0, 2, S("Bold"), kBase);
    EXPECT_EQ(uniform->FontName, S("Verdana"));
    EXPECT_EQ(uniform->Size, 10);
    EXPECT_TRUE(uniform->Bold);
}

TEST(QuickStyleCheck, UpdateStylesNeitherDefinesNorReports)
{
    Library library;
    library.styles[S("warn")] = Style("Courier", 18, true, Color());
    QTextDocument document;
    Fill(document, { { S("[[style=\"Gone\"]]x[[/style]] "), Plain() }, { kChunk, Plain() } });
    TestPrompts prompts;
    QuickStyleCheck(library.Hooks(), &prompts).UpdateStyles(document, kBase);
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_TRUE(library.defined.isEmpty());
    EXPECT_EQ(library.listUpdates, 0);
    EXPECT_TRUE(LookAt(document, 30 + 17).bold);
}

TEST(QuickStyleCheck, TheEditorsSelectionStays)
{
    Library library;
    library.styles[S("warn")] = Style("Courier", 18, true, Color());
    QTextEdit edit;
    Fill(*edit.document(), { { S("some text "), Plain() }, { kChunk, Plain() } });
    QTextCursor selection = edit.textCursor();
    selection.setPosition(3);
    // The chunk starts at 10, so the selection from 3 to 14 ends inside its opener. Formatting
    // that went through the editor's own cursor would move the anchor or the position.
    selection.setPosition(14, QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);

    QuickStyleCheck(library.Hooks(), nullptr).CheckStyles(*edit.document(), kBase, true);
    EXPECT_EQ(edit.textCursor().anchor(), 3);
    EXPECT_EQ(edit.textCursor().position(), 14);
    EXPECT_TRUE(LookAt(*edit.document(), 12).bold);
}

TEST(QuickStyleCheck, ThePageReaderHookRewritesTheStoredRTF)
{
    Library library;
    library.styles[S("warn")] = Style("Courier", 18, true, Color());
    QTextDocument source;
    Fill(source, { { S("Hello "), Plain() }, { kChunk, Plain() } });
    PageData page;
    page.rtf = RTFWriter::Write(source);
    page.BaseFont = S("Georgia");
    page.BaseSize = 14;

    QuickStyleCheck(library.Hooks(), nullptr).CheckStyles(page, true);
    QTextDocument result;
    RTFReader::Read(page.rtf, result);
    EXPECT_EQ(result.toPlainText(), S("Hello ") + kChunk);
    EXPECT_FALSE(LookAt(result, 2).bold);
    EXPECT_EQ(LookAt(result, 6 + 17).font, S("Courier"));
    EXPECT_TRUE(LookAt(result, 6 + 17).bold);

    // Bound as the page reader's hook, the check runs on every page it reads.
    PageData read;
    read.BaseFont = S("Georgia");
    read.BaseSize = 14;
    PageEditorHooks hooks;
    TestPrompts prompts;
    QuickStyleCheck check(library.Hooks(), &prompts);
    // The hook holds a reference to the check, so the check has to live until the page has been
    // read.
    hooks.checkStyles = [&check](PageData& data) { check.CheckStyles(data, true); };
    QTextDocument unknown;
    Fill(unknown, { { S("[[style=\"Lost\"]]x[[/style]] "), Plain() }, { kChunk, Plain() } });
    // CDATA lets the RTF stand in the XML without escaping. The "]]" of the style tags does not
    // end the section, since only "]]>" does.
    const QByteArray file = "<root><![CDATA[" + RTFWriter::Write(unknown).toUtf8() + "]]><metadata /></root>";
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_buffer(file.constData(), size_t(file.size())));
    ASSERT_TRUE(PageStore::ReadRTFXML(read, xml.first_child(), true, hooks));
    QTextDocument loaded;
    RTFReader::Read(read.rtf, loaded);
    EXPECT_TRUE(LookAt(loaded, 28 + 17).bold);
    EXPECT_EQ(library.defined, QStringList { S("Lost") });
    EXPECT_EQ(prompts.alerts.size(), 1);

    // The string has to come back exactly as it was, so the check may not replace it with freshly
    // written RTF when it finds no chunk.
    const QString plain = S("{\\rtf1 no chunks here}");
    page.rtf = plain;
    QuickStyleCheck(library.Hooks(), nullptr).CheckStyles(page, true);
    EXPECT_EQ(page.rtf, plain) << "a page without chunks is left as stored";
}
