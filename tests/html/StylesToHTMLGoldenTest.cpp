// Whole pages through the converter: golden bodies for each target, image tags, hostile input
// and a large page.

#include "StylesToHTMLSupport.h"
#include "TestText.h"

#include "TestSupport.h"
#include "model/ImageRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace S2H;

// ---- Golden pages ------------------------------------------------------------------------------

// tests/data/html/styles/<name>.rtf is a stored page; <name>.<target>.html its expected body and
// the classes the run registered. QUILLORY_UPDATE_GOLDEN=1 rewrites the expected files for review.
struct Target {
    // The middle part of the expected file's name: text.rtf with "web" is compared with
    // text.web.html.
    const char* suffix;
    QString name;
};

const Target kTargets[] = { { "web", kWeb }, { "ahv", kAHV }, { "chm", kCHM } };

// Fills the harness with the placeholders, styles and links that pages can name. The golden, Tidy,
// random and large-page tests share it, so a changed value can alter the golden files as well as
// strings that LargePage counts, such as "Acme Widgets".
void SetUpLibrary(Harness& h)
{
    h.book.appleanchorlinks = true;
    h.book.isAppleBundle = true;
    h.book.PrintPageLinkText = Q("Print");
    h.AddPlaceholder(Q("Company"), Q("Acme Widgets"));
    h.AddPlaceholder(Q("ZOV-Print-Page-Link"), QString());
    auto boldStyle = std::make_shared<StyleDef>(Q("Helvetica"), 12);
    boldStyle->Bold = true;
    h.AddPlaceholder(Q("Strong"), Q("strong words"), boldStyle);
    auto note = std::make_shared<StyleDef>();
    note->StyleName = Q("Note");
    note->Italic = true;
    h.quickStyles.SetValue(Q("Note"), note);
    auto css = std::make_shared<UserDefCSS>(Q("box"));
    css->AddAttributeValue(Q("border"), Q("1px solid black"));
    h.css.SetValue(Q("box"), css);
    // The converter finds a page link by its text: "Next page", set bold, underlined and coloured
    // in a page, becomes a link to 100002.html.
    h.AddPageLink(Q("Next page"), Q("100002"));
    h.AddPageLink(Q("Section"), Q("100003"), Q("part two"));
    LinkRef web;
    web.LinkText = Q("Web site");
    web.WebURL = Q("https://example.org/?q=a&b=c");
    web.isWebLink = true;
    h.links.SetValue(web.LinkText, web);
}

// Converts the page, then appends what the conversion left in the run, one line for each class and
// each image name. A golden file therefore also shows a class or image that is registered
// differently while the body stays the same.
QString GoldenText(Harness& h, const QString& stored)
{
    // BodyHTML has to run before the dictionaries are read, since the conversion is what registers
    // classes and raw-HTML images in them.
    auto converter = h.Make(stored);
    QString out = converter->BodyHTML() + u'\n';
    if (h.run.StylesDict) {
        for (const auto& [name, css] : *h.run.StylesDict)
            out += QStringLiteral("/* ") + name + QStringLiteral(" */") + css + u'\n';
    }
    for (const auto& [name, image] : *h.run.HTMLImageDict)
        out += QStringLiteral("image: ") + name + u'\n';
    return out;
}

TEST(StylesToHTMLGolden, Pages)
{
    const QDir dir(TestSupport::DataPath(Q("html/styles")));
    const QStringList fixtures = dir.entryList({ Q("*.rtf") }, QDir::Files, QDir::Name);
    // Without a minimum, a wrong data folder would give an empty list and the test would pass with
    // nothing compared.
    ASSERT_GE(fixtures.size(), 3);
    const bool update = qEnvironmentVariableIntValue("QUILLORY_UPDATE_GOLDEN") == 1;
    for (const QString& fixture : fixtures) {
        const QString stored = QString::fromUtf8(TestSupport::ReadFile(dir.filePath(fixture)));
        ASSERT_FALSE(stored.isEmpty()) << fixture.toStdString();
        for (const Target& target : kTargets) {
            // A new harness for each target: classes and images collect in its run, and those of
            // one target would otherwise show up in the text of the next.
            Harness h(target.name);
            SetUpLibrary(h);
            // The trim drops the line break that ends the fixture file, which is not part of the
            // stored page.
            const QString actual = GoldenText(h, stored.trimmed());
            const QString expectedFile
                = dir.filePath(QFileInfo(fixture).completeBaseName() + u'.' + Q(target.suffix) + Q(".html"));
            // An unset variable reads as 0, so the files are rewritten only on request. After a
            // rewrite the comparison below reads back what was just written, so it checks the
            // round trip and not the converter.
            if (update) {
                ASSERT_TRUE(TestSupport::WriteFile(expectedFile, actual.toUtf8()));
            }
            EXPECT_EQ(actual, QString::fromUtf8(TestSupport::ReadFile(expectedFile)))
                << fixture.toStdString() << " for " << target.suffix;
        }
    }
}

// The body of a fixture page, in a minimal document, is HTML that Tidy accepts without errors.
TEST(StylesToHTMLGolden, TidyFindsNoErrors)
{
    const QString tidy = QStandardPaths::findExecutable(Q("tidy"));
    // Tidy is an optional tool: a machine without it skips the test and does not fail it.
    if (tidy.isEmpty()) {
        GTEST_SKIP() << "tidy is not installed";
    }
    Harness h(kWeb);
    SetUpLibrary(h);
    const QString stored
        = QString::fromUtf8(TestSupport::ReadFile(TestSupport::DataPath(Q("html/styles/text.rtf")))).trimmed();
    auto converter = h.Make(stored);
    const QString document = Q("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>t</title></head><body>\n")
        + converter->BodyHTML() + Q("\n</body></html>\n");
    QProcess process;
    // Tidy gets the document on standard input; -e makes it report errors and warnings without
    // printing the page again.
    process.start(tidy, { Q("-q"), Q("-e"), Q("-utf8") });
    ASSERT_TRUE(process.waitForStarted());
    process.write(document.toUtf8());
    // Closing the channel gives Tidy the end of its input. Without it Tidy would go on reading and
    // waitForFinished would run into its time limit.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    // Exit code 2 means errors; warnings (1) are Tidy's opinions on style.
    EXPECT_LT(process.exitCode(), 2) << process.readAllStandardError().toStdString();
}

// ---- Image tags --------------------------------------------------------------------------------

class StylesToHTMLImages : public ::testing::Test {
protected:
    // Builds a book folder on disk with two picture files, points both the model and the
    // conversion context at it, and then writes the page file. The model needs its book first,
    // because WritePictures asks the page for its path through the model.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        modelBook = std::make_shared<BookSettings>();
        modelBook->SrcFolder(dir.path());
        model.CurrentBook = modelBook;
        QDir(dir.path()).mkpath(Q("images"));
        // The content is no real picture: the tests here only need the files to exist or, in
        // MissingFileKeepsPrefixOnly, to be gone.
        TestSupport::WriteFile(dir.filePath(Q("images/a.png")), "png");
        TestSupport::WriteFile(dir.filePath(Q("images/b.png")), "png");
        h.ctx.model = &model;
        h.ctx.folders.hasCurrentBook = true;
        h.ctx.folders.sourceFolder = dir.path();
        h.ctx.folders.imageFolder = dir.filePath(Q("images"));

        ImageDict images;
        ImageRef a;
        a.id = 1;
        a.ImageName = Q("a.png");
        a.Caption = Q("First");
        a.Alignment = Q("left");
        images.SetValue(1, a);
        ImageRef b;
        b.id = 2;
        b.ImageName = Q("b.png");
        b.Caption = Q("Second");
        b.Alignment = Q("center");
        images.SetValue(2, b);
        // An ASSERT inside a helper leaves only the helper. The wrapper makes SetUp stop as well,
        // and GoogleTest then does not run the test body.
        ASSERT_NO_FATAL_FAILURE(WritePictures(images));
    }

    // The page's file holding these picture records.
    void WritePictures(const ImageDict& images)
    {
        PageFileContent content;
        content.rtf = Stored(Q("x"));
        // The content holds a pointer to the caller's dictionary, which therefore has to outlive
        // its use here. Tests that need other records call this again before they make their
        // converter.
        content.images = &images;
        const auto doc = PageDocument::Build(content);
        ASSERT_TRUE(PageDocument::Write(h.page->SourceFile(model), doc.get()));
    }

    // Builds an image tag as it stands in the page text: Tag(1, "a.png") gives
    // [[IMAGELINK]]src=a.png; id="1"[[/IMAGELINK]].
    static QString Tag(int id, const char* src)
    {
        return Q("[[IMAGELINK]]src=") + Q(src) + Q("; id=\"") + QString::number(id) + Q("\"[[/IMAGELINK]]");
    }

    // Members are destroyed in reverse order, so the harness, whose context points at the model,
    // goes before the model, and the temporary folder is deleted last.
    QTemporaryDir dir;
    std::shared_ptr<BookSettings> modelBook;
    ModelContext model;
    Harness h;
};

TEST_F(StylesToHTMLImages, ConvertsTagsWithCaptions)
{
    auto converter = h.Make(Stored(Q("x")));
    // Picture 1 comes twice. It gets its address and caption both times but is listed once among
    // the run's images.
    const QString page = Q("<p>") + Tag(1, "a.png") + Tag(2, "b.png") + Tag(1, "a.png") + Q("</p>");
    const QString html = converter->ConvertImageLinks(page);
    const QString imgA = Q("<img id=\"1\" src=\"../images/a.png\" title=\"\" alt=\"\"/>");
    const QString capA = Q("<div class=\"zov-caption\">First</div>");
    const QString imgB = Q("<img id=\"2\" src=\"../images/b.png\" title=\"\" alt=\"\"/>");
    // The page file does not keep an image's alignment, so no caption read from it has one.
    const QString capB = Q("<div class=\"zov-caption\">Second</div>");
    EXPECT_EQ(html, QString(Q("<p>") + imgA + capA + imgB + capB + imgA + capA + Q("</p>")));
    ASSERT_TRUE(h.run.HTMLImageDict.has_value());
    EXPECT_EQ(h.run.HTMLImageDict->Keys(), (QList<QString> { Q("a.png"), Q("b.png") }));
}

// A caption goes through the page's placeholder expansion: a placeholder right after one the
// library lacks is expanded too.
TEST_F(StylesToHTMLImages, CaptionPlaceholdersAreExpanded)
{
    ImageDict images;
    ImageRef a;
    a.id = 1;
    a.ImageName = Q("a.png");
    // The unknown "nope" leaves no text and "Co" gives "Acme", so the caption reads "Acme logo". A
    // search that went on too far after the unknown name would miss the second placeholder.
    a.Caption = Q("[[placeholder]]nope[[/placeholder]][[placeholder]]Co[[/placeholder]] logo");
    images.SetValue(1, a);
    ASSERT_NO_FATAL_FAILURE(WritePictures(images));
    h.AddPlaceholder(Q("Co"), Q("Acme"));
    auto converter = h.Make(Stored(Q("x")));
    const QString html = converter->ConvertImageLinks(Tag(1, "a.png"));
    EXPECT_TRUE(html.contains(Q("<div class=\"zov-caption\">Acme logo</div>"))) << html.toStdString();
}

// A placeholder the library lacks in a picture's alternate text or caption is named in the build's
// log, as one in the page text is: once a page and name.
TEST_F(StylesToHTMLImages, MissingPlaceholdersOfAPictureAreNamedInTheLog)
{
    ImageDict images;
    ImageRef a;
    a.id = 1;
    a.ImageName = Q("a.png");
    // "Gone" is missing in both the alternate text and the caption, and "Lost" in the caption
    // only: three uses, but two log lines.
    a.Alt = Q("[[placeholder]]Gone[[/placeholder]] picture");
    a.Caption = Q("[[placeholder]]Lost[[/placeholder]] and [[placeholder]]Gone[[/placeholder]]");
    images.SetValue(1, a);
    ASSERT_NO_FATAL_FAILURE(WritePictures(images));
    h.AddPlaceholder(Q("Co"), Q("Acme"));
    auto converter = h.Make(Stored(Q("x")));
    converter->ConvertImageLinks(Tag(1, "a.png"));
    const QString log = h.run.HTMLErrorLogStr.join(u'\n');
    EXPECT_EQ(h.run.HTMLErrorLogStr.size(), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(Q("uses the placeholder \"Gone\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(Q("uses the placeholder \"Lost\""))) << log.toStdString();
}

TEST_F(StylesToHTMLImages, UnknownAndMalformedTagsStay)
{
    auto converter = h.Make(Stored(Q("x")));
    const QString unknown = Tag(9, "z.png");
    // The first tag is never closed, and picture 9 has no record. The open tag must not pair with
    // the closing part of the tag after it: both stay as written, and the good tag behind them is
    // still converted.
    const QString page = Q("[[IMAGELINK]]src=a.png; id=\"1\" ") + unknown + Tag(2, "b.png");
    const QString html = converter->ConvertImageLinks(page);
    EXPECT_TRUE(html.startsWith(Q("[[IMAGELINK]]src=a.png; id=\"1\" ") + unknown));
    EXPECT_TRUE(html.contains(Q("src=\"../images/b.png\"")));

    // Each removed tag leaves one blank, so the words around it do not run together.
    EXPECT_EQ(converter->RemoveImageLinks(Q("a") + Tag(1, "a.png") + Q("b")), Q("a b"));
    // The unclosed opening stays. The three blanks after "x" are the one in the text and one for
    // each of the two removed tags.
    EXPECT_EQ(
        converter->RemoveImageLinks(Q("[[IMAGELINK]]x ") + Tag(1, "a.png") + Tag(2, "b.png")), Q("[[IMAGELINK]]x   "));
    EXPECT_EQ(converter->RemoveImageLinks(Q("none")), Q("none"));
}

TEST_F(StylesToHTMLImages, MissingFileKeepsPrefixOnly)
{
    // The record for picture 2 is still in the page file and only the file on disk is gone. The
    // address then ends after the folder, and the image is entered under an empty name.
    QFile::remove(dir.filePath(Q("images/b.png")));
    auto converter = h.Make(Stored(Q("x")));
    EXPECT_TRUE(converter->ConvertImageLinks(Tag(2, "b.png")).contains(Q("src=\"../images/\"")));
    EXPECT_TRUE(h.run.HTMLImageDict->HasKey(QString()));
}

TEST_F(StylesToHTMLImages, RawHTMLSectionImages)
{
    // The folder word becomes the page's path to the images, and r.png, used twice, is listed
    // once. Only the paragraph mark outside the section turns into a line break.
    const QString body
        = h.Body(Q("<zovhtml><img src=\"[IMAGEFOLDER]/r.png\">\\par <img class = \"x\" "
                   "src=\"[IMAGEFOLDER]/r.png\"><img src=\"[IMAGEFOLDER]/s.png\"></zovhtml>\\par after"));
    // Only the paragraph words go: the blank after one stays.
    EXPECT_EQ(body,
        Q("<img src=\"../images/r.png\"> <img class=\"x\" src=\"../images/r.png\">"
          "<img src=\"../images/s.png\"><br>after"));
    EXPECT_EQ(h.run.HTMLImageDict->Keys(), (QList<QString> { Q("r.png"), Q("s.png") }));
}

// The images are listed from the sections as the page gets them: without their paragraph marks.
TEST_F(StylesToHTMLImages, RawHTMLImageNamesLoseTheSectionsParagraphMarks)
{
    // The mark stands in the middle of the file name. Names taken before the marks are removed
    // would list an image that differs from the address on the page.
    const QString body = h.Body(Q("<zovhtml><img src=\"[IMAGEFOLDER]/wide\\par shot.png\"></zovhtml>"));
    EXPECT_EQ(body, Q("<img src=\"../images/wide shot.png\">"));
    EXPECT_EQ(h.run.HTMLImageDict->Keys(), (QList<QString> { Q("wide shot.png") }));
}

// A section loses its paragraph marks and nothing else does. One without its closing tag runs to
// the end of the text but leaves out the text's last character, so a paragraph mark that ends
// the page still ends its last paragraph.
TEST(StylesToHTMLRawHTML, ParagraphMarksInSections)
{
    // In the third case the section stops before the final "r", so the last mark is not whole
    // inside it and becomes a line break. In the fourth only the "c" is left out, so both marks
    // lie inside and go.
    const struct {
        const char* body;
        const char* expected;
    } cases[] = {
        { "x\\par <zovhtml>a\\par b</zovhtml>\\par c", "x<br>a b<br>c" },
        { "<zovhtml>a</zovhtml>\\par <ZOVHTML>b\\par c</ZOVHTML>", "a<br>b c" },
        { "x\\par <zovhtml>a\\par b\\par", "x<br>a b<br>" },
        { "<zovhtml>a\\par b\\par c", "a b c" },
    };
    for (const auto& c : cases) {
        Harness h;
        EXPECT_EQ(h.Body(Q(c.body)), Q(c.expected)) << c.body;
    }
}

// The writer's text may hold what reads like an escape after a backslash of its own.
TEST(StylesToHTMLText, AnEscapedBackslashIsText)
{
    Harness h;
    // Backslashes have to be read in pairs from the left: the doubled one gives a plain backslash
    // and leaves "u233" as text, while the later single one starts an escape. The blank that ends
    // the escape is dropped, hence no gap before the full stop.
    EXPECT_EQ(h.Body(Q("Type C:\\\\u233 x or \\u233 .")), Q("Type C:\\u233 x or \u00e9."));
}

// The book generator's settings table: an unquoted image address in a cell, one HTML line per
// paragraph, a quoted link address in the next row.
TEST_F(StylesToHTMLImages, UnquotedRawHTMLImageInATable)
{
    // The address has no quotes, so its name ends at the blank before ">". A search for the next
    // quote would run on into the link address of the second row.
    const QString body
        = h.Body(Q("<zovhtml>\\par <table border=\"1\">\\par <tr><td>Target</td><td><a href=\"[5]\">Five</a>"
                   " <img src= [IMAGEFOLDER]/figure-001.png ></td></tr>\\par <tr><td>Width</td>"
                   "<td><a href=\"[6]\">Six</a></td></tr>\\par </table>\\par </zovhtml>\\par after"));
    EXPECT_TRUE(body.contains(Q("<img src= ../images/figure-001.png ></td></tr>"))) << body.toStdString();
    EXPECT_EQ(h.run.HTMLImageDict->Keys(), (QList<QString> { Q("figure-001.png") }));

    // The run keeps its images from one body to the next, so the earlier name has to go before the
    // keys are compared again. An unquoted name ends at a blank or ">", while "b c.png" keeps its
    // blank because it is quoted.
    h.run.HTMLImageDict->Clear();
    h.Body(Q("<zovhtml><img src=[IMAGEFOLDER]/a.png><img src='[IMAGEFOLDER]/b c.png'>"
             "<img alt=\"x\" src=[IMAGEFOLDER]/d.png title=\"y\"></zovhtml>"));
    EXPECT_EQ(h.run.HTMLImageDict->Keys(), (QList<QString> { Q("a.png"), Q("b c.png"), Q("d.png") }));
}

// One row of inputs for the image prefix: preview goes into the run, frames and bundle into the
// book, isIndex into the page, and local is passed as the last argument.
struct PrefixCase {
    QString target;
    bool preview;
    bool frames;
    bool bundle;
    bool isIndex;
    bool local;
    const char* expected;
};

TEST(StylesToHTMLImagePrefix, Table)
{
    // Preview wins over isIndex and gives "../images/". For web, frames or an index page drop the
    // step up. An Apple bundle adds one: an ordinary page goes up two folders, an index page or a
    // local address one.
    const PrefixCase cases[] = {
        { kWeb, true, false, false, true, false, "../images/" },
        { kWeb, false, true, false, false, false, "images/" },
        { kWeb, false, false, false, true, false, "images/" },
        { kWeb, false, false, false, false, false, "../images/" },
        { kCHM, false, false, false, false, false, "../images/" },
        { kAHV, false, false, true, false, true, "../images/" },
        { kAHV, false, false, true, true, false, "../images/" },
        { kAHV, false, false, true, false, false, "../../images/" },
        { kAHV, false, false, false, true, false, "images/" },
        { kAHV, false, false, false, false, false, "../images/" },
    };
    for (const PrefixCase& c : cases) {
        HTMLUtils::RunState run;
        run.PreviewMode = c.preview;
        BookSettings book;
        book.Target(c.target);
        book.UseFrames = c.frames;
        book.isAppleBundle = c.bundle;
        FolderRef page(100001, Q("p"), 1);
        page.isIndex = c.isIndex;
        EXPECT_EQ(StylesToHTML::ImageURLPrefix(run, &page, &book, Q("images"), c.local), Q(c.expected))
            << c.target.toStdString() << c.preview << c.frames << c.bundle << c.isIndex << c.local;
    }
    // With neither a page nor a book the prefix is empty, so both pointers may be null.
    HTMLUtils::RunState run;
    EXPECT_EQ(StylesToHTML::ImageURLPrefix(run, nullptr, nullptr, Q("images"), false), QString());
}

// ---- Hostile input and size --------------------------------------------------------------------

TEST(StylesToHTMLHostile, MalformedPagesConvert)
{
    // Control words cut short, numbers out of range or negative, a font the table lacks, and
    // markers that are never closed. Nothing is expected of the output: the test passes when every
    // call returns.
    const char* bodies[] = {
        "\\",
        "\\\\\\",
        "\\u",
        "\\u99999999999 x",
        "\\u-5 x",
        "\\cf-3 x",
        "\\cf99999999999 x",
        "\\fs x",
        "\\f99 x",
        "[[style=\"",
        "[[style=\"a\"]]",
        "[[style=\"a\"]][[/",
        "[[CSSQuickStyle name=\" type",
        "[[CSSQuickStyle name=\"a\" type=\"",
        "[[anchor name=",
        "[[placeholder]]",
        "[[placeholder]][[/",
        "[[placeholder",
        "<zovhtml>",
        "<zovhtml></zovhtml><zovhtml>\\par",
        "[[IMAGELINK]]",
        "[IMAGEFOLDER]/\"",
        "<style>",
        "<span class=\"x\">\\par never closed",
        "\\b\\ul\\cf1 \\b0",
        "\\qc\\qr\\ql\\par\\par",
    };
    for (const char* body : bodies) {
        Harness h;
        h.AddPlaceholder(Q("a"), Q("[[placeholder]]a[[/placeholder]]"));
        auto converter = h.Make(Stored(Q(body)));
        (void)converter->BodyHTML();
        (void)converter->ConvertImageLinks(Q(body));
        (void)converter->ExtractLink(Q("<a href=\"[") + Q(body));
    }
    // Stored texts that are not the editor's form at all.
    for (const char* rtf : { "", "}", "{", "{\\colortbl", "{\\colortbl}", "{\\fonttbl{}}{\\colortbl;}", "\\uc0" }) {
        // These texts go to Make without Stored, so that reading the header itself meets empty,
        // cut or unbalanced groups.
        Harness h;
        auto converter = h.Make(Q(rtf));
        (void)converter->BodyHTML();
    }
    SUCCEED();
}

TEST(StylesToHTMLHostile, RandomText)
{
    // The fixed seed gives the same 200 pages on every run, so a failing page comes up again.
    QRandomGenerator random(1234);
    // Single characters that mean something in RTF, HTML or the markers, with a few letters and
    // digits. The word list adds whole markers, which single random characters would hardly ever
    // form.
    const QString alphabet = Q("\\{}[]<>\"=/ ;&#abcfilpqsu0123456789\t");
    const QString words[] = { Q("[[placeholder]]"), Q("[[/placeholder]]"), Q("[[style=\"Note\"]]"), Q("[[/style]]"),
        Q("[[anchor name=\"a\"]]"), Q("[[CSSQuickStyle name=\"box\" type=\"div\"]]"), Q("<zovhtml>"), Q("</zovhtml>"),
        Q("[[IMAGELINK]]"), Q("[[/IMAGELINK]]"), Q("\\par "), Q("\\b "), Q("\\cf1 "), Q("\\u233 "), Q("[[str-1]]") };
    for (int round = 0; round < 200; ++round) {
        QString body;
        // The upper limit is excluded, so a body is made of 0 to 199 pieces and may be empty.
        const int length = int(random.bounded(200));
        for (int i = 0; i < length; ++i) {
            // About one piece in four is a whole word from the list, which leaves markers broken
            // up by stray characters and nested in odd ways.
            if (random.bounded(4) == 0)
                body += words[random.bounded(int(std::size(words)))];
            else
                body += alphabet.at(random.bounded(int(alphabet.size())));
        }
        Harness h;
        SetUpLibrary(h);
        h.AddPlaceholder(Q("Note"), Q("[[placeholder]]Note[[/placeholder]][[style=\"Note\"]]"));
        auto converter = h.Make(Stored(body));
        // The image passes get the converted page here, as opposed to the raw body that
        // MalformedPagesConvert gives them.
        const QString html = converter->BodyHTML();
        (void)converter->ConvertImageLinks(html);
        (void)converter->RemoveImageLinks(html);
    }
    SUCCEED();
}

// A page of about 200 KB with every kind of marker. The test checks the result only; its run
// time shows whether a pass has become quadratic (the benchmark measures it).
TEST(StylesToHTMLSize, LargePage)
{
    Harness h;
    SetUpLibrary(h);
    // One marker of each kind and a single paragraph mark at the end, so the expected counts below
    // follow from the number of paragraphs.
    const QString paragraph
        = Q("Some \\b bold\\b0  and \\i italic\\i0  text about [[placeholder]]Company[[/placeholder]]"
            " with \\b\\ul\\cf1 Next page\\b0\\ul0\\cf0  and [[style=\"Note\"]]a note[[/style]] "
            "[[anchor name=\"x\"]]here[[/anchor]] [[CSSQuickStyle name=\"box\" type=\"span\"]]boxed"
            "[[/CSSQuickStyle]] caf\\u233  [[IMAGELINK]]src=a.png; id=\"1\"[[/IMAGELINK]]\\par ");
    QString body;
    // Whole paragraphs are added until the limit is reached, so the last one is complete and the
    // counts are exact.
    while (body.size() < 200000)
        body += paragraph;
    auto converter = h.Make(Stored(body));
    const QString html = converter->BodyHTML();
    const qsizetype paragraphs = body.count(Q("\\par "));
    EXPECT_EQ(html.count(Q("<a href=\"100002.html\">Next page</a>")), paragraphs);
    // One id per page: the first anchor of the name has it.
    EXPECT_EQ(html.count(Q("<a name=\"x\" id=\"x\">here</a>")), 1);
    EXPECT_EQ(html.count(Q("<a name=\"x\">here</a>")), paragraphs - 1);
    EXPECT_EQ(html.count(Q("Acme Widgets")), paragraphs);
    // BodyHTML leaves image tags as they are; ConvertImageLinks or RemoveImageLinks deals with
    // them in a separate call.
    EXPECT_EQ(html.count(Q("[[IMAGELINK]]")), paragraphs);
    EXPECT_EQ(converter->RemoveImageLinks(html).count(Q("[[IMAGELINK]]")), 0);
}

} // namespace
