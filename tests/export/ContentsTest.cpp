/*
 * Checks the contents lists of the small fixture book in their bulleted and collapsible forms, and
 * the script, style sheets and arrow pictures that go with them. Tests start from the tree that
 * SetUp stores and reads back, and may change the book, the run, the omitted set, the nodes or the
 * page files before they ask for a text. Bulleted() and Collapsible() take a new In() at each
 * call, so what was changed before the call counts. Trees of another shape are built in memory
 * with Make(). Many texts are compared whole, line breaks included, so a change in the markup
 * shows up here.
 */
#include "ContentsFixture.h"

#include "export/CollapsibleContents.h"
#include "export/ContentsList.h"
#include "export/ContentsStyles.h"
#include "html/BookStyleSheet.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using ContentsTesting::Lines;

// GoogleTest makes a new fixture object, and with it a new temporary folder, for each test, so a
// test may leave the book, the run and the page files changed.
class ContentsTest : public ContentsTesting::ContentsBook {
protected:
    // Passes false for the collapsible form, but the book has a say too: with CollapsedIndex set,
    // the text returned is the collapsible one.
    QString Bulleted(bool isInline = false)
    {
        return ContentsList::SaveHTMLGetContentsText(In(), book.get(), root.get(), false, isInline);
    }
    QString Collapsible(bool isInline = false)
    {
        return ContentsList::SaveHTMLGetContentsText(In(), book.get(), root.get(), true, isInline);
    }

    // A node kept in memory only, with its page file on disk.
    FolderRefPtr Make(qint32 id, const QString& name, bool directory, std::initializer_list<FolderRefPtr> children = {})
    {
        // Nested Make() calls run before the outer one, so the children and their page files
        // already exist here. A failed write in WritePageFile is reported, but it ends only that
        // function, and the node is still returned.
        auto node = std::make_shared<FolderRef>(id, name, 0);
        node->directory = directory;
        qint32 sort = 0;
        // Children take sort orders 1, 2, 3 and so on as they stand in the braces, which is the
        // order the lists are expected in. They are stored under their ids, so siblings need
        // different ones.
        for (const FolderRefPtr& child : children) {
            child->parent = id;
            child->sortOrder = ++sort;
            node->SetValue(child->id, child);
        }
        // Without a page file a top-level entry is not listed at all. A test that wants the file
        // missing has to remove it after Make() returns.
        WritePageFile(id);
        return node;
    }
};

// The frameless form of the opening, with a 50 pixel column at the left. It ends without a line
// break, so the first chapter or the foot follows directly after the cell's tag.
const char* const kCollapsibleHead = "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\">\n"
                                     "<tr>\n"
                                     "<td width=\"50\" valign=\"top\"><!-- THIS ADDS SOME SPACING ON THE LEFT SIDE "
                                     "OF THE PAGE-->&nbsp;</td>\n"
                                     "<td bgcolor=\"white\" valign=\"top\">";
// The script call stands after the chapters, so a browser has already parsed them when it runs. An
// inline list stops at the closing table tag and carries no body or html end.
const char* const kCollapsibleFoot = "<script language=\"javascript\">\n"
                                     "collapseAll();\n"
                                     "</script>\n"
                                     "</div>\n"
                                     "</td>\n"
                                     "</tr>\n"
                                     "</table></body>\n"
                                     "</html>";

// --- Bulleted form ---

TEST_F(ContentsTest, BulletedFormNestsTheTree)
{
    // The root itself is not listed. Top-level entries are bare links and deeper ones get an li,
    // the first of them on the line that opens its list. About has no children and still gets an
    // empty list, while a nested page such as Start gets none. The two lists ending after End,
    // More's and Intro's, close on one line.
    EXPECT_EQ(Bulleted(),
        Lines({ "<a href=\"html/2.html\">Intro</a>", "<ul><li><a href=\"html/3.html\">Start</a>",
            "<li><a href=\"html/4.html\">Q&amp;A</a>", "<li><a href=\"html/5.html\">More</a>",
            "<ul><li><a href=\"html/6.html\">End</a>", "</ul></ul>", "<a href=\"html/7.html\">About</a>",
            "<ul></ul>" }));
}

// The letter case of the type does not matter for choosing ol, and a name that is not a numbering,
// or an empty one, gives ul.
TEST_F(ContentsTest, ListTypeChoosesOrderedOrUnorderedLists)
{
    const struct {
        const char* type;
        bool ordered;
    } cases[] = {
        { "Lower-Alpha", true },
        { "UPPER-ALPHA", true },
        { "decimal", true },
        { "Square", false },
        { "None", false },
        { "Bullet", false },
        { "", false },
    };
    for (const auto& c : cases) {
        book->ContentsListType = QString::fromUtf8(c.type);
        const QString text = Bulleted();
        SCOPED_TRACE(c.type);
        // Three lists are expected: Intro's, More's and the empty one after About. The kind not
        // chosen must not appear at all, so the tags never mix.
        EXPECT_EQ(text.count(QStringLiteral("<ol>")), c.ordered ? 3 : 0);
        EXPECT_EQ(text.count(QStringLiteral("</ol>")), c.ordered ? 3 : 0);
        EXPECT_EQ(text.count(QStringLiteral("<ul>")), c.ordered ? 0 : 3);
    }
}

// Covers a nested chapter (5), a top-level chapter (2) and a nested page (4), since the name is
// written in different places for them. The new names are set on the nodes in memory and are not
// stored.
TEST_F(ContentsTest, NamesAreEncodedAtEveryLevel)
{
    Node(5)->name = QStringLiteral("Q&A <more>");
    Node(2)->name = QStringLiteral("Top & Tail");
    for (const QString& text : { Bulleted(), Collapsible() }) {
        EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"html/5.html\">Q&amp;A &lt;more&gt;</a>\n")));
        EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"html/2.html\">Top &amp; Tail</a>\n")));
        // No line break is asked for here because the collapsible form puts a br after a page's
        // link.
        EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"html/4.html\">Q&amp;A</a>")));
        // The search minds letter case, so the encoded Q&amp;A, which goes on with a small a after
        // the ampersand, does not match.
        EXPECT_FALSE(text.contains(QStringLiteral("Q&A")));
    }
}

// Only the plain book's contents reach pages through html/. Frames, preview and inline each drop
// the folder, and the frame target is written for frames alone: the third case has frames and
// preview both on and gets no target. Entries 2 and 6 stand for the top level and the deepest one.
TEST_F(ContentsTest, LinkPathsAndTargetsFollowFramesPreviewAndInline)
{
    const struct {
        bool frames, preview, isInline;
        const char* first;
        const char* nested;
    } cases[] = {
        { true, false, false, "<a href=\"2.html\" target=\"contentframe\">Intro</a>\n",
            "<li><a href=\"6.html\" target=\"contentframe\">End</a>\n" },
        { false, true, false, "<a href=\"2.html\">Intro</a>\n", "<li><a href=\"6.html\">End</a>\n" },
        { true, true, false, "<a href=\"2.html\">Intro</a>\n", "<li><a href=\"6.html\">End</a>\n" },
        { false, false, true, "<a href=\"2.html\">Intro</a>\n", "<li><a href=\"6.html\">End</a>\n" },
    };
    for (const auto& c : cases) {
        book->UseFrames = c.frames;
        run.PreviewMode = c.preview;
        const QString text = Bulleted(c.isInline);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.first)));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.nested)));
        EXPECT_FALSE(text.contains(QStringLiteral("html/")));
    }
}

TEST_F(ContentsTest, LeftOutPagesAndTheirSubtreesAreNotListed)
{
    // End (6) is not in the set but goes with its parent, More (5). Intro's list then holds only
    // Start and closes on a line of its own.
    omitted = { 4, 5 };
    EXPECT_EQ(Bulleted(),
        Lines({ "<a href=\"html/2.html\">Intro</a>", "<ul><li><a href=\"html/3.html\">Start</a>", "</ul>",
            "<a href=\"html/7.html\">About</a>", "<ul></ul>" }));
    // This replaces the set, so 4 and 5 are no longer in it. They stay away now because they lie
    // under Intro (2).
    omitted = { 2 };
    EXPECT_EQ(Bulleted(), Lines({ "<a href=\"html/7.html\">About</a>", "<ul></ul>" }));
}

// More (5) takes End with it, and About (7) takes the empty list that would have followed it, so
// the text ends with Intro's closing tag.
TEST_F(ContentsTest, DontIndexLeavesOutANodeAtEveryLevel)
{
    Node(5)->dontIndex = true;
    Node(7)->dontIndex = true;
    EXPECT_EQ(Bulleted(),
        Lines({ "<a href=\"html/2.html\">Intro</a>", "<ul><li><a href=\"html/3.html\">Start</a>",
            "<li><a href=\"html/4.html\">Q&amp;A</a>", "</ul>" }));
}

TEST_F(ContentsTest, MissingPageFiles)
{
    // A sub-chapter without its file keeps its place, its name leading nowhere since no page of
    // it is written; a page or a top-level entry does not.
    ASSERT_TRUE(QFile::remove(PageFile(5)));
    ASSERT_TRUE(QFile::remove(PageFile(3)));
    EXPECT_EQ(Bulleted(),
        Lines({ "<a href=\"html/2.html\">Intro</a>", "<ul><li><a href=\"html/4.html\">Q&amp;A</a>", "<li>More",
            "<ul><li><a href=\"html/6.html\">End</a>", "</ul></ul>", "<a href=\"html/7.html\">About</a>",
            "<ul></ul>" }));
    // A missing file at the top level drops the whole subtree: End is gone too, though its own
    // file is still there.
    ASSERT_TRUE(QFile::remove(PageFile(2)));
    EXPECT_EQ(Bulleted(), Lines({ "<a href=\"html/7.html\">About</a>", "<ul></ul>" }));
}

// The page files looked at once, on several threads, give the lists a look at each page gives: a
// file that is missing or is a folder is no page file, and a page the look did not see is looked
// at as it is listed.
TEST_F(ContentsTest, PageFilesLookedAtOnceGiveTheSameLists)
{
    ASSERT_TRUE(QFile::remove(PageFile(5)));
    ASSERT_TRUE(QFile::remove(PageFile(3)));
    // The file had to be removed first, as a folder cannot be made where a file of that name
    // stands.
    ASSERT_TRUE(QDir().mkpath(PageFile(3)));
    // A link to a file is one, as a look at the page by its path finds; a link to nothing is not.
    ASSERT_TRUE(QFile::rename(PageFile(6), dir.filePath(QStringLiteral("elsewhere.xml"))));
    // The first argument is what the link points to and the second is the link, which takes the
    // place of the page file just moved away.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.xml")), PageFile(6)));
    ASSERT_TRUE(QFile::remove(PageFile(7)));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.xml")), PageFile(7)));
    // The look is taken after the files are arranged, so its answers can be compared with what the
    // lists find page by page.
    const PageFilesLook look(context, *root, 4);
    EXPECT_EQ(look.Has(4), std::optional<bool>(true));
    EXPECT_EQ(look.Has(3), std::optional<bool>(false));
    EXPECT_EQ(look.Has(5), std::optional<bool>(false));
    EXPECT_EQ(look.Has(6), std::optional<bool>(true));
    EXPECT_EQ(look.Has(7), std::optional<bool>(false));
    // An id outside the tree gives no answer, which is not the same as false: the list then has to
    // look at the file itself.
    EXPECT_EQ(look.Has(99), std::nullopt);
    ContentsRun in = In();
    in.pageFiles = &look;
    for (const bool collapsible : { false, true }) {
        for (const bool isInline : { false, true }) {
            // The helpers use a run without pageFiles, so this text comes from looking at each
            // page. It must not be empty, or two empty texts would pass as equal.
            const QString each = collapsible ? Collapsible(isInline) : Bulleted(isInline);
            EXPECT_FALSE(each.isEmpty());
            EXPECT_EQ(ContentsList::SaveHTMLGetContentsText(in, book.get(), root.get(), collapsible, isInline), each)
                << collapsible << isInline;
        }
    }
    // Node 30 is made after the look, so the look knows nothing of it. Were that taken for a
    // missing file, this top-level entry would be left out; its file exists, so it is listed with
    // a link.
    const FolderRefPtr tree = Make(1, QStringLiteral("Index"), true, { Make(30, QStringLiteral("Unseen"), true) });
    EXPECT_TRUE(ContentsList::SaveHTMLGetContentsText(in, book.get(), tree.get(), false, false)
                    .contains(QStringLiteral("Unseen</a>")));
}

// The steps build on one another: the source folder stays gone and CollapsedIndex stays set for
// the checks that follow.
TEST_F(ContentsTest, EmptyWithoutWhatTheContentsNeed)
{
    const QString collapsible = Collapsible();

    context.SourceFolder = dir.filePath(QStringLiteral("gone"));
    EXPECT_TRUE(Bulleted().isEmpty());
    // The collapsible form does not need the project window's source folder.
    EXPECT_EQ(Collapsible(), collapsible);
    // The book's own setting turns the bulleted request into the collapsible form, which then no
    // longer depends on the missing source folder.
    book->CollapsedIndex = true;
    EXPECT_EQ(Bulleted(), collapsible);

    // Unlike the source folder, the destination is needed by both forms, and without it the text
    // is empty.
    book->DestFolder(QString());
    EXPECT_TRUE(Collapsible().isEmpty());
    EXPECT_TRUE(Bulleted().isEmpty());
    EXPECT_TRUE(ContentsList::SaveHTMLGetContentsText(In(), nullptr, root.get(), false, false).isEmpty());
    EXPECT_TRUE(ContentsList::SaveHTMLGetContentsText(In(), book.get(), nullptr, true, false).isEmpty());
}

// The two forms differ on an empty tree: the bulleted one gives no text, the collapsible one still
// gives its frame with the head and foot meeting directly.
TEST_F(ContentsTest, ARootWithoutChildrenHasNoBulletedContents)
{
    const FolderRefPtr empty = Make(1, QStringLiteral("Index"), true);
    EXPECT_TRUE(ContentsList::SaveHTMLGetContentsText(In(), book.get(), empty.get(), false, false).isEmpty());
    EXPECT_EQ(ContentsList::SaveHTMLGetContentsText(In(), book.get(), empty.get(), true, false),
        QString(QString::fromUtf8(kCollapsibleHead) + QString::fromUtf8(kCollapsibleFoot)));
}

// --- Collapsible form ---

TEST_F(ContentsTest, CollapsibleFormOfTheBook)
{
    // Chapters are numbered from 1 by a count of their own, not by node id: Intro is node 2 but
    // chapter1, More is node 5 but chapter2. A nested chapter's block is followed by an empty
    // line. About is a page at the top level, so it gets a block without id, arrow or number.
    EXPECT_EQ(Collapsible(),
        QString(QString::fromUtf8(kCollapsibleHead)
            + Lines({ "<p class=\"chapterindex\">",
                "<a onclick=\"toggle('image1', 'chapter1')\"><img id=\"image1\" src=\"images/up.gif\"></a>",
                "<a href=\"html/2.html\">Intro</a>", "</p>", "<div class=\"pages\" id=\"chapter1\">",
                "<a href=\"html/3.html\">Start</a><br>", "<a href=\"html/4.html\">Q&amp;A</a><br>",
                "<p class=\"chapterindex\">",
                "<a onclick=\"toggle('image2', 'chapter2')\"><img id=\"image2\" src=\"images/up.gif\"></a>",
                "<a href=\"html/5.html\">More</a>", "</p>", "<div class=\"pages\" id=\"chapter2\">",
                "<a href=\"html/6.html\">End</a><br>", "</div>", "", "</div>", "<div class=\"pages\">",
                "<a href=\"html/7.html\">About</a></div><br>" })
            + QString::fromUtf8(kCollapsibleFoot)));
}

// Numbers are given depth first, a chapter before its children: A1a, inside A1, takes 3 before its
// parent's sibling A2 takes 4, and B comes last with 5.
TEST_F(ContentsTest, ChaptersAreNumberedInDocumentOrder)
{
    const FolderRefPtr tree = Make(1, QStringLiteral("Index"), true,
        { Make(10, QStringLiteral("A"), true,
              { Make(11, QStringLiteral("A1"), true, { Make(12, QStringLiteral("A1a"), true) }),
                  Make(13, QStringLiteral("A2"), true) }),
            Make(20, QStringLiteral("B"), true) });
    // The root comes before the book here, the other way round from SaveHTMLGetContentsText.
    const QString text = CollapsibleContents::SaveCollapsibleHTMLContents(In(), tree.get(), book.get(), false);

    // Each chapter head names its arrow, its block and its toggle call with one number.
    static const QRegularExpression head(QStringLiteral(
        "<a onclick=\"toggle\\('image(\\d+)', 'chapter(\\d+)'\\)\"><img id=\"image(\\d+)\" src=\"images/up.gif\"></a>\n"
        "<a href=\"html/\\d+.html\">([^<]*)</a>\n</p>\n<div class=\"pages\" id=\"chapter(\\d+)\">"));
    QStringList found;
    // Group 1 is the number in the toggle call that the others must equal, and group 4 is the
    // chapter's name. A head written in another shape does not match and is missed in the list
    // compared below.
    for (auto it = head.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_EQ(m.captured(2), m.captured(1));
        EXPECT_EQ(m.captured(3), m.captured(1));
        EXPECT_EQ(m.captured(5), m.captured(1));
        found.append(m.captured(4) + u' ' + m.captured(1));
    }
    EXPECT_EQ(found,
        QStringList({ QStringLiteral("A 1"), QStringLiteral("A1 2"), QStringLiteral("A1a 3"), QStringLiteral("A2 4"),
            QStringLiteral("B 5") }));
}

// X counts as chapter 1 although nothing of it is written, so Y keeps number 2 and the text has no
// chapter1.
TEST_F(ContentsTest, ATopLevelChapterWithoutItsFileUsesUpItsNumber)
{
    const FolderRefPtr tree = Make(
        1, QStringLiteral("Index"), true, { Make(30, QStringLiteral("X"), true), Make(31, QStringLiteral("Y"), true) });
    ASSERT_TRUE(QFile::remove(PageFile(30)));
    const QString text = CollapsibleContents::SaveCollapsibleHTMLContents(In(), tree.get(), book.get(), false);
    EXPECT_FALSE(text.contains(QStringLiteral("X</a>")));
    EXPECT_FALSE(text.contains(QStringLiteral("chapter1")));
    EXPECT_TRUE(text.contains(QStringLiteral("<img id=\"image2\"")));
    // Y has no children, so its block closes at once and the foot's script follows.
    EXPECT_TRUE(text.contains(QStringLiteral("<div class=\"pages\" id=\"chapter2\">\n</div>\n<script")));
}

TEST_F(ContentsTest, CollapsibleLeavesOutPagesTheBuildLeftOut)
{
    // End (6) is left out through its parent, and chapter2 must be gone because More was the
    // chapter with that number.
    omitted = { 4, 5, 7 };
    const QString text = Collapsible();
    EXPECT_TRUE(text.contains(QStringLiteral("html/3.html")));
    for (const char* gone : { "html/4.html", "html/5.html", "html/6.html", "html/7.html", "chapter2" })
        EXPECT_FALSE(text.contains(QString::fromUtf8(gone))) << gone;
    omitted = { 2 };
    EXPECT_FALSE(Collapsible().contains(QStringLiteral("chapter1")));
}

// The nested page Start (3) is left out, but About (7), at the top level, stays. The bulleted form
// leaves out a marked node at either level.
TEST_F(ContentsTest, CollapsibleTopLevelIgnoresDontIndex)
{
    Node(7)->dontIndex = true;
    Node(3)->dontIndex = true;
    const QString text = Collapsible();
    EXPECT_TRUE(text.contains(QStringLiteral("html/7.html")));
    EXPECT_FALSE(text.contains(QStringLiteral("html/3.html")));
}

// With frames the table takes the book's fixed width, 180 here, and the left column shrinks from
// 50 to 10. Links lose html/ while the pictures keep images/, so the two paths are not derived
// from one another.
TEST_F(ContentsTest, CollapsibleInFramesAndPreview)
{
    book->UseFrames = true;
    book->FrameFixedWidthPixels = 180;
    QString text = Collapsible();
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"180\">\n<tr>\n<td width=\"10\" ")));
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"2.html\" target=\"contentframe\">Intro</a>\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"images/up.gif\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("html/")));

    // Frames are still on, so this shows that preview wins over them: the target goes, and the
    // pictures are reached one folder up.
    run.PreviewMode = true;
    text = Collapsible();
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"2.html\">Intro</a>\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"../images/up.gif\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("target=")));
}

TEST_F(ContentsTest, InlineCollapsibleCarriesItsScriptAndLinksFromTheHtmlFolder)
{
    const QString text = Collapsible(true);
    // An inline list brings its style and script along, ahead of the table. The styles are asked
    // for without the body rule, which would otherwise apply to the whole page that holds the
    // list.
    const QString expectedStart = QStringLiteral("<style type=\"text/css\">\n")
        + CollapsibleContents::SaveCollapsibleHTMLStyles(*book, true) + QStringLiteral("\n</style>")
        + CollapsibleContents::SaveCollapsibleHTMLScripts(In(), book.get(), true) + QStringLiteral("\n<table ");
    EXPECT_TRUE(text.startsWith(expectedStart));
    EXPECT_TRUE(text.endsWith(QStringLiteral("</table>")));
    // The page lies in the html folder: its links and pictures are reached from there.
    EXPECT_TRUE(text.contains(QStringLiteral("<a href=\"2.html\">Intro</a>")));
    EXPECT_FALSE(text.contains(QStringLiteral("html/")));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"../images/up.gif\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("src=\"../images/down.gif\";")));
}

// --- Script and style texts ---

TEST_F(ContentsTest, ScriptAddressesThePicturesForTheRun)
{
    const QString script = CollapsibleContents::SaveCollapsibleHTMLScripts(In(), book.get());
    const QStringList lines = script.split(u'\n');
    // The line count is asserted because the checks below index into the list, and reading past
    // its end would stop the program.
    ASSERT_EQ(lines.size(), 30);
    EXPECT_EQ(lines[0], QStringLiteral("<script language=\"javascript\" type=\"text/javascript\">"));
    EXPECT_EQ(lines[8], QStringLiteral("    document.getElementById(image).src=\"images/down.gif\";"));
    EXPECT_EQ(lines[13], QStringLiteral("    document.getElementById(image).src=\"images/up.gif\";"));
    EXPECT_EQ(lines[15], QStringLiteral("}"));
    EXPECT_TRUE(lines[16].isEmpty());
    EXPECT_EQ(lines[21], QStringLiteral("  var cnt = document.getElementsByClassName(\"chapterindex\").length;"));
    EXPECT_EQ(lines[29], QStringLiteral("</script>"));

    run.PreviewMode = true;
    const QStringList preview = CollapsibleContents::SaveCollapsibleHTMLScripts(In(), book.get()).split(u'\n');
    EXPECT_EQ(preview[8], QStringLiteral("    document.getElementById(image).src=\"../images/down.gif\";"));
    EXPECT_EQ(preview[13], QStringLiteral("    document.getElementById(image).src=\"../images/up.gif\";"));
}

TEST_F(ContentsTest, CollapsibleStylesWithAndWithoutTheBodyRule)
{
    const QStringList full = CollapsibleContents::SaveCollapsibleHTMLStyles(*book, false).split(u'\n');
    const QStringList inlined = CollapsibleContents::SaveCollapsibleHTMLStyles(*book, true).split(u'\n');
    ASSERT_EQ(full.size(), 35);
    ASSERT_EQ(inlined.size(), 29);
    EXPECT_EQ(full.mid(0, 10),
        QStringList({ QStringLiteral("h1 {"), QStringLiteral("  font-family: Helvetica, Arial;"),
            QStringLiteral("  font-size: 14pt;"), QStringLiteral("}"), QStringLiteral("body {"),
            QStringLiteral("  font-family: Helvetica, Arial;"), QStringLiteral("  font-size: 12pt;"),
            QStringLiteral("  color: black;"), QStringLiteral("  text-decoration: none;"), QStringLiteral("}") }));
    EXPECT_EQ(inlined[4], QStringLiteral(".chapterindex {"));
    EXPECT_EQ(full.mid(10), inlined.mid(4));
    EXPECT_EQ(full[11], QStringLiteral("  font-size: 12pt;"));
    EXPECT_EQ(full[15], QStringLiteral("  text-decoration: none;"));
    EXPECT_EQ(full[28], QStringLiteral("  color: black;"));
    EXPECT_EQ(full.last(), QStringLiteral("}"));
}

// --- Contents style sheet ---

TEST_F(ContentsTest, BulletedContentsStyles)
{
    // The type is written into the li rule as the book spells it, capital included.
    book->ContentsListType = QStringLiteral("Decimal");
    EXPECT_EQ(ContentsStyles::SaveHTMLContentsStyles(*book, false),
        Lines({ "h1 {", "  font-family: Helvetica, Arial;", "  font-size: 14pt;", "}", "body, p, td {",
            "  font-family: Helvetica, Arial;", "  font-size: 12pt;", "  color: black;", "  text-decoration: none;",
            "}", "ul {", "  line-height: 150%;", "}", "li {", "  line-height: 150%;", "list-style-type: Decimal",
            "}" }));

    // Bullet, in either spelling, writes no list-style-type line. An empty type is not treated
    // like it: below, the line is still written, with nothing after the colon.
    for (const char* type : { "Bullet", "BULLET" }) {
        book->ContentsListType = QString::fromUtf8(type);
        EXPECT_FALSE(ContentsStyles::SaveHTMLContentsStyles(*book, false).contains(QStringLiteral("list-style-type")));
    }
    book->ContentsListType.clear();
    EXPECT_TRUE(
        ContentsStyles::SaveHTMLContentsStyles(*book, false).endsWith(QStringLiteral("\nlist-style-type: \n}\n")));
}

TEST_F(ContentsTest, ContentsStylesAddTheLinkRulesUnlessCHMOrDefaultLinks)
{
    book->ContentsListType = QStringLiteral("Square");
    // Taken before the link settings change, so it is the sheet without link rules that the next
    // comparison builds on.
    const QString plain = ContentsStyles::SaveHTMLContentsStyles(*book, false);
    book->linkdefault = false;
    book->AppleStyleLinks = true;
    const QString links = BookStyleSheet::LinkStyleStr(*book);
    // With empty link rules the comparisons below would not show that anything had been added.
    ASSERT_FALSE(links.isEmpty());
    EXPECT_EQ(ContentsStyles::SaveHTMLContentsStyles(*book, false), plain + links + u'\n');
    // After the collapsible rules the link rules run on after the last brace.
    EXPECT_EQ(ContentsStyles::SaveHTMLContentsStyles(*book, true),
        CollapsibleContents::SaveCollapsibleHTMLStyles(*book, false) + links + u'\n');
    // The book's setting gives the same sheet as passing true for the collapsible form.
    book->CollapsedIndex = true;
    EXPECT_EQ(ContentsStyles::SaveHTMLContentsStyles(*book, false),
        CollapsibleContents::SaveCollapsibleHTMLStyles(*book, false) + links + u'\n');

    // The link settings are still on, so it is the target alone that takes the link rules away,
    // and it is recognised in small letters.
    book->Target(QStringLiteral("chm (windows html viewer)"));
    EXPECT_EQ(ContentsStyles::SaveHTMLContentsStyles(*book, false),
        CollapsibleContents::SaveCollapsibleHTMLStyles(*book, false));
}

TEST_F(ContentsTest, TOCStyleFileWritesTheTextOrTheBooksOwnSheet)
{
    // The last character is not ASCII, so the comparison also shows that the file is written as
    // UTF-8.
    const QString css = QStringLiteral("li {\n  color: red;\n}\n\u00e9");
    ASSERT_TRUE(ContentsStyles::SaveTOCStyleFile(css, dest, QStringLiteral("tocstyles.css"), *book));
    EXPECT_EQ(TestSupport::ReadFile(Output(QStringLiteral("tocstyles.css"))), css.toUtf8());

    const QString custom = dir.filePath(QStringLiteral("mine.css"));
    ASSERT_TRUE(TestSupport::WriteFile(custom, "/* mine */"));
    book->UseCustomContentsCSS = true;
    book->CustomContentsCSSFile = custom;
    // The book's own sheet is used although the name has capitals, so the name is matched without
    // regard to letter case.
    ASSERT_TRUE(ContentsStyles::SaveTOCStyleFile(css, dest, QStringLiteral("TOCStyles.css"), *book));
    EXPECT_EQ(TestSupport::ReadFile(Output(QStringLiteral("TOCStyles.css"))), QByteArray("/* mine */"));
    // Never for the pages' style sheet.
    ASSERT_TRUE(ContentsStyles::SaveTOCStyleFile(css, dest, QStringLiteral("styles.css"), *book));
    EXPECT_EQ(TestSupport::ReadFile(Output(QStringLiteral("styles.css"))), css.toUtf8());

    // A custom sheet that has gone falls back to the text.
    ASSERT_TRUE(QFile::remove(custom));
    // UseCustomContentsCSS is still set and the path is still filled in; only the file is gone.
    // The call succeeds and replaces what the first step wrote.
    ASSERT_TRUE(ContentsStyles::SaveTOCStyleFile(QStringLiteral("x"), dest, QStringLiteral("tocstyles.css"), *book));
    EXPECT_EQ(TestSupport::ReadFile(Output(QStringLiteral("tocstyles.css"))), QByteArray("x"));
}

TEST_F(ContentsTest, TOCStyleFileRefusesWhatCannotBeWritten)
{
    const QString missing = dir.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(
        ContentsStyles::SaveTOCStyleFile(QStringLiteral("x"), missing, QStringLiteral("tocstyles.css"), *book));
    // The missing folder must not be made as a side effect of the failed write.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(
        ContentsStyles::SaveTOCStyleFile(QStringLiteral("x"), QString(), QStringLiteral("tocstyles.css"), *book));
    // Only a plain file name is accepted. Joined to dest, which is Output in the temporary folder,
    // ../escape.css would land beside Output, which is where the check below looks for it.
    for (const char* name : { "", "..", "../escape.css", "a/b.css" })
        EXPECT_FALSE(ContentsStyles::SaveTOCStyleFile(QStringLiteral("x"), dest, QString::fromUtf8(name), *book))
            << name;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.css"))));

    // The book's own sheet is copied into the folder only; a missing folder is a failure.
    const QString custom = dir.filePath(QStringLiteral("mine.css"));
    ASSERT_TRUE(TestSupport::WriteFile(custom, "/* mine */"));
    book->UseCustomContentsCSS = true;
    book->CustomContentsCSSFile = custom;
    // The custom sheet exists this time, so the failure comes from the folder and not from a
    // fallback.
    EXPECT_FALSE(
        ContentsStyles::SaveTOCStyleFile(QStringLiteral("x"), missing, QStringLiteral("tocstyles.css"), *book));
}

TEST_F(ContentsTest, StylesFileHoldsTheBooksStyleSheet)
{
    run.BookInit(book.get());
    ASSERT_TRUE(ContentsStyles::SaveStylesToCSSFile(run, dest, *book, true, false));
    const QByteArray written = TestSupport::ReadFile(Output(QStringLiteral("styles.css")));
    // The expected text is made with the same run and flags as the file. The caption rule is
    // looked for as well, so that two empty texts could not pass.
    EXPECT_EQ(written, BookStyleSheet::StyleDefinitionContent(run, *book, true, false).toUtf8());
    EXPECT_TRUE(written.contains(".zov-caption"));
    EXPECT_FALSE(ContentsStyles::SaveStylesToCSSFile(run, dir.filePath(QStringLiteral("gone")), *book, true, false));
}

TEST_F(ContentsTest, UpDownPicturesAreCopiedIntoANewImagesFolder)
{
    const QString images = Output(QStringLiteral("images"));
    // SetUp makes Output but no images folder in it, so the call has to create the folder itself.
    ASSERT_TRUE(ContentsStyles::SaveUpDownGIFs(images));
    for (const char* name : { "up.gif", "down.gif" }) {
        const QByteArray picture = TestSupport::ReadFile(QDir(images).filePath(QString::fromUtf8(name)));
        // A GIF starts with its signature and ends with a semicolon byte, so checking both ends
        // catches a picture that was cut short.
        EXPECT_TRUE(picture.startsWith("GIF89a")) << name;
        EXPECT_TRUE(picture.endsWith(';')) << name;
    }
    // A second build replaces them.
    EXPECT_TRUE(ContentsStyles::SaveUpDownGIFs(images));
    EXPECT_FALSE(ContentsStyles::SaveUpDownGIFs(QString()));
}

} // namespace
