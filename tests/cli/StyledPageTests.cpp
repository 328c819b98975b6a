#include "StyledPage.h"

#include "rtf/RTFField.h"
#include "rtf/RTFHelpers.h"

#include <gtest/gtest.h>

namespace {

QString Body(const QString& rtf)
{
    const qsizetype at = rtf.indexOf(QStringLiteral("\\uc0 "));
    return at < 0 ? QString() : rtf.mid(at + 5);
}

CharStyle Bold(const StyledPage& page)
{
    CharStyle style = page.Plain();
    style.bold = true;
    return style;
}

} // namespace

TEST(StyledPage, HeaderListsFontsAndColoursInOrderOfFirstUse)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    CharStyle red = page.Plain();
    red.font = QStringLiteral("Georgia");
    red.color = Color(0xCC0000);
    page.Append(QStringLiteral("A"), red);
    page.Append(QStringLiteral("b"), page.Plain());
    EXPECT_EQ(page.ToRTF(),
        QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Georgia;}{\\f1\\fnil Helvetica;}}"
                       "{\\colortbl\\red204\\green0\\blue0;\\red0\\green0\\blue0;}\\uc0 "
                       "\\ql\\f0\\cf0\\fs24 A\\f1\\cf1 b}"));
}

// Readers end a "\u" escape at a blank or a backslash and swallow a backslash that does not
// start "\u" or "\par": where a blank is needed and where it must not be.
TEST(StyledPage, EscapesAndBlanksFollowTheStoredForm)
{
    struct Case {
        const char16_t* text;
        const char16_t* body;
    };
    const Case cases[] = {
        { u"caf\u00e9 au lait", u"caf\\u233  au lait" },
        { u"\u00f6\u00df", u"\\u246\\u223 " },
        { u"x\U0001F680y", u"x\\u128640 y" },
        { u"a\\b{c}", u"a\\\\b\\{c\\}" },
        { u"\u00e9.", u"\\u233 ." },
    };
    for (const Case& c : cases) {
        StyledPage page(QStringLiteral("Helvetica"), 12);
        page.Append(QString::fromUtf16(c.text), page.Plain());
        EXPECT_EQ(Body(page.ToRTF()), QStringLiteral("\\ql\\f0\\cf0\\fs24 ") + QString::fromUtf16(c.body) + u'}')
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(StyledPage, EscapeBeforeControlWordsIsClosedWithABlank)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    page.Append(QString::fromUtf16(u"\u00e9"), page.Plain());
    page.Append(QStringLiteral("B"), Bold(page));
    EXPECT_EQ(Body(page.ToRTF()), QStringLiteral("\\ql\\f0\\cf0\\fs24 \\u233 \\b B}"));
    // The system's own decoder gets the text back without a stray letter.
    EXPECT_EQ(RTFHelpers::PreParseUnicode(Body(page.ToRTF())), QString::fromUtf16(u"\\ql\\f0\\cf0\\fs24 \u00e9\\b B}"));
}

TEST(StyledPage, ParagraphsCarryAlignmentAndCountOneCharacterEach)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    page.StartParagraph(StyledPage::AlignCenter);
    EXPECT_EQ(page.Append(QStringLiteral("Title"), Bold(page)), 1);
    page.StartParagraph();
    EXPECT_EQ(page.Append(QStringLiteral("Body"), page.Plain()), 7);
    page.StartParagraph(); // empty
    page.StartParagraph(StyledPage::AlignRight);
    EXPECT_EQ(page.Append(QStringLiteral("End"), page.Plain()), 13);

    EXPECT_EQ(page.PlainText(), QStringLiteral("Title\nBody\n\nEnd"));
    EXPECT_EQ(page.Alignments(), (QList<qint32> { 2, 0, 0, 3 }));
    // The line end takes the look of the text after it; the alignment changes with the text.
    EXPECT_EQ(Body(page.ToRTF()), QStringLiteral("\\qc\\b\\f0\\cf0\\fs24 Title\\b0 \\par\\ql Body\\par\\par\\qr End}"));
}

// The scanners cut a "\\par" token at its first blank: an escape right after it needs one.
TEST(StyledPage, ParagraphStartingWithAnEscapeKeepsItsCharacter)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    page.Append(QStringLiteral("a"), page.Plain());
    page.StartParagraph();
    page.Append(QString::fromUtf16(u"\u2022 "), page.Plain());
    const qint32 start = page.Append(QStringLiteral("L"), page.LinkStyle());
    EXPECT_TRUE(Body(page.ToRTF()).startsWith(QStringLiteral("\\ql\\f0\\cf0\\fs24 a\\par \\u8226  ")));
    // A lost bullet would move the link one place to the left.
    const RTFField field(page.ToRTF(), QStringLiteral("Helvetica"), 12);
    EXPECT_EQ(field.Styles().Value(start), QStringLiteral("Link"));
}

// A paragraph that begins with a link: its line end before it must not look like a link.
TEST(StyledPage, LineEndBeforeALinkIsNoLink)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    page.Append(QStringLiteral("Intro"), page.Plain());
    page.StartParagraph();
    const qint32 start = page.Append(QStringLiteral("Linked"), page.LinkStyle());
    const RTFField field(page.ToRTF(), QStringLiteral("Helvetica"), 12);
    EXPECT_EQ(field.LinkCount, 1);
    EXPECT_EQ(field.Styles().Value(start), QStringLiteral("Link"));
    EXPECT_EQ(field.Styles().Value(start - 1), QStringLiteral("plain"));
}

TEST(StyledPage, RunsInTheSameLookJoin)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    page.Append(QStringLiteral("one "), page.Plain());
    page.Append(QStringLiteral("two"), page.Plain());
    EXPECT_EQ(Body(page.ToRTF()), QStringLiteral("\\ql\\f0\\cf0\\fs24 one two}"));
}

// The field scanner is how the editor finds link runs: it must see each run where the page
// says it starts, also after escapes, emoji and paragraph ends.
TEST(StyledPage, LinkRunsAreFoundWhereAppendPutThem)
{
    StyledPage page(QStringLiteral("Helvetica"), 12);
    page.StartParagraph(StyledPage::AlignCenter);
    page.Append(QString::fromUtf16(u"Gr\u00f6\u00dfe \U0001F680 "), Bold(page));
    const qint32 first = page.Append(QStringLiteral("first link"), page.LinkStyle());
    page.StartParagraph();
    page.Append(QString::fromUtf16(u"\u65e5\u672c "), page.Plain());
    const qint32 second = page.Append(QStringLiteral("second"), page.LinkStyle());
    page.Append(QStringLiteral(" [[placeholder]]Name[[/placeholder]]"), page.Plain());

    const RTFField field(page.ToRTF(), QStringLiteral("Helvetica"), 12);
    EXPECT_EQ(field.LinkCount, 2);
    QList<qint32> links;
    for (const auto& [start, kind] : field.Styles()) {
        if (kind == u"Link")
            links.append(start);
    }
    EXPECT_EQ(links, (QList<qint32> { first, second }));
    EXPECT_EQ(page.PlainText().mid(first - 1, 10), QStringLiteral("first link"));
    EXPECT_EQ(page.PlainText().mid(second - 1, 6), QStringLiteral("second"));
}
