/*
 * Runs small RTF pages and marker texts through StylesToHTML and compares the resulting HTML, the
 * style rules and the build's log with exact strings. Whole-page tests go through Harness: the
 * stored text is handed out by the context's page callback, the constructor reads it and reports
 * an ErrorCode, and BodyHTML then converts it. Other tests call a single marker pass directly, so
 * what they expect is that pass's own output and not a finished page. Converters made from one
 * Harness share its run state, so numbered classes carry over between them, while a new Harness
 * starts again at Style1. Preferences live outside the Harness, so a test that changes one sets it
 * back itself.
 */
#include "StylesToHTMLSupport.h"
#include "TestText.h"

#include "model/ModelContext.h"
#include "platform/Preferences.h"

#include <gtest/gtest.h>

namespace {

using namespace S2H;

// ---- Construction ------------------------------------------------------------------------------

TEST(StylesToHTMLConstruct, ErrorCodes)
{
    // Make passes a page and a book every time, so the two null cases call the constructor
    // directly. A missing book and a missing page give the same code, -2.
    Harness h;
    auto noBook = std::make_unique<StylesToHTML>(h.page, nullptr, &h.links, Q("Helvetica"), 12, h.ctx);
    EXPECT_EQ(noBook->ErrorCode, -2);
    auto noPage = std::make_unique<StylesToHTML>(nullptr, &h.book, &h.links, Q("Helvetica"), 12, h.ctx);
    EXPECT_EQ(noPage->ErrorCode, -2);

    // Empty stored text is told apart from a missing book or page by -1. The base font stays empty
    // and the link dictionary is null, although the harness passed one in, so callers must check
    // before using GetLinkDict here.
    auto empty = h.Make(QString());
    EXPECT_EQ(empty->ErrorCode, -1);
    EXPECT_TRUE(empty->GetBaseFont().isEmpty());
    EXPECT_EQ(empty->GetLinkDict(), nullptr);
    // Still converts, to an empty body; the plain state comes from the (empty) base.
    EXPECT_EQ(empty->BodyHTML(), QString());
    // A fatal check, because the next line goes through the pointer.
    ASSERT_NE(empty->GetPlainState(), nullptr);
    EXPECT_EQ(empty->GetPlainState()->StyleName, Q("plain"));

    auto ok = h.Make(Stored(Q("x")));
    EXPECT_EQ(ok->ErrorCode, 0);
}

TEST(StylesToHTMLConstruct, SystemFontAndPlainState)
{
    // The font name "System" is matched whatever its letter case and stands for Lucida Grande, in
    // the base font and the body font alike.
    Harness h;
    auto sys = h.Make(Stored(Q("x")), Q("sYsTeM"), 14);
    EXPECT_EQ(sys->GetBaseFont(), Q("Lucida Grande"));
    EXPECT_EQ(sys->GetBodyFont(), Q("Lucida Grande"));

    // The font and size passed in part ways here: the base size is the 14 given, while the plain
    // state takes the font "Times" but has size 12, not 14.
    auto other = h.Make(Stored(Q("x")), Q("Times"), 14);
    EXPECT_EQ(other->GetBaseSize(), 14);
    EXPECT_EQ(other->GetPlainState()->FontName, Q("Times"));
    EXPECT_EQ(other->GetPlainState()->Size, 12);
    EXPECT_EQ(other->GetPlainState()->StyleName, Q("plain"));
    const StyleDef* link = other->GetLinkStyle();
    EXPECT_EQ(link->FontColor, Color(0x0000FF));
    EXPECT_TRUE(link->Bold && link->Underline);
    EXPECT_TRUE(link->FontName.isEmpty());
    EXPECT_EQ(link->Size, 0);
}

TEST(StylesToHTMLConstruct, NullLinksAreNone)
{
    // Built by hand because Make passes the harness's links every time. Make also fills h.rtf, so
    // the test has to set it before constructing, or the page callback would hand out an empty
    // page.
    Harness h;
    h.rtf = Stored(Q("\\b\\ul\\cf1 Next\\b0\\ul0\\cf0 "));
    StylesToHTML converter(h.page, &h.book, nullptr, Q("Helvetica"), 12, h.ctx);
    // A null link argument becomes an empty dictionary, unlike the empty page above, where the
    // dictionary itself is null. The run looks like a link, yet without an entry for "Next" it
    // gets no address.
    ASSERT_NE(converter.GetLinkDict(), nullptr);
    EXPECT_EQ(converter.GetLinkDict()->Count(), 0);
    EXPECT_FALSE(converter.BodyHTML().contains(Q("<a ")));
}

// ---- Body parser -------------------------------------------------------------------------------

struct BodyCase {
    const char* name;
    const char* body; // after "\f0\cf0\fs24 "
    const char* expected;
};

class StylesToHTMLBody : public ::testing::TestWithParam<BodyCase> { };

TEST_P(StylesToHTMLBody, Converts)
{
    // A new Harness for each case keeps the numbering apart: the first style a case registers is
    // Style1, whatever ran before it.
    Harness h;
    EXPECT_EQ(h.Body(Q(GetParam().body)), Q(GetParam().expected)) << GetParam().name;
}

// One blank after a control word belongs to the word: of the three after "\\b0" two are left, and
// of the three after "\\par" two are left and become "&nbsp;" as an indent. Sizes count half
// points, so "\\fs36" is 18 points against the page's 12 and needs a span. The header has colours
// 0 to 2, so "\\cf9" falls back to black, which is the plain colour and needs none. An unknown
// word such as "\\tab" loses its backslash alone.
INSTANTIATE_TEST_SUITE_P(Cases, StylesToHTMLBody,
    ::testing::Values(BodyCase { "empty", "", "" }, BodyCase { "paragraphs", "Hello\\par World", "Hello<br>World" },
        BodyCase { "bold off keeps one blank", "\\b Bold\\b0   after", "<span class=\"Style1\">Bold</span>  after" },
        BodyCase { "unicode escapes", "caf\\u233  au lait", "caf\xC3\xA9 au lait" },
        BodyCase { "escape right after a paragraph mark", "one\\par\\u8226 two", "one<br>\xE2\x80\xA2two" },
        BodyCase { "escapes right after a paragraph mark", "one\\par\\u8226\\u8226 two\\par x",
            "one<br>\xE2\x80\xA2\xE2\x80\xA2two<br>x" },
        BodyCase { "escape after a paragraph mark and a blank", "one\\par \\u8226 two", "one<br>\xE2\x80\xA2two" },
        BodyCase { "paragraph marks in a row", "one\\par\\par two", "one<br><br>two" },
        BodyCase { "escaped backslash and braces", "a\\\\b \\{c\\}", "a\\b {c}" },
        BodyCase { "backslash before tag is text", "x\\\\<b>", "x&lt;b>" },
        BodyCase { "raw tag passes", "x <b>y</b>", "x <b>y</b>" },
        BodyCase { "unknown word stays as text", "a\\tab b", "atab b" },
        BodyCase { "colour beyond table is black", "\\cf9 x", "x" },
        BodyCase { "red run", "\\cf2 red\\cf0  plain", "<span class=\"Style1\">red</span> plain" },
        BodyCase { "font run", "\\f1 mono\\f0  plain", "<span class=\"Style1\">mono</span> plain" },
        BodyCase { "size run", "\\fs36 big\\fs24  plain", "<span class=\"Style1\">big</span> plain" },
        BodyCase { "paragraph indent", "a\\par   b", "a<br>&nbsp;&nbsp;b" },
        BodyCase { "escaped ampersand", "a \\& b", "a &amp; b" },
        BodyCase { "centred paragraph", "a\\par\\qc b\\par\\ql c", "a<br><div style=\"text-align:center\"> b</div> c" },
        BodyCase { "division end eats break", "<div class=\"x\">y</div>\\par z", "<div class=\"x\">y</div>z" },
        BodyCase { "translation tags", "[[str-1]]hi[[/str-1]]", "<!--str-1-->hi<!--/str-1-->" },
        BodyCase { "style element loses breaks", "<style>p {}\\par </style>x", "<style>p {}</style>x" }),
    [](const auto& testInfo) {
        // GoogleTest does not accept blanks in the name of a parameterised test, and names within
        // a suite must differ, so a new case needs a name that is still unique once its blanks are
        // underscores.
        QString name = Q(testInfo.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

// The book counts its text alignment as the settings menu does: 0 left, 1 centre, 2 right,
// 3 default. Paragraphs in the book's alignment need no division of their own.
TEST(StylesToHTMLParser, BookTextAlignment)
{
    // BaseAlignment is the setting plus one for 0 to 2, and 0 for the default 3 or a value out of
    // range such as 7. With 1 the base is 2, so the centred paragraph stays bare and ends in
    // "<br>", while the left and right ones get divisions. A closing division takes the place of
    // the break, and one still open when the text ends is left open in the body.
    const struct {
        qint32 textalign;
        qint32 baseAlignment;
        const char* body;
    } cases[] = {
        { 0, 1, "<div style=\"text-align:center\"> b</div> a<br><div style=\"text-align:right\"> c" },
        // Centred: the centred paragraph stays bare, the left one is marked.
        { 1, 2, " b<br><div style=\"text-align:left\"> a</div><div style=\"text-align:right\"> c" },
        { 2, 3, "<div style=\"text-align:center\"> b</div><div style=\"text-align:left\"> a</div> c" },
        { 3, 0, "<div style=\"text-align:center\"> b</div> a<br><div style=\"text-align:right\"> c" },
        { 7, 0, "<div style=\"text-align:center\"> b</div> a<br><div style=\"text-align:right\"> c" },
    };
    for (const auto& c : cases) {
        // The harness starts with alignment 3, so the case's value goes in before Make:
        // BaseAlignment is already settled when the constructor returns, ahead of any BodyHTML
        // call.
        Harness h;
        h.book.textalign = c.textalign;
        auto converter = h.Make(Stored(Q("\\qc b\\par\\ql a\\par\\qr c")));
        EXPECT_EQ(converter->BaseAlignment, c.baseAlignment) << c.textalign;
        EXPECT_EQ(converter->BodyHTML(), Q(c.body)) << c.textalign;
    }
}

TEST(StylesToHTMLParser, FontAndSizeState)
{
    // "\\fs28" counts half points, hence the 14 in the state and in the rule. The span is closed
    // before the "<br>" and opened again after it, and since font and size are unchanged the
    // second paragraph reuses Style1. The state keeps the last run's font after the conversion.
    Harness h;
    auto converter = h.Make(Stored(Q("\\f1\\fs28 Hello\\par World")));
    EXPECT_EQ(converter->BodyHTML(), Q("<span class=\"Style1\">Hello</span><br><span class=\"Style1\">World</span>"));
    EXPECT_EQ(converter->GetState()->FontName, Q("Courier"));
    EXPECT_EQ(converter->GetState()->Size, 14);
    // The dictionary of rules is optional, and the next line reads through it, so its presence is
    // a fatal check.
    ASSERT_TRUE(h.run.StylesDict.has_value());
    EXPECT_TRUE(h.run.StylesDict->Value(Q("Style1")).contains(Q("font-size: 14pt")));
}

TEST(StylesToHTMLParser, ConvertAllSpaces)
{
    // With the preference on, two blanks between words become two "&nbsp;", but the two in front
    // of "<li>" disappear. With it off the blanks pass through as they are.
    Harness h;
    Preferences::SetBooleanValue(Q("convertallspaces"), true);
    // The result is kept and compared later, so that the preference, which outlives this test, is
    // switched back first.
    const QString on = h.Body(Q("a  b  <li>x"));
    Preferences::SetBooleanValue(Q("convertallspaces"), false);
    EXPECT_EQ(on, Q("a&nbsp;&nbsp;b<li>x"));
    EXPECT_EQ(h.Body(Q("a  b")), Q("a  b"));
}

TEST(StylesToHTMLParser, TabsBecomeTabText)
{
    // The harness constructor has already begun a build with the earlier preference. BeginBuild is
    // called again after TabSpaces is set so that the run takes up the value 4.
    Harness h;
    Preferences::SetIntegerValue(Q("TabSpaces"), 4);
    h.run.BeginBuild(false);
    const QString body = h.Body(Q("a\tb"));
    Preferences::SetIntegerValue(Q("TabSpaces"), 0);
    // The tab text's references are decoded with the rest of the page by the placeholder pass.
    EXPECT_EQ(body, Q("a") + QString(4, QChar(0xA0)) + Q("b"));
}

TEST(StylesToHTMLParser, NoColourTableGivesEmptyBody)
{
    // An ErrorCode of 0 does not promise any output: this header has fonts but no colour table,
    // the constructor accepts it, and the body still comes out empty although the page holds text.
    Harness h;
    auto converter = h.Make(Q("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}\\uc0 text}"));
    EXPECT_EQ(converter->ErrorCode, 0);
    EXPECT_EQ(converter->BodyHTML(), QString());
}

TEST(StylesToHTMLParser, InsertBefore)
{
    // The marker is found whatever its letter case, and the text goes in ahead of a line break
    // that stands right before the marker, so the closing tag stays on its own line. Without the
    // marker the text comes back unchanged, and a marker at the very start simply gets the text in
    // front.
    EXPECT_EQ(StylesToHTML::InsertBefore(Q("<style>x\n</style>"), Q("Y"), Q("</STYLE>")), Q("<style>xY\n</style>"));
    EXPECT_EQ(StylesToHTML::InsertBefore(Q("no marker"), Q("Y"), Q("</style>")), Q("no marker"));
    EXPECT_EQ(StylesToHTML::InsertBefore(Q("</style>"), Q("Y"), Q("</style>")), Q("Y</style>"));
}

// ---- Links -------------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    QString target;
    // Begins a preview after the harness has begun its build, so the link is written under the
    // preview's rules.
    bool preview;
    // Matters for Apple Help Viewer alone: the web case with this set still writes
    // "100002.html#top".
    bool appleAnchors;
    const char* linkId;
    const char* webURL;
    const char* anchor;
    // Title of another book that holds the page. Empty means the link stays within this book.
    const char* externalBook;
    bool isAHV;
    const char* expected;
};

class StylesToHTMLLinks : public ::testing::TestWithParam<LinkCase> { };

TEST_P(StylesToHTMLLinks, WritesAddress)
{
    const LinkCase& c = GetParam();
    Harness h(c.target);
    // The harness constructor has begun a build for the target already, so the preview has to be
    // started after it.
    if (c.preview)
        h.run.BeginPreview(Q(".html"));
    h.book.appleanchorlinks = c.appleAnchors;
    LinkRef link;
    link.LinkText = Q("Go");
    link.LinkID = Q(c.linkId);
    link.WebURL = Q(c.webURL);
    link.anchor = Q(c.anchor);
    link.ExternalBook = Q(c.externalBook);
    link.isAHVLink = c.isAHV;
    // The key has to equal the run's text, since that text is what the converter looks up.
    h.links.SetValue(Q("Go"), link);
    // Bold, underline and colour 1 together mark a run as a possible link. In the output they
    // leave no span around the address, as the link style accounts for all three.
    EXPECT_EQ(h.Body(Q("\\b\\ul\\cf1 Go\\b0\\ul0\\cf0 ")), Q(c.expected)) << c.name;
}

// Characters from the link itself are encoded for the attribute: "&" becomes "&amp;", a quote in
// an anchor "&quot;", and the apostrophes of a stored help address "&#39;". The apostrophes the
// converter writes itself in "help:anchor='top'" stay plain. Pages end in ".htm" for CHM and
// ".html" for the other targets, and a preview puts a fixed text in place of another book's
// address.
INSTANTIATE_TEST_SUITE_P(Targets, StylesToHTMLLinks,
    ::testing::Values(
        LinkCase { "page", kWeb, false, false, "100002", "", "", "", false, "<a href=\"100002.html\">Go</a>" },
        LinkCase { "page with anchor", kWeb, false, true, "100002", "", "top", "", false,
            "<a href=\"100002.html#top\">Go</a>" },
        LinkCase { "apple anchor form", kAHV, false, true, "100002", "", "top", "", false,
            "<a href=\"help:anchor='top'\">Go</a>" },
        LinkCase { "apple anchors off", kAHV, false, false, "100002", "", "top", "", false,
            "<a href=\"100002.html#top\">Go</a>" },
        LinkCase { "chm suffix", kCHM, false, false, "100002", "", "", "", false, "<a href=\"100002.htm\">Go</a>" },
        LinkCase { "web link kept", kWeb, false, false, "", "http://x.org/?a=1&b=2", "", "", false,
            "<a href=\"http://x.org/?a=1&amp;b=2\">Go</a>" },
        LinkCase { "help viewer link", kAHV, false, false, "help:search='x'", "", "", "", true,
            "<a href=\"help:search=&#39;x&#39;\">Go</a>" },
        LinkCase { "other book preview", kCHM, true, false, "100005", "", "top", "Other", false,
            "<a href=\"**external book**\">Go</a>" },
        LinkCase { "other book chm", kCHM, false, false, "100005", "", "top", "Other", false,
            "<a href=\"Other.chm::/HTML/100005.htm#top\">Go</a>" },
        LinkCase { "other book without anchor", kCHM, false, false, "100005", "", "", "Other", false,
            "<a href=\"100005.htm\">Go</a>" },
        LinkCase { "anchor is encoded", kWeb, false, false, "100002", "", "a\"b", "", false,
            "<a href=\"100002.html#a&quot;b\">Go</a>" }),
    [](const auto& testInfo) {
        QString name = Q(testInfo.param.name);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

TEST(StylesToHTMLLinksMore, UnknownLinkTextIsStyledText)
{
    // No link was added, so the run matches nothing. It must not be dropped or given an empty
    // address: the words stay and are treated as ordinary styled text.
    Harness h;
    const QString body = h.Body(Q("\\b\\ul\\cf1 Nowhere\\b0\\ul0\\cf0 "));
    EXPECT_FALSE(body.contains(Q("<a ")));
    EXPECT_TRUE(body.contains(Q("Nowhere")));
}

TEST(StylesToHTMLLinksMore, LinkSitsInsideThePrecedingSpanAndRepeats)
{
    // The link begins while the red span is open, and that span is not closed for it but runs on
    // until "\\cf0" after the link. The second run starts from plain text, so it stands bare. Both
    // runs find the same entry, which shows that a lookup does not use the entry up.
    Harness h;
    h.AddPageLink(Q("Go"), Q("100002"));
    // Trimmed lookup, blanks kept in the output.
    const QString body = h.Body(Q("\\cf2 red\\b\\ul\\cf1  Go \\b0\\ul0\\cf0  and \\b\\ul\\cf1 Go\\b0\\ul0\\cf0 "));
    EXPECT_EQ(body,
        Q("<span class=\"Style1\">red<a href=\"100002.html\"> Go </a></span> and <a href=\"100002.html\">Go</a>"));
}

// A build writes a link to a page it leaves out, or to a page the book does not hold, as its text
// alone; web links and the preview keep theirs.
TEST(StylesToHTMLLinksMore, LinksToPagesTheBuildDoesNotWriteAreTextAlone)
{
    // Three link runs, one each for a page in the book, a page it lacks and a web address. The
    // same text is converted three times below, so just the run's state differs between the
    // results.
    const QString runs
        = Q("\\b\\ul\\cf1 Go\\b0\\ul0\\cf0  and \\b\\ul\\cf1 Gone\\b0\\ul0\\cf0  or \\b\\ul\\cf1 Web\\b0\\ul0\\cf0 ");
    Harness h;
    ModelContext model;
    model.BookRef = std::make_shared<FolderRef>(1, Q("Home"), 0);
    model.RefDict.SetValue(100002, std::make_shared<FolderRef>(100002, Q("Target"), 1));
    model.RefDict.SetValue(100001, h.page);
    // The check for pages needs the model: the address tests above set none, and their links to
    // 100002 are written. The context holds a plain pointer to this local, which outlives the
    // conversions below.
    h.ctx.model = &model;
    h.AddPageLink(Q("Go"), Q("100002"));
    h.AddPageLink(Q("Gone"), Q("100007"));
    LinkRef web(Q("https://example.com/"), Q("Web"), 0, 3, QString(), true);
    h.links.SetValue(web.LinkText, web);
    EXPECT_EQ(h.Body(runs), Q("<a href=\"100002.html\">Go</a> and Gone or <a href=\"https://example.com/\">Web</a>"));
    // Page 100002 is still in the model, but the build leaves it out, so "Go" now loses its
    // address as "Gone" did before. The web link has no page to check and is kept.
    h.run.LeftOut = { 100002 };
    EXPECT_EQ(h.Body(runs), Q("Go and Gone or <a href=\"https://example.com/\">Web</a>"));
    // From here on the run is a preview, and even the link to 100007, which the model does not
    // hold, is written.
    h.run.BeginPreview(Q(".html"));
    EXPECT_EQ(h.Body(runs),
        Q("<a href=\"100002.html\">Go</a> and <a href=\"100007.html\">Gone</a> or <a "
          "href=\"https://example.com/\">Web</a>"));
}

TEST(StylesToHTMLLinksMore, PlaceholderInLinkText)
{
    // Link texts are expanded when the converter is constructed, as the dictionary is checked
    // before BodyHTML runs. Key and LinkText both have to become "About Acme", because the page's
    // run is expanded too and is looked up by the expanded text.
    Harness h;
    h.AddPlaceholder(Q("Co"), Q("Acme"));
    h.AddPageLink(Q("About [[placeholder]]Co[[/placeholder]]"), Q("100002"));
    auto converter = h.Make(Stored(Q("\\b\\ul\\cf1 About [[placeholder]]Co[[/placeholder]]\\b0\\ul0\\cf0 ")));
    ASSERT_TRUE(converter->GetLinkDict()->HasKey(Q("About Acme")));
    EXPECT_EQ(converter->GetLinkDict()->Value(Q("About Acme")).LinkText, Q("About Acme"));
    EXPECT_EQ(converter->BodyHTML(), Q("<a href=\"100002.html\">About Acme</a>"));
}

// Raw-HTML page references are replaced where they stand.
TEST(StylesToHTMLLinksMore, ExtractLinkReplacesInPlace)
{
    // A bracketed number is a page reference just where it stands as a link's address. The
    // "[100002]" in the paragraph and the "[ImageFolder]" of the image are left alone, and text
    // after the number, such as "#top", is kept behind the file name.
    Harness h;
    ModelContext model;
    auto target = std::make_shared<FolderRef>(100002, Q("Target"), 1);
    model.RefDict.SetValue(100002, target);
    model.RefDict.SetValue(100001, h.page);
    h.ctx.model = &model;
    auto converter = h.Make(Stored(Q("x")));
    const QString page = Q("<p>[100002] [x]</p><a href=\"[100002]#top\">a</a><a href=\"[999]\">b</a>"
                           "<img src=\"[ImageFolder]/p.png\"><a href=\"[100002]\">c</a>");
    // A build writes a link to a page the book does not have as its text alone, and logs it.
    EXPECT_EQ(converter->ExtractLink(page),
        Q("<p>[100002] [x]</p><a href=\"100002.html#top\">a</a>b"
          "<img src=\"[ImageFolder]/p.png\"><a href=\"100002.html\">c</a>"));
    EXPECT_EQ(converter->ExtractLink(Q("no links [100002]")), Q("no links [100002]"));
    // One entry for the three texts so far: the references to 100002 are found and the text
    // without links is passed through, so 999 alone is logged.
    ASSERT_EQ(h.run.HTMLErrorLogStr.size(), 1);
    EXPECT_TRUE(h.run.HTMLErrorLogStr.first().contains(Q("links to page 999, which is no longer in the book")));
    // So does one to a page the build leaves out; a preview keeps both references as they are.
    h.run.LeftOut = { 100002 };
    EXPECT_EQ(
        converter->ExtractLink(Q("<p><a href=\"[100002]\" class=\"x\">a <b>b</b></a>!</p>")), Q("<p>a <b>b</b>!</p>"));
    // LeftOut is set again after the preview begins, so the check does not depend on whether
    // starting a preview clears it.
    h.run.BeginPreview(Q(".html"));
    h.run.LeftOut = { 100002 };
    EXPECT_EQ(converter->ExtractLink(Q("<a href=\"[999]\">b</a>")), Q("<a href=\"[999]\">b</a>"));
}

// ---- Quick styles, CSS classes, anchors -----------------------------------------------------------

std::shared_ptr<StyleDef> NamedStyle(const QString& name, bool bold, Color colour = Color())
{
    // With bold false and the default colour the style sets nothing that shows, and the "Empty"
    // cases below rely on that to get text without a span.
    auto style = std::make_shared<StyleDef>();
    style->StyleName = name;
    style->Bold = bold;
    style->FontColor = colour;
    return style;
}

TEST(StylesToHTMLMarkers, QuickStyles)
{
    Harness h;
    h.quickStyles.SetValue(Q("Note"), NamedStyle(Q("Note"), true));
    h.quickStyles.SetValue(Q("B"), NamedStyle(Q("B"), false, Color(0xFF0000)));
    h.quickStyles.SetValue(Q("Empty"), NamedStyle(Q("Empty"), false));
    // The pass is static and works on a text alone, with no page or converter. The backslash
    // before each "<span" is part of what it returns, so the expected strings here carry it,
    // unlike those for a finished body.
    const auto convert = [&](const char* text) { return StylesToHTML::ZOVConvertQuickStyles(Q(text), &h.book, h.ctx); };

    EXPECT_EQ(convert("[[style=\"Note\"]]hi[[/style]]"), Q("\\<span class=\"Note\">hi</span>"));
    EXPECT_EQ(convert("[[STYLE=\"Note\"]]hi[[/STYLE]]"), Q("\\<span class=\"Note\">hi</span>"));
    EXPECT_EQ(convert("[[style=\"Empty\"]]hi[[/style]]"), Q("hi"));
    // A style the library lacks: its text alone, a run inside it still converted, its name told once.
    QStringList missing;
    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(
                  Q("[[style=\"Nope\"]]a[[style=\"Note\"]]n[[/style]][[/style]] [[style=\"Note\"]]b[[/style]] "
                    "[[style=\"Nope\"]]c[[/style]]"),
                  &h.book, h.ctx, &missing),
        Q("a\\<span class=\"Note\">n</span> \\<span class=\"Note\">b</span> c"));
    // "Nope" is used twice in the text but listed once.
    EXPECT_EQ(missing, QStringList({ Q("Nope") }));
    EXPECT_EQ(convert("[[style=\"Note\"]]x[[style=\"B\"]]y[[/style]]z[[/style]]"),
        Q("\\<span class=\"Note\">x\\<span class=\"B\">y</span>z</span>"));
    // Runs back to back, and a run the page's style element receives a rule for.
    EXPECT_EQ(convert("<style>\n</style>[[style=\"B\"]]1[[/style]][[style=\"B\"]]2[[/style]]"),
        Q("<style>.B  {\n  color: #FF0000\n}\n</style>\\<span class=\"B\">1</span>\\<span class=\"B\">2</span>"));
    // Malformed: the pass ends and leaves the rest.
    EXPECT_EQ(convert("[[style=\"\"]]x[[/style]]"), Q("[[style=\"\"]]x[[/style]]"));
    // A run with no closing tag is left whole, opening tag included, instead of having a span
    // opened that nothing would close.
    EXPECT_EQ(convert("[[style=\"Note\"]]x"), Q("[[style=\"Note\"]]x"));
    // The pass also takes one level of escaping off the text: "&amp;lt;" becomes "&lt;", which
    // still shows as a literal "<" and does not turn into a tag.
    EXPECT_EQ(convert("a &amp;lt; b"), Q("a &lt; b"));
}

TEST(StylesToHTMLMarkers, CSSClasses)
{
    Harness h;
    auto note = std::make_shared<UserDefCSS>(Q("note"));
    note->AddAttributeValue(Q("color"), Q("green"));
    h.css.SetValue(Q("note"), note);
    const auto convert = [&](const char* text) { return StylesToHTML::ZOVConvertCSSStyles(Q(text), h.ctx); };

    // The type gives the element's name, so "div" writes a division. An empty type falls back to
    // "span", as the next case shows.
    EXPECT_EQ(convert("[[CSSQuickStyle name=\"note\" type=\"div\"]]Read this[[/CSSQuickStyle]]"),
        Q("<div class=\"note\">Read this</div>"));
    EXPECT_EQ(convert("[[CSSQuickStyle name=\"note\" type=\"\"]]a[[/CSSQuickStyle]][[CSSQuickStyle name=\"note\" "
                      "type=\"span\"]]b[[/CSSQuickStyle]]"),
        Q("<span class=\"note\">a</span><span class=\"note\">b</span>"));
    // A definition the library lacks: the name is still the element's class, and the text stays.
    QStringList missing;
    EXPECT_EQ(StylesToHTML::ZOVConvertCSSStyles(
                  Q("x[[CSSQuickStyle name=\"gone\" type=\"span\"]]kept[[/CSSQuickStyle]]y[[CSSQuickStyle "
                    "name=\"gone\" type=\"div\"]]too[[/CSSQuickStyle]]"),
                  h.ctx, &missing),
        Q("x<span class=\"gone\">kept</span>y<div class=\"gone\">too</div>"));
    EXPECT_EQ(missing, QStringList({ Q("gone") }));
    // Using a definition also registers its rule in the run, under the definition's own name
    // instead of a numbered class.
    ASSERT_TRUE(h.run.StylesDict.has_value());
    EXPECT_TRUE(h.run.StylesDict->HasKey(Q("note")));
}

TEST(StylesToHTMLMarkers, Anchors)
{
    Harness h;
    const auto convert = [&](const char* text) { return StylesToHTML::ZOVConvertAnchors(Q(text)); };
    // An anchor is written with both a name and an id of the same value, and the id is what must
    // stay unique within the page.
    EXPECT_EQ(convert("[[anchor name=\"a\"]]x[[/anchor]][[anchor name=\"b\"]]y[[/anchor]]"),
        Q("<a name=\"a\" id=\"a\">x</a><a name=\"b\" id=\"b\">y</a>"));
    // The name runs up to the quote that is followed by "]]", so the quote inside it belongs to
    // the name. It is encoded as "&quot;", or it would end the attribute early.
    EXPECT_EQ(convert("[[anchor name=\"a b\"c\"]]x[[/anchor]]"), Q("<a name=\"a b&quot;c\" id=\"a b&quot;c\">x</a>"));
    // An id the page already has is not written again: from raw HTML, or an earlier anchor.
    EXPECT_EQ(convert("<div id=\"top\">t</div>[[anchor name=\"top\"]]x[[/anchor]]"),
        Q("<div id=\"top\">t</div><a name=\"top\">x</a>"));
    // An existing id counts in any letter case, with blanks around "=" and in single quotes. Here
    // "b" is taken by the paragraph and "a" by the first anchor, so the second "a" and the "b"
    // anchor get a name alone.
    EXPECT_EQ(convert("<p ID = 'b'>[[anchor name=\"a\"]]x[[/anchor]][[anchor name=\"a\"]]y[[/anchor]][[anchor "
                      "name=\"b\"]]z[[/anchor]]"),
        Q("<p ID = 'b'><a name=\"a\" id=\"a\">x</a><a name=\"a\">y</a><a name=\"b\">z</a>"));
    // "data-id" is another attribute.
    EXPECT_EQ(convert("<p data-id=\"a\">[[anchor name=\"a\"]]x[[/anchor]]"),
        Q("<p data-id=\"a\"><a name=\"a\" id=\"a\">x</a>"));
    // An empty name makes the run malformed, and its text and tags stay as written.
    EXPECT_EQ(convert("[[anchor name=\"\"]]x[[/anchor]]"), Q("[[anchor name=\"\"]]x[[/anchor]]"));
}

// Each run ends at its own closing tag: the markers of other kinds inside it, and runs of its own
// kind nested in it, are kept whole and converted by their own passes.
TEST(StylesToHTMLMarkers, EachRunEndsAtItsOwnClosingTag)
{
    Harness h;
    h.quickStyles.SetValue(Q("Note"), NamedStyle(Q("Note"), true));
    h.quickStyles.SetValue(Q("Empty"), NamedStyle(Q("Empty"), false));
    auto note = std::make_shared<UserDefCSS>(Q("note"));
    note->AddAttributeValue(Q("color"), Q("green"));
    h.css.SetValue(Q("note"), note);
    // The innermost call runs first: quick styles, then CSS classes, then anchors. Each pass
    // therefore sees the later kinds still as markers and the earlier ones already as elements,
    // and has to carry both through unchanged.
    const auto all = [&](const QString& text) {
        return StylesToHTML::ZOVConvertAnchors(
            StylesToHTML::ZOVConvertCSSStyles(StylesToHTML::ZOVConvertQuickStyles(text, &h.book, h.ctx), h.ctx));
    };
    // Every closed run has " after" behind it, which would end up inside an element if the run
    // were closed at a wrong tag. In the nested "Note" case the first "[[/style]]" closes the
    // inner run and the second the outer one, so "z" still lies in the outer span. Closing tags
    // match in any letter case.
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        { "[[style=\"Note\"]][[anchor name=\"a\"]]Heading[[/anchor]][[/style]] after",
            "\\<span class=\"Note\"><a name=\"a\" id=\"a\">Heading</a></span> after" },
        { "[[style=\"Empty\"]]x [[anchor name=\"a\"]]y[[/anchor]] z[[/style]] after",
            "x <a name=\"a\" id=\"a\">y</a> z after" },
        { "[[style=\"Note\"]]x[[style=\"Note\"]]y[[/style]]z[[/style]] after",
            "\\<span class=\"Note\">x\\<span class=\"Note\">y</span>z</span> after" },
        { "[[style=\"Note\"]]see [[placeholder]]Gone[[/placeholder]] here[[/STYLE]] after",
            "\\<span class=\"Note\">see [[placeholder]]Gone[[/placeholder]] here</span> after" },
        { "[[CSSQuickStyle name=\"note\" type=\"div\"]][[style=\"Note\"]]a[[/style]]b[[/CSSQuickStyle]] after",
            "<div class=\"note\">\\<span class=\"Note\">a</span>b</div> after" },
        { "[[CSSQuickStyle name=\"note\" type=\"span\"]]a[[CSSQuickStyle name=\"note\" type=\"span\"]]b"
          "[[/CSSQuickStyle]]c[[/CSSQuickStyle]] after",
            "<span class=\"note\">a<span class=\"note\">b</span>c</span> after" },
        { "[[CSSQuickStyle name=\"gone\" type=\"span\"]]a[[anchor name=\"a\"]]b[[/anchor]]c[[/CSSQuickStyle]] after",
            "<span class=\"gone\">a<a name=\"a\" id=\"a\">b</a>c</span> after" },
        { "[[anchor name=\"a\"]][[style=\"Note\"]]Heading[[/style]][[/anchor]] after",
            "<a name=\"a\" id=\"a\">\\<span class=\"Note\">Heading</span></a> after" },
        // Without its own closing tag a run is malformed: the pass ends and leaves it.
        { "[[style=\"Note\"]]x[[/anchor]] after", "[[style=\"Note\"]]x[[/anchor]] after" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(all(Q(c.text)), Q(c.html)) << c.text;
}

TEST(StylesToHTMLMarkers, ClassAttributesOfRawHTML)
{
    Harness h;
    auto note = std::make_shared<UserDefCSS>(Q("note"));
    note->AddAttributeValue(Q("color"), Q("green"));
    h.css.SetValue(Q("note"), note);
    // Italic is the one thing set, which makes this style equal to the italic run converted below.
    // That equality, not the name, leads to the numbered class.
    auto quick = std::make_shared<StyleDef>();
    quick->StyleName = Q("Warn");
    quick->Italic = true;
    h.quickStyles.SetValue(Q("Warn"), quick);
    // Registered earlier under a numbered class: the attribute is rewritten to it.
    {
        auto first = h.Make(Stored(Q("\\i x\\i0 ")));
        EXPECT_EQ(first->BodyHTML(), Q("<span class=\"Style1\">x</span>"));
    }
    // A second converter on the same run: Style1 has outlived the first converter. "Warn" looks
    // the same as Style1 and is rewritten to it, "note" is a CSS definition and keeps its name,
    // and "other" is known to neither library and stays.
    auto converter = h.Make(Stored(Q("x")));
    EXPECT_EQ(converter->AddZOVCSSStyles(Q("<p class=\"note\">a</p><p class=\"Warn\">b</p><p class=\"other\">c</p>")),
        Q("<p class=\"note\">a</p><p class=\"Style1\">b</p><p class=\"other\">c</p>"));

    // A quick style "Note" beside the definition "note": each name keeps its own class.
    auto note2 = std::make_shared<StyleDef>();
    note2->StyleName = Q("Note");
    note2->Bold = true;
    h.quickStyles.SetValue(Q("Note"), note2);
    // An exact match comes first, so "Note" finds the quick style and "note" the definition.
    // "NOTE" matches neither exactly, and the lookup that ignores case settles on the definition,
    // whose spelling is then written.
    EXPECT_EQ(converter->AddZOVCSSStyles(Q("<p class=\"Note\">a</p><p class=\"note\">b</p><p class=\"NOTE\">c</p>")),
        Q("<p class=\"Note\">a</p><p class=\"note\">b</p><p class=\"note\">c</p>"));
    // The two rules sit side by side under keys that differ in letter case alone. If the
    // dictionary ignored case, one of them would be lost.
    EXPECT_TRUE(h.run.StylesDict->Value(Q("Note")).contains(Q("font-weight: bold")));
    EXPECT_TRUE(h.run.StylesDict->Value(Q("note")).contains(Q("color: green")));
}

// A class attribute may be written in double quotes, in single quotes or bare, as HTML allows:
// each form gets its rule, and an unknown class is named in the build's log whichever form names it.
TEST(StylesToHTMLMarkers, ClassAttributesInEachQuotingForm)
{
    struct Case {
        const char* html;
        const char* expected;
    };
    // The class name is all that changes. Quotes or their absence, blanks around "=", the
    // attribute's letter case and the attributes beside it stay as they were written.
    const Case cases[] = {
        { "<p class=\"Warn\">b</p>", "<p class=\"Style1\">b</p>" },
        { "<p class='Warn'>b</p>", "<p class='Style1'>b</p>" },
        { "<p class=Warn>b</p>", "<p class=Style1>b</p>" },
        { "<img id=x class=Warn src=\"a.png\">", "<img id=x class=Style1 src=\"a.png\">" },
        { "<p CLASS = 'Warn' id=x>b</p>", "<p CLASS = 'Style1' id=x>b</p>" },
        // Not a class attribute: another attribute ending in "class", and plain words.
        { "<p data-class=Warn>b</p>", "<p data-class=Warn>b</p>" },
        { "a class of its own", "a class of its own" },
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so the italic rule is numbered Style1 every time.
        Harness h;
        auto quick = std::make_shared<StyleDef>();
        quick->StyleName = Q("Warn");
        quick->Italic = true;
        h.quickStyles.SetValue(Q("Warn"), quick);
        // An italic run registered first: the quick style's attribute is rewritten to its class.
        h.Make(Stored(Q("\\i x\\i0 ")))->BodyHTML();
        auto converter = h.Make(Stored(Q("x")));
        EXPECT_EQ(converter->AddZOVCSSStyles(Q(c.html)), Q(c.expected)) << c.html;
    }

    // A new harness for each form also means an empty log, so exactly one entry shows that this
    // form was recognised as a class attribute and reported once.
    for (const char* html : { "<p class=\"gone\">a</p>", "<p class='gone'>a</p>", "<p class=gone>a</p>" }) {
        Harness h;
        auto converter = h.Make(Stored(Q("x")));
        converter->AddZOVCSSStyles(Q(html));
        ASSERT_EQ(h.run.HTMLErrorLogStr.size(), 1) << html;
        EXPECT_TRUE(h.run.HTMLErrorLogStr.first().contains(Q("names the class \"gone\""))) << html;
    }
}

// ---- Placeholders ------------------------------------------------------------------------------

TEST(StylesToHTMLPlaceholders, Expansion)
{
    Harness h;
    h.AddPlaceholder(Q("Co"), Q("Acme"));
    h.AddPlaceholder(Q("Empty"), QString());
    // The angle brackets in this text are not escaped on the way out, and the placeholder inside
    // it is expanded in turn, giving "<Acme>".
    h.AddPlaceholder(Q("Outer"), Q("<[[placeholder]]Co[[/placeholder]]>"));
    h.AddPlaceholder(Q("A"), Q("a[[placeholder]]B[[/placeholder]]"));
    h.AddPlaceholder(Q("B"), Q("b[[placeholder]]A[[/placeholder]]"));
    auto converter = h.Make(Stored(Q("x")));
    const auto convert = [&](const char* text) { return converter->ZOVConvertHTMLPlaceholders(Q(text), &h.book); };

    // References are decoded even when the text has no marker at all, so a shortcut for texts
    // without markers must still do that.
    EXPECT_EQ(convert("no markers &amp; more"), Q("no markers & more"));
    EXPECT_EQ(convert("[[placeholder]]Co[[/placeholder]]!"), Q("Acme!"));
    // An unknown name leaves its marker and does not stop the pass: the known one after it is
    // still replaced.
    EXPECT_EQ(convert("[[placeholder]]Nope[[/placeholder]] and [[placeholder]]Co[[/placeholder]]"),
        Q("[[placeholder]]Nope[[/placeholder]] and Acme"));
    EXPECT_EQ(convert("[[placeholder]]Outer[[/placeholder]]"), Q("<Acme>"));
    // Back to back, after an empty replacement.
    EXPECT_EQ(convert("[[placeholder]]Empty[[/placeholder]][[placeholder]]Co[[/placeholder]]"
                      "[[placeholder]]Co[[/placeholder]]"),
        Q("AcmeAcme"));
    // Placeholders naming each other stop at the depth limit.
    const QString loop = convert("[[placeholder]]A[[/placeholder]]");
    // "A" gives "a" and then "B", which gives "b" and then "A" again, hence "ababab". At the limit
    // the last marker is left in the text unexpanded, and the size check bounds the depth without
    // fixing its exact value.
    EXPECT_TRUE(loop.startsWith(Q("ababab")));
    EXPECT_TRUE(loop.endsWith(Q("[[/placeholder]]")));
    EXPECT_LT(loop.size(), 200);
    EXPECT_EQ(convert("[[placeholder]]Co"), Q("[[placeholder]]Co"));
    // None of these names asks for the page to be omitted, so even an expansion cut off at the
    // limit leaves the page to be exported.
    EXPECT_FALSE(converter->DontExport());
}

// A placeholder the library does not hold keeps its marker, and a build's log names it with the
// page, once however often the page and its link texts use it; a preview shows the marker alone.
TEST(StylesToHTMLPlaceholders, MissingPlaceholderIsNamedInTheBuildsLog)
{
    for (const bool preview : { false, true }) {
        SCOPED_TRACE(preview ? "preview" : "build");
        Harness h;
        if (preview)
            h.run.BeginPreview(Q(".html"));
        h.AddPlaceholder(Q("Co"), Q("Acme"));
        // The link's text uses "Gone" too, so the converter meets the missing name here as well as
        // in the text below, and still may log it just once.
        h.AddPageLink(Q("about [[placeholder]]Gone[[/placeholder]]"), Q("100002"));
        auto converter = h.Make(Stored(Q("x")));
        EXPECT_EQ(converter->ZOVConvertHTMLPlaceholders(
                      Q("[[placeholder]]Gone[[/placeholder]] [[placeholder]]Co[[/placeholder]] "
                        "[[placeholder]]Gone[[/placeholder]] [[placeholder]]Lost[[/placeholder]]"),
                      &h.book),
            Q("[[placeholder]]Gone[[/placeholder]] Acme [[placeholder]]Gone[[/placeholder]] "
              "[[placeholder]]Lost[[/placeholder]]"));
        // The whole page is converted as well, so that the log is checked after the link texts,
        // the direct call and the conversion have all had the chance to write to it.
        converter->BodyHTML();
        if (preview) {
            EXPECT_TRUE(h.run.HTMLErrorLogStr.isEmpty()) << h.run.HTMLErrorLogStr.join(u'\n').toStdString();
            continue;
        }
        // Entries stand in order of first use: "Gone" comes before "Lost" although it turns up
        // again in between. "Co" is held by the library and is not named.
        EXPECT_EQ(h.run.HTMLErrorLogStr,
            QStringList({ Q("The page \"Page\" (100001) uses the placeholder \"Gone\", which the library does not "
                            "hold; its marker was left in the page."),
                Q("The page \"Page\" (100001) uses the placeholder \"Lost\", which the library does not hold; its "
                  "marker was left in the page.") }));
    }
}

// A quick style the library lacks: its runs' text without the tags, and a build's log naming the
// style with the page once; a preview, and a page rendered without a quick-style library, log
// nothing.
TEST(StylesToHTMLMarkers, MissingQuickStyleIsNamedInTheBuildsLog)
{
    enum class Run { Build, Preview, NoLibrary };
    for (const Run kind : { Run::Build, Run::Preview, Run::NoLibrary }) {
        SCOPED_TRACE(int(kind));
        Harness h;
        if (kind == Run::Preview)
            h.run.BeginPreview(Q(".html"));
        // Takes away the lookup the harness installed. This differs from a lookup that finds
        // nothing: without a library no style can be called missing, so nothing is logged.
        if (kind == Run::NoLibrary)
            h.ctx.quickStyle = nullptr;
        const QString body = h.Body(Q("[[style=\"Gone\"]]one[[/style]] [[style=\"Gone\"]]two[[/style]] "
                                      "[[style=\"Lost\"]]three[[/style]]"));
        // No marker may show to the reader in any of the three kinds of run, whether or not the
        // missing style is logged.
        EXPECT_FALSE(body.contains(Q("[["))) << body.toStdString();
        EXPECT_TRUE(body.contains(Q("one two three"))) << body.toStdString();
        if (kind != Run::Build) {
            EXPECT_TRUE(h.run.HTMLErrorLogStr.isEmpty()) << h.run.HTMLErrorLogStr.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(h.run.HTMLErrorLogStr,
            QStringList({ Q("The page \"Page\" (100001) uses the quick style \"Gone\", which the library does not "
                            "hold; its text was written without the style."),
                Q("The page \"Page\" (100001) uses the quick style \"Lost\", which the library does not hold; its "
                  "text was written without the style.") }));
    }
}

// A CSS quick style whose definition the library lacks: its text in an element of that class, and
// a build's log naming the definition with the page once; a preview, and a page rendered without
// a CSS library, log nothing.
TEST(StylesToHTMLMarkers, MissingCSSDefinitionKeepsTheTextAndIsNamedInTheBuildsLog)
{
    enum class Run { Build, Preview, NoLibrary };
    for (const Run kind : { Run::Build, Run::Preview, Run::NoLibrary }) {
        SCOPED_TRACE(int(kind));
        Harness h;
        if (kind == Run::Preview)
            h.run.BeginPreview(Q(".html"));
        // A null dictionary stands for a page rendered without a CSS library, while the harness's
        // empty one is a library that lacks the definition. Just the second is worth an entry in
        // the log.
        if (kind == Run::NoLibrary)
            h.ctx.cssDict = nullptr;
        const QString body = h.Body(Q("E [[CSSQuickStyle name=\"gone\" type=\"span\"]]lost text[[/CSSQuickStyle]] F "
                                      "[[CSSQuickStyle name=\"gone\" type=\"span\"]]again[[/CSSQuickStyle]]"));
        // The body is the same for all three kinds of run, as the element and its class come from
        // the marker and not from the library. What differs is the log.
        EXPECT_EQ(body, Q("E <span class=\"gone\">lost text</span> F <span class=\"gone\">again</span>"));
        if (kind != Run::Build) {
            EXPECT_TRUE(h.run.HTMLErrorLogStr.isEmpty()) << h.run.HTMLErrorLogStr.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(h.run.HTMLErrorLogStr,
            QStringList({ Q("The page \"Page\" (100001) uses the CSS definition \"gone\", which the library does "
                            "not hold; its text was written with that class, which no style sheet defines.") }));
    }
}

// Runs nested thousands deep convert as a few do: the text is kept, each run's tags are replaced
// by its element or by nothing, and the pairs close in order. (bench/PageBench.cpp times them.)
TEST(StylesToHTMLMarkers, DeeplyNestedRuns)
{
    Harness h;
    h.quickStyles.SetValue(Q("Note"), NamedStyle(Q("Note"), true));
    auto note = std::make_shared<UserDefCSS>(Q("note"));
    note->AddAttributeValue(Q("color"), Q("green"));
    h.css.SetValue(Q("note"), note);
    // Deep enough that a pass calling itself once for each level could run out of stack.
    const int n = 20000;
    // The return type is spelled out so that the lambda returns a finished QString, even where Qt
    // builds such sums lazily from references to its operands.
    const auto nested = [n](const char* open, const char* close) -> QString {
        return Q(open).repeated(n) + u'x' + Q(close).repeated(n) + Q(" after");
    };
    QStringList missing;
    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(nested("[[style=\"Gone\"]]", "[[/style]]"), &h.book, h.ctx, &missing),
        Q("x after"));
    // The name is met 20000 times and listed once.
    EXPECT_EQ(missing, QStringList({ Q("Gone") }));
    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(nested("[[style=\"Note\"]]", "[[/style]]"), &h.book, h.ctx),
        Q("\\<span class=\"Note\">").repeated(n) + u'x' + Q("</span>").repeated(n) + Q(" after"));
    EXPECT_EQ(StylesToHTML::ZOVConvertCSSStyles(
                  nested("[[CSSQuickStyle name=\"gone\" type=\"span\"]]", "[[/CSSQuickStyle]]"), h.ctx),
        Q("<span class=\"gone\">").repeated(n) + u'x' + Q("</span>").repeated(n) + Q(" after"));
    // All the anchors share one name, so the outermost, which is written first, takes the id, and
    // the other 19999 have a name alone.
    EXPECT_EQ(StylesToHTML::ZOVConvertAnchors(nested("[[anchor name=\"a\"]]", "[[/anchor]]")),
        Q("<a name=\"a\" id=\"a\">") + Q("<a name=\"a\">").repeated(n - 1) + u'x' + Q("</a>").repeated(n)
            + Q(" after"));
    // Missing and known styles in turn, deep: only the known ones leave a span.
    QString mixed;
    // Even positions take the missing style, so the outermost run is a missing one and half of the
    // runs, 10000, leave a span. The closing tags of the missing runs have to vanish too, or the
    // count of "</span>" would not match.
    for (int i = 0; i < n; ++i)
        mixed += i % 2 == 0 ? Q("[[style=\"Gone\"]]") : Q("[[style=\"Note\"]]");
    mixed += u'x' + Q("[[/style]]").repeated(n);
    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(mixed, &h.book, h.ctx),
        Q("\\<span class=\"Note\">").repeated(n / 2) + u'x' + Q("</span>").repeated(n / 2));
    // One closing tag short: the outermost run never closes, so the pass leaves the text as it is.
    const QString unclosed = Q("[[style=\"Note\"]]").repeated(n) + u'x' + Q("[[/style]]").repeated(n - 1);
    // The inner 19999 runs are complete, yet none of them is converted, because the pass stops at
    // the first opening tag that has no partner.
    EXPECT_EQ(StylesToHTML::ZOVConvertQuickStyles(unclosed, &h.book, h.ctx), unclosed);
}

TEST(StylesToHTMLPlaceholders, StyledPlaceholderGetsClassOnce)
{
    // A placeholder's style counts just where it differs from the default text font and size, so
    // both preferences are set to match the harness's Helvetica 12.
    Harness h;
    Preferences::SetStringValue(Q("defaultTextFont"), Q("Helvetica"));
    Preferences::SetIntegerValue(Q("defaultTextSize"), 12);
    auto bold = std::make_shared<StyleDef>(Q("Helvetica"), 12);
    bold->Bold = true;
    h.AddPlaceholder(Q("Bold"), Q("B!"), bold);
    // The font differs from the default in letter case alone, which is no difference, so this text
    // gets no span.
    h.AddPlaceholder(Q("Plain"), Q("p"), std::make_shared<StyleDef>(Q("helvetica"), 12));
    auto sized = std::make_shared<StyleDef>(Q("Helvetica"), 20);
    // With UseBaseSize the style's own size of 20 is ignored. Nothing else differs from the
    // default, so this one is left without a span too.
    sized->UseBaseSize = true;
    h.AddPlaceholder(Q("Sized"), Q("s"), sized);
    auto converter = h.Make(Stored(Q("x")));
    // The style is used twice, but its rule is added to the page's style element once and both
    // spans name Style1.
    EXPECT_EQ(converter->ZOVConvertHTMLPlaceholders(Q("<style>\n</style>[[placeholder]]Bold[[/placeholder]]"
                                                      "[[placeholder]]Bold[[/placeholder]][[placeholder]]Plain"
                                                      "[[/placeholder]][[placeholder]]Sized[[/placeholder]]"),
                  &h.book),
        Q("<style>.Style1  {\n  font-weight: bold; \n}\n</style>\\<span class=\"Style1\">B!</span>"
          "\\<span class=\"Style1\">B!</span>ps"));
    // Clears both defaults again, since they would carry over to tests that run later in the same
    // process.
    Preferences::SetStringValue(Q("defaultTextFont"), QString());
    Preferences::SetIntegerValue(Q("defaultTextSize"), 0);
}

TEST(StylesToHTMLPlaceholders, OmitFromTarget)
{
    Harness h(kCHM);
    // The name of the omitting placeholder includes the target, and it works without an entry in
    // the library: none is added here.
    const QString omit = Stored(Q("a [[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] b"));
    auto converter = h.Make(omit);
    // The conversion has to run before the checks below it. It gives an empty body, sets
    // DontExport, drops the stored text and adds the page's number to the context's list of
    // omitted pages.
    EXPECT_EQ(converter->BodyHTML(), QString());
    EXPECT_TRUE(converter->DontExport());
    EXPECT_TRUE(converter->RTF().isEmpty());
    EXPECT_EQ(h.omitted, QList<qint32> { 100001 });

    // Another target's omit placeholder is looked up like any other.
    Harness web(kWeb);
    EXPECT_EQ(web.Body(Q("a [[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] b")),
        Q("a [[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] b"));

    // In the preview nothing is left out.
    Harness preview(kCHM);
    // Same target and same text as in the first case, so the preview alone accounts for the marker
    // staying and the list remaining empty.
    preview.run.BeginPreview(Q(".html"));
    EXPECT_EQ(preview.Body(Q("a [[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] b")),
        Q("a [[placeholder]]ZOV-Omit-From-CHM[[/placeholder]] b"));
    EXPECT_TRUE(preview.omitted.isEmpty());

    // Omit inside a placeholder's text drops the page too.
    Harness nested(kCHM);
    nested.AddPlaceholder(Q("Hide"), Q("[[placeholder]]ZOV-Omit-From-CHM[[/placeholder]]"));
    EXPECT_EQ(nested.Body(Q("[[placeholder]]Hide[[/placeholder]]")), QString());
}

TEST(StylesToHTMLPlaceholders, NavigationPlaceholders)
{
    Harness h(kWeb);
    h.book.PrintPageLinkText = Q("Print");
    // The entry's own text is empty, so the link that comes out is built from the book's
    // PrintPageLinkText and not from the library.
    h.AddPlaceholder(Q("ZOV-Print-Page-Link"), QString());
    h.AddPlaceholder(Q("Co"), Q("Acme"));
    EXPECT_EQ(h.Body(Q("[[placeholder]]ZOV-Print-Page-Link[[/placeholder]]")),
        Q("<span class=\"navlinks\"><a href=\"javascript:self.print();\">Print</a></span>"));

    // CHM gets no print link. The marker stays as text, and "Co" behind it shows that the pass
    // goes on to the placeholders that follow.
    Harness chm(kCHM);
    chm.book.PrintPageLinkText = Q("Print");
    chm.AddPlaceholder(Q("ZOV-Print-Page-Link"), QString());
    chm.AddPlaceholder(Q("Co"), Q("Acme"));
    EXPECT_EQ(chm.Body(Q("[[placeholder]]ZOV-Print-Page-Link[[/placeholder]] [[placeholder]]Co[[/placeholder]]")),
        Q("[[placeholder]]ZOV-Print-Page-Link[[/placeholder]] Acme"));
}

TEST(StylesToHTMLPlaceholders, MarkersFromPlaceholdersAreConverted)
{
    // Holds because BodyHTML expands placeholders before it converts anchors. In the opposite
    // order the "[[anchor" marker would come out of the library's text too late and stay visible
    // in the page.
    Harness h;
    h.AddPlaceholder(Q("Anchor"), Q("[[anchor name=\"here\"]]Here[[/anchor]]"));
    EXPECT_EQ(h.Body(Q("[[placeholder]]Anchor[[/placeholder]]")), Q("<a name=\"here\" id=\"here\">Here</a>"));
}

} // namespace
