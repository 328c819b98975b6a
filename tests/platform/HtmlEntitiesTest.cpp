/*
 * Feeds fixed texts through the HTML entity encoders and the decoder and compares the results
 * character by character. Text goes from a literal through EncodingToHTML, EncodeForHTML or
 * AssureXMLText, and from there either to an exact expected string, back through DecodingFromHTML,
 * or into an XML check. RoundTripTexts supplies the same texts to several tests, so a new entry
 * there widens them together. The XML tests use two judges: pugixml reads encoded titles back, and
 * a hand-written checker goes through the whole range of 16-bit code units. The tests share no
 * changing state, so they can run in any order.
 */
#include "platform/HtmlEntities.h"
#include "TestText.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstddef>
#include <string>

using HtmlEntities::DecodingFromHTML;
using HtmlEntities::EncodingToHTML;
using HtmlEntities::StringIsHTMLready;

namespace {

// Texts that must survive encoding and decoding unchanged.
QStringList RoundTripTexts()
{
    // An entry must hold nothing that the encoder drops or replaces, or the round trip cannot
    // succeed: no control characters except tab, LF and CR, no lone surrogates, no U+FFFE or
    // U+FFFF.
    return {
        QString(),
        S(u"plain text"),
        S(u"&"),
        S(u"<>&\"'"),
        S(u"a < b && c > d"),
        S(u"He said \"it's fine\""),
        S(u"&lt; already an entity"),
        S(u"&amp;amp; twice"),
        S(u"&#39; and &#x41; and &#65;"),
        S(u"&unknown; &nbsp &amp"),
        S(u"caf\u00e9 na\u00efve \u00c5ngstr\u00f6m"),
        S(u"\u00e9\u00e0\u00fc\u00df\u00f1\u00e7"),
        S(u"Stra\u00dfe \u2014 \u201cquoted\u201d \u2026 \u20ac100"),
        S(u"Greek \u03b1\u03b2\u03b3 \u03a9 math \u2200\u2208\u221e"),
        S(u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8"),
        S(u"emoji \U0001F600\U0001F469\u200D\U0001F4BB flag \U0001F1E9\U0001F1EA"),
        S(u"\U00010000 \U0010FFFD"),
        S(u"mixed <b>caf\u00e9</b> & \"\U0001F60A\" 'x' > y"),
        S(u"tab\tline\nreturn\r\nend"),
        S(u"del \u007f and C1 \u0080\u009f and nbsp\u00a0"),
        S(u"&#;&#x;&#xZZ;&;&&"),
        S(u"trailing &"),
    };
}

// gtest messages and pugixml work on char strings, so the UTF-16 text is turned into UTF-8 bytes
// for both.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

TEST(HtmlEntitiesRoundTrip, DecodingGivesBackEncodedText)
{
    for (const QString& text : RoundTripTexts()) {
        const QString encoded = EncodingToHTML(text);
        // Typed entities are the hard case: "&lt;" is encoded as "&amp;lt;", and a single decoding
        // pass has to stop at "&lt;" and not go on to "<".
        EXPECT_EQ(DecodingFromHTML(encoded), text) << Utf8(text);
    }
}

TEST(HtmlEntitiesRoundTrip, EncodeForHTMLDecodesBack)
{
    for (const QString& text : RoundTripTexts()) {
        const QString encoded = Globals::EncodeForHTML(text);
        // This holds because no entry contains "&nbsp;" with its semicolon. EncodeForHTML turns
        // that into "&#160;", which decodes to U+00A0 and not to the six typed characters.
        EXPECT_EQ(DecodingFromHTML(encoded), text) << Utf8(text);
    }
}

TEST(HtmlEntitiesEncoding, SpecialCharacters)
{
    // The apostrophe becomes a numeric reference because HTML 4 does not define "&apos;", while
    // "&#39;" works in HTML and XML alike.
    EXPECT_EQ(EncodingToHTML(S(u"&<>\"'")), S(u"&amp;&lt;&gt;&quot;&#39;"));
    EXPECT_EQ(EncodingToHTML(S(u"plain ASCII 123 ~")), S(u"plain ASCII 123 ~"));
    EXPECT_EQ(EncodingToHTML(QString()), QString());
}

TEST(HtmlEntitiesEncoding, NonAsciiAsDecimalReferences)
{
    EXPECT_EQ(EncodingToHTML(S(u"\u00e9")), S(u"&#233;"));
    // U+0080 is the first code point past ASCII. Together with U+007F below it pins the border
    // between raw and encoded output.
    EXPECT_EQ(EncodingToHTML(S(u"\u0080")), S(u"&#128;"));
    EXPECT_EQ(EncodingToHTML(S(u"\u20ac")), S(u"&#8364;"));
    // The encoder has to join the surrogate pair before it writes the number: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600 = 128512. Two separate references to surrogates
    // would be invalid.
    EXPECT_EQ(EncodingToHTML(S(u"\U0001F600")), S(u"&#128512;"));
    // U+10FFFF is the last code point. XML allows a reference to it, unlike U+FFFF, which the next
    // test expects to be replaced.
    EXPECT_EQ(EncodingToHTML(S(u"\U0010FFFF")), S(u"&#1114111;"));
    EXPECT_EQ(EncodingToHTML(S(u"a\u00a0b")), S(u"a&#160;b"));
    // DEL is ASCII and allowed in XML.
    EXPECT_EQ(EncodingToHTML(S(u"\u007f")), S(u"\u007f"));
}

TEST(HtmlEntitiesEncoding, LoneSurrogatesAndNonCharacters)
{
    QString high;
    high.append(QChar(char16_t(0xD83D)));
    QString low;
    low.append(QChar(char16_t(0xDE00)));
    EXPECT_EQ(EncodingToHTML(high), S(u"&#65533;"));
    EXPECT_EQ(EncodingToHTML(low), S(u"&#65533;"));
    // Replacement keeps the position: the neighbours on both sides stay, and the lone half becomes
    // U+FFFD (65533).
    EXPECT_EQ(EncodingToHTML(S(u"a") + high + S(u"b")), S(u"a&#65533;b"));
    // In the order low, high the two units form no pair, so each is replaced separately.
    EXPECT_EQ(EncodingToHTML(low + high), S(u"&#65533;&#65533;"));
    // The first high half must not consume the second one. It is replaced alone, and the second
    // still pairs up with the low half after it.
    EXPECT_EQ(EncodingToHTML(high + high + low), S(u"&#65533;&#128512;"));
    EXPECT_EQ(EncodingToHTML(S(u"\uFFFE\uFFFF")), S(u"&#65533;&#65533;"));
    // A genuine U+FFFD gives the same output as a replaced character, so the two cannot be told
    // apart after encoding.
    EXPECT_EQ(EncodingToHTML(S(u"\uFFFD")), S(u"&#65533;"));
}

TEST(HtmlEntitiesEncoding, ControlCharacters)
{
    EXPECT_EQ(EncodingToHTML(S(u"a\tb\nc\rd")), S(u"a\tb\nc\rd"));
    // Collects the 32 code units from 0 to 0x1F. The text starts with U+0000, so an encoder that
    // stopped at a terminator would return nothing.
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls.append(QChar(c));
    EXPECT_EQ(EncodingToHTML(controls), S(u"\t\n\r"));
    // Forbidden controls vanish without a trace, while lone surrogates and noncharacters leave a
    // U+FFFD behind.
    EXPECT_EQ(EncodingToHTML(S(u"x\u0001y\u000bz\u001f")), S(u"xyz"));
}

TEST(HtmlEntitiesEncoding, StringIsHTMLreadyAgreesWithEncoder)
{
    EXPECT_TRUE(StringIsHTMLready(QString()));
    EXPECT_TRUE(StringIsHTMLready(S(u"Chapter 1: the beginning")));
    // Tab, LF, CR and DEL count as ready because the encoder passes them through raw.
    EXPECT_TRUE(StringIsHTMLready(S(u"tab\tlf\ncr\r del\u007f")));
    EXPECT_FALSE(StringIsHTMLready(S(u"a & b")));
    EXPECT_FALSE(StringIsHTMLready(S(u"it's")));
    EXPECT_FALSE(StringIsHTMLready(S(u"\"")));
    EXPECT_FALSE(StringIsHTMLready(S(u"<")));
    EXPECT_FALSE(StringIsHTMLready(S(u">")));
    EXPECT_FALSE(StringIsHTMLready(S(u"caf\u00e9")));
    // A text can be unready without holding anything to escape: the encoder would remove the bell,
    // so its output differs from the input.
    EXPECT_FALSE(StringIsHTMLready(S(u"bell\u0007")));
    // Every single character: ready exactly when the encoder leaves it alone.
    for (char32_t c = 0; c < 0x300; ++c) {
        // Values below 0x300 lie far under the surrogates, so each fits one QChar. The range takes
        // in the controls, ASCII, Latin-1 and some characters beyond.
        const QString text = QString(QChar(char16_t(c)));
        // For 'a' both sides are true. For U+0007 the encoder returns an empty text, so the
        // comparison is false and the predicate must say false too.
        EXPECT_EQ(StringIsHTMLready(text), EncodingToHTML(text) == text) << int(c);
    }
    for (const QString& text : RoundTripTexts())
        EXPECT_EQ(StringIsHTMLready(text), EncodingToHTML(text) == text) << Utf8(text);
}

TEST(HtmlEntitiesEncodeForHTML, ReadyTextUnchanged)
{
    const QString text = S(u"Nothing to do here.");
    EXPECT_EQ(Globals::EncodeForHTML(text), text);
    EXPECT_EQ(Globals::EncodeForHTML(QString()), QString());
}

TEST(HtmlEntitiesEncodeForHTML, NbspSurvivesAsNumericReference)
{
    // XML does not predefine "&nbsp;", so the encoder rewrites it as a number that any XML parser
    // can resolve.
    EXPECT_EQ(Globals::EncodeForHTML(S(u"a&nbsp;b")), S(u"a&#160;b"));
    EXPECT_EQ(Globals::EncodeForHTML(S(u"&nbsp;&nbsp;")), S(u"&#160;&#160;"));
    // The entity is recognised inside a text whose other special characters are still escaped as
    // usual.
    EXPECT_EQ(Globals::EncodeForHTML(S(u"x&nbsp;<y>")), S(u"x&#160;&lt;y&gt;"));
    // Decoding yields the character U+00A0, not the typed entity, so this one input does not come
    // back in its original spelling.
    EXPECT_EQ(DecodingFromHTML(Globals::EncodeForHTML(S(u"a&nbsp;b"))), S(u"a\u00a0b"));
    // Only the exact lower-case entity with its semicolon is kept.
    EXPECT_EQ(Globals::EncodeForHTML(S(u"&NBSP;")), S(u"&amp;NBSP;"));
    EXPECT_EQ(Globals::EncodeForHTML(S(u"&nbsp")), S(u"&amp;nbsp"));
    // A typed "&amp;nbsp;" is not mistaken for a non-breaking space.
    EXPECT_EQ(Globals::EncodeForHTML(S(u"&amp;nbsp;")), S(u"&amp;amp;nbsp;"));
    // The text grows to "&amp;amp;nbsp;" and one decoding pass takes off exactly that added layer.
    EXPECT_EQ(DecodingFromHTML(Globals::EncodeForHTML(S(u"&amp;nbsp;"))), S(u"&amp;nbsp;"));
}

TEST(HtmlEntitiesEncodeForHTML, ExistingEntityAmpersandIsEncoded)
{
    // Apart from "&nbsp;", an entity in the input is taken as typed text. Encoding is therefore
    // not repeatable: a second call on encoded text adds another layer, as "&lt;" becoming
    // "&amp;lt;" shows.
    EXPECT_EQ(Globals::EncodeForHTML(S(u"&lt;")), S(u"&amp;lt;"));
    EXPECT_EQ(Globals::EncodeForHTML(S(u"1 &lt; 2 & 3")), S(u"1 &amp;lt; 2 &amp; 3"));
    EXPECT_EQ(Globals::EncodeForHTML(S(u"&#233;")), S(u"&amp;#233;"));
    EXPECT_EQ(DecodingFromHTML(Globals::EncodeForHTML(S(u"&lt;"))), S(u"&lt;"));
}

TEST(HtmlEntitiesEncodeForHTML, Specials)
{
    EXPECT_EQ(
        Globals::EncodeForHTML(S(u"<a href=\"x\">Tom's</a>")), S(u"&lt;a href=&quot;x&quot;&gt;Tom&#39;s&lt;/a&gt;"));
    EXPECT_EQ(Globals::EncodeForHTML(S(u"caf\u00e9")), S(u"caf&#233;"));
}

TEST(HtmlEntitiesAssureXMLText, TextWithoutSpecialsUnchanged)
{
    EXPECT_EQ(Globals::AssureXMLText(QString()), QString());
    EXPECT_EQ(Globals::AssureXMLText(S(u"Plain title")), S(u"Plain title"));
    // Here the letter stays raw, whereas EncodeForHTML turns the same text into "&#233;".
    // AssureXMLText leaves a text alone as long as it is already valid XML content without special
    // characters.
    EXPECT_EQ(Globals::AssureXMLText(S(u"\u00e9")), S(u"\u00e9"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"Caf\u00e9 \U0001F600 \u65e5\u672c")), S(u"Caf\u00e9 \U0001F600 \u65e5\u672c"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"tab\tand\nnewline\r")), S(u"tab\tand\nnewline\r"));
}

TEST(HtmlEntitiesAssureXMLText, SpecialsEncodeTheWholeText)
{
    // One special character is enough to switch from passing the text through to encoding it.
    EXPECT_EQ(Globals::AssureXMLText(S(u"it's")), S(u"it&#39;s"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"\"q\"")), S(u"&quot;q&quot;"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"a&b")), S(u"a&amp;b"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"a<b")), S(u"a&lt;b"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"a>b")), S(u"a&gt;b"));
    // Once encoding is needed, characters outside ASCII are encoded as well.
    EXPECT_EQ(Globals::AssureXMLText(S(u"caf\u00e9's")), S(u"caf&#233;&#39;s"));
    // The ampersand of the entity triggers encoding, and then the rule for "&nbsp;" applies, so
    // the result is "&#160;" and not "&amp;nbsp;".
    EXPECT_EQ(Globals::AssureXMLText(S(u"a&nbsp;b")), S(u"a&#160;b"));
}

TEST(HtmlEntitiesAssureXMLText, ForbiddenCharactersAreRemovedOrReplaced)
{
    EXPECT_EQ(Globals::AssureXMLText(S(u"bell\u0007")), S(u"bell"));
    // A forbidden character triggers encoding just as a special one does, which is why the
    // accented letter comes out as a number here. The leading U+0000 also shows that the
    // characters behind it are not lost.
    EXPECT_EQ(Globals::AssureXMLText(S(u"\u0000x\u001b\u00e9")), S(u"x&#233;"));
    EXPECT_EQ(Globals::AssureXMLText(S(u"x\uFFFF")), S(u"x&#65533;"));
    QString lone = S(u"x");
    // A low half at the very end of the text, with no unit after it to look at.
    lone.append(QChar(char16_t(0xDC00)));
    EXPECT_EQ(Globals::AssureXMLText(lone), S(u"x&#65533;"));
}

TEST(HtmlEntitiesDecoding, NamedEntities)
{
    // The decoder accepts "&apos;" as well, although the encoder writes "&#39;" for that
    // character.
    EXPECT_EQ(DecodingFromHTML(S(u"&amp;&lt;&gt;&quot;&apos;")), S(u"&<>\"'"));
    // Upper and lower case name different characters, and the codes follow no fixed distance:
    // "&yuml;" is U+00FF but "&Yuml;" is U+0178.
    EXPECT_EQ(
        DecodingFromHTML(S(u"&nbsp;&copy;&eacute;&Eacute;&yuml;&Yuml;")), S(u"\u00a0\u00a9\u00e9\u00c9\u00ff\u0178"));
    EXPECT_EQ(DecodingFromHTML(S(u"&AElig;&aelig;&szlig;&THORN;&thorn;&ETH;&eth;")),
        S(u"\u00c6\u00e6\u00df\u00de\u00fe\u00d0\u00f0"));
    EXPECT_EQ(
        DecodingFromHTML(S(u"&frac12;&frac14;&frac34;&sup1;&sup2;&sup3;")), S(u"\u00bd\u00bc\u00be\u00b9\u00b2\u00b3"));
    EXPECT_EQ(DecodingFromHTML(S(u"&Alpha;&alpha;&Omega;&omega;&sigmaf;&thetasym;&upsih;&piv;")),
        S(u"\u0391\u03b1\u03a9\u03c9\u03c2\u03d1\u03d2\u03d6"));
    EXPECT_EQ(DecodingFromHTML(S(u"&fnof;&bull;&hellip;&prime;&Prime;&trade;&alefsym;")),
        S(u"\u0192\u2022\u2026\u2032\u2033\u2122\u2135"));
    // "&lang;" and "&rang;" follow HTML 4 with U+2329 and U+232A. HTML 5 maps the same names to
    // U+27E8 and U+27E9, so a table taken from there would fail here.
    EXPECT_EQ(DecodingFromHTML(S(u"&larr;&rArr;&hArr;&crarr;&forall;&there4;&sdot;&lang;&rang;&loz;&diams;")),
        S(u"\u2190\u21d2\u21d4\u21b5\u2200\u2234\u22c5\u2329\u232a\u25ca\u2666"));
    EXPECT_EQ(DecodingFromHTML(S(u"&OElig;&oelig;&Scaron;&scaron;&circ;&tilde;")),
        S(u"\u0152\u0153\u0160\u0161\u02c6\u02dc"));
    // These characters are invisible or blank, so the expected text spells them as escapes.
    EXPECT_EQ(DecodingFromHTML(S(u"&ensp;&emsp;&thinsp;&zwnj;&zwj;&lrm;&rlm;")),
        S(u"\u2002\u2003\u2009\u200c\u200d\u200e\u200f"));
    EXPECT_EQ(DecodingFromHTML(S(u"&ndash;&mdash;&lsquo;&rsquo;&sbquo;&ldquo;&rdquo;&bdquo;")),
        S(u"\u2013\u2014\u2018\u2019\u201a\u201c\u201d\u201e"));
    EXPECT_EQ(DecodingFromHTML(S(u"&dagger;&Dagger;&permil;&lsaquo;&rsaquo;&euro;")),
        S(u"\u2020\u2021\u2030\u2039\u203a\u20ac"));
    EXPECT_EQ(DecodingFromHTML(S(u"Tom &amp; Jerry&#39;s &lt;show&gt;")), S(u"Tom & Jerry's <show>"));
}

TEST(HtmlEntitiesDecoding, NamesAreCaseSensitive)
{
    // HTML 5 also knows "&AMP;", but this decoder matches names exactly and leaves it as typed.
    EXPECT_EQ(DecodingFromHTML(S(u"&AMP;")), S(u"&AMP;"));
    EXPECT_EQ(DecodingFromHTML(S(u"&Nbsp;")), S(u"&Nbsp;"));
    EXPECT_EQ(DecodingFromHTML(S(u"&Euro;")), S(u"&Euro;"));
    // The unknown first name is copied through and does not keep the second one from being
    // decoded.
    EXPECT_EQ(DecodingFromHTML(S(u"&DAGGER;&Dagger;")), S(u"&DAGGER;\u2021"));
}

TEST(HtmlEntitiesDecoding, NumericReferences)
{
    // Leading zeros do not mean octal: "&#066;" is 66, the letter B. The hex marker and the hex
    // digits are taken in either case.
    EXPECT_EQ(DecodingFromHTML(S(u"&#65;&#066;&#x43;&#X44;&#x0045;&#xe9;&#xE9;")), S(u"ABCDE\u00e9\u00e9"));
    EXPECT_EQ(DecodingFromHTML(S(u"&#160;&#8364;")), S(u"\u00a0\u20ac"));
    EXPECT_EQ(DecodingFromHTML(S(u"&#128512;")), S(u"\U0001F600"));
    EXPECT_EQ(DecodingFromHTML(S(u"&#x1F600;")), S(u"\U0001F600"));
    EXPECT_EQ(DecodingFromHTML(S(u"&#x10FFFF;")), S(u"\U0010FFFF"));
    // 65536 is the first code point that needs a surrogate pair in UTF-16, and 65535 below is the
    // last that fits one unit.
    EXPECT_EQ(DecodingFromHTML(S(u"&#65536;")), S(u"\U00010000"));
    // The decoder passes U+FFFF on, although the encoder would replace that character.
    EXPECT_EQ(DecodingFromHTML(S(u"&#65535;")), S(u"\uFFFF"));
}

TEST(HtmlEntitiesDecoding, InvalidNumericReferencesStay)
{
    // The list covers zero, the surrogate range (55296 is 0xD800), the first value past Unicode
    // (1114112 is 0x110000) and digit runs too long for any integer type, which must not wrap
    // round to a valid code. The forms with a blank or a minus sign matter because Qt's own number
    // parsing would accept them.
    for (const QString& text : { S(u"&#0;"), S(u"&#x0;"), S(u"&#x110000;"), S(u"&#1114112;"), S(u"&#xD800;"),
             S(u"&#xDFFF;"), S(u"&#55296;"), S(u"&#99999999999999999999999;"), S(u"&#xFFFFFFFFFFFFFFFFFFFF;"),
             S(u"&#;"), S(u"&#x;"), S(u"&#X;"), S(u"&#xG1;"), S(u"&#12a;"), S(u"&# 65;"), S(u"&#-65;") }) {
        EXPECT_EQ(DecodingFromHTML(text), text) << Utf8(text);
    }
}

TEST(HtmlEntitiesDecoding, UnknownAndMalformedStay)
{
    // Browsers accept some old names such as "&amp" without a semicolon, but here the semicolon is
    // required. "&thetasymx;" makes sure that a known name followed by another letter is not
    // matched by its beginning.
    for (const QString& text : { S(u"&unknown;"), S(u"&foo;bar"), S(u"&;"), S(u"&"), S(u"&&"), S(u"& amp;"), S(u"&amp"),
             S(u"&lt"), S(u"&nbsp"), S(u"&eacute"), S(u"&#65"), S(u"&#x41"), S(u"&amp ;"), S(u"&thetasymx;"),
             S(u"&averyveryverylongname;"), S(u"&am-p;"), S(u"a & b") }) {
        EXPECT_EQ(DecodingFromHTML(text), text) << Utf8(text);
    }
    EXPECT_EQ(DecodingFromHTML(S(u"&amp &amp;")), S(u"&amp &"));
    // The search for the semicolon must not run across the second ampersand, or "lt&lt" would be
    // taken for one unknown name and nothing decoded.
    EXPECT_EQ(DecodingFromHTML(S(u"&lt&lt;")), S(u"&lt<"));
    // An ampersand that starts no reference is copied alone, and the one right after it gets its
    // own chance.
    EXPECT_EQ(DecodingFromHTML(S(u"&&amp;")), S(u"&&"));
    EXPECT_EQ(DecodingFromHTML(S(u"&unknown;&gt;")), S(u"&unknown;>"));
    EXPECT_EQ(DecodingFromHTML(S(u"&#65&#66;")), S(u"&#65B"));
}

TEST(HtmlEntitiesDecoding, SinglePass)
{
    // The ampersand just produced must not be joined with the "lt;" behind it. Rescanning the
    // output would give "<" and break the round trip of texts that show entities.
    EXPECT_EQ(DecodingFromHTML(S(u"&amp;lt;")), S(u"&lt;"));
    EXPECT_EQ(DecodingFromHTML(S(u"&amp;amp;")), S(u"&amp;"));
    // The same rule holds for an ampersand that came from a numeric reference.
    EXPECT_EQ(DecodingFromHTML(S(u"&#38;lt;")), S(u"&lt;"));
}

TEST(HtmlEntitiesDecoding, TextWithoutReferencesUnchanged)
{
    EXPECT_EQ(DecodingFromHTML(QString()), QString());
    EXPECT_EQ(DecodingFromHTML(S(u"caf\u00e9 \U0001F600")), S(u"caf\u00e9 \U0001F600"));
}

TEST(HtmlEntitiesXml, EncodedTitlesParseAsAttributeAndReadBack)
{
    QString lone;
    lone.append(QChar(char16_t(0xD800)));
    // These titles hold only characters that XML allows, because they are expected back unchanged.
    // The one with "]]>" is there because XML forbids that sequence in element content unless its
    // ">" is escaped.
    const QStringList titles = {
        S(u"Plain"),
        S(u"Tom & Jerry"),
        S(u"<script>alert(\"x\")</script>"),
        S(u"It's \"quoted\" 'twice'"),
        S(u"&lt; &amp; &#38; &#x26; &unknown; &"),
        S(u"a]]>b"),
        S(u"caf\u00e9 \u2014 \u201cna\u00efve\u201d \u20ac"),
        S(u"\U0001F600 \U0001F469\u200D\U0001F4BB \U0010FFFD"),
        S(u"tab\there"),
        S(u"line\nbreak\r\nand cr\r"),
        S(u"\u00a0non-breaking\u00a0"),
        S(u"trailing &"),
        S(u"x=\"1\" y='2' />"),
    };
    for (const QString& title : titles) {
        const QString encoded = Globals::EncodeForHTML(title);
        // The same encoded text is used in both places, so it has to satisfy the attribute rules
        // and the content rules at once.
        const std::string xml = "<page title=\"" + Utf8(encoded) + "\">" + Utf8(encoded) + "</page>";
        // Tab, LF and CR are written raw; an XML parser normalises them in attribute values
        // (to spaces) and at line ends, so for titles that hold them that step is switched off.
        const bool rawWhitespace = title.contains(u'\t') || title.contains(u'\n') || title.contains(u'\r');
        // Only these two flags are cleared. The flag that resolves entities stays part of the
        // options, and the comparison below depends on it.
        const unsigned options = rawWhitespace ? (pugi::parse_default & ~pugi::parse_wconv_attribute & ~pugi::parse_eol)
                                               : pugi::parse_default;
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_string(xml.c_str(), options);
        // Fatal, since the nodes read below mean nothing after a failed parse.
        ASSERT_TRUE(result) << result.description() << " in " << xml;
        const pugi::xml_node page = doc.child("page");
        ASSERT_TRUE(page) << xml;
        const QString attribute = QString::fromUtf8(page.attribute("title").value());
        // With no raw "<" in the encoded title the body is a single text node, so the first text
        // found is the whole title.
        const QString body = QString::fromUtf8(page.text().get());
        // The encoder writes only the XML-predefined entities and numeric references, which the
        // XML parser resolves itself; our own decoder gives the same text.
        EXPECT_EQ(attribute, title) << xml;
        EXPECT_EQ(body, title) << xml;
        EXPECT_EQ(DecodingFromHTML(encoded), title) << xml;
    }
    // Titles with characters XML forbids: the encoded value still parses, without them.
    for (const QString& title :
        QStringList { S(u"bell\u0007 and esc\u001b"), S(u"lone ") + lone, S(u"nonchar \uFFFE") }) {
        // AssureXMLText is used here because it must notice forbidden characters even where no
        // special character calls for encoding.
        const QString encoded = Globals::AssureXMLText(title);
        const std::string xml = "<page title=\"" + Utf8(encoded) + "\"/>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
        EXPECT_FALSE(encoded.contains(QChar(char16_t(0x0007))));
        EXPECT_FALSE(encoded.contains(QChar(char16_t(0x001b))));
        EXPECT_FALSE(encoded.contains(lone));
        EXPECT_FALSE(encoded.contains(QChar(char16_t(0xFFFE))));
    }
}

namespace {

// Takes whole code points. Surrogates, U+FFFE and U+FFFF fall into the gaps between the ranges,
// while a noncharacter above them such as 0x1FFFF is allowed.
constexpr bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Checks by the XML 1.0 rules that the text is valid as attribute value between double quotes
// and as element content: only allowed characters, no raw "<" or double quote, and every "&"
// starts a predefined entity or a numeric reference to an allowed character.
::testing::AssertionResult IsValidXmlAttributeText(const QString& text)
{
    // Static because the loop over code units calls this function 131072 times, and the list need
    // not be built anew each time.
    static const QStringList predefined = { S(u"&amp;"), S(u"&lt;"), S(u"&gt;"), S(u"&quot;"), S(u"&apos;") };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Stricter than XML itself: any character from 0x80 up fails, since the encoders are
        // expected to write plain ASCII here.
        if (c == u'<' || c == u'"' || c >= 0x80 || !IsXmlChar(c))
            return ::testing::AssertionFailure() << "character " << int(c) << " at " << i;
        if (c != u'&')
            continue;
        bool known = false;
        for (const QString& entity : predefined)
            known = known || QStringView(text).mid(i).startsWith(entity);
        // The loop then walks over the letters of the entity as ordinary characters, which pass
        // the check above.
        if (known)
            continue;
        // The length is tested first, so the index i + 1 is valid when it is read.
        if (i + 2 >= text.size() || text[i + 1] != u'#')
            return ::testing::AssertionFailure() << "bare ampersand at " << i;
        qsizetype j = i + 2;
        char32_t value = 0;
        // Stopping once the value passes 0x10FFFF keeps the arithmetic in range: the largest
        // result is 1114111 * 10 + 9, well within 32 bits. Such a value then fails the check
        // below.
        while (j < text.size() && text[j].isDigit() && value <= 0x10FFFF)
            value = value * 10 + char32_t(text[j++].unicode() - u'0');
        // For "&#233;" j runs from 2 to 5, the value is 233 and text[5] is the semicolon. If j has
        // not moved there were no decimal digits, so "&#;" fails, and so does a hex reference.
        if (j == i + 2 || j >= text.size() || text[j] != u';' || !IsXmlChar(value))
            return ::testing::AssertionFailure() << "bad reference at " << i;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(HtmlEntitiesXml, EncodingOfEveryCodeUnitIsValidXml)
{
    // The counter is wider than 16 bits because a char16_t could never exceed 0xFFFF and the loop
    // would not end.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        // With a letter on both sides a surrogate is always a lone one, and the check sees whether
        // the neighbours disturb it.
        const QString text = S(u"a") + QChar(char16_t(c)) + S(u"b");
        ASSERT_TRUE(IsValidXmlAttributeText(EncodingToHTML(text))) << int(c);
        ASSERT_TRUE(IsValidXmlAttributeText(Globals::EncodeForHTML(text))) << int(c);
    }
    for (char32_t c : { char32_t(0x10000), char32_t(0x1F600), char32_t(0x1FFFF), char32_t(0x10FFFF) }) {
        // One text combines the special case "&nbsp;", a character made of two units and a typed
        // entity. The length 1 is passed because a single code point has no terminator.
        const QString text = S(u"x&nbsp;") + QString::fromUcs4(&c, 1) + S(u"&lt;");
        EXPECT_TRUE(IsValidXmlAttributeText(Globals::EncodeForHTML(text))) << int(c);
        // EncodingToHTML is used for the way back because EncodeForHTML would turn the "&nbsp;"
        // into U+00A0 and the texts would differ.
        EXPECT_EQ(DecodingFromHTML(EncodingToHTML(text)), text) << int(c);
    }
}
