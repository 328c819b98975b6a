/*
 * Pins down how an ImageRef travels between its forms: tag text, the XML record of a page file,
 * and HTML, and how its name becomes a path on disk. The tag and XML tests write a reference,
 * compare the exact text and read it back into a second ImageRef. The HTML tests only write, with
 * folder prefixes and placeholder text supplied by the callbacks that Context sets up. The folder
 * tests work on real directories, which a fixture creates anew for each test. Most cases sit in
 * tables, with the input streamed into the failure message.
 */
#include "model/ImageRef.h"
#include "TestText.h"
#include "model/BookFolders.h"

#include "../common/TestSupport.h"
#include "platform/XMLFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include "QtPrinting.h"

#include <gtest/gtest.h>

namespace {

// ---- Tag text --------------------------------------------------------------------------------

TEST(ImageRefTag, ShortFormIsExact)
{
    ImageRef ref;
    ref.ImageName = S("shot.png");
    ref.id = 12;
    ref.Alt = S("ignored"); // the short form carries only name and id
    // The name is written bare and the id in quotes, and no "; " follows the last pair, unlike in
    // the long form.
    EXPECT_SAME(ref.TextWinRef(), S("[[IMAGELINK]]src=shot.png; id=\"12\"[[/IMAGELINK]]"));

    const ImageRef back(ref.TextWinRef());
    EXPECT_SAME(back.ImageName, S("shot.png"));
    EXPECT_SAME(back.id, 12);
    EXPECT_TRUE(back.Alt.isEmpty());
    EXPECT_TRUE(back.Caption.isEmpty());
    EXPECT_TRUE(back.Title.isEmpty());
    EXPECT_TRUE(back.CSSStyle.isEmpty());
    EXPECT_SAME(back.Width, 0);
    EXPECT_SAME(back.Height, 0);
    // The flags are joined by "or", so a single one that came back set fails the check.
    EXPECT_FALSE(back.AltIsTitle || back.Inline || back.isQTMovie || back.inLanguageImageFolder);
}

TEST(ImageRefTag, LongFormIsExact)
{
    ImageRef ref;
    ref.ImageName = S("a.png");
    ref.Alt = S("Alt");
    ref.Caption = S("Cap");
    ref.Width = 120;
    ref.Height = 80;
    ref.Title = S("T");
    ref.AltIsTitle = true;
    ref.CSSStyle = S("box");
    ref.Inline = true;
    ref.InlineAlign = S("middle");
    // Alignment has no key in the long form: "center" is set here but does not appear in the
    // expected text, and InlineAlign is a separate field.
    ref.Alignment = S("center");
    ref.id = 3;
    EXPECT_SAME(ref.ToString(),
        S("[[IMAGELINK]]src=a.png; alt=\"Alt\"; caption=\"Cap\"; width=\"120\"; height=\"80\"; title=\"T\"; "
          "altistitle=\"1\"; cssstyle=\"box\"; inline=\"1\"; inlinealign=\"middle\"; qt=\"0\"; inlocalfldr=\"0\"; "
          "id=\"3\"; [[/IMAGELINK]]"));

    // Sizes of zero or less are left out of the tag rather than written as they are. The -5 is
    // therefore lost on the way, and both sizes read back as 0.
    ref.Width = 0;
    ref.Height = -5;
    const QString noSize = ref.ToString();
    EXPECT_FALSE(noSize.contains(S("width=")));
    EXPECT_FALSE(noSize.contains(S("height=")));
    const ImageRef back(noSize);
    EXPECT_SAME(back.Width, 0);
    EXPECT_SAME(back.Height, 0);
}

TEST(ImageRefTag, LongFormRoundTrip)
{
    struct Case {
        const char* text;
    };
    // Plain values, quotes, and the characters the long form would otherwise split on.
    const Case cases[] = { { "plain" }, { "say \"hi\"" }, { "\"leading" }, { "trailing\"" }, { "a;b=c" },
        { "line one\nline two\r\nthree" }, { "100%3B literal %25 and %" }, { "Grüße & <b>" }, { "" } };
    for (const Case& c : cases) {
        ImageRef ref;
        ref.ImageName = S("pic.gif");
        ref.Alt = S(c.text);
        // The suffix keeps the caption different from Alt and Title, so a mix-up of the fields
        // shows. For the empty text the caption is " cap", whose leading blank must also survive.
        ref.Caption = S(c.text) + S(" cap");
        ref.Title = S(c.text);
        ref.CSSStyle = S("c1");
        ref.Width = 10;
        ref.Height = 20;
        ref.AltIsTitle = true;
        ref.Inline = true;
        ref.isQTMovie = true;
        ref.inLanguageImageFolder = true;
        ref.InlineAlign = S(c.text);
        ref.Alignment = S("right");
        ref.id = 42;
        const QString tag = ref.ToString();
        // The tag must stay on one line, so the line feeds of the third-last group of texts have
        // to be encoded, not copied.
        EXPECT_FALSE(tag.contains(u'\n')) << c.text;
        const ImageRef back(tag);
        EXPECT_SAME(back.ImageName, ref.ImageName) << c.text;
        EXPECT_SAME(back.Alt, ref.Alt) << c.text;
        EXPECT_SAME(back.Caption, ref.Caption) << c.text;
        EXPECT_SAME(back.Title, ref.Title) << c.text;
        EXPECT_SAME(back.CSSStyle, ref.CSSStyle) << c.text;
        EXPECT_SAME(back.Width, 10);
        EXPECT_SAME(back.Height, 20);
        EXPECT_TRUE(back.AltIsTitle && back.Inline && back.isQTMovie && back.inLanguageImageFolder);
        EXPECT_SAME(back.id, 42);
        EXPECT_SAME(back.InlineAlign, ref.InlineAlign) << c.text;
        // The "right" set above is not carried by the tag, so the copy starts with no alignment.
        EXPECT_TRUE(back.Alignment.isEmpty());
    }
}

TEST(ImageRefTag, ReadsFieldsIndependently)
{
    struct Case {
        const char* tag;
        qint32 width;
        qint32 height;
        qint32 id;
    };
    // A size or id that is absent or no number reads as 0, and one bad field does not stop the
    // next: width "0" still leaves height 80. Leading digits are enough, so "7px" gives 7, while a
    // negative width such as "-3" is raised to 0.
    const Case cases[] = {
        { "[[IMAGELINK]]src=a.png; width=\"0\"; height=\"80\"; id=\"1\"; [[/IMAGELINK]]", 0, 80, 1 },
        { "[[IMAGELINK]]src=a.png; width=\"120\"; id=\"2\"; [[/IMAGELINK]]", 120, 0, 2 },
        { "[[IMAGELINK]]src=a.png; width=\"-3\"; height=\"7px\"; [[/IMAGELINK]]", 0, 7, 0 },
        { "src=a.png; width=\"abc\"; id=\"9\"", 0, 0, 9 }, // without markers
        { "[[imagelink]]src=a.png; id=\"5\"[[/imagelink]]", 0, 0, 5 }, // markers in another case
    };
    for (const Case& c : cases) {
        const ImageRef ref { S(c.tag) };
        EXPECT_SAME(ref.ImageName, S("a.png")) << c.tag;
        EXPECT_SAME(ref.Width, c.width) << c.tag;
        EXPECT_SAME(ref.Height, c.height) << c.tag;
        EXPECT_SAME(ref.id, c.id) << c.tag;
    }
}

TEST(ImageRefTag, FlagsAreTrueOnlyForOne)
{
    // The value is compared as text, not as a number: "01" and " 1" would both count as one if
    // they were converted.
    const struct {
        const char* value;
        bool expected;
    } cases[] = { { "1", true }, { "0", false }, { "", false }, { "true", false }, { "01", false }, { " 1", false } };
    for (const auto& c : cases) {
        const ImageRef ref(S("src=x.png; inline=\"") + S(c.value) + S("\"; qt=\"") + S(c.value) + S("\""));
        EXPECT_SAME(ref.Inline, c.expected) << c.value;
        EXPECT_SAME(ref.isQTMovie, c.expected) << c.value;
    }
}

TEST(ImageRefTag, GetImageStringValue)
{
    // The static lookup works on the text as given and, unlike the constructor, does not take the
    // markers off first. The last piece here is id="12"[[/IMAGELINK]], which has a quote at its
    // start but none at its end, so only the opening quote goes.
    const QString shortTag = S("[[IMAGELINK]]src=shot.png; id=\"12\"[[/IMAGELINK]]");
    const struct {
        QString tag;
        const char* key;
        bool encode;
        const char* expected;
    } cases[] = {
        // The short tag's id keeps the closing marker; read as a number it is still the id.
        { shortTag, "id", false, "12\"[[/IMAGELINK]]" },
        // On a whole tag the first piece starts with the marker, so "src" is not found there.
        { shortTag, "src", false, "" },
        { S("src=shot.png; id=\"12\""), "src", false, "shot.png" },
        { shortTag, "alt", false, "" },
        { S("src=a;   ALT=\"Big\""), "alt", false, "Big" }, // blanks and case around the key
        { S("src=a; altistitle=\"1\"; alt=\"x\""), "alt", false, "1" }, // only the beginning is matched
        { S("src=a; alt=\"x=y\""), "alt", false, "x" }, // a value ends at the second "="
        { S("src=a; alt"), "alt", false, "" }, // a piece without "="
        { S("src=a; alt=\"<b> & c\""), "alt", true, "&lt;b&gt; &amp; c" },
    };
    for (const auto& c : cases)
        EXPECT_SAME(ImageRef::GetImageStringValue(c.tag, S(c.key), c.encode), S(c.expected))
            << c.key << " in " << c.tag.toStdString();
}

// ---- XML record ------------------------------------------------------------------------------

// The one-line page-file form (a blank follows every element name).
QString SavedRecord(const ImageRef& ref)
{
    // The node is only a handle into the document's memory, so the document has to live until
    // ParseNode has made the text.
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("image");
    ref.SaveXML(node);
    return XMLToString::ParseNode(node);
}

TEST(ImageRefXML, WritesAttributesInOrder)
{
    ImageRef ref;
    ref.id = 4;
    ref.ImageName = S("pic.png");
    // A caption or alt text that is empty or only blanks gets no element at all, whereas empty
    // attributes such as cssstyle are still written. Width and height are the exception among the
    // attributes: they are left out while they are 0.
    ref.Alt = S("   ");
    // The text is HTML-encoded before it goes into the CDATA section. An XML parser leaves "&amp;"
    // alone there, so the reader has to decode it itself.
    ref.Title = S("Tips & Tricks");
    EXPECT_SAME(SavedRecord(ref),
        S("<image id=\"4\" src=\"pic.png\" inlinealign=\"\" altistitle=\"0\" cssstyle=\"\" inline=\"0\" qt=\"0\" "
          "inlocalfldr=\"0\"><title ><![CDATA[Tips &amp; Tricks]]></title></image>"));

    ref.Width = 200;
    ref.Height = 50;
    ref.Inline = true;
    ref.InlineAlign = S("middle");
    ref.Caption = S("c");
    ref.Alignment = S("center"); // never stored
    // Each save goes to a new document, so nothing of the first record remains. The sizes take
    // their place between inlinealign and altistitle, and the caption follows the title.
    EXPECT_SAME(SavedRecord(ref),
        S("<image id=\"4\" src=\"pic.png\" inlinealign=\"middle\" width=\"200\" height=\"50\" altistitle=\"0\" "
          "cssstyle=\"\" inline=\"1\" qt=\"0\" inlocalfldr=\"0\"><title ><![CDATA[Tips &amp; Tricks]]></title>"
          "<caption ><![CDATA[c]]></caption></image>"));
}

TEST(ImageRefXML, RoundTripThroughPageFileText)
{
    ImageRef ref;
    ref.id = 7;
    ref.ImageName = S("Tom & \"Jerry\" <1> é.png");
    // The "]]>" would end a CDATA section early if it were written raw. The blanks at both ends
    // are part of the value and must come back too.
    ref.Alt = S("  alt with <b> & ]]> and ü  ");
    ref.Title = S("title \"q\" 'a'");
    ref.Caption = S("line1\nline2 &nbsp;");
    ref.CSSStyle = S("odd\"class<&");
    ref.InlineAlign = S("a&b");
    ref.Width = 1;
    ref.Height = 2;
    ref.AltIsTitle = true;
    ref.inLanguageImageFolder = true;

    const QString text = S("<root>") + SavedRecord(ref) + S("</root>");
    pugi::xml_document parsed;
    const QByteArray bytes = text.toUtf8();
    // Stops the test when the text does not parse, since the lookups below would otherwise yield
    // an empty node and a row of misleading failures.
    ASSERT_TRUE(parsed.load_buffer(bytes.constData(), std::size_t(bytes.size()))) << text.toStdString();
    const ImageRef back(parsed.child("root").child("image"));
    EXPECT_SAME(back.id, 7);
    EXPECT_SAME(back.ImageName, ref.ImageName);
    EXPECT_SAME(back.Alt, ref.Alt);
    EXPECT_SAME(back.Title, ref.Title);
    // The encoder keeps a typed "&nbsp;" as a no-break space.
    EXPECT_SAME(back.Caption, S("line1\nline2 \u00A0"));
    EXPECT_SAME(back.CSSStyle, ref.CSSStyle);
    EXPECT_SAME(back.InlineAlign, ref.InlineAlign);
    EXPECT_SAME(back.Width, 1);
    EXPECT_SAME(back.Height, 2);
    EXPECT_TRUE(back.AltIsTitle);
    EXPECT_TRUE(back.inLanguageImageFolder);
    // InlineAlign was stored although Inline is off: the record keeps the two independently, and
    // only the HTML needs both.
    EXPECT_FALSE(back.Inline);
    EXPECT_TRUE(back.Alignment.isEmpty());
}

TEST(ImageRefXML, ReadsRecordsLeniently)
{
    // The src is decoded twice: the XML parser turns "a&amp;amp;b.png" into "a&amp;b.png", and the
    // reader turns that into "a&b.png". Element names match in any case, so Caption and TITLE
    // count, while the unknown element is passed over.
    const char* xml = "<image id=\"5x\" src=\"a&amp;amp;b.png\" width=\"-4\" height=\"0\" qt=\"yes\" inline=\"1\">"
                      "<alt><![CDATA[first]]></alt><alt/><Caption><![CDATA[C &amp; D]]></Caption>"
                      "<TITLE><![CDATA[one]]></TITLE><title ><![CDATA[two]]></title><other>x</other></image>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    const ImageRef ref(doc.child("image"));
    EXPECT_SAME(ref.id, 5);
    EXPECT_SAME(ref.ImageName, S("a&b.png"));
    // This differs from the tag reader, which turns a negative width into 0.
    EXPECT_SAME(ref.Width, -4); // the record's numbers are taken as read
    EXPECT_SAME(ref.Height, 0);
    EXPECT_FALSE(ref.isQTMovie);
    EXPECT_TRUE(ref.Inline);
    EXPECT_SAME(ref.Alt, S("first")); // an empty element does not clear it
    EXPECT_SAME(ref.Caption, S("C & D"));
    EXPECT_SAME(ref.Title, S("two")); // a later element overrides
    EXPECT_TRUE(ref.InlineAlign.isEmpty());
    EXPECT_TRUE(ref.CSSStyle.isEmpty());
}

// ---- HTML ------------------------------------------------------------------------------------

ImageHTMLContext Context()
{
    ImageHTMLContext context;
    context.urlPrefix = [](const QString& folder, bool local) -> QString {
        const QString up = local ? S("../") : S("../../");
        return up + folder + u'/';
    };
    context.expandPlaceholders = [](const QString& text) -> QString {
        // The argument is const and replace works in place, so it needs a copy.
        QString out = text;
        return out.replace(S("[[placeholder]]Co[[/placeholder]]"), S("Acme & Sons"));
    };
    return context;
}

TEST(ImageRefHTML, ImageElement)
{
    ImageRef ref;
    ref.id = 3;
    ref.ImageName = S("a.png");
    EXPECT_SAME(ref.ToHTML(Context()), S("<img id=\"3\" src=\"../../images/a.png\" title=\"\" alt=\"\"/>"));
    // A default context gives the bare file name, with no folder before it.
    EXPECT_SAME(ref.ToHTML(ImageHTMLContext()), S("<img id=\"3\" src=\"a.png\" title=\"\" alt=\"\"/>"));

    // Only the width is set, and only the width is written: each size stands on its own.
    ref.Width = 200;
    // The placeholder is expanded first and the result encoded afterwards, so the "&" it brings in
    // becomes "&amp;" along with the writer's own quotes.
    ref.Title = S("[[placeholder]]Co[[/placeholder]] \"logo\"");
    ref.Alt = S("<x>");
    ref.inLanguageImageFolder = true;
    EXPECT_SAME(ref.ToHTML(Context()),
        S("<img id=\"3\" src=\"../images/a.png\" width=\"200\" "
          "title=\"Acme &amp; Sons &quot;logo&quot;\" alt=\"&lt;x&gt;\"/>"));
}

TEST(ImageRefHTML, EncodesAttributeValues)
{
    ImageRef ref;
    ref.id = 1;
    // The name passes through two encodings. For the URL, blanks and quotes become "%20" and "%22"
    // while "&" stays; for the attribute, that "&" then becomes "&amp;".
    ref.ImageName = S("Tom & \"J\".png");
    // A style puts a div with that class around the picture; the img element itself gets no class.
    ref.CSSStyle = S("a\"b");
    ref.Inline = true;
    ref.InlineAlign = S("x\"y");
    EXPECT_SAME(ref.ToHTML(ImageHTMLContext()),
        S("<div class=\"a&quot;b\"><img id=\"1\" src=\"Tom%20&amp;%20%22J%22.png\" title=\"\" alt=\"\" "
          "align=\"x&quot;y\"/></div>"));
}

// The src of a picture is a URL reference to its file whatever the file's legal name holds: a
// "%", "#" or "?" read as they stand would name another file or none.
TEST(ImageRefHTML, SourceIsAURLOfTheFile)
{
    // The "%" of the name must itself become "%25", or "100%#x?.png" would not lead back to its
    // file. The slash is kept as a path separator. The "é" and the apostrophe are not
    // percent-encoded but written as the character references "&#233;" and "&#39;".
    const struct {
        const char* name;
        const char* src;
    } cases[] = {
        { "100%#x?.png", "100%25%23x%3F.png" },
        { "a b.png", "a%20b.png" },
        { "caf\u00e9.png", "caf&#233;.png" },
        { "sub/pic (1).png", "sub/pic%20(1).png" },
        { "back\\slash[1]{2}|^`.png", "back%5Cslash%5B1%5D%7B2%7D%7C%5E%60.png" },
        { "it's+ok;=@!~.png", "it&#39;s+ok;=@!~.png" },
    };
    for (const auto& c : cases) {
        ImageRef ref;
        ref.id = 2;
        ref.ImageName = S(c.name);
        const QString html = ref.ToHTML(ImageHTMLContext());
        EXPECT_TRUE(html.contains(S("src=\"") + S(c.src) + u'"')) << html.toStdString();
        // The same name goes through the movie branch, which has to encode it in the same way.
        ref.isQTMovie = true;
        EXPECT_EQ(ref.ToHTML(ImageHTMLContext()), S("<embed src=\"") + S(c.src) + S("\">")) << c.name;
    }
}

TEST(ImageRefHTML, InlineAlignment)
{
    const struct {
        bool inlineImage;
        const char* align;
        const char* expected; // the attribute written, or empty for none
    } cases[] = { { true, "middle", " align=\"middle\"" }, { true, "absbottom", " align=\"absbottom\"" },
        { true, "left", "" }, { true, "Default", "" }, { true, "", "" }, { false, "middle", "" } };
    // An alignment is written only for an inline picture, and "left", "default" and an empty value
    // count as none. The id is never set, hence id="0" in the expected text.
    for (const auto& c : cases) {
        ImageRef ref;
        ref.ImageName = S("a.png");
        ref.Inline = c.inlineImage;
        ref.InlineAlign = S(c.align);
        EXPECT_SAME(ref.ToHTML(ImageHTMLContext()),
            S("<img id=\"0\" src=\"a.png\" title=\"\" alt=\"\"") + S(c.expected) + S("/>"))
            << c.align;
    }
}

TEST(ImageRefHTML, MovieIsEmbedOnly)
{
    ImageRef ref;
    ref.ImageName = S("clip.mov");
    ref.isQTMovie = true;
    ref.Width = 5;
    ref.CSSStyle = S("box");
    ref.Title = S("t");
    // Everything but the name is dropped: no id, size, title or surrounding div. The folder
    // changes as well, from images to extras.
    EXPECT_SAME(ref.ToHTML(Context()), S("<embed src=\"../../extras/clip.mov\">"));
}

TEST(ImageRefHTML, CaptionBlock)
{
    const struct {
        const char* caption;
        const char* alignment;
        const char* expected;
    } cases[] = {
        { "   ", "center", "" },
        { "Hello", "", "<div class=\"zov-caption\">Hello</div>" }, // no align="" for no alignment
        { "Hello", "LEFT", "<div class=\"zov-caption\">Hello</div>" },
        { "Hello", "center", "<div class=\"zov-caption\" align=\"center\">Hello</div>" },
        // The caption is the writer's HTML, as a raw-HTML section is: its markup and entities
        // and a placeholder's text go in as they stand.
        { "a &lt; b & [[placeholder]]Co[[/placeholder]]", "right",
            "<div class=\"zov-caption\" align=\"right\">a &lt; b & Acme & Sons</div>" },
        { "<i>Figure 1</i>: setup", "center",
            "<div class=\"zov-caption\" align=\"center\"><i>Figure 1</i>: setup</div>" },
    };
    // A caption of blanks gives no block at all, even with an alignment set. "LEFT" is dropped
    // like an empty alignment, whatever its case. The placeholder's "&" stays bare here, while a
    // title would have it encoded.
    for (const auto& c : cases) {
        ImageRef ref;
        ref.Caption = S(c.caption);
        ref.Alignment = S(c.alignment);
        EXPECT_SAME(ref.CaptionHTML(Context()), S(c.expected)) << c.caption;
    }
}

// ---- Book folders and image files ------------------------------------------------------------

class BookFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with
        // half-made folders.
        ASSERT_TRUE(dir.isValid());
        source = dir.path() + S("/src");
        images = dir.path() + S("/src/images");
        extras = dir.path() + S("/src/extras");
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(QDir().mkpath(extras));
        state.hasCurrentBook = true;
        state.imageFolder = images;
        // The state holds no extras path. GetExtrasFolder has to derive it from the source folder,
        // which is why it can still answer once no book is current.
        state.sourceFolder = source;
    }

    QTemporaryDir dir;
    QString source;
    QString images;
    QString extras;
    BookFolderState state;
};

TEST_F(BookFoldersTest, FoldersFollowTheSelectedBook)
{
    EXPECT_FALSE(Globals::HasMainSrcFolder(BookFolderState()));
    EXPECT_TRUE(Globals::GetImageFolder(BookFolderState()).isEmpty());
    EXPECT_TRUE(Globals::GetExtrasFolder(BookFolderState()).isEmpty());

    EXPECT_SAME(Globals::GetImageFolder(state), images);
    EXPECT_SAME(Globals::GetExtrasFolder(state), extras);
    EXPECT_TRUE(Globals::HasMainSrcFolder(state));

    // The book was closed: the source folder of the last one still answers.
    BookFolderState closed = state;
    closed.hasCurrentBook = false;
    EXPECT_TRUE(Globals::GetImageFolder(closed).isEmpty());
    EXPECT_SAME(Globals::GetExtrasFolder(closed), extras);
    EXPECT_TRUE(Globals::HasMainSrcFolder(closed));

    // A deleted images folder is still given; a deleted extras folder is not, nor created.
    ASSERT_TRUE(QDir(images).removeRecursively());
    ASSERT_TRUE(QDir(extras).removeRecursively());
    EXPECT_SAME(Globals::GetImageFolder(state), images);
    EXPECT_TRUE(Globals::GetExtrasFolder(state).isEmpty());
    // Asking for the folder above must not have brought it back on disk.
    EXPECT_FALSE(QFileInfo::exists(extras));

    ASSERT_TRUE(QDir(source).removeRecursively());
    // The state still names the source folder, so this answer comes from looking at the disk.
    EXPECT_FALSE(Globals::HasMainSrcFolder(state));
}

TEST_F(BookFoldersTest, FilePathsStayInsideTheirFolder)
{
    EXPECT_SAME(BookFolders::ImageFilePath(state, S("a.png")), images + S("/a.png"));
    EXPECT_SAME(BookFolders::ExtrasFilePath(state, S("m.mov")), extras + S("/m.mov"));
    // Only a plain file name is accepted. Even "sub/a.png", which would stay inside the folder,
    // gives an empty path, and a backslash is refused like a slash. The accepted names above need
    // not exist: neither file was created.
    for (const char* bad : { "", ".", "..", "../a.png", "sub/a.png", "/etc/passwd", "a\\b.png" }) {
        EXPECT_TRUE(BookFolders::ImageFilePath(state, S(bad)).isEmpty()) << bad;
        EXPECT_TRUE(BookFolders::ExtrasFilePath(state, S(bad)).isEmpty()) << bad;
    }
    EXPECT_TRUE(BookFolders::ImageFilePath(BookFolderState(), S("a.png")).isEmpty());
}

TEST_F(BookFoldersTest, GetImageFile)
{
    const struct {
        const char* tag;
        QString expected;
    } cases[] = {
        { "[[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]", images + S("/a.png") },
        { "[[IMAGELINK]]src=Clip.MOV; id=\"2\"[[/IMAGELINK]]", extras + S("/Clip.MOV") },
        { "[[IMAGELINK]]src=missing.png; id=\"3\"[[/IMAGELINK]]", images + S("/missing.png") },
        { "[[IMAGELINK]][[/IMAGELINK]]", QString() },
        { "", QString() },
        { "[[IMAGELINK]]src=../../secret.png; id=\"4\"[[/IMAGELINK]]", QString() },
        { "[[IMAGELINK]]src=../extras/x.mov; id=\"5\"[[/IMAGELINK]]", QString() },
        { "[[IMAGELINK]]src=/etc/passwd; id=\"6\"[[/IMAGELINK]]", QString() },
        { "[[IMAGELINK]]src=..; id=\"7\"[[/IMAGELINK]]", QString() },
        { "[[IMAGELINK]]src=; id=\"8\"[[/IMAGELINK]]", QString() },
    };
    for (const auto& c : cases)
        EXPECT_SAME(ImageRef::GetImageFile(S(c.tag), state), c.expected) << c.tag;

    const QString tag = S("[[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]");
    EXPECT_TRUE(ImageRef::GetImageFile(tag, BookFolderState()).isEmpty());

    // A missing images folder comes back as itself, which callers see as a missing file.
    BookFolderState gone = state;
    gone.imageFolder = dir.path() + S("/nowhere");
    // The result is the folder alone, without "/a.png" at its end.
    EXPECT_SAME(ImageRef::GetImageFile(tag, gone), gone.imageFolder);

    // A lost extras folder is handled differently from a lost images folder: the result is empty,
    // not the folder's path.
    ASSERT_TRUE(QDir(extras).removeRecursively());
    EXPECT_TRUE(ImageRef::GetImageFile(S("[[IMAGELINK]]src=m.mov[[/IMAGELINK]]"), state).isEmpty());
}

} // namespace
