#include "rtf/RTFHelpers.h"
#include "TestText.h"

#include "QtPrinting.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace RTFHelpers;
using namespace Qt::StringLiterals;

struct TextCase {
    const char16_t* input;
    const char16_t* expected;
};

TEST(RTFHelpersUnicode, DecodesPositiveEscapes)
{
    const TextCase cases[] = {
        { u"caf\\u233  au lait", u"café au lait" },
        { u"\\u233\\u8217 s", u"é’s" },
        { u"\\u233\\par", u"é\\par" },
        { u"\\U233 x", u"éx" },
        { u"\\u65x y", u"Ay" },
        { u"\\u-4096 x", u"\\u-4096 x" },
        { u"\\u0 x", u"\\u0 x" },
        { u"\\ul x", u"\\ul x" },
        { u"\\uc0 x", u"\\uc0 x" },
        // A character outside the basic plane comes back as its surrogate pair.
        { u"\\u128512 !", u"\U0001F600!" },
        // No code point: surrogate halves and numbers beyond U+10FFFF stay.
        { u"\\u55296 x", u"\\u55296 x" },
        { u"\\u99999999999999999999 x", u"\\u99999999999999999999 x" },
        // No blank or backslash after the escape: it has no end and stays.
        { u"ab\\u233", u"ab\\u233" },
        // A decoded backslash followed by "u" and digits is an escape in its turn.
        { u"\\u92 u65 z", u"Az" },
        // A decoded digit that lengthens an escape before it: "\u6" + "5" reads as \u65.
        { u"\\u\\u54 5 q", u"Aq" },
        // Text between escapes moves up behind each decoding, backslashes that start no escape
        // included.
        { u"a\\u233 bc\\b d\\u8217 ef\\par gh\\", u"a\u00e9bc\\b d\u2019ef\\par gh\\" },
        { u"x\\u92 tail u66 \\u233 end \u00e9\\u128512  \\u", u"x\\tail u66 \u00e9end \u00e9\U0001F600 \\u" },
        // An escaped backslash is text: the "u" and digits after it are no escape.
        { u"C:\\\\u233 x", u"C:\\\\u233 x" },
        { u"\\\\\\u233 x", u"\\\\\u00e9x" },
        { u"a\\\\\\\\u65 b\\u66 c", u"a\\\\\\\\u65 bBc" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(PreParseUnicode(S(c.input)), S(c.expected)) << QString::fromUtf16(c.input).toStdString();
}

TEST(RTFHelpersUnicode, ManyEscapesStayLinear)
{
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("\\u233 ");
    const QString decoded = PreParseUnicode(text);
    EXPECT_EQ(decoded, QString(200000, QChar(0xE9)));
    QString backslashes;
    for (int i = 0; i < 100000; ++i)
        backslashes += QStringLiteral("\\u92 ");
    EXPECT_EQ(PreParseUnicode(backslashes), QString(100000, u'\\'));
}

TEST(RTFHelpersColors, ColourTextAndTable)
{
    EXPECT_EQ(PreParseRTFColor(QStringLiteral("{\\rtf1 no table}")), QString());
    EXPECT_EQ(PreParseRTFColor(QStringLiteral("{\\colortbl\\red0\\green0\\blue0;")), QString());
    EXPECT_EQ(
        PreParseRTFColor(QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}\\pard x")), QStringLiteral("\\pard x"));

    const QList<Color> withAuto = RTFParseColors(QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}"));
    ASSERT_EQ(withAuto.size(), 1);
    EXPECT_EQ(withAuto[0], Color(0xFF0000));
    EXPECT_TRUE(RTFParseColors(QStringLiteral("{\\colortbl}")).isEmpty());
    EXPECT_TRUE(RTFParseColors(QStringLiteral("no table")).isEmpty());

    const QList<Color> editor = RTFParseColors(
        QStringLiteral("{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green128\\blue0;}"));
    ASSERT_EQ(editor.size(), 3);
    EXPECT_EQ(editor[1], Color(0x0000FF));
    EXPECT_EQ(editor[2], Color(0xFF8000));
}

TEST(RTFHelpersColors, EntryComponentsByPosition)
{
    EXPECT_EQ(RTFColorToColor(QStringLiteral("\\red255\\green128\\blue0")), Color(0xFF8000));
    EXPECT_EQ(RTFColorToColor(QStringLiteral("\\blue0\\red255\\green0")), Color(0));
    EXPECT_EQ(RTFColorToColor(QStringLiteral("\\red255\\green0")), Color(0));
    // Out of range components are held to 0..255 rather than spilling into the next byte.
    EXPECT_EQ(RTFColorToColor(QStringLiteral("\\red999\\green-5\\blue1")), Color(0xFF0001));
}

TEST(RTFHelpersFonts, ReadsTheFontTable)
{
    const RTFFontTable fonts
        = RTFParseFonts(QStringLiteral("{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Lucida Grande;}}"));
    ASSERT_EQ(fonts.Count(), 2);
    EXPECT_EQ(fonts.Key(0), QStringLiteral("f0"));
    EXPECT_EQ(fonts.ValueAt(0), QStringLiteral("Helvetica"));
    EXPECT_EQ(fonts.Value(QStringLiteral("f1")), QStringLiteral("Lucida Grande"));

    EXPECT_TRUE(RTFParseFonts(QStringLiteral("{\\fonttbl\\f0\\fswiss Helvetica;}")).IsEmpty());

    const RTFFontTable noFamily = RTFParseFonts(QStringLiteral("{\\fonttbl{\\f0 Helvetica;}}"));
    ASSERT_EQ(noFamily.Count(), 1);
    EXPECT_EQ(noFamily.Key(0), QStringLiteral("f0 Helvetica;"));
    EXPECT_EQ(noFamily.ValueAt(0), QString());

    const RTFFontTable odd
        = RTFParseFonts(QStringLiteral("{\\fonttbl{\\f2\\fnil;}{\\f3\\fnil Main{\\*\\falt Other}}}"));
    EXPECT_EQ(odd.Value(QStringLiteral("f2")), QString());
    EXPECT_TRUE(odd.HasKey(QStringLiteral("*")));
}

TEST(RTFHelpersTokens, CheckUTF)
{
    EXPECT_EQ(CheckUTF(QStringLiteral("u8217 s")), S(u"’s"));
    EXPECT_EQ(CheckUTF(QStringLiteral("u233 ")), S(u"é"));
    EXPECT_EQ(CheckUTF(QStringLiteral("123 u")), QStringLiteral("{u"));
    for (const char16_t* unchanged : { u"ul text", u"u-4096 x", u"u0 x", u"u233", u"u1114112 x" })
        EXPECT_EQ(CheckUTF(S(unchanged)), S(unchanged));
}

TEST(RTFHelpersTokens, CleanTag)
{
    struct Case {
        const char16_t* token;
        const char16_t* word;
        bool keepIndent;
        const char16_t* expected;
    };
    const Case cases[] = {
        { u"b bold", u"b", false, u"bold" },
        { u"fs24 Hello", u"fs", false, u"Hello" },
        { u"fs24", u"fs", false, u"" },
        { u"fswiss x", u"fs", false, u"fswiss x" },
        { u"fldrslt x", u"f", false, u"fldrslt x" },
        { u"f1 x", u"f", false, u"x" },
        { u"cf2 red", u"cf", false, u"red" },
        { u"cf1", u"cf", false, u"" },
        { u"ql text", u"q", false, u"text" },
        { u"qc text", u"qc", false, u" text" },
        { u"par next", u"par", false, u"next" },
        { u"par   indented", u"par", true, u"&nbsp;&nbsp;indented" },
        { u"par   indented", u"par", false, u"  indented" },
        { u"par  <b>x", u"par", true, u" <b>x" },
        // A decoded escape right after "par" is text: "\par\u8226 two" after decoding.
        { u"par•two", u"par", false, u"•two" },
        { u"par•• two", u"par", true, u"•• two" },
        { u"par", u"par", false, u"" },
        // Letters or digits after "par" make another word: cut to the blank as before.
        { u"pard x", u"par", false, u"x" },
        { u"pard", u"par", false, u"" },
        { u"ul0 after", u"ul0", false, u"after" },
        { u"i0", u"i0", false, u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanTag(S(c.token), S(c.word), c.keepIndent), S(c.expected)) << S(c.token).toStdString();
}

TEST(RTFHelpersHTML, CleanHTMLStyle)
{
    const QString body = QStringLiteral("<style type=\"text/css\">a{}<br>b{}<BR></style><p>x<br>y</p>");
    EXPECT_EQ(CleanHTMLStyle(body), QStringLiteral("<style type=\"text/css\">a{}b{}</style><p>x<br>y</p>"));
    const QString two = QStringLiteral("<style><br><br><br>a</style><style>b<br/><br></style><br>");
    EXPECT_EQ(CleanHTMLStyle(two), QStringLiteral("<style>a</style><style>b<br/></style><br>"));
    EXPECT_EQ(CleanHTMLStyle(QStringLiteral("<style>open<br>")), QStringLiteral("<style>open<br>"));
}

TEST(RTFHelpersEncode, EscapesAndUnicode)
{
    EXPECT_EQ(EncodeRTFText(S(u"a\\b{c}")), S(u"a\\\\b\\{c\\}"));
    // The blank ends the escape, so digits after it are text, not part of the number.
    EXPECT_EQ(EncodeRTFText(S(u"é2010")), S(u"\\u233 2010"));
    EXPECT_EQ(EncodeRTFText(S(u"one\r\ntwo\nthree")), S(u"one\\par two\\par three"));
    // Readers take a signed 16-bit number: a character above U+FFFF is its two halves.
    EXPECT_EQ(EncodeRTFText(S(u"\U0001F600")), S(u"\\u-10179 \\u-8704 "));
    EXPECT_EQ(EncodeRTFText(S(u"\u9C7C\u7FFF")), S(u"\\u-25476 \\u32767 "));
    EXPECT_EQ(EncodeRTFText(QString(QChar(0xD83D)) + u'x'), S(u"\\u-3 x"));
    // What we write, our readers read back.
    const QString mixed = S(u"Café 2010 – naïve");
    EXPECT_EQ(PreParseUnicode(EncodeRTFText(mixed)), mixed);
}

TEST(RTFHelpersEncoding, UnicodeEscapesAreMadeSigned)
{
    struct Case {
        const char16_t* input;
        const char16_t* expected;
    };
    const Case cases[] = {
        { u"\\u233 x\\u32767 ", u"\\u233 x\\u32767 " },
        { u"\\u40060 fish", u"\\u-25476 fish" },
        { u"a\\u128512 b", u"a\\u-10179\\u-8704 b" },
        { u"\\u128512\\par", u"\\u-10179\\u-8704\\par" },
        // Already signed, other words starting with u, and escaped backslashes stay.
        { u"\\u-10179\\u-8704 \\uc0\\ul x", u"\\u-10179\\u-8704 \\uc0\\ul x" },
        { u"\\\\u128512 text", u"\\\\u128512 text" },
        // No character: a half on its own or a number past Unicode.
        { u"\\u55357 \\u1114112 \\u99999999999 ", u"\\u-3 \\u-3 \\u-3 " },
        { u"end\\u", u"end\\u" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignedUnicodeEscapes(S(c.input)), S(c.expected)) << S(c.input).toStdString();
}

TEST(RTFHelpersPlaceholders, RTFForm)
{
    EXPECT_EQ(PlaceholderToRTF({ S(u"Café"), true, false, true }), S(u"\\b\\ul Caf\\u233 \\ul0\\b0 "));
    EXPECT_EQ(PlaceholderToRTF({ S(u"é2010"), false, false, false }), S(u"\\u233 2010"));
    EXPECT_EQ(PlaceholderToRTF({ S(u"C:\\dir {x}"), false, true, false }), S(u"\\i C:\\\\dir \\{x\\}\\i0 "));
}

PlaceholderLookup Library()
{
    return [](const QString& name) -> std::optional<PlaceholderText> {
        if (name == QStringLiteral("year"))
            return PlaceholderText { QStringLiteral("2010"), false, false, false };
        if (name == QStringLiteral("outer"))
            return PlaceholderText { QStringLiteral("(x [[placeholder]]year[[/placeholder]])"), false, false, false };
        if (name == QStringLiteral("self"))
            return PlaceholderText { QStringLiteral("a[[placeholder]]self[[/placeholder]]"), false, false, false };
        if (name == QStringLiteral("brace"))
            return PlaceholderText { QStringLiteral("{\\}"), true, false, false };
        return std::nullopt;
    };
}

TEST(RTFHelpersPlaceholders, ExpandsTags)
{
    const auto lib = Library();
    const struct {
        const char16_t* input;
        bool asRTF;
        const char16_t* expected;
    } cases[] = {
        { u"A[[placeholder]]year[[/placeholder]]B", false, u"A2010B" },
        { u"A[[placeholder]]missing[[/placeholder]]B", false, u"AB" },
        { u"A[[placeholder]]year B", false, u"A[[placeholder]]year B" },
        { u"[[placeholder]]year[[placeholder]]year[[/placeholder]]", false, u"[[placeholder]]year2010" },
        { u"<[[placeholder]]outer[[/placeholder]]>", false, u"<(x 2010)>" },
        { u"[[placeholder]]brace[[/placeholder]]", true, u"\\b \\{\\\\\\}\\b0 " },
        // A tag right after one the library lacks is expanded too: no tag text is left.
        { u"[[placeholder]]missing[[/placeholder]][[placeholder]]year[[/placeholder]]", false, u"2010" },
        { u"[[placeholder]]missing[[/placeholder]][[placeholder]]year[[/placeholder]]", true, u"2010" },
        { u"x[[placeholder]]missing[[/placeholder]] [[placeholder]]outer[[/placeholder]]", false, u"x (x 2010)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPlaceholderTags(S(c.input), c.asRTF, lib), S(c.expected)) << S(c.input).toStdString();

    // Without a library the text is unchanged.
    EXPECT_EQ(ExpandPlaceholderTags(S(u"[[placeholder]]year[[/placeholder]]"), false, {}),
        S(u"[[placeholder]]year[[/placeholder]]"));
}

TEST(RTFHelpersPlaceholders, SelfContainingPlaceholderEnds)
{
    const QString result = ExpandPlaceholderTags(S(u"[[placeholder]]self[[/placeholder]]"), false, Library());
    EXPECT_TRUE(result.startsWith(u'a'));
    EXPECT_LT(result.size(), 100000);
}

// Ten levels of placeholders, each holding ten tags of the one below, the last ten letters: a
// single tag would expand to ten thousand million letters.
PlaceholderLookup Bomb()
{
    return [](const QString& name) -> std::optional<PlaceholderText> {
        if (name == QStringLiteral("L10"))
            return PlaceholderText { QStringLiteral("xxxxxxxxxx"), false, false, false };
        if (!name.startsWith(u'L'))
            return std::nullopt;
        const QString tag = QStringLiteral("[[placeholder]]L") + QString::number(name.mid(1).toInt() + 1)
            + QStringLiteral("[[/placeholder]]");
        return PlaceholderText { tag.repeated(10), true, false, false };
    };
}

// A page's tags cost their own length, not the rest of the page: many tags in a row, and many
// opening tags before a single close, expand in one pass.
TEST(RTFHelpersPlaceholders, ManyTagsExpandInLinearTime)
{
    const QString tags = QStringLiteral("[[placeholder]]year[[/placeholder]]").repeated(20000);
    const QString opens = QStringLiteral("[[placeholder").repeated(50000) + QStringLiteral("]]year[[/placeholder]]");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ExpandPlaceholderTags(tags, false, Library()), QStringLiteral("2010").repeated(20000));
    const QString expanded = ExpandPlaceholderTags(opens, false, Library());
    EXPECT_TRUE(expanded.endsWith(QStringLiteral("[[placeholder2010"))) << expanded.right(40).toStdString();
    EXPECT_LT(timer.elapsed(), 3000);
}

// Every form of the expansion stops at the page's allowance, in bounded time, and leaves the tags
// past it as they are; what fits is still expanded.
TEST(RTFHelpersPlaceholders, GrowthStopsAtTheAllowance)
{
    const QString bomb = S(u"<[[placeholder]]L0[[/placeholder]]>");
    for (const bool asRTF : { false, true }) {
        SCOPED_TRACE(asRTF ? "RTF" : "plain");
        QElapsedTimer timer;
        timer.start();
        PlaceholderRoom room;
        const QString result = ExpandPlaceholderTags(bomb, asRTF, Bomb(), &room);
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_LE(result.size(), bomb.size() + kMaxPlaceholderTextPerPage);
        EXPECT_TRUE(result.startsWith(u'<'));
        EXPECT_TRUE(result.endsWith(u'>'));
        // It runs out of room: the tag it stopped at and the rest stay.
        EXPECT_TRUE(room.exceeded);
        EXPECT_GT(result.size(), kMaxPlaceholderTextPerPage / 2);
        EXPECT_TRUE(result.contains(S(u"[[placeholder]]L8[[/placeholder]]")));
        EXPECT_TRUE(result.contains(S(u"[[/placeholder]]")));
        // Without a room of the caller's, each call has an allowance of its own.
        EXPECT_EQ(ExpandPlaceholderTags(bomb, asRTF, Bomb()), result);
    }

    // Exactly what is left fits; one character more does not, and no later tag is expanded.
    const PlaceholderLookup sized = [](const QString& name) -> std::optional<PlaceholderText> {
        return PlaceholderText { QString(name.toInt(), u'a'), false, false, false };
    };
    const struct {
        const char16_t* text;
        qsizetype left;
        const char16_t* expected;
        bool exceeded;
    } bounds[] = {
        { u"[[placeholder]]4[[/placeholder]]|", 4, u"aaaa|", false },
        { u"[[placeholder]]5[[/placeholder]]|[[placeholder]]1[[/placeholder]]", 4,
            u"[[placeholder]]5[[/placeholder]]|[[placeholder]]1[[/placeholder]]", true },
        { u"[[placeholder]]2[[/placeholder]]|[[placeholder]]3[[/placeholder]]|[[placeholder]]0[[/placeholder]]", 4,
            u"aa|[[placeholder]]3[[/placeholder]]|[[placeholder]]0[[/placeholder]]", true },
    };
    for (const auto& b : bounds) {
        PlaceholderRoom room;
        room.left = b.left;
        EXPECT_EQ(ExpandPlaceholderTags(S(b.text), false, sized, &room), S(b.expected)) << S(b.text).toStdString();
        EXPECT_EQ(room.exceeded, b.exceeded) << S(b.text).toStdString();
    }
}

// The view form leaves the token where it is: written out, it is what CleanTag returns, for
// words in any letter case, inside the token or not, with every kind of leading blank.
TEST(RTFHelpersTokens, CleanTagViewWritesWhatCleanTagReturns)
{
    struct Case {
        const char16_t* token;
        const char16_t* word;
        const char16_t* expected;
        const char16_t* expectedIndent;
    };
    const Case cases[] = {
        { u"PAR   x", u"par", u"  x", u"&nbsp;&nbsp;x" },
        { u"Par\t  x", u"par", u"\t  x", u"\t  x" },
        { u"par   ", u"par", u"  ", u"&nbsp;&nbsp;" },
        { u"par \t <b>", u"par", u"\t <b>", u"\t <b>" },
        { u"par  \u00a0x", u"par", u" \u00a0x", u"&nbsp;\u00a0x" },
        { u"xpar  y", u"par", u" y", u"&nbsp;y" },
        { u"a b0 c", u"b0", u"  c", u"  c" },
        { u"FS24 X", u"fs", u"X", u"X" },
        { u"fs24x y", u"fs", u"fs24x y", u"fs24x y" },
        { u" f1 x", u"f", u"1 x", u"1 x" },
        { u"f1", u"f", u"", u"" },
        { u"f", u"f", u"f", u"f" },
        { u"fs", u"fs", u"fs", u"fs" },
        { u"q", u"q", u"", u"" },
        { u"QR x", u"qr", u" x", u" x" },
        { u"ULnone x", u"ul", u"one x", u"one x" },
        { u"b", u"b", u"", u"" },
        { u"nothing here", u"zz", u"nothing here", u"nothing here" },
        { u"par\u00e9t\u00e9", u"par", u"\u00e9t\u00e9", u"\u00e9t\u00e9" },
        { u"par-1 x", u"par", u"x", u"x" },
        { u"cf", u"cf", u"", u"" },
        { u"cfx y", u"cf", u"y", u"y" },
        { u"b bold", u"b", u"bold", u"bold" },
        { u"par  <b>x", u"par", u" <b>x", u" <b>x" },
    };
    for (const Case& c : cases) {
        for (const bool keepIndent : { false, true }) {
            SCOPED_TRACE(S(c.token).toStdString() + (keepIndent ? " indent" : ""));
            const QString expected = S(keepIndent ? c.expectedIndent : c.expected);
            EXPECT_EQ(CleanTag(S(c.token), S(c.word), keepIndent), expected);
            QString storage;
            const CleanedTag cleaned = CleanTagView(S(c.token), S(c.word), keepIndent, storage);
            QString written;
            for (qsizetype i = 0; i < cleaned.indent; ++i)
                written += QStringLiteral("&nbsp;");
            written += cleaned.text.mid(cleaned.indent);
            EXPECT_EQ(written, expected);
        }
    }
}

// The tables are read in place: words in any letter case, words not where they belong,
// missing components and odd font entries read as they always did.
TEST(RTFHelpersTables, OddTablesReadAsBefore)
{
    const struct {
        const char16_t* rtf;
        QList<quint32> colours;
        const char16_t* after;
    } colourCases[] = {
        { u"{\\COLORTBL;\\RED10\\Green20\\bLuE30;}", { 0x0A141E }, u"" },
        // "red" taken out wherever it stands, a blank before a number, a short entry, a blank
        // entry and a fifth component.
        { u"{\\colortbl;\\xred10\\green 20\\blue30x;\\red1\\green2;  ;\\red7\\green8\\blue9\\extra5;}",
            { 0x00141E, 0x000000, 0x070809 }, u"" },
        { u"{\\colortbl\\redred5\\green\u00e920\\blue255.9;\\red-1\\green\\blue;}tail}", { 0x0000FF, 0x000000 },
            u"tail}" },
        { u"x{\\colortbl\\red1\\green2\\blue3;", {}, u"" },
        { u"{\\colortbl", {}, u"" },
        { u"{\\colortbl\\r\\g\\b;\\a\\b\\c\\d;}", { 0x000000, 0x000000 }, u"" },
    };
    for (const auto& c : colourCases) {
        SCOPED_TRACE(S(c.rtf).toStdString());
        QList<quint32> colours;
        for (const Color colour : RTFParseColors(S(c.rtf)))
            colours.append(colour.rgb);
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(PreParseRTFColor(S(c.rtf)), S(c.after));
    }

    const struct {
        const char16_t* rtf;
        QStringList entries; // key, name, key, name...
    } fontCases[] = {
        { u"{\\FONTTBL{\\f0\\fnil Helvetica;}{\\F1\\fswiss   Two Words ;}}",
            { u"f0"_s, u"Helvetica"_s, u"F1"_s, u"Two Words"_s } },
        // A later key in another case replaces the value; no blank, no backslash, an empty key.
        { u"{\\fonttbl{\\f0\\fnil A}B;C;}{\\f1\\fnil}{\\f2 x}{\\\\f3\\fnil Q;}{\\F0\\fnil Dup;}}",
            { u"f0"_s, u"Dup"_s, u"f1"_s, QString(), u"f2 x}"_s, QString(), QString(), u"Q"_s } },
        // "#" stands for a NUL character, which names lose.
        { u"{\\fonttbl{\\f4\\fnil N#ul;l}{\\f5\\fnil \u00e9t\u00e9;}}",
            { u"f4"_s, u"Null"_s, u"f5"_s, u"\u00e9t\u00e9"_s } },
        { u"{\\fonttbl{}}", { u"{"_s, QString() } },
        { u"{\\fonttbl{\\f6\\fnil x;}", {} },
        { u"pre{\\fonttbl{\\f7\\froman\\fcharset0 Times New Roman;}{\\f8\\fnil\\fcharset0 ;}}",
            { u"f7"_s, u"Times New Roman"_s, u"f8"_s, QString() } },
    };
    for (const auto& c : fontCases) {
        SCOPED_TRACE(S(c.rtf).toStdString());
        QString rtf = S(c.rtf);
        rtf.replace(u'#', QChar(0));
        const RTFFontTable fonts = RTFParseFonts(rtf);
        QStringList entries;
        for (int i = 0; i < fonts.Count(); ++i)
            entries << fonts.Key(i) << fonts.ValueAt(i);
        EXPECT_EQ(entries, c.entries);
    }
}

} // namespace
