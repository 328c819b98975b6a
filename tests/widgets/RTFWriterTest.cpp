/*
 * Pins down the RTF text that RTFWriter produces, byte for byte, from small documents built by
 * Make. One table of cases feeds two tests: the first compares the output with the expected
 * string, the second reads that output back with RTFReader and writes it again. The later tests
 * cover the formats after reading, partial ranges and selections, and the positions RTFField
 * derives from the written text. Expected strings are put together from shared prefixes, so a
 * change to the header or to the order of control words shows up in nearly the whole table.
 */
#include "widgets/RTFWriter.h"
#include "widgets/RTFReader.h"

#include "rtf/RTFField.h"

#include "StyledDoc.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace StyledDoc;

namespace {

// The outer group stays open here, so each expected string has to end with its own "}". The font
// table holds Helvetica alone, as entry 0; a case that uses a second font has to spell out its
// header instead.
const QString kHeader = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}");
const QString kBlack = QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}\\uc0 ");
// Entry 1 is the colour of Link(), for documents where black text comes before the first link.
// When the link comes first the two entries swap places, and such cases write their table out.
const QString kBlackBlue = QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\\uc0 ");
// The state written before the first character: alignment, font, colour, then size in half-points,
// so 24 means 12 points. Bold, italic and underline go between "\ql" and "\f0" and appear only
// when switched on, which is why cases that begin in such a look do not use this constant.
const QString kStart = QStringLiteral("\\ql\\f0\\cf0\\fs24 ");

// One document and its complete expected output. The name is printed with a failure, since the
// tests loop over the table and the line of the check alone would not tell which case broke.
struct WriterCase {
    const char* name;
    QList<Run> runs;
    // One code per paragraph, counted from the first; an empty list leaves the paragraphs as Make
    // creates them, which is written as "\ql". Code 1 gives "\ql" too: with { 1, 2, 2, 3, 0 } the
    // first paragraph opens with it and the last returns to it, while "\qc" is written once for
    // the two centred paragraphs.
    QList<int> alignments;
    QString expected;
};

QList<WriterCase> WriterCases()
{
    const QString h = kHeader;
    return {
        { "plain", { { QStringLiteral("Hello"), Plain() } }, {}, h + kBlack + kStart + QStringLiteral("Hello}") },
        { "empty document", {}, {}, h + kBlack + kStart + u'}' },
        { "link run between plain runs",
            { { QStringLiteral("Hello "), Plain() }, { QStringLiteral("link"), Link() },
                { QStringLiteral(" after\nnext"), Plain() } },
            {}, h + kBlackBlue + kStart + QStringLiteral("Hello \\b\\ul\\cf1 link\\b0\\ul0\\cf0  after\\par next}") },
        { "first run bold and italic",
            { { QStringLiteral("x"),
                [] {
                    // The look helpers each start from Plain(), so a look that combines two of
                    // them is built by changing a copy in place.
                    CharStyle s = Bold();
                    s.italic = true;
                    return s;
                }() } },
            {}, h + kBlack + QStringLiteral("\\ql\\b\\i\\f0\\cf0\\fs24 x}") },
        { "italic and underline switch off",
            { { QStringLiteral("a"), Italic() }, { QStringLiteral("b"), Underline() },
                { QStringLiteral("c"), Plain() } },
            {}, h + kBlack + QStringLiteral("\\ql\\i\\f0\\cf0\\fs24 a\\i0\\ul b\\ul0 c}") },
        { "alignments change only where they change",
            { { QStringLiteral("Left\nMiddle\nMiddle too\nRight\nDefault"), Plain() } }, { 1, 2, 2, 3, 0 },
            h + kBlack + kStart
                + QStringLiteral("Left\\par\\qc Middle\\par Middle too\\par\\qr Right\\par\\ql Default}") },
        { "fonts, colours and sizes numbered by first use",
            { { QStringLiteral("A"), Plain() },
                { QStringLiteral("B"),
                    [] {
                        // Second font, second colour and a new size at once, so "B" is preceded by
                        // "\f1\cf1\fs28". Run "D" later goes back to Courier in black at 21
                        // half-points and gets "\f1\fs21": the font keeps its number, and the
                        // colour is not repeated because "C" was already black.
                        CharStyle s = Plain(QStringLiteral("Courier"), 28);
                        s.color = Color(0xFF0000);
                        return s;
                    }() },
                { QStringLiteral("C"), Plain() }, { QStringLiteral("D"), Plain(QStringLiteral("Courier"), 21) } },
            {},
            QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Courier;}}"
                           "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\\uc0 ")
                + kStart + QStringLiteral("A\\f1\\cf1\\fs28 B\\f0\\cf0\\fs24 C\\f1\\fs21 D}") },
        { "colour table without empty first entry", { { QStringLiteral("red"), Colored(0xFF8000) } }, {},
            h + QStringLiteral("{\\colortbl\\red255\\green128\\blue0;}\\uc0 ") + kStart + QStringLiteral("red}") },
        { "escapes of backslash and braces", { { QStringLiteral("a\\b{c}d"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("a\\\\b\\{c\\}d}") },
        { "escape right after a paragraph end takes a blank", { { QStringLiteral("x\n\\y\n{"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("x\\par \\\\y\\par \\{}") },
        { "non-ASCII as \\u escapes with the blank rules",
            { { QStringLiteral("caf\u00e9 au lait \u00e9\u2019s \u00e9\nn"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("caf\\u233  au lait \\u233\\u8217 s \\u233\\par n}") },
        { "astral character is one escape of its code point", { { QStringLiteral("a\U0001F600"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("a\\u128512 }") },
        { "escape before a style change keeps its blank",
            { { QStringLiteral("\u00e9"), Plain() }, { QStringLiteral("b"), Bold() } }, {},
            h + kBlack + kStart + QStringLiteral("\\u233 \\b b}") },
        { "paragraph end before a style change has no blank",
            { { QStringLiteral("a\n"), Plain() }, { QStringLiteral("b"), Bold() } }, {},
            h + kBlack + kStart + QStringLiteral("a\\par\\b b}") },
        { "digits after a paragraph end", { { QStringLiteral("1\n2\n\n3"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("1\\par 2\\par\\par 3}") },
        { "tab stays, control characters become escapes", { { QStringLiteral("a\tb") + QChar(0x01) + u'c', Plain() } },
            {}, h + kBlack + kStart + QStringLiteral("a\tb\\u1 c}") },
        { "markup tags are plain text",
            { { QStringLiteral("[[anchor name=\"x\"]]y[[/anchor]] [[str-1]]z[[/str-1]]"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("[[anchor name=\"x\"]]y[[/anchor]] [[str-1]]z[[/str-1]]}") },
        { "paragraph end in its own look", { { QStringLiteral("a\n"), Plain() }, { QString(), Bold() } }, {},
            h + kBlack + kStart + QStringLiteral("a\\b \\par}") },
        { "paragraph end after a link is not part of it",
            { { QStringLiteral("x"), Link() }, { QStringLiteral("\ny"), Plain() } }, {},
            h + QStringLiteral("{\\colortbl\\red0\\green0\\blue255;\\red0\\green0\\blue0;}\\uc0 ")
                + QStringLiteral("\\ql\\b\\ul\\f0\\cf0\\fs24 x\\b0\\ul0\\cf1 \\par y}") },
        { "paragraph end before a link that starts the next paragraph is not part of it",
            { { QStringLiteral("a"), Plain() }, { QStringLiteral("\nlink"), Link() },
                { QStringLiteral(" b"), Plain() } },
            {}, h + kBlackBlue + kStart + QStringLiteral("a\\par\\b\\ul\\cf1 link\\b0\\ul0\\cf0  b}") },
        { "paragraph end between two links loses the underline",
            { { QStringLiteral("x"), Link() }, { QStringLiteral("\ny"), Link() } }, {},
            h + QStringLiteral("{\\colortbl\\red0\\green0\\blue255;}\\uc0 ")
                + QStringLiteral("\\ql\\b\\ul\\f0\\cf0\\fs24 x\\ul0 \\par\\ul y}") },
        { "empty first paragraph: its end carries the look",
            { { QString(), Italic() }, { QStringLiteral("\nz"), Plain() } }, {},
            h + kBlack + kStart + QStringLiteral("\\par z}") },
        { "empty document keeps its look", { { QString(), Italic() } }, {},
            h + kBlack + QStringLiteral("\\ql\\i\\f0\\cf0\\fs24 }") },
        { "empty paragraphs in another look than the paragraph end before them",
            { { QStringLiteral("a\n"), Plain() }, { QString(), Bold() }, { QStringLiteral("\n"), Plain() },
                { QString(), Italic() } },
            { 0, 3, 2 }, h + kBlack + kStart + QStringLiteral("a\\b \\par\\qr\\b0\\i \\par\\qc }") },
        { "empty centred paragraph keeps its alignment", { { QStringLiteral("a\n\nb"), Plain() } }, { 0, 2, 0 },
            h + kBlack + kStart + QStringLiteral("a\\par\\qc \\par\\ql b}") },
    };
}

TEST(RTFWriter, StoredFormOfDocuments)
{
    // EXPECT rather than ASSERT lets the loop go on, so one run reports each case that differs.
    for (const WriterCase& c : WriterCases()) {
        const auto document = Make(c.runs, c.alignments);
        EXPECT_EQ(RTFWriter::Write(*document), c.expected) << c.name;
    }
}

// Writing must be stable: what the reader makes of the output has to produce the same output
// again. A look or alignment lost in reading would show in the second writing even where the plain
// text still matches.
TEST(RTFWriter, WriteReadWriteGivesTheSameBytes)
{
    for (const WriterCase& c : WriterCases()) {
        const auto document = Make(c.runs, c.alignments);
        const QString first = RTFWriter::Write(*document);
        // A new document for each case, so no text or format is carried over from the one before.
        QTextDocument again;
        const RTFReader::Result result = RTFReader::Read(first, again);
        // The reader must accept the writer's output without a warning; the warnings are joined
        // into the message to show what it objected to.
        EXPECT_TRUE(result.warnings.isEmpty()) << c.name << ": " << result.warnings.join(u'|').toStdString();
        EXPECT_EQ(again.toPlainText(), document->toPlainText()) << c.name;
        EXPECT_EQ(RTFWriter::Write(again), first) << c.name;
    }
}

// Looks at the formats in the document that was read, where the round trip above compares only
// text.
TEST(RTFWriter, ReadBackKeepsLooksAndAlignments)
{
    // The text is "one two", a paragraph end, then "three": "two" takes positions 4 to 6, the
    // paragraph end 7 and "three" 8 to 12.
    const auto document = Make({ { QStringLiteral("one "), Plain() }, { QStringLiteral("two"), Link() },
                                   { QStringLiteral("\nthree"), Plain(QStringLiteral("Courier"), 30) } },
        { 0, 3 });
    QTextDocument again;
    RTFReader::Read(RTFWriter::Write(*document), again);
    const QFont base = again.defaultFont();
    QTextCursor cursor(&again);
    // QTextCursor::charFormat describes the character before the cursor, so position 6 reads the
    // character at 5. Position 4 would still give the look of the blank in front of "two".
    cursor.setPosition(6); // inside "two"
    EXPECT_EQ(StyledTextFormat::StyleOf(cursor.charFormat(), base), Link());
    cursor.setPosition(10); // inside "three"
    EXPECT_EQ(StyledTextFormat::StyleOf(cursor.charFormat(), base), Plain(QStringLiteral("Courier"), 30));
    EXPECT_EQ(StyledTextFormat::AlignmentCode(again.begin().blockFormat()), 0);
    EXPECT_EQ(StyledTextFormat::AlignmentCode(again.begin().next().blockFormat()), 3);
}

TEST(RTFWriter, SelectedRanges)
{
    const auto document = Make({ { QStringLiteral("Hello "), Plain() }, { QStringLiteral("bold"), Bold() },
                                   { QStringLiteral(" end\ncentre"), Plain() } },
        { 0, 2 });
    // "Hello bold end" is 0..13, the paragraph end 14, "centre" 15..20.
    const struct {
        int start;
        // Exclusive: 6 to 10 yields exactly "bold", and equal positions yield the opening state
        // with no text.
        int end;
        // Only what follows the colour table. The header can be shared because the whole document
        // uses one font and one colour.
        QString body;
    } cases[] = {
        { 2, 8, kStart + QStringLiteral("llo \\b bo}") },
        { 6, 10, QStringLiteral("\\ql\\b\\f0\\cf0\\fs24 bold}") },
        { 12, 17, kStart + QStringLiteral("nd\\par\\qc ce}") },
        // A range that starts at a paragraph end starts with the look there, then "\par".
        { 14, 16, kStart + QStringLiteral("\\par\\qc c}") },
        { 3, 3, kStart + u'}' },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RTFWriter::Write(*document, c.start, c.end), kHeader + kBlack + c.body) << c.start << "-" << c.end;
    }

    // The anchor is at 8 and the position at 2, a selection made backwards. It must give the same
    // output as the range from 2 to 8.
    QTextCursor selection(document.get());
    selection.setPosition(8);
    selection.setPosition(2, QTextCursor::KeepAnchor);
    EXPECT_EQ(RTFWriter::Write(selection), RTFWriter::Write(*document, 2, 8));
    // Out-of-range positions are held to the document.
    EXPECT_EQ(RTFWriter::Write(*document, -5, 1000), RTFWriter::Write(*document));
}

TEST(RTFWriter, FontTableOnlyListsFontsOfTheRange)
{
    // Courier comes first in the document but lies outside the range 2 to 4, so Helvetica must be
    // the sole entry and get number 0. Numbering by the whole document would give "\f1" here.
    const auto document
        = Make({ { QStringLiteral("aa"), Plain(QStringLiteral("Courier")) }, { QStringLiteral("bb"), Plain() } });
    EXPECT_EQ(RTFWriter::Write(*document, 2, 4), kHeader + kBlack + kStart + QStringLiteral("bb}"));
}

// The scanner's fragment keys are 1-based positions in the editor's plain text: each key minus
// one must be the document position where that fragment starts.
TEST(RTFWriter, ScannerPositionsAreDocumentPositions)
{
    const struct {
        const char* name;
        QList<StyledDoc::Run> runs;
        // The texts of the link fragments in document order. Paragraph ends are not part of them,
        // even where the run handed to Make begins with one.
        QStringList links;
    } cases[] = {
        { "after paragraphs and escapes",
            { { QStringLiteral("a\\b {x}\n\ncaf\u00e9 "), Plain() }, { QStringLiteral("first"), Link() },
                { QStringLiteral(" then "), Bold() }, { QStringLiteral("second"), Link() },
                { QStringLiteral(" end"), Plain() } },
            { QStringLiteral("first"), QStringLiteral("second") } },
        { "after astral and markup",
            { { QStringLiteral("\U0001F600\U0001F601 [[anchor name=\"a\"]]x[[/anchor]]\n"), Italic() },
                { QStringLiteral("l\u00efnk"), Link() }, { QStringLiteral("\u2019 tail"), Colored(0x336699) } },
            { QStringLiteral("l\u00efnk") } },
        { "link ending a paragraph",
            { { QStringLiteral("see "), Plain() }, { QStringLiteral("there"), Link() },
                { QStringLiteral("\nnext "), Plain() }, { QStringLiteral("again"), Link() } },
            { QStringLiteral("there"), QStringLiteral("again") } },
        { "links opening paragraphs",
            { { QStringLiteral("a"), Plain() }, { QStringLiteral("\nfirst"), Link() },
                { QStringLiteral(" b"), Plain() }, { QStringLiteral("\nsecond"), Link() },
                { QStringLiteral("\nthird"), Link() }, { QStringLiteral("\n\u2022 "), Plain() },
                { QStringLiteral("fourth"), Link() } },
            { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"), QStringLiteral("fourth") } },
        { "link that is also italic, after a tab",
            { { QStringLiteral("\t"), Plain() },
                { QStringLiteral("it"),
                    [] {
                        // Extra italic must not keep the fragment from being recognised as a link.
                        CharStyle s = Link();
                        s.italic = true;
                        return s;
                    }() },
                { QStringLiteral("."), Plain() } },
            { QStringLiteral("it") } },
    };
    for (const auto& c : cases) {
        const auto document = Make(c.runs);
        const QString plain = document->toPlainText();
        const RTFField field(RTFWriter::Write(*document), QStringLiteral("Helvetica"), 12);
        const auto& styles = field.Styles();
        QStringList links;
        for (int i = 0; i < styles.Count(); ++i) {
            const int start = styles.Key(i) - 1;
            // A fragment ends where the next one starts, and the last one ends with the text. In
            // "see there" the link has key 5, so it starts at 4 and must end at 9 for mid to
            // return "there". Sizes and positions both count UTF-16 units, so each of the two
            // astral characters in the second case takes two.
            const int end = i + 1 < styles.Count() ? styles.Key(i + 1) - 1 : int(plain.size());
            ASSERT_LE(end, plain.size()) << c.name;
            if (styles.ValueAt(i) == u"Link") {
                links.append(plain.mid(start, end - start));
                QTextCursor at(document.get());
                // One past the start, so that charFormat reads the fragment's first character and
                // not the one before it.
                at.setPosition(start + 1);
                // Only the colour is compared, since a link may carry further attributes such as
                // italic.
                EXPECT_EQ(StyledTextFormat::StyleOf(at.charFormat(), document->defaultFont()).color, Color(0x0000FF));
            }
        }
        EXPECT_EQ(links, c.links) << c.name;
        EXPECT_EQ(field.LinkCount, c.links.size()) << c.name;
        // The fragments cover the text up to its end.
        ASSERT_GT(styles.Count(), 0);
        // Keys are 1-based, so a key equal to the size still leaves the last fragment one
        // character.
        EXPECT_LE(styles.Key(styles.Count() - 1), plain.size()) << c.name;
    }
}

} // namespace
