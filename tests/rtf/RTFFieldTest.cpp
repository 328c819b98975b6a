#include "rtf/RTFField.h"
#include "TestText.h"

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

const char16_t* kBlackBlueRed = u"\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;";

// A stored page around a body, with the header the editor writes.
QString Doc(const QString& body, const QString& colors = S(kBlackBlueRed))
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl") + colors
        + QStringLiteral("}\\uc0 ") + body + u'}';
}

// "key:value|key:value" of the run dictionary.
QString Runs(const RTFField& field)
{
    QStringList parts;
    for (const auto& entry : field.Styles())
        parts.append(QString::number(entry.first) + u':' + entry.second);
    return parts.join(u'|');
}

TEST(RTFField, WorkedExample)
{
    const RTFField field(
        QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
                       "\\red0\\green0\\blue255;}\\uc0 \\ql\\f0\\cf0\\fs24 Hello \\b\\ul\\cf1 link\\b0\\ul0\\cf0  "
                       "after\\par next}"),
        QStringLiteral("Helvetica"), 12);
    EXPECT_EQ(Runs(field), QStringLiteral("1:plain|7:Link|11:plain|17:plain|18:plain"));
    EXPECT_EQ(field.LinkCount, 1);
}

TEST(RTFField, ScansTheStoredForm)
{
    struct Case {
        const char16_t* body;
        const char16_t* runs;
        int links;
    };
    const Case cases[] = {
        // No alignment word: the body never begins.
        { u"\\f0\\cf0\\fs24 Hello", u"", 0 },
        { u"\\ql \\b bold", u"1:bold", 0 },
        // A bare "\b" before the body still switches bold on; "\b text" does not.
        { u"\\b\\ql x", u"1:bold", 0 },
        { u"\\b text\\ql x", u"1:plain", 0 },
        { u"\\ql\\b\\i both\\i0\\ul\\cf1 link", u"1:bold/Italic|5:Link", 1 },
        { u"\\ql\\b\\i\\ul\\cf1 link", u"1:Link", 1 },
        { u"\\ql\\b\\cf1 x", u"1:bold/0000FF", 0 },
        { u"\\ql\\cf2 red", u"1:FF0000", 0 },
        // A link interrupted by escaped braces is one entry per fragment.
        { u"\\ql\\b\\ul\\cf1 li\\{nk\\}", u"1:Link|3:Link|6:Link", 3 },
        { u"\\ql a\\\\b\\par x", u"1:plain|4:plain|5:plain", 0 },
        { u"\\ql {a}\n b\\par x", u"1:plain|7:plain|8:plain", 0 },
        { u"\\ql a\\uc0 dropped\\par x", u"1:plain|2:plain|3:plain", 0 },
        { u"\\ql \\u-4064 x\\par y", u"1:plain|9:plain|10:plain", 0 },
        { u"\\ql caf\\u233  x\\par y", u"1:plain|7:plain|8:plain", 0 },
        // An escaped backslash before "u233" is text, not an escape.
        { u"\\ql C:\\\\u233 x\\par y", u"1:plain|10:plain|11:plain", 0 },
        // The text after an alignment word is plain text, however it begins.
        { u"\\ql a\\qc part two\\par x", u"1:plain|2:plain|10:plain|11:plain", 0 },
        { u"\\qr b bold?\\par x", u"1:plain|8:plain|9:plain", 0 },
        { u"\\ql [[anchor name=x]]Top\\par y", u"1:plain|21:plain|22:plain", 0 },
        { u"\\ql a\\cf9 hidden\\par b", u"1:plain|2:plain|3:plain", 0 },
        { u"\\ql a\\xyz b\\par c", u"1:plain|2:plain|7:plain|8:plain", 0 },
        // An escape right after a paragraph mark: its character and the text after it count.
        { u"\\ql one\\par\\u8226 two", u"1:plain|4:plain|5:plain", 0 },
        { u"\\ql one\\par\\u8226\\u8226 two\\par x", u"1:plain|4:plain|5:plain|10:plain|11:plain", 0 },
        { u"\\ql one\\par\\par two", u"1:plain|4:plain|5:plain|6:plain", 0 },
        { u"\\ql one\\par \\u8226 two", u"1:plain|4:plain|5:plain", 0 },
        // A link after it keeps its position: "one", mark, "\u2022two ", then the link at 10.
        { u"\\ql one\\par\\u8226 two \\b\\ul\\cf1 link\\b0\\ul0\\cf0  end", u"1:plain|4:plain|5:plain|10:Link|14:plain",
            1 },
    };
    for (const Case& c : cases) {
        const RTFField field(Doc(S(c.body)), QStringLiteral("Helvetica"), 12);
        EXPECT_EQ(Runs(field), S(c.runs)) << S(c.body).toStdString();
        EXPECT_EQ(field.LinkCount, c.links) << S(c.body).toStdString();
    }
}

TEST(RTFField, ColourCloseToBlueIsNoLink)
{
    const RTFField field(
        Doc(QStringLiteral("\\ql\\b\\ul\\cf1 x"), QStringLiteral("\\red0\\green0\\blue0;\\red0\\green0\\blue254;")),
        QStringLiteral("Helvetica"), 12);
    EXPECT_EQ(Runs(field), QStringLiteral("1:bold/underline/0000FE"));
    EXPECT_EQ(field.LinkCount, 0);
}

TEST(RTFField, WithoutColourTableNothingIsScanned)
{
    const RTFField noTable(
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Helvetica;}}\\ql Hello}"), QStringLiteral("Helvetica"), 12);
    EXPECT_TRUE(noTable.Styles().IsEmpty());
    const RTFField unclosed(
        QStringLiteral("{\\rtf1{\\colortbl\\red0\\green0\\blue0;\\ql Hello"), QStringLiteral("Helvetica"), 12);
    EXPECT_TRUE(unclosed.Styles().IsEmpty());
    const RTFField empty(QString(), QString(), 0);
    EXPECT_TRUE(empty.Styles().IsEmpty());
    EXPECT_EQ(empty.LinkCount, 0);
}

TEST(RTFField, KeysCoverThePlainText)
{
    // Every character belongs to an entry and the keys rise: the last key plus the last
    // fragment's length is the text length plus one.
    const RTFField field(
        Doc(QStringLiteral("\\ql One \\b\\ul\\cf1 link\\b0\\ul0\\cf0 \\u8217 s\\par\\qc \\i Two\\i0\\par\\par end")),
        QStringLiteral("Helvetica"), 12);
    const auto& runs = field.Styles();
    ASSERT_GT(runs.Count(), 3);
    for (int i = 1; i < runs.Count(); ++i)
        EXPECT_LT(runs.Key(i - 1), runs.Key(i));
    EXPECT_EQ(runs.Key(0), 1);
    // "One " link "’s" CR "Two" CR CR "end": 4 + 4 + 2 + 1 + 3 + 1 + 1 + 3 = 19 characters.
    EXPECT_EQ(runs.Key(runs.Count() - 1), 17);
    EXPECT_EQ(runs.ValueAt(1), QStringLiteral("Link"));
}

} // namespace
