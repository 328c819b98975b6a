/*
 * Feeds RTF from literals, sample files and random pieces to the reader and checks the text,
 * looks, alignments and warnings that come out. Small lookups turn a position or a piece of text
 * into a CharStyle, which the tests compare whole or by field. Many tests also close the circle
 * through the writer: what was read is written, and that stored form must read and write back
 * unchanged. One test first joins pages with the export job and reads the result. The tests share
 * nothing but constants, since each makes its own documents.
 */
#include "widgets/RTFReader.h"
#include "widgets/RTFWriter.h"
#include "widgets/StyledTextFormat.h"

#include "rtf/SaveRTFThread.h"

#include "StyledDoc.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using StyledTextFormat::CharStyle;

namespace {

// The look of the character that starts at position.
CharStyle StyleAt(const QTextDocument& document, int position)
{
    // QTextCursor takes a non-const document. The cast does no harm here because the cursor is
    // moved and read but changes nothing.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // charFormat() describes the character before the cursor, hence the step past it: for position
    // 0 the cursor stands at 1. Don't ask for the position of a paragraph mark, because the cursor
    // would then start the next block and report that block's first character.
    cursor.setPosition(position + 1);
    return StyledTextFormat::StyleOf(cursor.charFormat(), document.defaultFont());
}

// Looks at the first occurrence and there at its first character alone. The text passed must
// therefore not appear earlier in the document, and a change of look further inside it goes
// unnoticed.
CharStyle StyleOfText(const QTextDocument& document, const QString& text)
{
    // The index can serve as a document position because both count UTF-16 units, and a paragraph
    // mark takes one of them in both.
    const int at = int(document.toPlainText().indexOf(text));
    EXPECT_GE(at, 0) << text.toStdString();
    // An ASSERT can't be used in a function that returns a value, so a failed search is reported
    // above and the test goes on at position 0 instead of -1.
    return StyleAt(document, std::max(at, 0));
}

// The codes follow the RTF words in the tests below: 0 for \ql, 2 for \qc and 3 for \qr.
int AlignmentOfParagraph(const QTextDocument& document, int index)
{
    return StyledTextFormat::AlignmentCode(document.findBlockByNumber(index).blockFormat());
}

QString ReadText(const QString& rtf)
{
    QTextDocument document;
    RTFReader::Read(rtf, document);
    // toPlainText() would turn a no-break space into a blank and a line separator into a line
    // feed. The tests that tell these characters apart need the raw text.
    return StyledDoc::RawText(document);
}

const QString kStored = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Courier New;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\\uc0 "
    "\\ql\\f0\\cf0\\fs24 Hello \\b\\ul\\cf1 link\\b0\\ul0\\cf0  after\\par\\qc\\i\\f1\\cf2\\fs36 caf\\u233  "
    "\\\\\\{x\\}\\par\\qr\\i0\\f0\\cf0\\fs24 \\u128512 }");

TEST(RTFReader, ReadsTheStoredForm)
{
    QTextDocument document;
    const RTFReader::Result result = RTFReader::Read(kStored, document);
    EXPECT_TRUE(result.warnings.isEmpty());
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hello link after\ncaf\u00e9 \\{x}\n\U0001F600"));

    EXPECT_EQ(StyleOfText(document, QStringLiteral("Hello")), StyledDoc::Plain());
    EXPECT_EQ(StyleOfText(document, QStringLiteral("link")), StyledDoc::Link());
    // Sizes are in half points, as in \fs36, so 36 means 18 points.
    CharStyle red = StyledDoc::Plain(QStringLiteral("Courier New"), 36);
    red.italic = true;
    red.color = Color(0xFF0000);
    EXPECT_EQ(StyleOfText(document, QStringLiteral("caf")), red);
    // Checked apart from "caf" because an escaped letter and escaped braces lie in between, and
    // these must not disturb the look.
    EXPECT_EQ(StyleOfText(document, QStringLiteral("{x}")), red);
    EXPECT_EQ(AlignmentOfParagraph(document, 0), 0);
    EXPECT_EQ(AlignmentOfParagraph(document, 1), 2);
    EXPECT_EQ(AlignmentOfParagraph(document, 2), 3);

    EXPECT_EQ(RTFWriter::Write(document), kStored);
}

// "\par" and "\u" words run together up to one blank before the text; writing the page again
// gives the stored form back ("\par \u8226" is read the same, written without the blank).
TEST(RTFReader, EscapesRightAfterAParagraphMark)
{
    // Ends with the blank that closes \fs24, so a body starts directly with text. Both the input
    // and the expected output are put together from it, which leaves the body as the one
    // difference.
    const QString head = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}"
                                        "{\\colortbl\\red0\\green0\\blue0;}\\uc0 \\ql\\f0\\cf0\\fs24 ");
    const struct {
        const char* body;
        QString text;
        const char* written; // nullptr: the body itself
    } cases[] = {
        { "one\\par\\u8226 two}", QStringLiteral("one\n\u2022two"), nullptr },
        { "one\\par\\u8226\\u8226 two\\par x}", QStringLiteral("one\n\u2022\u2022two\nx"), nullptr },
        { "one\\par\\par two}", QStringLiteral("one\n\ntwo"), nullptr },
        { "one\\par \\u8226 two}", QStringLiteral("one\n\u2022two"), "one\\par\\u8226 two}" },
    };
    for (const auto& c : cases) {
        const QString rtf = head + QString::fromLatin1(c.body);
        QTextDocument document;
        RTFReader::Read(rtf, document);
        EXPECT_EQ(StyledDoc::RawText(document), c.text) << c.body;
        EXPECT_EQ(RTFWriter::Write(document), head + QString::fromLatin1(c.written ? c.written : c.body)) << c.body;
    }
}

TEST(RTFReader, ColourZeroIsTheFirstListedColourOrTheDefault)
{
    // Without an empty first entry "\cf0" names the first colour; with one it is the default.
    QTextDocument stored;
    RTFReader::Read(QStringLiteral("{\\rtf1{\\colortbl\\red255\\green0\\blue0;}\\cf0 x}"), stored);
    EXPECT_EQ(StyleAt(stored, 0).color, Color(0xFF0000));

    QTextDocument other;
    RTFReader::Read(QStringLiteral("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf0 x\\cf1 y\\cf9 z}"), other);
    // The default colour shows as a missing property, not as black that was set. Reading the
    // colour through StyleAt wouldn't show the difference, so the fragment's own format is asked.
    EXPECT_FALSE(other.begin().begin().fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    // With the empty entry at index 0, red moves to index 1.
    EXPECT_EQ(StyleAt(other, 1).color, Color(0xFF0000));
    EXPECT_EQ(StyleAt(other, 2).color, Color(0)); // an index beyond the table: the default colour
}

TEST(RTFReader, ControlWordsAndSymbols)
{
    const struct {
        QString body;
        // Unknown words vanish but their text stays, whereas a group that starts with \* and an
        // unknown word is dropped whole. A field keeps its shown result and loses its instruction.
        // After \bin4 the next four characters are skipped unread, so the braces and backslashes
        // in them don't count as RTF.
        QString text;
    } cases[] = {
        { QStringLiteral("a\\tab b\\line c"), QStringLiteral("a\tb\u2028c") },
        { QStringLiteral("\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote"),
            QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201c\u201d") },
        { QStringLiteral("non\\~break\\_hyphen\\-soft"), QStringLiteral("non\u00a0break\u2011hyphensoft") },
        { QStringLiteral("raw\r\nline\nends"), QStringLiteral("rawlineends") },
        { QStringLiteral("a\\\nb"), QStringLiteral("a\nb") }, // backslash before a line end is a paragraph
        { QStringLiteral("\\uc1\\u8220\\'93q\\u8221\\'94 \\uc2\\u233 xxy"), QStringLiteral("\u201cq\u201d \u00e9y") },
        { QStringLiteral("{\\uc3\\u233 ab}c"), QStringLiteral("\u00e9c") }, // the skip ends with the group
        { QStringLiteral("\\'93smart\\'94 \\'e9\\'80"), QStringLiteral("\u201csmart\u201d \u00e9\u20ac") },
        { QStringLiteral("\\uc0\\u-4064 \\u0 x"), QStringLiteral("\uf020x") },
        { QStringLiteral("\\uc0\\u55357 lone"), QStringLiteral("\ufffdlone") },
        { QStringLiteral("\\unknownword7 kept{\\*\\unknowndest gone}"), QStringLiteral("kept") },
        { QStringLiteral("a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}b"), QStringLiteral("ashownb") },
        { QStringLiteral("cell1\\cell cell2\\cell\\row next"), QStringLiteral("cell1\tcell2\t\nnext") },
        { QStringLiteral("x{\\pict\\wmetafile8 0102{\\*\\blipuid ab}ff}y"), QStringLiteral("xy") },
        { QStringLiteral("x\\bin4 {}\\\\y"), QStringLiteral("xy") }, // binary data may hold anything
        { QStringLiteral("\\uc0 a\\u13 b\\u8233 c\\u64976 d"), QStringLiteral("a\nb\nc\ufffdd") },
    };
    for (const auto& c : cases) {
        // The blank after \ansi ends that word, so a body may start with plain text without a
        // blank of its own.
        EXPECT_EQ(ReadText(QStringLiteral("{\\rtf1\\ansi ") + c.body + u'}'), c.text) << c.body.toStdString();
    }
}

TEST(RTFReader, GroupsRestoreTheLook)
{
    QTextDocument document;
    // The inner group adds italic to the bold B at 40 half points, and both closing braces must be
    // undone before "d", which has to look like "a" again in every field.
    RTFReader::Read(
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0\\fs20 a{\\b\\f1\\fs40 b{\\i c}}d\\plain e}"),
        document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("abcde"));
    CharStyle a = StyledDoc::Plain(QStringLiteral("A"), 20);
    EXPECT_EQ(StyleAt(document, 0), a);
    CharStyle b = StyledDoc::Plain(QStringLiteral("B"), 40);
    b.bold = true;
    EXPECT_EQ(StyleAt(document, 1), b);
    // The same value is carried on, since "c" inherits all of the outer group's look and adds
    // italic.
    b.italic = true;
    EXPECT_EQ(StyleAt(document, 2), b);
    EXPECT_EQ(StyleAt(document, 3), a);
    // "\plain" goes back to the default look: the document's own font and size.
    EXPECT_EQ(StyleAt(document, 4).font, document.defaultFont().family());
}

TEST(RTFReader, ParagraphPropertiesBelongToTheParagraphTheyEnd)
{
    QTextDocument document;
    RTFReader::Read(
        QStringLiteral("{\\rtf1 one\\qc\\par two\\par\\pard three\\qr\\par{\\qc four}\\par five}"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour\nfive"));
    // Alignment is taken when the paragraph ends. \qc after "one" therefore centres that paragraph
    // and carries over to "two". \pard resets it and \qr sets "three" to the right. The \qc around
    // "four" is gone once its group closes, before \par, so it's right aligned like "five", which
    // ends with the document instead of a \par.
    const int expected[] = { 2, 2, 3, 3, 3 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(AlignmentOfParagraph(document, i), expected[i]) << i;
}

TEST(RTFReader, CodePages)
{
    // A font's character set chooses the code page of its hex escapes.
    EXPECT_EQ(ReadText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f1\\fcharset204 Arial Cyr;}}\\f1 \\'cf\\'f0\\'e8}")),
        QStringLiteral("\u041f\u0440\u0438"));
    // No font sets a character set here, so the page named for the document decides: 0xCF is a
    // Cyrillic letter in 1251.
    EXPECT_EQ(ReadText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1251 \\'cf}")), QStringLiteral("\u041f"));
    // Code pages that are not known read as 1252.
    EXPECT_EQ(ReadText(QStringLiteral("{\\rtf1\\ansi\\ansicpg256 \\'e9\\'99}")), QStringLiteral("\u00e9\u2122"));

    // Raw bytes above 127 outside escapes are characters of the code page.
    QTextDocument document;
    // Uses the overload for bytes, because a QString would already hold decoded characters. A hex
    // escape in a C++ literal runs on as long as hex digits follow: \x93 ends here because "q"
    // isn't one, and a letter from a to f in its place would change the byte.
    RTFReader::Read(QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\xe9 \x93q\x94}"), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("caf\u00e9 \u201cq\u201d"));
}

TEST(RTFReader, InsertAtTheCursor)
{
    QTextDocument document;
    QTextCursor setup(&document);
    setup.insertText(QStringLiteral("Hello world"));
    QTextBlockFormat centred;
    StyledTextFormat::SetAlignmentCode(centred, 2);
    setup.setBlockFormat(centred);

    QTextCursor cursor(&document);
    cursor.setPosition(6);
    // Positions 6 to 11 select the word from its end, as a user's selection would, and the
    // insertion has to remove it first.
    cursor.setPosition(11, QTextCursor::KeepAnchor); // "world" is replaced
    RTFReader::Insert(QStringLiteral("{\\rtf1\\qr\\b big\\par\\ql new\\par end}"), cursor);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hello big\nnew\nend"));
    // "big", "new" and "end" with two paragraph marks make 11 characters, so the cursor ends at 6
    // + 11 = 17, behind the inserted text.
    EXPECT_EQ(cursor.position(), 17);
    EXPECT_EQ(AlignmentOfParagraph(document, 0), 2); // the paragraph the text went into keeps its own
    // The middle paragraph is wholly from the inserted RTF, so its \ql applies.
    EXPECT_EQ(AlignmentOfParagraph(document, 1), 0);
    // The last piece joins what was left of the original paragraph and takes that paragraph's
    // centring, although \ql was still in force in the RTF.
    EXPECT_EQ(AlignmentOfParagraph(document, 2), 2);
    EXPECT_TRUE(StyleAt(document, 6).bold);
    EXPECT_FALSE(StyleAt(document, 0).bold);

    // One undo takes the whole insertion back.
    document.undo();
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Hello world"));
}

TEST(RTFReader, ReadingIsNotAnUndoStep)
{
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("before"));
    RTFReader::Read(QStringLiteral("{\\rtf1 after}"), document);
    // The earlier insertion was undoable, so this shows that reading also drops the undo steps
    // from before it. Recording must be on again afterwards, or later edits couldn't be undone.
    EXPECT_FALSE(document.isUndoAvailable());
    EXPECT_TRUE(document.isUndoRedoEnabled());
}

// Documents written by other programs keep their text, paragraphs and looks.
TEST(RTFReader, OtherWriters)
{
    const struct {
        const char* file;
        QString text;
    } cases[] = {
        { "libreoffice.rtf",
            QStringLiteral("Plain text, bold, italic and underlined.\nCentred red\nRight, Liberation Sans 16\n"
                           "Caf\u00e9 na\u00efve \u201cquoted\u201d \u20ac \u4e2d\u6587\na link and a tab\there\n") },
        { "pandoc.rtf",
            QStringLiteral("Title\nSome emphasis, strong and code.\n"
                           "Caf\u00e9 na\u00efve \u201cquoted\u201d and \U0001F600 outside the BMP.\n"
                           "\u2022\tFirst item\n\u2022\tSecond item\na link and back\\slash {braces}.\n"
                           "Footnote follows.\n") },
        { "word-clipboard.rtf",
            QStringLiteral("Word red \u201csmart\u201d \u041f\u0440\u0438\u0432\u0435\u0442\nCentred\n") },
    };
    for (const auto& c : cases) {
        const QByteArray bytes
            = TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("widgets/") + QLatin1String(c.file)));
        // A sample file that is missing or can't be read would otherwise look like a reader that
        // lost all text. Being an ASSERT, it also ends the test for the files after it.
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        QTextDocument document;
        const RTFReader::Result result = RTFReader::Read(bytes, document);
        EXPECT_TRUE(result.warnings.isEmpty()) << c.file << ": " << result.warnings.join(u'|').toStdString();
        EXPECT_EQ(document.toPlainText(), c.text) << c.file;

        // What was read writes as the stored form and reads back the same.
        const QString stored = RTFWriter::Write(document);
        QTextDocument again;
        RTFReader::Read(stored, again);
        EXPECT_EQ(again.toPlainText(), c.text) << c.file;
        // The comparison is with the first written form and not with the sample's bytes, since
        // other programs word the same content differently.
        EXPECT_EQ(RTFWriter::Write(again), stored) << c.file;
    }
}

TEST(RTFReader, LooksFromLibreOffice)
{
    QTextDocument document;
    RTFReader::Read(TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("widgets/libreoffice.rtf"))), document);
    EXPECT_EQ(StyleOfText(document, QStringLiteral("Plain")).font, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(StyleOfText(document, QStringLiteral("Plain")).halfPoints, 24);
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("bold")).bold);
    // The first ", " stands before the word "bold", so this checks that bold doesn't start too
    // early.
    EXPECT_FALSE(StyleOfText(document, QStringLiteral(", ")).bold);
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("italic")).italic);
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("underlined")).underline);
    EXPECT_EQ(StyleOfText(document, QStringLiteral("Centred")).color, Color(0xC9211E));
    EXPECT_EQ(StyleOfText(document, QStringLiteral("Right")).font, QStringLiteral("Liberation Sans"));
    // 32 half points are the 16 points that the sample's own text mentions.
    EXPECT_EQ(StyleOfText(document, QStringLiteral("Right")).halfPoints, 32);
    EXPECT_EQ(StyleOfText(document, QStringLiteral("a link")).color, Color(0x0000FF));
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("a link")).underline);
    EXPECT_EQ(AlignmentOfParagraph(document, 0), 0);
    EXPECT_EQ(AlignmentOfParagraph(document, 1), 2);
    EXPECT_EQ(AlignmentOfParagraph(document, 2), 3);
}

TEST(RTFReader, LooksFromPandoc)
{
    QTextDocument document;
    RTFReader::Read(TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("widgets/pandoc.rtf"))), document);
    const CharStyle title = StyleOfText(document, QStringLiteral("Title"));
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.halfPoints, 36);
    EXPECT_EQ(AlignmentOfParagraph(document, 0), 2);
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("emphasis")).italic);
    // "Some" stands directly before the italic word in the same paragraph, so the pair shows where
    // italic starts.
    EXPECT_FALSE(StyleOfText(document, QStringLiteral("Some")).italic);
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("strong")).bold);
    EXPECT_EQ(StyleOfText(document, QStringLiteral("code")).font, QStringLiteral("Courier"));
    EXPECT_EQ(StyleOfText(document, QStringLiteral("Some")).font, QStringLiteral("Helvetica"));
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("a link")).underline);
}

// The whole-book RTF file: a page that ends in italics, bold or another font leaves the next
// page's title and text as their own words make them.
TEST(RTFReader, EachPageOfTheWholeBookStartsPlain)
{
    const QString header = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil "
                                          "Courier New;}}{\\colortbl\\red0\\green0\\blue0;}\\uc0 ");
    RTFExportPage first;
    first.id = 1;
    first.title = QStringLiteral("First");
    // The page closes with bold, italic, underline, the second font and 18 points still on, and
    // has no word that turns them off. That is the state that could leak into the next page.
    first.rtf = header + QStringLiteral("\\ql\\f0\\cf0\\fs24 Start \\b\\i\\ul\\f1\\fs36 ends loud}");
    RTFExportPage second;
    second.id = 2;
    second.title = QStringLiteral("Second");
    second.rtf = header + QStringLiteral("\\ql\\f0\\cf0\\fs24 Quiet caf\\u233  words\\par}");
    RTFExportSnapshot snapshot;
    snapshot.pages = { first, second };
    snapshot.options.includeTitles = true;
    snapshot.options.headingSize = 12;
    SaveRTFThread job(QString(), snapshot);
    // Build is called directly on the test's thread and returns the joined RTF, so the job is
    // never started here.
    const std::optional<QString> rtf = job.Build();
    // The optional is dereferenced below, so the test must end here if there is no result.
    ASSERT_TRUE(rtf);

    QTextDocument document;
    EXPECT_TRUE(RTFReader::Read(*rtf, document).warnings.isEmpty());
    // Makes sure that the first page kept its own look. Without this, dropping all looks would
    // pass the checks that follow.
    EXPECT_TRUE(StyleOfText(document, QStringLiteral("ends loud")).italic);
    const CharStyle title = StyleOfText(document, QStringLiteral("Second"));
    EXPECT_TRUE(title.bold);
    EXPECT_FALSE(title.italic);
    EXPECT_FALSE(title.underline);
    const CharStyle words = StyleOfText(document, QStringLiteral("Quiet caf\u00e9 words"));
    // Both pages begin their text with the same \f0\cf0\fs24, so the looks must be equal whatever
    // the title between them used.
    EXPECT_EQ(words, StyleOfText(document, QStringLiteral("Start")));
    EXPECT_EQ(words.font, QStringLiteral("Helvetica"));
}

TEST(RTFReader, MalformedInputEnds)
{
    QString deep;
    // With 200000 open groups, a reader that called itself for each group could run out of stack.
    for (int i = 0; i < 200000; ++i)
        deep += u'{';
    deep += QStringLiteral("\\b deep");
    QString deepClosed = deep;
    for (int i = 0; i < 200000; ++i)
        deepClosed += u'}';
    // This follows the brace that closes the outermost group, so it lies outside the document and
    // must not appear in the text.
    deepClosed += QStringLiteral(" after");

    const struct {
        const char* name;
        QString rtf;
        QString text;
        // Whether there must be a warning. Input that ends inside a group or has a brace too many
        // warns, but odd content such as bad hex, huge numbers or plain text without RTF doesn't.
        bool warns;
    } cases[] = {
        { "extra closing brace", QStringLiteral("}}{\\rtf1 a}"), QStringLiteral("a"), true },
        { "text after the document's end", QStringLiteral("{\\rtf1 a}}b"), QStringLiteral("a"), false },
        { "truncated in a group", QStringLiteral("{\\rtf1 a{\\b b"), QStringLiteral("ab"), true },
        { "truncated in a word", QStringLiteral("{\\rtf1 a\\u"), QStringLiteral("a"), true },
        { "truncated after a backslash", QStringLiteral("{\\rtf1 a\\"), QStringLiteral("a"), true },
        { "truncated hex", QStringLiteral("{\\rtf1 a\\'4"), QStringLiteral("a4"), true },
        { "bad hex", QStringLiteral("{\\rtf1 a\\'zz}"), QStringLiteral("azz"), false },
        { "truncated font table", QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Hel"), QString(), true },
        { "huge numbers",
            QStringLiteral("{\\rtf1\\uc0\\fs99999999999999999999\\cf99999999999\\f-99999999999 a"
                           "\\u99999999999 \\u233 b{\\uc99999999 \\u233 cd}\\ansicpg99999999999\\'e9}"),
            QStringLiteral("a\ufffd\u00e9b\u00e9\u00e9"), false },
        { "huge binary length", QStringLiteral("{\\rtf1 a\\bin99999999999999 bcd}"), QStringLiteral("a"), true },
        { "negative binary length", QStringLiteral("{\\rtf1 a\\bin-5 bcd}"), QStringLiteral("abcd"), false },
        { "very long control word", QStringLiteral("{\\rtf1 \\") + QString(100000, u'x') + QStringLiteral(" a}"),
            QStringLiteral("a"), false },
        { "deep nesting, open", deep, QStringLiteral("deep"), true },
        { "deep nesting, closed", deepClosed, QStringLiteral("deep"), true },
        { "not RTF at all", QStringLiteral("just text"), QStringLiteral("just text"), false },
        { "empty", QString(), QString(), false },
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        const RTFReader::Result result = RTFReader::Read(c.rtf, document);
        // A generous limit that still catches work growing with the square of the input, which
        // 200000 braces or a word of 100000 letters would bring out.
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
        EXPECT_EQ(document.toPlainText(), c.text) << c.name;
        // Checked in both directions, so a needless warning fails just like a missing one.
        EXPECT_EQ(!result.warnings.isEmpty(), c.warns) << c.name << ": " << result.warnings.join(u'|').toStdString();
    }
}

// Whatever the input, what is read writes as stored RTF that reads and writes back unchanged.
TEST(RTFReader, RandomInputReachesAFixedPoint)
{
    // The pieces include stray braces, a bare backslash, words without a closing blank and half a
    // surrogate pair: -10179 + 65536 is 55357. Joined at random they form new words, as when "\b"
    // meets "x" and becomes the unknown word \bx.
    const QString pieces[] = { QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("\\b"), QStringLiteral("\\b0"),
        QStringLiteral("\\i "), QStringLiteral("\\ul"), QStringLiteral("\\par"), QStringLiteral("\\qc"),
        QStringLiteral("\\qr "), QStringLiteral("\\pard"), QStringLiteral("\\f1"), QStringLiteral("\\fs30"),
        QStringLiteral("\\cf1"), QStringLiteral("\\u233 "), QStringLiteral("\\u-10179?"), QStringLiteral("\\'e9"),
        QStringLiteral("\\*"), QStringLiteral("\\fonttbl"), QStringLiteral("{\\f1 Courier;}"),
        QStringLiteral("{\\colortbl;\\red9\\green8\\blue7;}"), QStringLiteral("\\plain"), QStringLiteral("\\uc3"),
        QStringLiteral("\\\\"), QStringLiteral("\\{"), QStringLiteral("text "), QStringLiteral("x"),
        QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("\n"), QStringLiteral("\\"),
        QStringLiteral("\\bin3 "), QStringLiteral("\\pict"), QStringLiteral("\u00e9"), QStringLiteral("[["),
        QStringLiteral("\\tab") };
    // The fixed seed yields the same inputs in each run, so a failure can be repeated. Adding,
    // removing or moving a piece changes which inputs are made.
    QRandomGenerator random(20240512);
    for (int round = 0; round < 1500; ++round) {
        // The opening group isn't closed on purpose by the loop, so the first reading may well
        // warn and its warnings aren't checked.
        QString rtf = QStringLiteral("{\\rtf1 ");
        // The upper bound is exclusive, so a round uses 1 to 39 pieces.
        const int count = int(random.bounded(1, 40));
        for (int i = 0; i < count; ++i)
            rtf += pieces[random.bounded(int(std::size(pieces)))];
        QTextDocument document;
        RTFReader::Read(rtf, document);
        const QString stored = RTFWriter::Write(document);
        QTextDocument again;
        const RTFReader::Result result = RTFReader::Read(stored, again);
        // The writer's output has to be flawless even when the input wasn't. ASSERT ends the test
        // at the first bad round, and the message prints the input that caused it.
        ASSERT_TRUE(result.warnings.isEmpty()) << rtf.toStdString();
        ASSERT_EQ(again.toPlainText(), document.toPlainText()) << rtf.toStdString();
        ASSERT_EQ(RTFWriter::Write(again), stored) << rtf.toStdString();
    }
}

} // namespace
