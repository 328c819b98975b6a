/*
 * Checks that links can be found in a stored page without opening it in an editor. The first test
 * formats text in a headless editor, saves its RTF into a PageData, lets the editor's LinkRuns and
 * the stored-page PageLinkScan each parse their own copy, and compares the results. The second
 * test feeds plain text to the scan for bracketed page references in ZOVHTML sections, where the
 * expected ids are written out.
 */
#include "EditorFixture.h"

#include "rtf/PageLinkScan.h"
#include "windows/editor/LinkRuns.h"

#include <gtest/gtest.h>

namespace {

struct Span {
    int start; // 0-based
    int length;
    bool italic = false;
};

struct PageCase {
    const char* what;
    QString text;
    QList<Span> links;
    // Records: link text to target page ("w:" for a web link).
    QList<std::pair<QString, QString>> records;
};

LinkDict Records(const QList<std::pair<QString, QString>>& records)
{
    LinkDict dict;
    for (const auto& [text, target] : records) {
        const bool web = target.startsWith(QStringLiteral("w:"));
        dict.SetValue(text, LinkRef(web ? target.mid(2) : target, text, 0, 0, QString(), web));
    }
    return dict;
}

// Flattens each link to one string, such as "Setup@5+5" for text, start and length, so that a
// failed comparison shows readable values.
QStringList Found(const QList<LinkRef>& links)
{
    QStringList found;
    for (const LinkRef& link : links)
        found.append(QStringLiteral("%1@%2+%3").arg(link.LinkText).arg(link.TextStart).arg(link.TextLen));
    return found;
}

// The stored page's scan finds what the editor finds when it opens the page: the same runs,
// records and problems.
TEST(PageLinkScanTest, TheStoredTextIsParsedAsTheEditorParsesIt)
{
    const QString accented = QStringLiteral("caf\u00e9 cr\u00e8me");
    // The spans count UTF-16 units, paragraph ends included: "two", the break and "three" make 3 +
    // 1 + 5 = 9, and the placeholder tag makes 15 + 4 + 16 = 35. In "SetupOther" both runs get the
    // same formatting, so no border between them is left in the stored text.
    const PageCase cases[] = {
        { "one run in the middle", QStringLiteral("See Setup here"), { { 4, 5 } },
            { { QStringLiteral("Setup"), QStringLiteral("7") } } },
        { "a run at the very start", QStringLiteral("Setup first"), { { 0, 5 } },
            { { QStringLiteral("Setup"), QStringLiteral("7") } } },
        { "a run at the very end", QStringLiteral("last Setup"), { { 5, 5 } },
            { { QStringLiteral("Setup"), QStringLiteral("7") } } },
        { "one text twice", QStringLiteral("Setup and Setup"), { { 0, 5 }, { 10, 5 } },
            { { QStringLiteral("Setup"), QStringLiteral("7") } } },
        { "two runs touching read as one", QStringLiteral("SetupOther"), { { 0, 5 }, { 5, 5 } },
            { { QStringLiteral("Setup"), QStringLiteral("7") }, { QStringLiteral("Other"), QStringLiteral("8") } } },
        { "a run without a record", QStringLiteral("ab Lost cd"), { { 3, 4 } }, {} },
        { "a page that is gone", QStringLiteral("to Gone"), { { 3, 4 } },
            { { QStringLiteral("Gone"), QStringLiteral("99") } } },
        { "a web link is never a missing page", QStringLiteral("go Web now"), { { 3, 3 } },
            { { QStringLiteral("Web"), QStringLiteral("w:https://example.org") } } },
        { "an italic run is still a link", QStringLiteral("an Italic one"), { { 3, 6, true } },
            { { QStringLiteral("Italic"), QStringLiteral("7") } } },
        { "escaped characters", QStringLiteral("x ") + accented + QStringLiteral(" y"), { { 2, 10 } },
            { { accented, QStringLiteral("7") } } },
        { "a run over a paragraph end splits", QStringLiteral("one two\rthree four"), { { 4, 9 } },
            { { QStringLiteral("two"), QStringLiteral("7") }, { QStringLiteral("three"), QStringLiteral("8") } } },
        { "tag brackets in a run", QStringLiteral("a [[placeholder]]Name[[/placeholder]] b"), { { 2, 35 } },
            { { QStringLiteral("[[placeholder]]Name[[/placeholder]]"), QStringLiteral("7") } } },
        { "braces and backslashes", QStringLiteral("a {x}\\y b"), { { 2, 6 } },
            { { QStringLiteral("{x}\\y"), QStringLiteral("7") } } },
        { "no links at all", QStringLiteral("plain text only"), {},
            { { QStringLiteral("Unused"), QStringLiteral("7") } } },
    };
    // Only pages 7 and 8 exist, which makes the record pointing to 99 the missing page.
    const auto pageExists = [](qint32 id) { return id == 7 || id == 8; };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture f;
        f.SetText(c.text);
        for (const Span& span : c.links) {
            f.area.Select(span.start, span.length);
            f.area.SetSelBold(true);
            f.area.SetSelUnderline(true);
            f.area.SetSelItalic(span.italic);
            f.area.SetSelTextColor(LinkRuns::kLinkColor);
        }
        PageData page;
        // The RTF is taken before the editor's parse, and each side gets its own Records, so
        // neither parser can see what the other changed.
        page.rtf = f.area.RTFData();
        page.BaseFont = f.state.BaseFont;
        page.BaseSize = f.state.BaseSize;
        page.PageLinks = Records(c.records);

        f.state.PageLinks = Records(c.records);
        f.context.hooks.pageExists = pageExists;
        LinkRuns(f.context).ParseFieldForLinks(0);
        PageLinkScan::ParseFieldForLinks(page, pageExists);

        // The expected side is the editor's own result, not a fixed value. A change to the rules
        // of one parser therefore has to be made in the other as well.
        EXPECT_EQ(Found(page.LinkDetectArr), Found(f.state.LinkDetectArr));
        EXPECT_EQ(page.badLinks, f.state.badLinks);
        EXPECT_EQ(page.PageLinks->Keys(), f.state.PageLinks->Keys());
        PageEditorHooks hooks;
        PageLinkScan::AddTo(hooks, pageExists);
        EXPECT_EQ(hooks.rtfToPlainText(page.rtf), f.area.Text());
    }
}

TEST(PageLinkScanTest, OnlyReferencesInsideClosedSectionsToMissingPagesAreReported)
{
    const auto pageExists = [](qint32 id) { return id == 12; };
    struct Case {
        const char* what;
        QString text;
        QStringList missing;
    };
    // A reference counts only if both its brackets lie within a section that is closed; the
    // section tags match in either case. Text after the bracket, such as "#top", is not part of
    // the id, and an id that is no number is reported as missing.
    const Case cases[] = {
        { "a page of the book", QStringLiteral("<ZOVHTML><a href=\"[12]\">x</a></ZOVHTML>"), {} },
        { "a deleted page", QStringLiteral("<zovhtml><a href=\"[40]#top\">x</a></zovhtml>"), { QStringLiteral("40") } },
        { "a name, not a number", QStringLiteral("<ZOVHTML><a href=\"[abc]\">x</a></ZOVHTML>"),
            { QStringLiteral("abc") } },
        { "outside every section", QStringLiteral("<a href=\"[40]\">x</a><ZOVHTML><a href=\"[12]\">y</a></ZOVHTML>"),
            {} },
        { "an unclosed section ends the check",
            QStringLiteral("<ZOVHTML><a href=\"[41]\">x</a></ZOVHTML><ZOVHTML><a href=\"[42]\">y</a>"),
            { QStringLiteral("41") } },
        { "a bracket past the section", QStringLiteral("<ZOVHTML><a href=\"[43</ZOVHTML>]"), {} },
        { "several in one section",
            QStringLiteral("<ZOVHTML><a href=\"[12]\">a</a><a href=\"[5]\">b</a><a href=\"[6]\">c</a></ZOVHTML>"),
            { QStringLiteral("5"), QStringLiteral("6") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList found;
        for (const auto& reference : PageLinkScan::MissingPageReferences(c.text, pageExists)) {
            found.append(reference.idText);
            // idStart counts from 1 and points behind the bracket. In the "[40]#top" row, 9
            // characters of section tag, 9 of link markup and the bracket come first, so the id
            // starts at 20 and mid() needs 19.
            EXPECT_EQ(c.text.mid(reference.idStart - 1, reference.idLength), reference.idText);
        }
        EXPECT_EQ(found, c.missing);
    }
    PageData page;
    // Uses the "[40]#top" row by its index, so a row inserted ahead of it would change what is
    // checked here. Only plainText is filled, as the check works on that and not on the RTF.
    page.plainText = cases[1].text;
    PageLinkScan::CheckZOVLinks(page, pageExists);
    EXPECT_EQ(page.badLinks, QStringList { QStringLiteral("Missing page: 40") });
}

} // namespace
