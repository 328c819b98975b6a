/*
 * Runs stored pages through the transformer and compares the resulting RTF exactly. A page reaches
 * it through a callback in the context or, when none is set, from an XML file in the source
 * folder; markers, raw HTML, placeholders and dangling references are then resolved. Used alone, a
 * transformer keeps its own font and colour tables and returns a whole document. For a joined
 * document the same tables go through two passes, first gathering and then writing. Other tests
 * annotate links from a book database, and the last hands a result to an external RTF reader.
 */
#include "rtf/RTFTransformer.h"
#include "TestText.h"

#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "platform/Database.h"
#include "rtf/RTFField.h"

#include "QtPrinting.h"
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Black, link blue, the translation-tag colour EDC89C.
const QString kStoredHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Times;}}{\\colortbl\\red0\\green0\\blue0;"
    "\\red0\\green0\\blue255;\\red237\\green200\\blue156;}\\uc0 ");
// Differs from the stored header in the code page alone: 256 becomes 1252. The tables stay the
// same, so bodies can be compared without renumbering.
const QString kOutputHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil Times;}}{\\colortbl\\red0\\green0\\blue0;"
    "\\red0\\green0\\blue255;\\red237\\green200\\blue156;}\\uc0 ");

// "ver" has an accented letter followed by digits, plus braces and a backslash, to exercise
// escaping. "prod" has its first two flags set, which come out as "\b\i" around the text. Any
// other name is unknown.
RTFHelpers::PlaceholderLookup TransformerLibrary()
{
    return [](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
        if (name == QStringLiteral("ver"))
            return RTFHelpers::PlaceholderText { S(u"é2010 {x}\\y"), false, false, false };
        if (name == QStringLiteral("prod"))
            return RTFHelpers::PlaceholderText { QStringLiteral("Quill"), true, true, false };
        return std::nullopt;
    };
}

RTFTransformContext ContextFor(const QString& stored)
{
    RTFTransformContext context;
    // The callback holds its own copy of the text, so the context can outlive the argument.
    context.pageRTF = [stored](const FolderRef&) { return stored; };
    context.addLinkTargets = false;
    context.translationTagColor = QString();
    context.placeholder = TransformerLibrary();
    return context;
}

// Runs one page alone: no book, writing pass, and no shared tables, so the transformer makes its
// own. GetRTF returns header and body, where RTFBody would give the body.
QString Transform(RTFTransformContext context)
{
    const FolderRef page(5, QStringLiteral("Page"), 0);
    const RTFTransformer transformer(&page, nullptr, false, nullptr, nullptr, std::move(context));
    return transformer.GetRTF();
}

QString Transform(const QString& stored) { return Transform(ContextFor(stored)); }

TEST(RTFTransformer, PageWithoutMarkersKeepsItsTables)
{
    // The page's fonts and colours enter fresh tables in their own order, so their numbers come
    // out as they went in.
    const QString body = QStringLiteral(
        "\\ql\\f0\\cf0\\fs24 Hello \\b\\ul\\cf1 link\\b0\\ul0\\cf0  \\f1 Times\\par\\qc \\u233 t\\u233 }");
    EXPECT_EQ(Transform(kStoredHeader + body), kOutputHeader + body);
}

// "\\par" and "\\u" words run together up to one blank; the escape and the text after it
// stay, so a link after them keeps its position.
TEST(RTFTransformer, EscapeRightAfterAParagraphMarkStays)
{
    const QString body
        = QStringLiteral("\\ql\\f0\\cf0\\fs24 one\\par\\u8226 two \\b\\ul\\cf1 link\\b0\\ul0\\cf0  end}");
    const QString out = Transform(kStoredHeader + body);
    EXPECT_EQ(out, kOutputHeader + body);
    const RTFField field(out, QStringLiteral("Helvetica"), 12);
    ASSERT_EQ(field.LinkCount, 1);
    EXPECT_EQ(field.Styles().Key(3), 10);
    EXPECT_EQ(field.Styles().ValueAt(3), QStringLiteral("Link"));
}

// Tags go when they form a complete pair. A style that is never closed stays as text, and of two
// nested styles the inner pair goes while the outer one remains. An anchor tag without its "]]"
// stays too, even with a complete anchor tag inside it. An image link keeps its "src" value up to
// the semicolon, or to the end if there is none.
TEST(RTFTransformer, ConvertsTheMarkersOfAPage)
{
    struct Case {
        const char16_t* body;
        const char16_t* expected;
    };
    const Case cases[] = {
        { u"\\ql a \\\\& b \\< c \\& d", u"\\ql a & b < c & d" },
        { u"\\ql [[str-12]]Hi[[/str-12]] there", u"\\ql Hi there" },
        { u"\\ql [[style=\"Note\"]]Hello[[/style]]", u"\\ql Hello" },
        { u"\\ql [[style=Note]]Hello", u"\\ql [[style=Note]]Hello" },
        { u"\\ql [[style=A]]x[[style=B]]y[[/style]]z[[/style]]", u"\\ql [[style=A]]xyz[[/style]]" },
        { u"\\ql [[style=A]][[/style]][[style=B]]y[[/style]]", u"\\ql y" },
        { u"\\ql [[anchor name=\"top\"]]Title[[/anchor]]", u"\\ql Title" },
        { u"\\ql [[anchor name=a x [[anchor name=b]]y", u"\\ql [[anchor name=a x y" },
        { u"\\ql [[IMAGELINK]]src=chart.png; id=\"7\"[[/IMAGELINK]] below", u"\\ql IMAGE: chart.png below" },
        { u"\\ql [[IMAGELINK]]src=plain.png[[/IMAGELINK]]", u"\\ql IMAGE: plain.png" },
        { u"\\ql [[CSSQuickStyle name=warn type=\"span\"]]x[[/CSSQuickStyle]]",
            u"\\ql [[CSSQuickStyle name=warn type=\"span\"]]x[[/CSSQuickStyle]]" },
        // The translation-tag colour (index 2) goes; "\cf21" is another word.
        { u"\\ql\\cf2 tagged\\cf0  after \\cf2\\b x\\cf21", u"\\ql tagged\\cf0  after \\b x" },
        // Placeholder text: escapes end in a blank and RTF's own characters are escaped.
        { u"\\ql v[[placeholder]]ver[[/placeholder]].", u"\\ql v\\u233 2010 \\{x\\}\\\\y." },
        { u"\\ql [[placeholder]]prod[[/placeholder]] and [[placeholder]]nope[[/placeholder]]!",
            u"\\ql \\b\\i Quill\\i0\\b0  and !" },
        // Right after an unknown placeholder a known one is expanded: no tag text reaches the file.
        { u"\\ql [[placeholder]]nope[[/placeholder]][[placeholder]]prod[[/placeholder]]!",
            u"\\ql \\b\\i Quill\\i0\\b0 !" },
        { u"\\ql <zovhtml>&#07;<ul><li>One</li></ul>&#07;</zovhtml>", u"\\ql \\'95   One\\par " },
        { u"\\ql <ZOVHTML><p>Hello<br>x&nbsp;y</ZOVHTML>", u"\\ql \\par Hello\\par x y" },
        { u"\\ql <zovhtml><table><tr><td>a</td><th>b</th></tr></table></zovhtml>", u"\\ql a\tb\t\\par " },
        // Markup typed outside a section is HTML to the pages too: with a section on the page,
        // every tag and "&nbsp;" of it goes, up to a "<" with no ">" after it.
        { u"\\ql if a < b and c > d <zovhtml><b>x</b></zovhtml> e <i>", u"\\ql if a  d x e " },
        { u"\\ql a <b>c</b>&nbsp;d <P>e <zovhtml>x</zovhtml>", u"\\ql a c d \\par e x" },
        { u"\\ql <zovhtml>a <b>c <d</zovhtml>", u"\\ql a c <d" },
        { u"\\ql stray</zovhtml> <zovhtml><div>open", u"\\ql stray open" },
        // Without a section's opening tag the page holds no raw HTML for the pass.
        { u"\\ql a <b>c</b>&nbsp;d", u"\\ql a <b>c</b>&nbsp;d" },
        { u"\\ql stray</zovhtml> a <b>", u"\\ql stray</zovhtml> a <b>" },
    };
    for (const Case& c : cases) {
        // The bodies in the table lack the page's closing brace, so it is added on both sides.
        EXPECT_EQ(Transform(kStoredHeader + S(c.body) + u'}'), kOutputHeader + S(c.expected) + u'}')
            << S(c.body).toStdString();
    }
}

TEST(RTFTransformer, TranslationColourFromPreferenceNotInPage)
{
    RTFTransformContext context = ContextFor(kStoredHeader + QStringLiteral("\\ql\\cf2 x}"));
    // This colour is not in the page's table, so no index matches it and "\cf2" stays, though the
    // same word is removed in the marker cases above.
    context.translationTagColor = QStringLiteral("123456");
    EXPECT_EQ(Transform(context), kOutputHeader + QStringLiteral("\\ql\\cf2 x}"));
}

// Every "\fN" and "\cfN" of a document names an entry of its own tables.
void ExpectNoDanglingReferences(const QString& rtf)
{
    // Colours are checked by count, since a colour number is a position in the table. Fonts are
    // checked by key, since their numbers may have gaps.
    const qsizetype colours = RTFHelpers::RTFParseColors(rtf).size();
    const RTFFontTable fonts = RTFHelpers::RTFParseFonts(rtf);
    // The look-behind skips a backslash that is itself escaped, so "\\f0" in the text is no
    // reference. Digits must follow at once, which leaves out "\fs24" and "\fnil".
    static const QRegularExpression kRef(QStringLiteral("(?<!\\\\)\\\\(f|cf)([0-9]+)"));
    for (auto it = kRef.globalMatch(rtf); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(1) == QStringLiteral("cf"))
            EXPECT_LT(match.captured(2).toInt(), colours) << match.captured(0).toStdString();
        else
            EXPECT_TRUE(fonts.HasKey(QStringLiteral("f") + match.captured(2))) << match.captured(0).toStdString();
    }
}

TEST(RTFTransformer, NoDanglingFontOrColour)
{
    const QString out = Transform(kStoredHeader + QStringLiteral("\\ql\\f0\\cf7 a\\f3 b\\cf1\\f1 c\\par}"));
    // The page has colours 0 to 2 and fonts 0 and 1, so "\cf7" and "\f3" are removed. The blank
    // after "\f0" has to remain, or the word would run into the text as "\f0ab".
    EXPECT_EQ(out, kOutputHeader + QStringLiteral("\\ql\\f0 ab\\cf1\\f1 c\\par}"));
    ExpectNoDanglingReferences(out);

    // A page whose colour table repeats a colour: the body is renumbered to the written table.
    const QString repeated = Transform(
        QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}{\\f1\\fnil "
                       "helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
                       "\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\\uc0 \\ql\\f1\\cf2 blue\\cf1 black}"));
    EXPECT_EQ(repeated,
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
                       "\\red0\\green0\\blue255;}\\uc0 \\ql\\f0\\cf1 blue\\cf0 black}"));
    ExpectNoDanglingReferences(repeated);
}

TEST(RTFTransformer, MissingPageGivesEmptyText)
{
    // With no page callback set, the transformer turns to the source folder, which does not exist.
    // The outcome must be empty text and an empty but usable font table, not a null pointer.
    RTFTransformContext context;
    context.sourceFolder = QStringLiteral("/nonexistent-folder");
    const FolderRef page(9, QStringLiteral("Gone"), 0);
    const RTFTransformer transformer(&page, nullptr, false, nullptr, nullptr, context);
    EXPECT_EQ(transformer.GetRTF(), QString());
    EXPECT_EQ(transformer.RTFBody(), QString());
    EXPECT_TRUE(transformer.Fonts()->IsEmpty());
    // A null page is accepted as well and gives the same empty text.
    const RTFTransformer none(nullptr, nullptr, false);
    EXPECT_EQ(none.GetRTF(), QString());
}

TEST(RTFTransformer, ReadsThePageFileOfTheSourceFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stored = kStoredHeader + QStringLiteral("\\ql Caf\\u233  &amp; more}");
    // Escaping makes the stored text valid XML, so its "&amp;" is "&amp;amp;" in the file. Parsing
    // the XML undoes one level and the page reader the other, which leaves the plain "&" expected
    // below.
    QString escaped = stored;
    escaped.replace(u'&', QStringLiteral("&amp;"));
    // The file is named after the page's id, 12, which is how the transformer finds it.
    ASSERT_TRUE(TestSupport::WriteFile(QDir(dir.path()).filePath(QStringLiteral("12.xml")),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><page>%1</page>").arg(escaped).toUtf8()));
    RTFTransformContext context;
    context.sourceFolder = dir.path();
    context.addLinkTargets = false;
    const FolderRef page(12, QStringLiteral("Page"), 0);
    const RTFTransformer transformer(&page, nullptr, false, nullptr, nullptr, context);
    // The page file reader decodes the character references of the stored text.
    EXPECT_EQ(transformer.RTFBody(), QStringLiteral("\\ql Caf\\u233  & more"));
}

class RTFTransformerLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here, or inside AddLink, is fatal, and GoogleTest then skips the test
        // body, so no test runs on a half-filled database.
        ASSERT_TRUE(dir.isValid());
        book.DBFile(QDir(dir.path()).filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(&book, modelContext));
        // "Setup" is recorded twice for the page, and the tests expect the address of the later
        // row.
        AddLink(QStringLiteral("Setup"), QStringLiteral("3"), QStringLiteral("http://old.test/"), QString());
        AddLink(QStringLiteral("Setup"), QStringLiteral("3"), QStringLiteral("http://x.test/a?b=1"), QString());
        // Without a web address the target is written as page id and anchor, here "12#step2".
        AddLink(QStringLiteral("Step"), QStringLiteral("12"), QString(), QStringLiteral("step2"));
        // This row belongs to page 99, so the run with the same text on page 5 must stay without a
        // target.
        AddLink(QStringLiteral("Elsewhere"), QStringLiteral("8"), QString(), QString(), 99);
    }

    void AddLink(const QString& text, const QString& target, const QString& web, const QString& anchor, int pageId = 5)
    {
        // Start and length are 0 in all rows, so a run can be matched to its row by its text but
        // not by its position.
        ASSERT_TRUE(book.DB()->SQLExecute(
            QStringLiteral("INSERT INTO LinksTable(pageID, LinkID, LinkText, WebURL, anchor, start, length) "
                           "VALUES (?, ?, ?, ?, ?, 0, 0)"),
            { pageId, target, text, web, anchor }));
    }

    QString Body(bool annotate)
    {
        RTFTransformContext context = ContextFor(kStoredHeader + body);
        context.addLinkTargets = annotate;
        // Id 5 is also AddLink's default page, which ties this page to the first three rows.
        const FolderRef page(5, QStringLiteral("Page"), 0);
        return RTFTransformer(&page, &book, false, nullptr, nullptr, context).RTFBody();
    }

    // Members are destroyed in reverse order, so the book goes before the model context and the
    // temporary folder with the database file goes last. Keep this order.
    QTemporaryDir dir;
    ModelContext modelContext;
    BookSettings book;
    // Four link runs: two with usable rows, one whose row is on another page, and one with an
    // extra "\i" and no row at all.
    const QString body = QStringLiteral("\\ql See \\b\\ul\\cf1 Setup\\b0\\ul0\\cf0 , \\b\\ul\\cf1 Step\\b0\\ul0\\cf0 , "
                                        "\\b\\ul\\cf1 Elsewhere\\b0\\ul0\\cf0 "
                                        "and \\b\\ul\\cf1\\i Italic\\b0\\ul0\\i0\\cf0 .}");
};

TEST_F(RTFTransformerLinks, AnnotatesLinkRunsWithTheirTargets)
{
    // The target goes inside the run, before "\b0", so it keeps the link's formatting. Runs
    // without a row for this page come out unchanged.
    EXPECT_EQ(Body(true),
        QStringLiteral(
            "\\ql See \\b\\ul\\cf1 Setup [http://x.test/a?b=1]\\b0\\ul0\\cf0 , \\b\\ul\\cf1 Step [12#step2]"
            "\\b0\\ul0\\cf0 , \\b\\ul\\cf1 Elsewhere\\b0\\ul0\\cf0 and \\b\\ul\\cf1\\i Italic\\b0\\ul0\\i0\\cf0 ."));
}

// The expected body is the stored one without its last character, the brace that closes the page.
TEST_F(RTFTransformerLinks, LeavesLinksAloneWhenNotAsked) { EXPECT_EQ(Body(false), body.chopped(1)); }

// Two pages into one document, as the whole-book export does it.
TEST(RTFTransformerShared, TwoPassesShareOneSetOfTables)
{
    const QString pageA
        = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;"
                         "\\red0\\green0\\blue255;}\\uc0 \\ql\\f0\\cf0 A \\b\\ul\\cf1 link\\b0\\ul0\\cf0 \\par}");
    // Every number here clashes with page A: f0 is Times instead of Helvetica, and colours 0 and 1
    // are white and red instead of black and blue.
    const QString pageB
        = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Times;}{\\f1\\fnil Helvetica;}}{\\colortbl"
                         "\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\uc0 "
                         "\\ql\\f0\\cf0 white \\f1\\cf1 red \\cf2 blue\\par}");
    const QList<QString> pages { pageA, pageB };
    auto fonts = std::make_shared<RTFFontTable>();
    auto colors = std::make_shared<RTFColorTable>();
    // One pass over one page. The pointer checks show that the transformer works on the tables it
    // was given and not on copies, which is what lets results carry over from page to page.
    const auto run = [&](const QString& stored, bool gathering) {
        const FolderRef page(1, QStringLiteral("P"), 0);
        RTFTransformer transformer(&page, nullptr, gathering, fonts, colors, ContextFor(stored));
        EXPECT_EQ(transformer.Fonts(), fonts);
        EXPECT_EQ(transformer.Colors(), colors);
        return transformer.RTFBody();
    };
    // All pages are gathered before anything is written, because the header with the finished
    // tables stands ahead of the first body.
    for (const QString& stored : pages)
        run(stored, true);
    QString doc = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252") + RTFTables::FontTableRTF(*fonts)
        + RTFTables::ColorTableRTF(*colors) + QStringLiteral("\\uc0 ");
    QStringList bodies;
    for (const QString& stored : pages) {
        bodies.append(run(stored, false));
        doc += QStringLiteral("\\par\\par") + bodies.last();
    }
    doc += u'}';

    EXPECT_EQ(bodies[0], QStringLiteral("\\ql\\f0\\cf0 A \\b\\ul\\cf1 link\\b0\\ul0\\cf0 \\par"));
    // Page A filled the tables first with Helvetica f0, black 0 and blue 1. Page B adds Times as
    // f1, white as 2 and red as 3, so its colours 0, 1 and 2 become 2, 3 and 1.
    EXPECT_EQ(bodies[1], QStringLiteral("\\ql\\f1\\cf2 white \\f0\\cf3 red \\cf1 blue\\par"));
    ExpectNoDanglingReferences(doc);

    // The scanner reads the joined document's link run as a link.
    const RTFField field(doc, QStringLiteral("Helvetica"), 12);
    // Page B's blue text is neither bold nor underlined, so page A's run is the one link found.
    EXPECT_EQ(field.LinkCount, 1);
}

TEST(RTFTransformerTools, UnrtfReadsATransformedPage)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // The tool is optional: where it is not installed the test counts as skipped, not as failed.
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Mixes an anchor, a placeholder, raw HTML without a closing paragraph tag and an image link,
    // so one run of the tool covers several conversions.
    const QString out = Transform(kStoredHeader
        + QStringLiteral("\\ql Hello [[anchor name=x]]anchored[[/anchor]] [[placeholder]]ver[[/placeholder]]\\par "
                         "<zovhtml><p>raw</zovhtml> [[IMAGELINK]]src=pic.png; id=\"1\"[[/IMAGELINK]]}"));
    const QString file = QDir(dir.path()).filePath(QStringLiteral("page.rtf"));
    ASSERT_TRUE(TestSupport::WriteFile(file, out.toUtf8()));
    QProcess process;
    process.start(unrtf, { QStringLiteral("--text"), file });
    // Waits at most 30 seconds, so a tool that hangs fails the test instead of blocking the run.
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The two words are adjacent only if the anchor tags went without leaving anything between
    // them.
    EXPECT_TRUE(text.contains(QStringLiteral("Hello anchored"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("IMAGE: pic.png"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("raw"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[["))) << text.toStdString();
}

} // namespace
