/*
 * Feeds XMLEncoding::ToUTF8 whole files as bytes and checks both the bytes, which it rewrites in
 * place, and the Decoded it returns. Tables pair an input with its expected result, and Declared
 * builds many of the inputs as well as expected outputs. A file that can be read ends as UTF-8,
 * while a refused one keeps its bytes and its Decoded goes on to RefusalText for the message.
 */
#include "platform/XMLEncoding.h"
#include "TestText.h"

#include <gtest/gtest.h>

#include <QStringEncoder>

namespace {

using Outcome = XMLEncoding::Decoded::Outcome;

// The body is joined as raw bytes without conversion, so a case can declare one encoding and hold
// bytes of another.
QByteArray Declared(const char* encoding, const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + body;
}

// Each file names its encoding and holds the same text in it; it reads as that text, in UTF-8,
// under a declaration that now says so.
TEST(XMLEncoding, DeclaredSingleByteEncodingsAreDecoded)
{
    const QString text = QString::fromUtf8("<r t=\"« Page précédente » café\"/>");
    const QString east = QString::fromUtf8("<r t=\"Łódź żółć\"/>");
    const QString cyrillic = QString::fromUtf8("<r t=\"Привет\"/>");
    struct Case {
        const char* encoding;
        QString text;
    };
    // Encodings that share a text still store it differently: "é" is E9 in windows-1252 but 8E in
    // macintosh. Decoding with the wrong one of them gives other letters.
    const Case cases[] = {
        { "windows-1252", text },
        { "macintosh", text },
        { "ISO-8859-1", text },
        { "iso-8859-15", text },
        { "windows-1250", east },
        { "ISO-8859-2", east },
        { "windows-1251", cyrillic },
        { "ISO-8859-5", cyrillic },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        QStringEncoder encoder(c.encoding);
        // Qt itself knows the Unicode forms and Latin-1; other names need a library such as ICU
        // behind it. Without a valid encoder there would be no input to test.
        ASSERT_TRUE(encoder.isValid());
        const QByteArray encoded = encoder.encode(c.text);
        QByteArray bytes = Declared(c.encoding, encoded);
        // Were the encoded text the same as its UTF-8 form, the case would pass by changing the
        // declaration alone.
        ASSERT_NE(bytes, Declared(c.encoding, c.text.toUtf8()));
        const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
        EXPECT_TRUE(decoded.Ok());
        // The name comes back spelled as the file declares it, capitals included.
        EXPECT_EQ(decoded.encoding, S(c.encoding));
        EXPECT_EQ(bytes, Declared("UTF-8", c.text.toUtf8()));
    }
}

TEST(XMLEncoding, UTF8AndWideFiles)
{
    const QString text = QString::fromUtf8("<r t=\"café\"/>");
    struct Case {
        const char* what;
        QByteArray bytes;
        QByteArray expected;
    };
    const QByteArray utf8 = Declared("UTF-8", text.toUtf8());
    // These encoders write no byte order mark by default, so the table adds the marks by hand
    // where a case wants one.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    QStringEncoder utf32(QStringConverter::Utf32LE);
    const QString declared16 = S("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + text;
    // Marks are dropped from the result, and a file without a declaration is not given one. The
    // UTF-32 case has neither mark nor declaration, so only the pattern of its bytes tells what it
    // is.
    const Case cases[] = {
        { "UTF-8 declared", utf8, utf8 },
        { "no declaration", text.toUtf8(), text.toUtf8() },
        { "UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, utf8 },
        { "UTF-16 with its mark", "\xFF\xFE" + QByteArray(utf16.encode(declared16)), utf8 },
        { "UTF-16 big-endian without a mark", QByteArray(utf16be.encode(declared16)), utf8 },
        { "UTF-32 without a mark", QByteArray(utf32.encode(text)), text.toUtf8() },
        // The bytes are single bytes whatever the name says.
        { "ASCII declared", Declared("US-ASCII", "<r/>"), Declared("UTF-8", "<r/>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = c.bytes;
        EXPECT_TRUE(XMLEncoding::ToUTF8(bytes).Ok());
        EXPECT_EQ(bytes, c.expected);
    }
}

TEST(XMLEncoding, WhatCannotBeReadIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        Outcome outcome;
        const char* encoding;
    };
    // E9 opens a three-byte sequence in UTF-8, but a quote (22) follows it, so the text is
    // Invalid. Without a declaration the encoding is reported as "UTF-8", the default of XML;
    // otherwise it is the declared spelling. Unsupported is for a name with no decoder, whatever
    // the bytes are.
    const Case cases[] = {
        { "Latin-1 bytes without a declaration", "<r t=\"caf\xE9\"/>", Outcome::Invalid, "UTF-8" },
        { "Latin-1 bytes declared UTF-8", Declared("utf-8", "<r t=\"caf\xE9\"/>"), Outcome::Invalid, "utf-8" },
        { "an encoding nobody knows", Declared("x-no-such-code", "<r/>"), Outcome::Unsupported, "x-no-such-code" },
        { "a byte the code page leaves out", Declared("windows-1255", "<r t=\"\xD9\"/>"), Outcome::Invalid,
            "windows-1255" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ToUTF8 works on this copy, which leaves the table entry to compare with after the
        // refusal.
        QByteArray bytes = c.bytes;
        const XMLEncoding::Decoded decoded = XMLEncoding::ToUTF8(bytes);
        EXPECT_EQ(decoded.outcome, c.outcome);
        EXPECT_EQ(decoded.encoding, S(c.encoding));
        EXPECT_EQ(bytes, c.bytes);
        const QString told = XMLEncoding::RefusalText(S("/book/Source/100002.xml"), decoded);
        EXPECT_TRUE(told.contains(S("\"/book/Source/100002.xml\""))) << told.toStdString();
        // The quotes are part of the search and case counts, so the message must show the name
        // just as Decoded holds it.
        EXPECT_TRUE(told.contains(u'"' + S(c.encoding) + u'"')) << told.toStdString();
    }
}

} // namespace
