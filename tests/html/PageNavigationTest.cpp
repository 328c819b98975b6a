/*
 * Builds a small book tree in a temporary folder and compares the HTML fragments that lead a
 * reader from page to page: the block of previous, next, up and print links, the contents link,
 * the navigation box and a chapter's page list. SetUp opens the database, stores the nodes and
 * registers them in the context; a test then sets book switches and texts and calls the
 * PageNavigation functions. The run holds the build or preview mode, on which the link suffix and
 * the folder prefix depend, together with the left-out pages and the error log. BeginBuild empties
 * LeftOut, so a test that needs both starts the run first.
 */
#include "html/PageNavigation.h"
#include "TestText.h"

#include "html/BookStyleSheet.h"
#include "html/HTMLUtils.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "QtPrinting.h"

namespace {

using HTMLUtils::RunState;
namespace Nav = PageNavigation;

// Expected only between two links. A block with a single link holds no separator, and none is left
// behind where a link drops out.
const QString kSeparator = S("<span class=\"navlinks\">&nbsp; &nbsp; &nbsp;</span>");
// The bare print span. The block puts it in a paragraph of its own when other links come before
// it, but returns it unwrapped when it is the only link, so the tests add the paragraph tags where
// they apply.
const QString kPrint = S("<span class=\"navlinks\"><a href=\"javascript:self.print();\">Print</a></span>");

// A book in a temporary folder with its database and this tree, as the project window holds it:
//
//   1 Home (index)
//     100000 "Chapter A" (chapter, sort 0)
//       100010 "A1" (sort 0), 100011 "A2" (sort 1), 100012 "A3" (sort 2)
//     100001 "Loose Page" (sort 1)
//     100002 "Chapter B" (chapter, sort 2)
class PageNavigationTest : public ::testing::Test {
protected:
    // The store writes itself out when it is let go: bind the default one while the
    // temporary folder is still there, or the write brings the folder back.
    void TearDown() override { Preferences::Load(); }

    // A fatal failure here keeps the test body from running, so the tests use book, context and
    // the nodes without checking them. The nodes are stored parents first, because Stored looks
    // the parent up in RefDict to attach the child.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Bound before the BookSettings is made, so the book is created with the test's own store
        // in place and not with the default one.
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        book = std::make_shared<BookSettings>();
        book->SrcFolder(dir.path());
        book->DBFile(QDir(dir.path()).filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        // The context shares this object instead of holding a copy, so a switch that a test sets
        // through book later also shows in CurrentBook.
        context.CurrentBook = book;
        // From here on only texts are set. The Show switches are left alone, and a test sees no
        // links until it turns them on.
        book->Target(QStringLiteral("Web Browser"));
        book->IndexFileName = QStringLiteral("Home Page");
        book->PrevPageStr = QStringLiteral("Previous");
        book->NextPageStr = QStringLiteral("Next");
        book->PreviousChapterLinkText = QStringLiteral("Previous chapter");
        book->NextChapterLinkText = QStringLiteral("Next chapter");
        book->UpOneLevelLinkText = QStringLiteral("Up");
        book->UpChapterPrefixText = QStringLiteral("Up to");
        book->PrintPageLinkText = QStringLiteral("Print");

        // Parent 0 belongs to no node stored here, so home is attached to nothing and becomes the
        // root.
        home = Stored(1, QStringLiteral("Home"), 0, 0, true);
        // Stored has already written the row without this flag, so the second Save brings the row
        // in line with the node.
        home->isIndex = true;
        home->Save(book.get(), -1);
        chapterA = Stored(100000, QStringLiteral("Chapter A"), 1, 0, true);
        a1 = Stored(100010, QStringLiteral("A1"), 100000, 0);
        a2 = Stored(100011, QStringLiteral("A2"), 100000, 1);
        a3 = Stored(100012, QStringLiteral("A3"), 100000, 2);
        loose = Stored(100001, QStringLiteral("Loose Page"), 1, 1);
        chapterB = Stored(100002, QStringLiteral("Chapter B"), 1, 2, true);
        context.BookRef = home;

        // The tests start in a web build, where page links end in .html and the contents page lies
        // one folder up. A test for CHM or for the preview starts the run again.
        run.BeginBuild(false);
    }

    FolderRefPtr Stored(qint32 id, const QString& name, qint32 parent, qint32 sortOrder, bool directory = false)
    {
        // The node is made with id 0; the wanted id goes to Save, and its return value shows
        // whether the row got it.
        auto node = std::make_shared<FolderRef>(0, name, parent);
        node->sortOrder = sortOrder;
        node->directory = directory;
        // EXPECT and not ASSERT, since the fatal macros return without a value and can't stand in
        // a function that returns a node.
        EXPECT_EQ(node->Save(book.get(), id), id);
        context.RefDict.SetValue(id, node);
        // A child stored before its parent would be registered in RefDict but hang under no
        // chapter, and nothing here would report it.
        if (const FolderRefPtr parentNode = context.RefDict.Value(parent))
            parentNode->SetValue(id, node);
        return node;
    }

    // Sets switches only and leaves the texts of SetUp, so a test may blank or change a text
    // before or after calling it.
    void AllLinks()
    {
        book->ShowNextPreviousLinks = true;
        book->ShowUpLevelLinks = true;
        book->ShowChapterNameInUpLinks = true;
        book->UseUpToChapterPrefix = true;
        book->ShowPrintPageLink = true;
    }

    // Declared first and so destroyed last: the nodes, the book and the context are released
    // before the folder with the database is removed.
    QTemporaryDir dir;
    ModelContext context;
    std::shared_ptr<BookSettings> book;
    RunState run;
    FolderRefPtr home, chapterA, a1, a2, a3, loose, chapterB;
};

// --- The navigation block ---

TEST_F(PageNavigationTest, MiddlePageGetsEveryLinkInOneParagraphAndPrintInAnother)
{
    AllLinks();
    // A2 lies between A1 and A3, so the three links come in the order previous, next, up with two
    // separators. The previous link opens the paragraph without a span of its own, while next and
    // up each carry one, and the texts of previous and next begin with a blank.
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a2),
        S("<p class=\"navlinks\"><a href=\"100010.html\"> Previous</a>") + kSeparator
            + S("<span class=\"navlinks\"><a href=\"100012.html\"> Next</a></span>") + kSeparator
            + S("<span class=\"navlinks\"><a href=\"100000.html\">Up to \"Chapter A\"</a></span></p>")
            + S("<p class=\"navlinks\">") + kPrint + S("</p>"));
}

TEST_F(PageNavigationTest, FirstAndLastPagesOfAChapter)
{
    // A1 has no earlier page and A3 no later one. The missing side leaves neither a gap nor a
    // separator, and the next link of A3 does not run on to Loose Page, which follows the chapter
    // one level up.
    book->ShowNextPreviousLinks = true;
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a1),
        S("<p class=\"navlinks\"><span class=\"navlinks\"><a href=\"100011.html\"> Next</a></span></p>"));
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a3),
        S("<p class=\"navlinks\"><a href=\"100011.html\"> Previous</a></p>"));
}

// Loose Page stands between two chapters of its own level, so both neighbours are directories and
// the chapter texts take the place of Previous and Next.
TEST_F(PageNavigationTest, ChapterSiblingsGetTheChapterTexts)
{
    AllLinks();
    // Directly below the index page: no up link.
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *loose),
        S("<p class=\"navlinks\"><a href=\"100000.html\"> Previous chapter</a>") + kSeparator
            + S("<span class=\"navlinks\"><a href=\"100002.html\"> Next chapter</a></span></p>")
            + S("<p class=\"navlinks\">") + kPrint + S("</p>"));

    // No next link at all without a next-page text, even to a chapter.
    book->NextPageStr.clear();
    // NextChapterLinkText is still set here. The page text decides whether there is a next link at
    // all, and the chapter text only what it says; the previous link is not touched by this.
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *loose),
        S("<p class=\"navlinks\"><a href=\"100000.html\"> Previous chapter</a></p><p class=\"navlinks\">") + kPrint
            + S("</p>"));
}

TEST_F(PageNavigationTest, EmptyPreviousTextLetsTheNextLinkOpenTheBlock)
{
    // PrevPageStr is still set but does not step in for the blank chapter text: the previous link
    // is gone, and the next span follows the opening paragraph tag with no separator before it.
    book->ShowNextPreviousLinks = true;
    book->PreviousChapterLinkText.clear();
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *loose),
        S("<p class=\"navlinks\"><span class=\"navlinks\"><a href=\"100002.html\"> Next chapter</a></span></p>"));
}

TEST_F(PageNavigationTest, SwitchesAndTheCHMTarget)
{
    // With the switches off the result is an empty string, not an empty paragraph.
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a2), QString());

    book->ShowPrintPageLink = true;
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a2), kPrint);
    // The switch stays on; a blank text is enough to leave the link out.
    book->PrintPageLinkText.clear();
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a2), QString());

    // The print switch is still on, but its text is blank, so the up link stands alone. Neither
    // chapter name nor prefix is switched on, which leaves the plain Up text.
    book->ShowUpLevelLinks = true;
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a2),
        S("<p class=\"navlinks\"><span class=\"navlinks\"><a href=\"100000.html\">Up</a></span></p>"));

    AllLinks();
    book->PrintPageLinkText = QStringLiteral("Print");
    // Written in small letters here and in mixed case in other tests, so the target is recognised
    // whatever its case. The run is still a web build: it is the book's target that silences the
    // links, with the switches and the print text all set.
    book->Target(QStringLiteral("chm (windows html viewer)"));
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a2), QString());
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, a2.get(), book.get(), S("ZOV-Print-Page-Link")), QString());
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, a2.get(), book.get(), S("ZOV-Next-Page-Link")), QString());
}

TEST_F(PageNavigationTest, UpLinkTexts)
{
    book->ShowUpLevelLinks = true;
    struct Case {
        bool showName;
        bool usePrefix;
        const char* prefix;
        const char* text;
    };
    // The prefix counts only together with the chapter name, and the quotes around the name come
    // only with a prefix. The first row ignores a prefix that is set because names are off; the
    // last one has an empty prefix and gives the bare name, without quotes or a leading blank.
    const Case cases[] = {
        { false, true, "Up to", "Up" },
        { true, false, "Up to", "Chapter A" },
        { true, true, "Up to", "Up to \"Chapter A\"" },
        { true, true, "", "Chapter A" },
    };
    for (const Case& c : cases) {
        book->ShowChapterNameInUpLinks = c.showName;
        book->UseUpToChapterPrefix = c.usePrefix;
        book->UpChapterPrefixText = S(c.prefix);
        EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a1),
            S("<p class=\"navlinks\"><span class=\"navlinks\"><a href=\"100000.html\">") + S(c.text)
                + S("</a></span></p>"));
    }
}

TEST_F(PageNavigationTest, LinkTextsAndChapterNamesAreEncoded)
{
    AllLinks();
    book->PrevPageStr = QStringLiteral("<< Back & forth");
    book->UpChapterPrefixText = QStringLiteral("Zurück");
    // The node is renamed in memory and not saved, yet the block shows the new name: names come
    // from the tree, not from the database row.
    chapterA->name = QStringLiteral("Tips & <Tricks>");
    const QString block = Nav::GetPageNavPrintLinks(run, &context, *book, *a2);
    EXPECT_TRUE(block.contains(S("> &lt;&lt; Back &amp; forth</a>"))) << block.toStdString();
    // The letter ü has code 252 and is written as a decimal reference. The quotes that the block
    // adds around the name stay literal, while the markup characters inside the name are encoded.
    EXPECT_TRUE(block.contains(S(">Zur&#252;ck \"Tips &amp; &lt;Tricks&gt;\"</a>"))) << block.toStdString();
}

TEST_F(PageNavigationTest, ChapterNamedWithAPlaceholderShowsItsText)
{
    book->ShowUpLevelLinks = true;
    book->ShowChapterNameInUpLinks = true;
    chapterA->name = QStringLiteral("[[placeholder]]Product[[/placeholder]] Guide");
    // The callback takes the place of the real expansion, so no placeholder has to be defined. The
    // text arrives as a const reference and replace works in place, hence the local copy.
    context.expandPlaceholders = [](const QString& text, const BookSettings&) {
        QString expanded = text;
        return expanded.replace(S("[[placeholder]]Product[[/placeholder]]"), S("Widget"));
    };
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a1),
        S("<p class=\"navlinks\"><span class=\"navlinks\"><a href=\"100000.html\">Widget Guide</a></span></p>"));
}

TEST_F(PageNavigationTest, WithoutAProjectWindowOnlyThePrintLinkRemains)
{
    AllLinks();
    // Neighbours and chapter are found through the context, so without one those links drop out
    // although their switches are on. The print link needs no other page and stays.
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, nullptr, *book, *a2), kPrint);
}

TEST_F(PageNavigationTest, CHMBuildLinksEndInHtm)
{
    // A CHM run changes the suffix from .html to .htm. The book's target is still the web browser,
    // so the block is not silenced as it is for a CHM target.
    run.BeginBuild(true);
    book->ShowNextPreviousLinks = true;
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a3),
        S("<p class=\"navlinks\"><a href=\"100011.htm\"> Previous</a></p>"));
}

// --- The contents link ---

TEST_F(PageNavigationTest, ContentsLinkTargets)
{
    book->IncludeHomeLInks = true;
    book->ContentsLinkString = QStringLiteral("Contents");
    struct Case {
        bool preview;
        bool onHomePage;
        bool frames;
        const char* expected;
    };
    // In a build the pages lie one folder below the contents, hence the ../ prefix; a preview has
    // none. Contents on the home page or frames lead to HomePage.html, which is IndexFileName
    // without its blank, and frames add the _top target so that the link replaces the whole
    // frameset. The paragraph is left open in each expected string.
    const Case cases[] = {
        { false, false, false, "<p><a href=\"../toc.html\">Contents</a>" },
        { true, false, false, "<p><a href=\"toc.html\">Contents</a>" },
        { false, true, false, "<p><a href=\"../HomePage.html\">Contents</a>" },
        { false, false, true, "<p><a href=\"../HomePage.html\" target=\"_top\">Contents</a>" },
        { true, false, true, "<p><a href=\"HomePage.html\" target=\"_top\">Contents</a>" },
    };
    for (const Case& c : cases) {
        // The rows alternate between preview and build, so the run is started again for each one;
        // otherwise the mode of the row before would decide the prefix.
        if (c.preview)
            run.BeginPreview(QStringLiteral(".html"));
        else
            run.BeginBuild(false);
        book->ContentsOnHomePage = c.onHomePage;
        book->UseFrames = c.frames;
        EXPECT_EQ(Nav::ContentsLinkStr(run, *book, *a1), S(c.expected));
    }
}

TEST_F(PageNavigationTest, ContentsLinkIsLeftOutAndDefaultsItsText)
{
    EXPECT_EQ(Nav::ContentsLinkStr(run, *book, *a1), QString());

    book->IncludeHomeLInks = true;
    book->ContentsLinkString.clear();
    // The index page gets no contents link even with the switch on.
    EXPECT_EQ(Nav::ContentsLinkStr(run, *book, *home), QString());
    EXPECT_EQ(Nav::ContentsLinkStr(run, *book, *a1), S("<p><a href=\"../toc.html\">Contents</a>"));
    // Asking for the link has a side effect: the default text is written back into the book when
    // it held none.
    EXPECT_EQ(book->ContentsLinkString, S("Contents"));

    book->ContentsLinkString = QStringLiteral("Q&A");
    EXPECT_EQ(Nav::ContentsLinkStr(run, *book, *a1), S("<p><a href=\"../toc.html\">Q&amp;A</a>"));

    // Here the CHM run alone is enough to drop the link, with the target still set to the web
    // browser. The navigation block goes by the target instead.
    run.BeginBuild(true);
    EXPECT_EQ(Nav::ContentsLinkStr(run, *book, *a1), QString());
}

// --- Navigation placeholders ---

TEST_F(PageNavigationTest, PagesTheBuildLeavesOutArePassedOver)
{
    book->ShowNextPreviousLinks = true;
    // A left-out page is stepped over and does not end the chapter: with A2 out, the next page of
    // A1 is A3 and the previous page of A3 is A1.
    run.LeftOut = { 100011 };
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a1),
        S("<p class=\"navlinks\"><span class=\"navlinks\"><a href=\"100012.html\"> Next</a></span></p>"));
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a3),
        S("<p class=\"navlinks\"><a href=\"100010.html\"> Previous</a></p>"));
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, a1.get(), book.get(), S("ZOV-Next-Page-Link")),
        S("<span class=\"navlinks\"><a href=\"100012.html\">Next</a></span>"));
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, a3.get(), book.get(), S("ZOV-Previous-Page-Link")),
        S("<span class=\"navlinks\"><a href=\"100010.html\">Previous</a></span>"));

    // With every neighbour left out there is no link at all.
    run.LeftOut = { 100011, 100012 };
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *a1), QString());
    // A new build forgets the pages an earlier one left out, so they can't vanish from its links.
    run.BeginBuild(false);
    EXPECT_TRUE(run.LeftOut.isEmpty());
}

// A chapter the build leaves out passes its page's up link on to the chapter above it (none
// when that is the index page), and a chapter's list leaves out the pages the build does.
TEST_F(PageNavigationTest, ChaptersAndListEntriesTheBuildLeavesOut)
{
    // Two more levels below Chapter A: Deep lies in Sub and Sub in the chapter, so leaving out Sub
    // still finds a chapter above it before the index page is reached.
    const FolderRefPtr sub = Stored(100020, QStringLiteral("Sub"), 100000, 3, true);
    const FolderRefPtr deep = Stored(100021, QStringLiteral("Deep"), 100020, 0);
    book->ShowUpLevelLinks = true;
    book->ShowChapterNameInUpLinks = true;
    const QString upToA = S("<span class=\"navlinks\"><a href=\"100000.html\">Chapter A</a></span>");
    // Reads run when it is called and not when it is made, so each call works with the LeftOut set
    // assigned just before it.
    const auto upLink = [this, &deep] {
        return Nav::BuildNextPrevLink(run, &context, deep.get(), book.get(), S("ZOV-Up-To-Chapter-Link"));
    };
    run.LeftOut = { 100020 };
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *deep), S("<p class=\"navlinks\">") + upToA + S("</p>"));
    EXPECT_EQ(upLink(), upToA);
    // With both chapters out the way up from Deep ends at the index page, and even the placeholder
    // gives nothing, although on a page stored directly below the index it does link there.
    run.LeftOut = { 100020, 100000 };
    EXPECT_EQ(Nav::GetPageNavPrintLinks(run, &context, *book, *deep), QString());
    EXPECT_EQ(upLink(), QString());

    // The list goes one level down: Sub is in it, but Deep, a page of Sub, is not.
    run.LeftOut = { 100011 };
    EXPECT_EQ(Nav::SavePageLinksHTML(run, context, chapterA.get()),
        S("<div class=\"pagelinks\">\n<br><a href=\"100010.html\">A1</a>\n<br><a href=\"100012.html\">A3</a>\n"
          "<br><a href=\"100020.html\">Sub</a>\n</div>\n"));
    // A preview leaves nothing out.
    run.BeginPreview(QStringLiteral(".html"));
    // Set after BeginPreview, so that a reset in there could not empty the list and let the check
    // pass for another reason.
    run.LeftOut = { 100011 };
    EXPECT_TRUE(Nav::SavePageLinksHTML(run, context, chapterA.get()).contains(S("100011.html")));
}

TEST_F(PageNavigationTest, PlaceholderLinks)
{
    book->ShowChapterNameInUpLinks = true;
    struct Case {
        FolderRefPtr page;
        const char* name;
        const char* expected;
    };
    // The switches for next, up and print links stay off, so the placeholders work without them.
    // The second row shows that names compare without regard to case, and the last that a name
    // which stands for no link gives an empty string. Unlike in the block, the previous link has a
    // span too and the texts have no leading blank.
    const Case cases[] = {
        { a2, "ZOV-Next-Page-Link", "<span class=\"navlinks\"><a href=\"100012.html\">Next</a></span>" },
        { a2, "zov-previous-page-link", "<span class=\"navlinks\"><a href=\"100010.html\">Previous</a></span>" },
        { loose, "ZOV-Next-Page-Link", "<span class=\"navlinks\"><a href=\"100002.html\">Next chapter</a></span>" },
        { a2, "ZOV-Print-Page-Link", "<span class=\"navlinks\"><a href=\"javascript:self.print();\">Print</a></span>" },
        { a2, "ZOV-Up-To-Chapter-Link", "<span class=\"navlinks\"><a href=\"100000.html\">Chapter A</a></span>" },
        // Not suppressed below the index page, unlike the navigation block; it reaches the home page.
        { loose, "ZOV-Up-To-Chapter-Link", "<span class=\"navlinks\"><a href=\"../HomePage.html\">Home</a></span>" },
        { a3, "ZOV-Next-Page-Link", "" },
        { a1, "ZOV-Previous-Page-Link", "" },
        { home, "ZOV-Up-To-Chapter-Link", "" },
        { a2, "ZOV-Omit-From-Web", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, c.page.get(), book.get(), S(c.name)), S(c.expected))
            << c.name << " on " << c.page->id;
    }

    // A null page or a null book gives an empty string even for the print link, whose markup needs
    // neither.
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, nullptr, book.get(), S("ZOV-Print-Page-Link")), QString());
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, a2.get(), nullptr, S("ZOV-Print-Page-Link")), QString());
    book->PrintPageLinkText.clear();
    EXPECT_EQ(Nav::BuildNextPrevLink(run, &context, a2.get(), book.get(), S("ZOV-Print-Page-Link")), QString());
}

// --- The navigation box ---

// A book that stores no header texts gets the words its settings page shows for them.
TEST_F(PageNavigationTest, NavigationBoxWithoutStoredTextsSaysHomeAndContents)
{
    book->AppleNavLinks = true;
    book->AppleNavHomeLinkText.clear();
    book->AppleNavContentsLinkText.clear();
    const QString box = Nav::AddAppleNavBox(run, &context, *book, *a1, S("<head>\n</head>\n<body>\nText"));
    EXPECT_TRUE(box.contains(S("navlink\">Home</span>"))) << box.toStdString();
    EXPECT_TRUE(box.contains(S("navlink\">Contents</span>"))) << box.toStdString();
}

TEST_F(PageNavigationTest, NavigationBoxStandsOnItsOwnLineAfterBody)
{
    book->AppleNavLinks = true;
    book->AppleNavHomeLinkText = QStringLiteral("Home & Away");
    book->AppleNavContentsLinkText = QStringLiteral("Contents");
    const QString head = S("<head>\n</head>\n<body>\n<table width=\"98%\"><tr><td>\nText");
    // The part that both links share, from the closing quote of the address to the start of the
    // text, so the expected strings below differ only in address and text.
    const QString style = S("\" style=\"text-decoration:none; font-size: 8pt; color: #666;\"><span class=\"navlink\">");

    EXPECT_EQ(Nav::AddAppleNavBox(run, &context, *book, *a1, head),
        S("<head>\n</head>\n<body>\n<div id=\"navbox\"><div id=\"navleftbox\"><a href=\"../HomePage.html") + style
            + S("Home &amp; Away</span></a></div><div id=\"navrightbox\"><a href=\"../toc.html") + style
            + S("Contents</span></a></div></div>\n<table width=\"98%\"><tr><td>\nText"));

    // The index page: no home link and no prefix.
    home->isIndex = true;
    // The index page lies beside the contents page, so the address has no ../ in front.
    EXPECT_EQ(Nav::AddAppleNavBox(run, &context, *book, *home, head),
        S("<head>\n</head>\n<body>\n<div id=\"navbox\"><div id=\"navrightbox\"><a href=\"toc.html") + style
            + S("Contents</span></a></div></div>\n<table width=\"98%\"><tr><td>\nText"));

    // The contents are now on the index page itself, so both links would lead back to it. The box
    // stays in the page, but empty.
    book->ContentsOnHomePage = true;
    EXPECT_EQ(Nav::AddAppleNavBox(run, &context, *book, *home, head),
        S("<head>\n</head>\n<body>\n<div id=\"navbox\"></div>\n<table width=\"98%\"><tr><td>\nText"));
}

// The default navigation-bar style sheet ships with the application and styles every id and
// class the box is made of.
TEST_F(PageNavigationTest, DefaultNavigationBarStyleSheetStylesTheBox)
{
    const QString css = BookStyleSheet::NavBarCSS();
    ASSERT_FALSE(css.isEmpty()) << "NavBar.css is missing from the resources";
    // The check at the end that the opening comment is dropped means something only if the sheet
    // starts with one.
    ASSERT_TRUE(css.startsWith(S("/*")));

    book->AppleNavLinks = true;
    const QString box = Nav::AddAppleNavBox(run, &context, *book, *a1, S("<body>\n"));
    // Collects ids and classes in document order, so the list below also fixes the order of the
    // two links; navlink comes twice, once for each.
    static const QRegularExpression kNames(QStringLiteral("(id|class)=\"([^\"]+)\""));
    QStringList selectors;
    for (auto it = kNames.globalMatch(box); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        selectors.append((m.captured(1) == u"id" ? S("#") : S(".")) + m.captured(2));
    }
    ASSERT_EQ(
        selectors, QStringList({ S("#navbox"), S("#navleftbox"), S(".navlink"), S("#navrightbox"), S(".navlink") }));
    for (const QString& selector : selectors)
        EXPECT_TRUE(css.contains(selector + S(" {"))) << selector.toStdString();

    // Loaded as the default, the rules come without the opening comment.
    BookStyleSheet::LoadAppleNavStyles(run, QString(), css);
    EXPECT_TRUE(run.AppleNavLinksStylesStr.startsWith(S("#navbox {"))) << run.AppleNavLinksStylesStr.toStdString();
}

TEST_F(PageNavigationTest, NavigationBoxPrefixAndWhereItIsLeftOut)
{
    book->AppleNavLinks = true;
    const QString head = S("<body>\nText");

    book->UseFrames = true;
    // The frames site's pages lie in html/ below the frameset, which holds the contents too.
    const QString framesBox = Nav::AddAppleNavBox(run, &context, *book, *a1, head);
    EXPECT_TRUE(framesBox.contains(S("<div id=\"navleftbox\"><a href=\"../HomePage.html\" target=\"_top\" style=")));
    EXPECT_TRUE(framesBox.contains(S("<div id=\"navrightbox\"><a href=\"../HomePage.html\" target=\"_top\" style=")));
    EXPECT_FALSE(framesBox.contains(S("toc.html")));
    // Switched off before the preview starts, as with frames the contents link leads to the home
    // page and not to toc.html.
    book->UseFrames = false;
    run.BeginPreview(QStringLiteral(".html"));
    EXPECT_TRUE(Nav::AddAppleNavBox(run, &context, *book, *a1, head).contains(S("<a href=\"toc.html\"")));

    // Without a body tag there is no place for the box, and the text comes back unchanged.
    EXPECT_EQ(Nav::AddAppleNavBox(run, &context, *book, *a1, S("no body here")), S("no body here"));
    book->Target(QStringLiteral("CHM (Windows HTML Viewer)"));
    EXPECT_EQ(Nav::AddAppleNavBox(run, &context, *book, *a1, head), head);
    // The target goes back to the web before the switch is turned off, so each of the two
    // conditions is shown to keep the box out by itself.
    book->Target(QStringLiteral("Web Browser"));
    book->AppleNavLinks = false;
    EXPECT_EQ(Nav::AddAppleNavBox(run, &context, *book, *a1, head), head);
}

// --- A chapter's page list ---

TEST_F(PageNavigationTest, ChapterPageListInSortOrder)
{
    // Built by hand and not through Stored: the list is made from the node's own children, and the
    // chapter needs neither a database row nor an entry in RefDict.
    auto chapter = std::make_shared<FolderRef>(100020, QStringLiteral("Chapter"), 1);
    chapter->directory = true;
    // The ids rise while the sort orders are 3, 1, 2. A list by id or by order of insertion would
    // begin with 100030, but the expected one runs 100031, 100032, 100030.
    const std::pair<qint32, qint32> children[] = { { 100030, 3 }, { 100031, 1 }, { 100032, 2 } };
    for (const auto& [id, order] : children) {
        auto child = std::make_shared<FolderRef>(id, QStringLiteral("Page %1").arg(order), chapter->id);
        child->sortOrder = order;
        chapter->SetValue(id, child);
    }
    chapter->Value(100032)->name = QStringLiteral("Café <2>");

    EXPECT_EQ(Nav::SavePageLinksHTML(run, context, chapter.get()),
        S("<div class=\"pagelinks\">\n<br><a href=\"100031.html\">Page 1</a>\n"
          "<br><a href=\"100032.html\">Caf&#233; &lt;2&gt;</a>\n<br><a href=\"100030.html\">Page 3</a>\n</div>\n"));

    run.BeginBuild(true);
    EXPECT_TRUE(Nav::SavePageLinksHTML(run, context, chapter.get()).contains(S("<a href=\"100031.htm\">")));
}

TEST_F(PageNavigationTest, ChapterPageListEdgeCases)
{
    EXPECT_EQ(Nav::SavePageLinksHTML(run, context, nullptr), QString());
    home->isIndex = true;
    // Home has children, so it is the index flag that empties the list.
    EXPECT_EQ(Nav::SavePageLinksHTML(run, context, home.get()), QString());
    // A chapter without pages still gets its div, whereas a null node or the index page gives an
    // empty string.
    EXPECT_EQ(Nav::SavePageLinksHTML(run, context, chapterB.get()), S("<div class=\"pagelinks\">\n</div>\n"));

    // A child entry without its node: logged and left out.
    chapterB->SetValue(100099, nullptr);
    // Added after the entry without a node, so the list has to go on past that entry to reach this
    // page.
    chapterB->SetValue(100040, std::make_shared<FolderRef>(100040, QStringLiteral("B1"), chapterB->id));
    EXPECT_EQ(Nav::SavePageLinksHTML(run, context, chapterB.get()),
        S("<div class=\"pagelinks\">\n<br><a href=\"100040.html\">B1</a>\n</div>\n"));
    EXPECT_EQ(run.HTMLErrorLogStr, QStringList { S("Unknown page name") });

    // Names holding a placeholder are listed expanded.
    chapterB->Value(100040)->name = QStringLiteral("[[placeholder]]X[[/placeholder]]");
    context.expandPlaceholders = [](const QString&, const BookSettings&) { return S("Expanded"); };
    EXPECT_TRUE(Nav::SavePageLinksHTML(run, context, chapterB.get()).contains(S(">Expanded</a>")));
}

} // namespace
