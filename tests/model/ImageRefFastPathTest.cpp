/*
 * Checks ImageRef's tag reading in two ways. The first test runs GetImageStringValue and the plain
 * split-and-copy ReferenceValue on the same text, key and encode flag, for every pairing of the
 * two tables, and wants equal answers. The second builds an ImageRef from a whole tag, markers
 * included, and compares its fields with fixed values. The tests share no state, so either can run
 * alone.
 */
#include "model/ImageRef.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "platform/HtmlEntities.h"

#include <gtest/gtest.h>

namespace {

// The tag reader as it was before it scanned views: split into copies, first piece that starts
// with the key.
QString ReferenceValue(const QString& tagText, const QString& key, bool encodeForHTML)
{
    const QStringList pieces = tagText.split(u';');
    for (const QString& piece : pieces) {
        // Blanks are trimmed for the match only. The value is cut from the untrimmed piece, so "
        // ID = 8 " hands DeQuote the text " 8 " with its blanks.
        if (!Text::StartsWith(piece.trimmed(), key))
            continue;
        QString value;
        const qsizetype first = piece.indexOf(u'=');
        if (first >= 0) {
            // A second "=" ends the value. In "src=x=y=z" the first two signs stand at 3 and 5, so
            // one character is taken from position 4, giving "x".
            const qsizetype second = piece.indexOf(u'=', first + 1);
            value = second < 0 ? piece.mid(first + 1) : piece.mid(first + 1, second - first - 1);
        }
        value = Utilities::DeQuote(value);
        return encodeForHTML ? Globals::EncodeForHTML(value) : value;
    }
    return {};
}

TEST(ImageRefFastPath, TagValuesAgreeWithSplittingTheTag)
{
    const QString texts[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral(";"),
        QStringLiteral(";;src=a.png;;"),
        QStringLiteral("src=a.png; id=\"5\""),
        QStringLiteral("SRC = b.png ;ID=\"7\";"),
        QStringLiteral("  src=\"q\"uoted\"; alt=\"\"; caption=\""),
        QStringLiteral("src=x=y=z; id=1=2"),
        QStringLiteral("idx=3; id=4; id=5"),
        QStringLiteral("id=7;src=b.png"),
        QStringLiteral(" ID = 8 ;alt=x"),
        QStringLiteral("src; id; alt=no equals before"),
        QStringLiteral("alt=a<b & \"c\"; title=Ünïcødé \u00A0 text; cssstyle=  spaced  "),
        QStringLiteral("\tsrc=tab.png\t;\nid=9\n"),
        QStringLiteral("src=") + QChar(0xD800) + QStringLiteral("; id=") + QChar(0xDC00),
        QStringLiteral("width=10;height=-3;altistitle=1;inline=true;qt=0;inlocalfldr=yes;id=12"),
    };
    const QString keys[] = {
        QStringLiteral("src"),
        QStringLiteral("SRC"),
        QStringLiteral("id"),
        QStringLiteral("alt"),
        QStringLiteral("caption"),
        QStringLiteral("title"),
        QStringLiteral("cssstyle"),
        QStringLiteral("width"),
        QStringLiteral("height"),
        QStringLiteral("inline"),
        QStringLiteral("qt"),
        QStringLiteral("inlocalfldr"),
        QStringLiteral("altistitle"),
        QStringLiteral(""),
        QString(),
        QStringLiteral("missing"),
    };
    for (const QString& text : texts) {
        for (const QString& key : keys) {
            for (const bool encode : { false, true }) {
                const QString got = ImageRef::GetImageStringValue(text, key, encode);
                const QString want = ReferenceValue(text, key, encode);
                EXPECT_EQ(got, want) << text.toStdString() << " / " << key.toStdString();
                // QString compares null and empty as equal, so the check above would let one pass
                // for the other.
                EXPECT_EQ(got.isNull(), want.isNull()) << text.toStdString() << " / " << key.toStdString();
            }
        }
    }
}

TEST(ImageRefFastPath, TagFieldsAreTheFirstPieceOfEachKey)
{
    // The "%3B" has to become ";" after the tag is split, or alt would end at "one". Keys match in
    // any case, as SRC and Title show.
    const ImageRef image(QStringLiteral("[[IMAGELINK]]SRC=\"a b.png\"; idx=3; id=\"42\"; alt=one%3Btwo; width=0; "
                                        "height=20; Title=t; qt=1; inline=1; id=7[[/IMAGELINK]]"));
    EXPECT_EQ(image.ImageName, QStringLiteral("a b.png"));
    // "idx" starts with "id": the first piece wins, as it always has.
    EXPECT_EQ(image.id, 3);
    EXPECT_EQ(image.Alt, QStringLiteral("one;two"));
    EXPECT_EQ(image.Width, 0);
    EXPECT_EQ(image.Height, 20);
    EXPECT_EQ(image.Title, QStringLiteral("t"));
    EXPECT_TRUE(image.isQTMovie);
    EXPECT_TRUE(image.Inline);
    EXPECT_TRUE(image.Caption.isEmpty());
}

} // namespace
