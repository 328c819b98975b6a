// Input that is not the stored page form (other writers' RTF, broken or hostile text) must never
// crash or hang any reader, and a transformed body must still be a balanced group.

#include "QtPrinting.h"

#include "TestSupport.h"
#include "model/FolderRef.h"
#include "rtf/RTFField.h"
#include "rtf/RTFHelpers.h"
#include "rtf/RTFTransformer.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Walks the text once with a brace counter and skips the character after a backslash, so escaped
// braces and backslashes never count. For "{a\}}" the depth goes to 1, the escaped brace is
// stepped over, and the last brace brings it back to 0. Empty text counts as balanced.
bool Balanced(const QString& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == u'\\') {
            if (i + 1 >= rtf.size())
                return false; // a lone backslash would escape what follows
            ++i;
        } else if (rtf[i] == u'{') {
            ++depth;
        } else if (rtf[i] == u'}' && --depth < 0) {
            // The decrement stands behind the &&, so it runs for closing braces alone. Stopping
            // below zero matters: "}{" would otherwise even out to 0 and pass.
            return false;
        }
    }
    return depth == 0;
}

// Runs every reader over the text; the transformer twice, as the whole-book export does.
void ReadEverything(const QString& text)
{
    // The font and size are the defaults the scan is given; the checks below ask for sane results,
    // not for particular ones, because the text may be anything.
    const RTFField field(text, QStringLiteral("Helvetica"), 12);
    EXPECT_GE(field.LinkCount, 0);
    // Starting from 0 makes the loop demand that the first key is at least 1 and that keys rise
    // strictly, so a repeated or backward position fails.
    qint32 last = 0;
    for (const auto& entry : field.Styles()) {
        EXPECT_GT(entry.first, last);
        last = entry.first;
    }
    // The results of these four calls are dropped: the point is that they return at all.
    RTFHelpers::PreParseUnicode(text);
    RTFHelpers::PreParseRTFColor(text);
    RTFHelpers::RTFParseColors(text);
    RTFHelpers::RTFParseFonts(text);

    // Both passes below get these same two tables, so the writing pass meets whatever the
    // gathering pass put in them.
    auto fonts = std::make_shared<RTFFontTable>();
    auto colors = std::make_shared<RTFColorTable>();
    RTFTransformContext context;
    context.pageRTF = [text](const FolderRef&) { return text; };
    context.addLinkTargets = false;
    context.translationTagColor = QString();
    // Any name is answered, so a well-formed placeholder pair in the text gets expanded. The
    // replacement has braces in it, which puts RTF's own characters into the body that is checked
    // for balance.
    context.placeholder = [](const QString&) {
        return std::optional<RTFHelpers::PlaceholderText>(
            RTFHelpers::PlaceholderText { QStringLiteral("{x}"), true, false, false });
    };
    const FolderRef page(1, QStringLiteral("P"), 0);
    // Gathering pass. The object is dropped at once; what it leaves for the next pass is in the
    // two shared tables.
    RTFTransformer(&page, nullptr, true, fonts, colors, context);
    const RTFTransformer writing(&page, nullptr, false, fonts, colors, context);
    EXPECT_TRUE(Balanced(writing.RTFBody())) << writing.RTFBody().toStdString();
}

TEST(RTFHostile, OtherWritersSamples)
{
    for (const char* name : { "libreoffice.rtf", "pandoc.rtf" }) {
        const QByteArray bytes
            = TestSupport::ReadFile(TestSupport::DataPath(QStringLiteral("rtf/") + QString::fromLatin1(name)));
        // An unreadable sample must stop the test here, since empty text would make the body
        // checks below pass without testing anything. The assertion leaves the whole test, so a
        // missing first sample also skips the second.
        ASSERT_FALSE(bytes.isEmpty()) << name;
        const QString text = QString::fromUtf8(bytes);
        ReadEverything(text);

        // What the scanner makes of it: something, and no link run (no colour table entry is
        // pure blue at the index the body names with bold and underline on).
        const RTFField field(text, QStringLiteral("Helvetica"), 12);
        EXPECT_FALSE(field.Styles().IsEmpty()) << name;

        // The transformer's body keeps the page text readable and drops the editor's markers.
        RTFTransformContext context;
        context.pageRTF = [text](const FolderRef&) { return text; };
        context.addLinkTargets = false;
        context.translationTagColor = QString();
        const FolderRef page(1, QStringLiteral("P"), 0);
        // No shared tables are handed in here, unlike in ReadEverything, so the single-page way of
        // calling the transformer is covered too.
        const QString body = RTFTransformer(&page, nullptr, false, nullptr, nullptr, context).RTFBody();
        EXPECT_FALSE(body.contains(QStringLiteral("[[anchor"))) << name;
        EXPECT_FALSE(body.contains(QStringLiteral("zovhtml"), Qt::CaseInsensitive)) << name;
    }
}

TEST(RTFHostile, BrokenInput)
{
    const QString colourTable
        = QStringLiteral("{\\rtf1{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\\ql ");
    const QStringList inputs = {
        QString(),
        QStringLiteral("}"),
        QStringLiteral("{"),
        QStringLiteral("\\"),
        QStringLiteral("{\\rtf1"),
        QStringLiteral("{\\rtf1{\\fonttbl{"),
        QStringLiteral("{\\rtf1{\\fonttbl{\\f"),
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red"),
        QStringLiteral("{\\rtf1{\\colortbl\\red0\\green0\\blue0;}\\ql text \\"),
        colourTable + QStringLiteral("\\u"),
        colourTable + QStringLiteral("\\u9"),
        colourTable + QStringLiteral("\\u99999999999999999999999999999999999999 x}"),
        colourTable + QStringLiteral("\\cf99999999999999999999999 x\\f99999999999999999999 y}"),
        colourTable + QStringLiteral("\\fs99999999999 x\\b\\ul\\cf1 link}"),
        colourTable + QStringLiteral("}}}}}}{{{{{\\b x"),
        colourTable + QStringLiteral("[[[[[[[[[[ ]]]]]] [[/ [[style [[anchor name= [[IMAGELINK]] [[placeholder]]"),
        colourTable + QStringLiteral("\\u91 \\u91 x\\u91 \\u91 y \\u91 \\u91 /z"),
        colourTable + QStringLiteral("<zovhtml><<<<>>>></zovhtml><zovhtml><"),
        colourTable + QStringLiteral("\\b\\ul\\cf1 unterminated link"),
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil A;}{\\f0\\fnil B;}{\\f1\\fnil "
                       "A;}}{\\colortbl;;;\\red0\\green0\\blue255;}\\ql\\f0\\f1\\cf2 x}"),
        QString(5000, u'{') + QStringLiteral("\\colortbl") + QString(5000, u'}'),
        QString(20000, u'\\'),
    };
    for (const QString& input : inputs)
        ReadEverything(input);
}

TEST(RTFHostile, RandomTokenSoupEndsQuickly)
{
    // Pieces are joined with nothing between them, so neighbours form new words: "\cf" and "9"
    // make "\cf9", while "\" before "{" turns a group start into an escaped brace.
    const QStringList tokens = { QStringLiteral("\\"), QStringLiteral("{"), QStringLiteral("}"),
        QStringLiteral("\\ql "), QStringLiteral("\\qc"), QStringLiteral("\\b"), QStringLiteral("\\b0 "),
        QStringLiteral("\\ul"), QStringLiteral("\\cf1"), QStringLiteral("\\cf"), QStringLiteral("\\f0"),
        QStringLiteral("\\fs24 "), QStringLiteral("\\par"), QStringLiteral("\\u"), QStringLiteral("\\u233 "),
        QStringLiteral("\\u92 "), QStringLiteral("\\u-5 "), QStringLiteral("\\uc0"), QStringLiteral("\\\\"),
        QStringLiteral("{\\colortbl\\red0\\green0\\blue255;}"), QStringLiteral("{\\fonttbl{\\f0\\fnil A;}}"),
        QStringLiteral("[["), QStringLiteral("]]"), QStringLiteral("[[/"), QStringLiteral("[[placeholder]]"),
        QStringLiteral("[[/placeholder]]"), QStringLiteral("<zovhtml>"), QStringLiteral("</zovhtml>"),
        QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(" "), QStringLiteral("text"), QStringLiteral("9"),
        QString(1, QChar(0xE9)) };
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    QRandomGenerator random(20240301);
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 300; ++round) {
        QString text;
        // The upper bound is exclusive: a text has 1 to 399 tokens.
        const int length = int(random.bounded(1, 400));
        for (int i = 0; i < length; ++i)
            text += tokens[qsizetype(random.bounded(int(tokens.size())))];
        ReadEverything(text);
    }
    // Milliseconds for all 300 rounds together. The clock is read after the loop, so this catches
    // slow readers; a reader that never returns would hang the test instead.
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(RTFHostile, LargePageStaysFast)
{
    QString body;
    // Each repeat adds an escape, an anchor pair, one link run and a paragraph mark. Work that
    // rescans the text from the start for each marker would show up in the time at this size.
    for (int i = 0; i < 5000; ++i)
        body += QStringLiteral("Caf\\u233  [[anchor name=\"a\"]]x[[/anchor]] \\b\\ul\\cf1 link\\b0\\ul0\\cf0 \\par ");
    const QString page
        = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
                         "\\red0\\green0\\blue255;}\\uc0 \\ql ")
        + body + u'}';
    // Started after the page is built, so the limit covers the scan and the transformation but not
    // the string building.
    QElapsedTimer timer;
    timer.start();
    const RTFField field(page, QStringLiteral("Helvetica"), 12);
    EXPECT_EQ(field.LinkCount, 5000);

    RTFTransformContext context;
    context.pageRTF = [page](const FolderRef&) { return page; };
    context.addLinkTargets = false;
    context.translationTagColor = QString();
    const FolderRef ref(1, QStringLiteral("P"), 0);
    const QString converted = RTFTransformer(&ref, nullptr, false, nullptr, nullptr, context).RTFBody();
    EXPECT_FALSE(converted.contains(QStringLiteral("[[anchor")));
    EXPECT_LT(timer.elapsed(), 20000);
}

} // namespace
