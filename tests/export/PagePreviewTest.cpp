// One page rendered outside a build, through the context and contents PagePreview makes: the
// library's placeholders, CSS definitions and quick styles reach the page and its style element,
// and the book's contents come from the build's contents writers over the project window's tree.

#include "BuildFixture.h"

#include "export/PagePreview.h"
#include "html/PageRendering.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include <QRegularExpression>

namespace {

using BuildTesting::S;

class PagePreviewTest : public BuildTesting::BuildBook {
protected:
    void SetUp() override
    {
        BuildBook::SetUp();
        library.PlaceholderDict.SetValue(
            S("Product"), std::make_shared<GlossaryEntry>(S("Product"), S("Library Product")));
        auto note = std::make_shared<UserDefCSS>(S("note"));
        note->AddAttributeValue(S("color"), S("336699"));
        library.CSSDict.SetValue(note->KeyName(), note);
        auto warn = std::make_shared<StyleDef>();
        warn->StyleName = S("Warn");
        warn->FontName = S("Courier");
        warn->Bold = true;
        library.SetQuickStyle(S("Warn"), warn);
        book->DesignatedContentsPage = true;
    }

    // The page's text in the form the editor stores it.
    void WriteStoredPage(qint32 id, const QString& body)
    {
        const QString rtf = S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0"
                              "\\blue0;}\\uc0 \\ql\\f0\\cf0\\fs24 ")
            + body + u'}';
        auto doc = PageDocument::Build(FixtureBook::PageContent(id, body, rtf));
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(PageFile(id), doc.get()));
    }

    // The page as Save As HTML renders it, with the library or without one.
    QString Render(qint32 id, const LibraryStore* from)
    {
        HTMLUtils::RunState run;
        run.BeginPreview(PageRendering::SingleSaveSuffix(*book));
        const ConvertContext ctx = PagePreview::PageContext(run, model, from);
        return PageRendering::GetPreviewOrSingleSaveHTML(
            *book, model.RefDict.Value(id), true, ctx, PagePreview::Contents(model, run));
    }

    static QString Head(const QString& html) { return html.left(html.indexOf(S("</head>"))); }
    static QString Body(const QString& html) { return html.mid(html.indexOf(S("<body"))); }
    static QString StyleElement(const QString& html)
    {
        static const QRegularExpression element(
            S("<style[^>]*>(.*?)</style>"), QRegularExpression::DotMatchesEverythingOption);
        return element.match(html).captured(1);
    }

    LibraryStore library;
};

TEST_F(PagePreviewTest, APageShowsTheLibraryAndTheContentsWhereItAsks)
{
    ASSERT_NO_FATAL_FAILURE(WriteStoredPage(100004,
        S("About [[placeholder]]Product[[/placeholder]]: "
          "[[CSSQuickStyle name=\"note\" type=\"span\"]]noted[[/CSSQuickStyle]] "
          "[[style=\"Warn\"]]warned[[/style]].\\par kContentsPlaceholder")));
    const QString contentsEntry = S("<a href=\"100001.html\">First Steps</a>");
    const struct {
        const char* what;
        bool withLibrary;
        bool collapsed;
        // A book not built yet, whose destination folder is not chosen.
        bool noDestination;
    } cases[] = {
        { "library, bulleted contents", true, false, false },
        { "no library, bulleted contents", false, false, false },
        { "library, collapsible contents", true, true, false },
        { "bulleted contents before the first build", true, false, true },
        { "collapsible contents before the first build", true, true, true },
    };
    const QString destination = book->DestFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        book->CollapsedIndex = c.collapsed;
        book->DestFolder(c.noDestination ? QString() : destination);
        const QString html = Render(100004, c.withLibrary ? &library : nullptr);
        ASSERT_FALSE(html.isEmpty());
        const QString body = Body(html);
        const QString styles = StyleElement(html);

        EXPECT_EQ(body.contains(S("About Library Product:")), c.withLibrary) << body.toStdString();
        EXPECT_EQ(body.contains(S("<span class=\"note\">noted</span>")), c.withLibrary) << body.toStdString();
        EXPECT_EQ(body.contains(S("<span class=\"Warn\">warned</span>")), c.withLibrary) << body.toStdString();
        EXPECT_EQ(styles.contains(S(".note {\n  color: #336699;\n}")), c.withLibrary) << styles.toStdString();
        EXPECT_EQ(styles.contains(QRegularExpression(S("\\.Warn \\{[^}]*font-weight: bold"))), c.withLibrary)
            << styles.toStdString();

        // The contents stand where the page asked for them, whether or not a library is given.
        EXPECT_FALSE(html.contains(PageRendering::kContentsPlaceholder));
        EXPECT_TRUE(body.contains(contentsEntry)) << body.toStdString();
        EXPECT_FALSE(body.contains(S("html/100001.html"))) << "the page lies beside the others";
        EXPECT_EQ(body.contains(S("class=\"chapterindex\"")), c.collapsed) << body.toStdString();
        EXPECT_EQ(Head(html).contains(S("function toggle")), c.collapsed);
        EXPECT_EQ(styles.contains(S(".chapterindex")), c.collapsed) << styles.toStdString();
        EXPECT_TRUE(modelPrompts.alerts.isEmpty()) << modelPrompts.alerts.join(u'\n').toStdString();
    }
}

// A class that the page names in its own text, as the palette's Wrap in span or div writes it, has
// its rule in the preview when the CSS library or a quick style defines it.
TEST_F(PagePreviewTest, AClassThePageNamesHasItsRule)
{
    ASSERT_NO_FATAL_FAILURE(WriteStoredPage(100004,
        S("<span class=\"note\">noted</span>, <span class=\"Warn\">warned</span> and "
          "<span class=\"nowhere\">plain</span>.")));
    const QString html = Render(100004, &library);
    const QString styles = StyleElement(html);
    EXPECT_TRUE(Body(html).contains(S("<span class=\"note\">noted</span>"))) << Body(html).toStdString();
    EXPECT_TRUE(styles.contains(S(".note {\n  color: #336699;\n}"))) << styles.toStdString();
    EXPECT_TRUE(styles.contains(QRegularExpression(S("\\.Warn \\{[^}]*font-weight: bold")))) << styles.toStdString();
    EXPECT_FALSE(styles.contains(S(".nowhere")));
}

// The home page of a book with its contents on the home page, in a preview: the list, its rules
// and scripts, and the arrow pictures copied into the book's image folder.
TEST_F(PagePreviewTest, TheHomePageCarriesTheContentsAndTheirArrows)
{
    book->ContentsOnHomePage = true;
    book->CollapsedIndex = true;
    const QString html = Render(1, &library);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(Body(html).contains(S("Welcome to Library Product"))) << html.toStdString();
    EXPECT_TRUE(Body(html).contains(S("class=\"chapterindex\""))) << html.toStdString();
    EXPECT_TRUE(Body(html).contains(S("100001.html\">First Steps</a>"))) << html.toStdString();
    EXPECT_TRUE(Head(html).contains(S("function toggle")));
    EXPECT_TRUE(StyleElement(html).contains(S(".chapterindex")));
    for (const char* picture : { "up.gif", "down.gif" })
        EXPECT_TRUE(QFileInfo(QDir(images).filePath(S(picture))).isFile()) << picture;
    EXPECT_TRUE(modelPrompts.alerts.isEmpty()) << modelPrompts.alerts.join(u'\n').toStdString();
}

} // namespace
