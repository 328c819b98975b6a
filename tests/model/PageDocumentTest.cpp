/*
 * Checks the XML of page files and what is read back from it. Most tests take SampleContent,
 * change a few fields, send it through PageDocument::Build and Write, and then compare the bytes
 * or the values that ReadRootInfo, PageText and LoadImages find. New pages go another way, through
 * NewPageDocument and Globals::WriteXML, and have other attributes. The fixture gives its tests a
 * temporary folder, while the plain tests at the end work on values and documents in memory. Where
 * xmllint is installed, it gives a second opinion on the files.
 */
#include "model/PageDocument.h"

#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "platform/XMLFiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::ReadFile;

// Spelled out by hand, so the byte comparisons also pin down its quotes and that no line break
// follows it.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The values exercise the encoding: an ampersand in the title, and a letter outside ASCII, an
// ampersand and angle brackets in the rtf. The three alignments go with the three paragraphs of
// plainText, the middle one empty. Meta data and images are left unset.
PageFileContent SampleContent()
{
    PageFileContent content;
    content.textFont = QStringLiteral("Lucida Grande");
    content.fontSize = 12;
    content.title = QStringLiteral("Tips & Tricks");
    content.paragraphAlignments = { 0, 2, 0 };
    content.plainText = QStringLiteral("Hello\n\nWorld");
    content.rtf = QStringLiteral("{\\rtf1 caf\u00e9 & <b>}");
    return content;
}

// xmllint is the reader users check files with; without it the check is skipped.
void ExpectXmllintAccepts(const QString& file)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return;
    QProcess process;
    // With --noout the document is not printed, and the exit code carries the verdict.
    process.start(xmllint, { QStringLiteral("--noout"), file });
    // The limit of 30 seconds turns a hanging process into a failure. A failed ASSERT leaves this
    // helper but not the test that called it, which goes on.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

// Each test gets its own fixture object and with it a folder of its own, removed afterwards, so
// file names may repeat from test to test.
class PageDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Writes the document with the page serialiser and parses the file again.
    std::unique_ptr<pugi::xml_document> RoundTrip(const pugi::xml_document& doc, const QString& name)
    {
        const QString file = Path(name);
        EXPECT_TRUE(PageDocument::Write(file, &doc));
        // May be null if the file could not be read; the callers assert the pointer before they
        // use it.
        return PageFiles::GetXMLDocForFile(file);
    }

    QTemporaryDir dir;
};

TEST_F(PageDocumentTest, PageFileBytesAreOneLineInAttributeOrder)
{
    const auto doc = PageDocument::Build(SampleContent());
    const QString file = Path(QStringLiteral("100001.xml"));
    ASSERT_TRUE(PageDocument::Write(file, doc.get()));
    // In the page text the accented letter becomes a numeric reference and the markup becomes
    // entities, although it stands in CDATA. Without meta data an empty metadata element is still
    // written, but without images there is no images element at all.
    const QByteArray expected = kDeclaration
        + "<root ZOVFileVersion=\"5\" textfont=\"Lucida Grande\" fontsize=\"12\" title=\"Tips &amp; Tricks\" "
          "indexfile=\"0\" paragraphalignment=\"0/2/0\" carriagereturns=\"1//1\">"
          "<![CDATA[{\\rtf1 caf&#233; &amp; &lt;b&gt;}]]><metadata /></root>";
    EXPECT_EQ(ReadFile(file), expected);
    ExpectXmllintAccepts(file);
}

TEST_F(PageDocumentTest, MetaDataAndImagesFollowThePageText)
{
    PageFileContent content = SampleContent();
    content.textFont = QStringLiteral("Caf\u00e9 \"Sans\"");
    // A negative size is written and read back as it stands, not clamped to 0.
    content.fontSize = -3;
    content.title = QStringLiteral("Plain title");
    content.isIndex = true;
    // A line feed in the page text goes into the file raw, so a page file is one line just as long
    // as its text has none.
    content.rtf = QStringLiteral("{\\rtf1\nline two}");
    MetaDataInfo meta;
    meta.Indexing = MetaDataInfo::IndexingKeywords;
    meta.Keywords = QStringLiteral("a & b");
    // The content takes the addresses of meta and, below, of images, so both must stay alive at
    // least until Build has run.
    content.metaData = &meta;
    ImageDict images;
    ImageRef image;
    image.id = 7;
    image.ImageName = QStringLiteral("pic.png");
    image.Alt = QStringLiteral("<alt>");
    images.SetValue(7, image);
    content.images = &images;

    const auto doc = PageDocument::Build(content);
    const QString file = Path(QStringLiteral("100002.xml"));
    ASSERT_TRUE(PageDocument::Write(file, doc.get()));
    // Fields of the image that were not set are written too, as empty strings or 0, and the
    // description appears as an empty CDATA section.
    const QByteArray expected = kDeclaration
        + "<root ZOVFileVersion=\"5\" textfont=\"Caf&#233; &quot;Sans&quot;\" fontsize=\"-3\" title=\"Plain title\" "
          "indexfile=\"1\" paragraphalignment=\"0/2/0\" carriagereturns=\"1//1\">"
          "<![CDATA[{\\rtf1\nline two}]]>"
          "<metadata indexing=\"1\"><keywords ><![CDATA[a &amp; b]]></keywords>"
          "<description ><![CDATA[]]></description></metadata>"
          "<images ><image id=\"7\" src=\"pic.png\" inlinealign=\"\" altistitle=\"0\" cssstyle=\"\" inline=\"0\" "
          "qt=\"0\" inlocalfldr=\"0\"><alt ><![CDATA[&lt;alt&gt;]]></alt></image></images></root>";
    EXPECT_EQ(ReadFile(file), expected);
    ExpectXmllintAccepts(file);

    const auto read = PageFiles::GetXMLDocForFile(file);
    ASSERT_TRUE(read);
    const PageRootInfo info = PageDocument::ReadRootInfo(read->first_child());
    EXPECT_EQ(info.version, 5);
    EXPECT_EQ(info.textFont, content.textFont);
    EXPECT_EQ(info.fontSize, -3);
    EXPECT_TRUE(info.isIndex);
    const auto loaded = PageDocument::LoadImages(read->first_child());
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->HasKey(7));
    EXPECT_EQ(loaded->Value(7).Alt, QStringLiteral("<alt>"));
    const auto metaRead = MetaDataInfo::FromPageDocument(read.get());
    ASSERT_TRUE(metaRead);
    EXPECT_EQ(metaRead->Keywords, QStringLiteral("a & b"));
}

TEST_F(PageDocumentTest, PageTextRoundTrip)
{
    // The first text has characters of two, three and four bytes in UTF-8, the last of them
    // outside the 16-bit range. The second looks like entities already and contains "]]>"; it must
    // come back letter for letter, with "&nbsp;" not turned into a blank. The third ends in a line
    // feed that must not be trimmed.
    const QString texts[] = {
        QStringLiteral(
            "{\\rtf1\\ansi {\\fonttbl\\f0 Helvetica;} Gr\u00fc\u00dfe \u65e5\u672c & <tag> \"q\" 'a' \U0001F600}"),
        QStringLiteral("a &nbsp; b &amp; c &lt; ]]> d"),
        QStringLiteral("line one\nline two\n"),
        QStringLiteral("plain ascii"),
    };
    for (const QString& rtf : texts) {
        PageFileContent content = SampleContent();
        content.rtf = rtf;
        // The built document is a temporary that lasts until the end of this statement. That is
        // enough, because RoundTrip returns a document newly parsed from the file.
        const auto read = RoundTrip(*PageDocument::Build(content), QStringLiteral("page.xml"));
        ASSERT_TRUE(read) << rtf.toStdString();
        // Two ways to the same text, one from the root element and one from the whole document;
        // they have to agree.
        EXPECT_EQ(PageDocument::PageText(read->first_child()), rtf);
        EXPECT_EQ(PageFiles::PageRTFFromDoc(read.get()), rtf);
        ExpectXmllintAccepts(Path(QStringLiteral("page.xml")));
    }
}

TEST_F(PageDocumentTest, TitlesReadBackUnchangedFromEveryForm)
{
    // "Literal &amp; entity" shows whether encoding and decoding balance: one decoding too many
    // would give "Literal & entity".
    const QString titles[] = {
        QStringLiteral("Tips & Tricks"),
        QStringLiteral("Say \"hi\" <now>"),
        QStringLiteral("O'Brien's caf\u00e9"),
        QStringLiteral("Literal &amp; entity"),
        QStringLiteral("Plain"),
    };
    for (const QString& title : titles) {
        PageFileContent content = SampleContent();
        content.title = title;
        // The font name takes the same value, so both attributes go through the same checks.
        content.textFont = title;
        const auto editor = RoundTrip(*PageDocument::Build(content), QStringLiteral("editor.xml"));
        ASSERT_TRUE(editor);
        EXPECT_EQ(PageDocument::ReadRootInfo(editor->first_child()).title, title);
        EXPECT_EQ(PageDocument::ReadRootInfo(editor->first_child()).textFont, title);

        const QString newFile = Path(QStringLiteral("new.xml"));
        // The same titles through the writer for new pages, whose encoding has to suit the same
        // reader.
        const auto fresh = PageDocument::NewPageDocument(title, title, 12);
        ASSERT_TRUE(Globals::WriteXML(newFile, fresh.get()));
        EXPECT_EQ(PageFiles::GetPageRootAttribute(newFile, QStringLiteral("title")), title);
        EXPECT_EQ(PageFiles::GetPageRootAttribute(newFile, QStringLiteral("textfont")), title);
        ExpectXmllintAccepts(newFile);
    }
}

// What an outside XML reader gives for an attribute of a file; empty without xmllint.
QString XmllintAttribute(const QString& file, const QString& xpath)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return {};
    QProcess process;
    // string() makes xmllint print the bare value with its references resolved, instead of
    // name="value".
    process.start(xmllint, { QStringLiteral("--xpath"), QStringLiteral("string(") + xpath + u')', file });
    if (!process.waitForFinished(30000))
        return {};
    // xmllint ends what it prints with a line feed of its own.
    QString value = QString::fromUtf8(process.readAllStandardOutput());
    // Takes off one line feed and no more. A value that ends in one itself, such as the fourth in
    // the test below, keeps its own, which trimming would lose.
    if (value.endsWith(u'\n'))
        value.chop(1);
    return value;
}

// An XML reader turns a raw tab or line break inside an attribute into a blank; stored as a
// character reference it comes back as written, from this reader and from an outside one.
TEST_F(PageDocumentTest, TabsAndLineBreaksInAttributesSurviveAPageFile)
{
    // Covers breaks of each kind, with "\r\n" to come back as two characters and not as one, and
    // tabs at the start and end of a value, where trimming would show.
    const QString values[] = {
        QStringLiteral("Tips\tTricks"),
        QStringLiteral("Two\nlines"),
        QStringLiteral("Old\r\nbreak and\rreturn"),
        QStringLiteral("\t<edge> & \"quoted\"\n"),
        QStringLiteral("Caf\u00e9\t\ttyped\t"),
    };
    // XmllintAttribute returns an empty string without xmllint, which would look like a wrong
    // title, so its presence is asked for separately.
    const bool haveXmllint = !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        PageFileContent content = SampleContent();
        content.title = value;
        content.textFont = value;
        // The image's name and style are attributes as well and have to keep their tabs and breaks
        // in the same way.
        ImageDict images;
        ImageRef image;
        image.id = 3;
        image.ImageName = value;
        image.CSSStyle = value;
        images.SetValue(3, image);
        content.images = &images;
        const QString file = Path(QStringLiteral("100003.xml"));
        ASSERT_TRUE(PageDocument::Write(file, PageDocument::Build(content).get()));
        // The page text of the sample has no tab or return, so such a byte in the file would come
        // from an attribute written raw.
        EXPECT_FALSE(ReadFile(file).contains('\t'));
        EXPECT_FALSE(ReadFile(file).contains('\r'));
        ExpectXmllintAccepts(file);

        const auto read = PageFiles::GetXMLDocForFile(file);
        ASSERT_TRUE(read);
        const PageRootInfo info = PageDocument::ReadRootInfo(read->first_child());
        EXPECT_EQ(info.title, value);
        EXPECT_EQ(info.textFont, value);
        const auto loaded = PageDocument::LoadImages(read->first_child());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Value(3).ImageName, value);
        EXPECT_EQ(loaded->Value(3).CSSStyle, value);
        if (haveXmllint) {
            EXPECT_EQ(XmllintAttribute(file, QStringLiteral("/root/@title")), value);
        }

        // A new page's file, written by the document model's own writer.
        const QString fresh = Path(QStringLiteral("100004.xml"));
        ASSERT_TRUE(Globals::WriteXML(fresh, PageDocument::NewPageDocument(value, value, 12).get()));
        EXPECT_EQ(PageFiles::GetPageRootAttribute(fresh, QStringLiteral("title")), value);
        EXPECT_EQ(PageFiles::GetPageRootAttribute(fresh, QStringLiteral("textfont")), value);
    }
}

// The form of an attribute depends on its value. The font name with quotes in the test of meta
// data and images is stored with "&#233;", while this title has no markup character and keeps its
// accented letter as the two bytes C3 A9. Both forms read back alike.
TEST_F(PageDocumentTest, TitleWithoutMarkupIsWrittenUnchanged)
{
    PageFileContent content = SampleContent();
    content.title = QStringLiteral("Caf\u00e9 and more");
    const QByteArray bytes = PageDocument::ToText(*PageDocument::Build(content)).toUtf8();
    EXPECT_TRUE(bytes.contains("title=\"Caf\xC3\xA9 and more\"")) << bytes.toStdString();
}

TEST_F(PageDocumentTest, NewPageFormIsEncodedOnce)
{
    const auto doc = PageDocument::NewPageDocument(QStringLiteral("Font & Co"), QStringLiteral("Tips & Tricks"), 14);
    const QString file = Path(QStringLiteral("100003.xml"));
    ASSERT_TRUE(Globals::WriteXML(file, doc.get()));
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.contains("title=\"Tips &amp; Tricks\"")) << bytes.toStdString();
    // "&amp;amp;" would mean that NewPageDocument encoded the title and the writer encoded it once
    // more.
    EXPECT_FALSE(bytes.contains("&amp;amp;"));

    const auto read = PageFiles::GetXMLDocForFile(file);
    ASSERT_TRUE(read);
    const pugi::xml_node root = read->first_child();
    QStringList names;
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
        names.append(QString::fromUtf8(a.name()));
    // Unlike in a built page, the title stands before the font size here, and there are no
    // attributes for index, alignment or carriage returns.
    EXPECT_EQ(names,
        QStringList({ QStringLiteral("ZOVFileVersion"), QStringLiteral("textfont"), QStringLiteral("title"),
            QStringLiteral("fontsize") }));
    const PageRootInfo info = PageDocument::ReadRootInfo(root);
    EXPECT_EQ(info.textFont, QStringLiteral("Font & Co"));
    EXPECT_EQ(info.title, QStringLiteral("Tips & Tricks"));
    EXPECT_EQ(info.fontSize, 14);
    // A new page has an rtfData element as its single child and no CDATA, so its page text reads
    // as an empty string.
    EXPECT_EQ(QString::fromUtf8(root.first_child().name()), QStringLiteral("rtfData"));
    EXPECT_FALSE(root.first_child().next_sibling());
    EXPECT_EQ(PageFiles::PageRTFFromDoc(read.get()), QString());
    // No images element gives a null result, whereas an empty one gives an empty dictionary, as
    // the test of LoadImages below shows.
    EXPECT_FALSE(PageDocument::LoadImages(root));
}

TEST_F(PageDocumentTest, MakeFileForRefWritesTheNodesPage)
{
    ModelContext context;
    context.baseFont = QStringLiteral("System Font");
    auto book = std::make_shared<BookSettings>();
    book->SrcFolder(dir.path());
    context.CurrentBook = book;
    // The id of the node becomes the file name, 100009.xml in the book's source folder, and its
    // text becomes the title; the font comes from the context.
    const FolderRef ref(100009, QStringLiteral("A < B"), 0);
    ASSERT_TRUE(PageDocument::MakeFileForRef(context, &ref));
    const QString file = Path(QStringLiteral("100009.xml"));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(file, QStringLiteral("title")), QStringLiteral("A < B"));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(file, QStringLiteral("textfont")), QStringLiteral("System Font"));

    // Without a current book there is no source folder to write to, and without a node there is no
    // id, so both calls return false.
    ModelContext noBook;
    EXPECT_FALSE(PageDocument::MakeFileForRef(noBook, &ref));
    EXPECT_FALSE(PageDocument::MakeFileForRef(context, nullptr));
}

TEST(PageDocumentValues, CarriageReturns)
{
    // A paragraph with text gives 1, an empty one gives nothing, and a slash stands for each
    // break. "\r\n" counts as one break, so "\r\n\r" makes two and the result is "1//1", the same
    // as for "\n\n".
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        { QStringLiteral("Hello"), QStringLiteral("1") },
        { QStringLiteral("Hello\n\nWorld"), QStringLiteral("1//1") },
        { QStringLiteral("Hello\r\n\rWorld"), QStringLiteral("1//1") },
        { QStringLiteral("Hello\n"), QStringLiteral("1/") },
        { QString(), QString() },
        { QStringLiteral("\n"), QStringLiteral("/") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageDocument::CarriageReturnsValue(c.text), c.expected) << c.text.toStdString();
}

TEST(PageDocumentValues, ParagraphAlignments)
{
    // The position in the list is the paragraph's number, so a part that is empty or not a number
    // becomes 0 instead of being dropped: "2//3" gives 2, 0, 3. An empty string gives an empty
    // list, not a single 0.
    const struct {
        QString value;
        QList<qint32> expected;
    } cases[] = {
        { QStringLiteral("0/2/0"), { 0, 2, 0 } },
        { QStringLiteral("3/1/2/2"), { 3, 1, 2, 2 } },
        { QStringLiteral("x/3"), { 0, 3 } },
        { QStringLiteral("2//3"), { 2, 0, 3 } },
        { QString(), {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageDocument::ParagraphAlignments(c.value), c.expected) << c.value.toStdString();
    EXPECT_EQ(PageDocument::ParagraphAlignmentValue({ 0, 2, 0 }), QStringLiteral("0/2/0"));
    EXPECT_EQ(PageDocument::ParagraphAlignmentValue({}), QString());
}

TEST(PageDocumentImages, LoadImagesKeepsPositiveIdsAndTheLastOfEach)
{
    pugi::xml_document doc;
    // Id 0 is dropped, and the second image with id 4 replaces the first. The name of the elements
    // inside images does not count, so "other" with id 5 is loaded. Reading stops after the first
    // images element, which leaves out id 9.
    ASSERT_TRUE(doc.load_string("<root><![CDATA[x]]><images>"
                                "<image id=\"0\" src=\"zero.png\"/>"
                                "<image id=\"4\" src=\"first.png\"/>"
                                "<other id=\"5\" src=\"other.png\"/>"
                                "<image id=\"4\" src=\"second.png\"/>"
                                "</images><images><image id=\"9\" src=\"ignored.png\"/></images></root>"));
    const auto all = PageDocument::LoadImages(doc.first_child());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Keys(), QList<qint32>({ 4, 5 }));
    EXPECT_EQ(all->Value(4).ImageName, QStringLiteral("second.png"));

    // With a filter just the ids in it are loaded: 4 goes, 5 stays.
    const QSet<qint32> filter { 5 };
    const auto filtered = PageDocument::LoadImages(doc.first_child(), &filter);
    ASSERT_TRUE(filtered);
    EXPECT_EQ(filtered->Keys(), QList<qint32>({ 5 }));

    pugi::xml_document empty;
    ASSERT_TRUE(empty.load_string("<root><![CDATA[x]]><images/></root>"));
    const auto none = PageDocument::LoadImages(empty.first_child());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsEmpty());
}

TEST(PageDocumentReading, RootInfoOfOlderForms)
{
    pugi::xml_document doc;
    // There is no version attribute, which reads as 0. The font name stands in "font", where
    // BaseFontName finds it, and "TRUE" counts as set just as "1" does. "basesize" is not taken
    // for the font size, which stays 0.
    ASSERT_TRUE(doc.load_string("<root font=\"Geneva\" indexfile=\"TRUE\" basesize=\"12\"><rtfData/></root>"));
    const PageRootInfo info = PageDocument::ReadRootInfo(doc.first_child());
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.BaseFontName(), QStringLiteral("Geneva"));
    EXPECT_EQ(info.fontSize, 0);
    EXPECT_TRUE(info.isIndex);
}

} // namespace
