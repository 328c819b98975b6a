/*
 * Runs the page store against a real source folder and index database that the fixture makes anew
 * for each test. A save turns the PageData in memory into an XML page file and into link and
 * anchor rows; a read goes the other way, normally into a second PageData so that nothing is
 * carried over in memory. The tests watch three places: the file, the rows read by direct SQL, and
 * the alerts gathered by the prompts object. Further groups cover renaming the base font in stored
 * pages, files in other encodings, and saves that fail part way or as a whole.
 */
#include "model/PageStore.h"

#include "FileSizeLimit.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "platform/Database.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::ReadFile;
using TestSupport::WriteFile;

// The link starts at 0 and is as long as its text. Tests in which the place in the page matters
// set TextStart afterwards.
LinkRef Link(const QString& text, const QString& target)
{
    return LinkRef(target, text, 0, int(text.size()), QString(), false);
}

// A book with a source folder, an images folder and an open index database, and one page node.
class PageStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on the
        // folder and the database being there.
        ASSERT_TRUE(dir.isValid());
        source = QDir(dir.path()).filePath(QStringLiteral("src"));
        images = QDir(source).filePath(QStringLiteral("images"));
        ASSERT_TRUE(QDir().mkpath(images));
        book = std::make_shared<BookSettings>();
        book->SrcFolder(source);
        book->ImageFolder = images;
        // The database lies inside the source folder and so goes away with the temporary folder.
        book->DBFile(QDir(source).filePath(QStringLiteral("Book.zodb")));
        context.CurrentBook = book;
        context.SourceFolder = source;
        // This is the name the font updates are expected to write, unless a test sets another.
        context.baseFont = QStringLiteral("System Font");
        // The context keeps a plain pointer, which works because ui is declared before context and
        // so outlives it.
        context.prompts = &ui;
        // Opening the database comes after the book and the folders are in place, since the call
        // reads both from its arguments.
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        db = book->DB();
        // The folder state is taken from the context, so it has to follow the lines that fill the
        // context.
        hooks.folders = PageStore::FolderStateOf(context);

        // The id gives the file name 100001.xml and the PageID of the rows. The ampersand in the
        // title makes a save that forgets to escape it show up.
        node = std::make_shared<FolderRef>(100001, QStringLiteral("Tips & Tricks"), 1);
        page.SourceRef = node;
        page.book = book.get();
    }

    QString PageFile(qint32 id = 100001) const
    {
        return QDir(source).filePath(QString::number(id) + QStringLiteral(".xml"));
    }

    // Reads the first column of a query, as fields are numbered from 1. A null record set gives an
    // empty list, the same as a query without rows.
    QStringList Column(const QString& sql, const QVariantList& values = {})
    {
        QStringList texts;
        auto rs = db->SQLSelect(sql, values);
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            texts.append(rs->TextField(1));
        return texts;
    }
    QStringList LinkTexts(qint32 pageId = 100001)
    {
        // Sorting makes the comparison independent of the order of insertion. Capitals come before
        // small letters, so "See" is listed before "see".
        return Column(QStringLiteral("SELECT LinkText FROM LinksTable WHERE PageID = ? ORDER BY LinkText"), { pageId });
    }
    QStringList AnchorNames(qint32 pageId = 100001)
    {
        return Column(QStringLiteral("SELECT Name FROM AnchorsTable WHERE PageID = ? ORDER BY Name"), { pageId });
    }

    // Marks which link texts the scan found in the text.
    void Detect(const QStringList& texts)
    {
        // The array is replaced, not added to. The found links have no target and start at 0, so a
        // test that needs another position sets it after this call.
        page.LinkDetectArr.clear();
        for (const QString& text : texts)
            page.LinkDetectArr.append(Link(text, QString()));
    }

    // Declared first and so destroyed last: the folder stays on disk until the book, the context
    // and the page that refer to it are gone.
    QTemporaryDir dir;
    QString source;
    QString images;
    std::shared_ptr<BookSettings> book;
    TestPrompts ui;
    ModelContext context;
    // A plain pointer taken from the book, valid once SetUp has opened the database.
    Database* db = nullptr;
    PageEditorHooks hooks;
    FolderRefPtr node;
    PageData page;
};

// ---- Saving and reading the page file ----------------------------------------------------------

TEST_F(PageStoreTest, SavedPageReadsBackForDisplay)
{
    page.BaseFont = QStringLiteral("Helvetica");
    page.BaseSize = 12;
    // The text holds what a careless writer would damage: accents, an ampersand, angle brackets,
    // quotes and a line break. The image tag carries id 3, the key used in the image dictionary
    // below.
    page.rtf
        = QStringLiteral("{\\rtf1 \u00e9t\u00e9 & <b> \"q\"\nsecond [[IMAGELINK]]src=pic.png; id=\"3\"[[/IMAGELINK]]}");
    page.plainText = page.rtf;
    page.paragraphAlignments = { 2, 3 };
    page.MetaData = MetaDataInfo();
    page.MetaData->Keywords = QStringLiteral("k & w");
    // A successful save has to clear this flag again.
    page.MetaData->Dirty = true;
    ImageRef image;
    image.id = 3;
    image.ImageName = QStringLiteral("pic.png");
    page.imageDict.SetValue(3, image);
    // The image file must exist, or reading the page back would list it among the bad images.
    ASSERT_TRUE(WriteFile(QDir(images).filePath(QStringLiteral("pic.png")), "png"));

    ASSERT_TRUE(PageStore::SaveFile(page, context, hooks));
    EXPECT_FALSE(page.MetaData->Dirty);
    EXPECT_TRUE(ui.alerts.isEmpty());
    // The attribute is compared after decoding, so this shows that the ampersand was escaped once
    // on writing and unescaped once on reading.
    EXPECT_EQ(PageFiles::GetPageRootAttribute(PageFile(), QStringLiteral("title")), QStringLiteral("Tips & Tricks"));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(PageFile(), QStringLiteral("carriagereturns")), QStringLiteral("1/1"));

    // A fresh PageData gets just its node and book, so whatever is compared below can only have
    // come from the file.
    PageData read;
    read.SourceRef = node;
    read.book = book.get();
    const auto doc = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(doc);
    ASSERT_TRUE(PageStore::ReadRTFXML(read, doc->first_child(), true, hooks));
    // The text has to come back identical, with its line break and its quotes.
    EXPECT_EQ(read.rtf, page.rtf);
    EXPECT_EQ(read.paragraphAlignments, QList<qint32>({ 2, 3 }));
    ASSERT_TRUE(read.MetaData);
    EXPECT_EQ(read.MetaData->Keywords, QStringLiteral("k & w"));
    EXPECT_EQ(read.imageDict.Keys(), QList<qint32>({ 3 }));
    EXPECT_TRUE(read.badImages.isEmpty());
    EXPECT_EQ(read.PageCheckResult, QString());
}

// Two refusals that differ in how loud they are. A page with empty rtf is turned down without a
// word, while an opening ZOVHTML tag without its close brings up an alert. Neither may leave a
// file or a row behind.
TEST_F(PageStoreTest, SaveRefusesEmptyTextAndUnbalancedSections)
{
    EXPECT_FALSE(PageStore::EFToXML(page, context, hooks));
    EXPECT_TRUE(ui.alerts.isEmpty());

    page.rtf = QStringLiteral("{\\rtf1 <ZOVHTML><b>x</b>}");
    page.plainText = QStringLiteral("<ZOVHTML><b>x</b>");
    page.PageLinks = LinkDict();
    // The link is there to show up in the table if rows were written before the text was checked.
    page.PageLinks->SetValue(QStringLiteral("kept"), Link(QStringLiteral("kept"), QStringLiteral("1")));
    EXPECT_FALSE(PageStore::SaveFile(page, context, hooks));
    ASSERT_EQ(ui.alerts.size(), 1);
    EXPECT_TRUE(ui.alerts.first().startsWith(QStringLiteral("You appear to have a \"ZOVHTML\" opening tag")));
    EXPECT_FALSE(QFileInfo::exists(PageFile()));
    EXPECT_TRUE(LinkTexts().isEmpty());
}

// The rows are the page's only with its file: a write that fails leaves them as they were.
TEST_F(PageStoreTest, FailedWriteIsReportedAndLeavesTheRowsAsTheyWere)
{
    // A folder where the page file should be makes the write fail.
    ASSERT_TRUE(QDir().mkpath(PageFile()));
    page.rtf = QStringLiteral("{\\rtf1 link}");
    page.plainText = QStringLiteral("link");
    page.PageLinks = LinkDict();
    page.PageLinks->SetValue(QStringLiteral("link"), Link(QStringLiteral("link"), QStringLiteral("100002")));
    Detect({ QStringLiteral("link") });
    EXPECT_FALSE(PageStore::SaveFile(page, context, hooks));
    EXPECT_EQ(ui.alerts,
        QStringList(
            { QStringLiteral("There was a problem saving this file.\n\nThe text of the page was not saved in \"")
                + PageFile() + QStringLiteral("\": Is a directory") }));
    // A failed write beeps; the alert about single rows that failed, tested further down, does
    // not.
    EXPECT_EQ(ui.alertBeeps, QList<bool>({ true }));
    EXPECT_TRUE(LinkTexts().isEmpty());
    // The names begin with a dot, so QDir::Hidden is needed for the list to show them at all. An
    // empty list means that the failed save left no temporary file behind.
    EXPECT_EQ(
        QDir(source).entryList({ QStringLiteral(".quillory-save-*") }, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PageStoreTest, ImageWithMissingFileIsKeptAndReported)
{
    // The file holds three image records: 5 has a tag but no file on disk, 6 has no tag in the
    // text, and 8 has both. Inside CDATA the &quot; is plain text and not a quote, so the tag
    // reader has to cope with the entity itself.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root ZOVFileVersion=\"5\">"
                            "<![CDATA[{\\rtf1 [[IMAGELINK]]src=gone.png; id=&quot;5&quot;[[/IMAGELINK]] "
                            "[[IMAGELINK]]src=here.png; id=&quot;8&quot;[[/IMAGELINK]]}]]><metadata />"
                            "<images><image id=\"5\" src=\"gone.png\"/><image id=\"6\" src=\"untagged.png\"/>"
                            "<image id=\"8\" src=\"here.png\"/></images></root>";
    ASSERT_TRUE(WriteFile(PageFile(), file));
    ASSERT_TRUE(WriteFile(QDir(images).filePath(QStringLiteral("here.png")), "png"));

    const auto doc = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(doc);
    ASSERT_TRUE(PageStore::ReadRTFXML(page, doc->first_child(), true, hooks));
    // The tag in the text decides whether a record is kept. So 6 is dropped, while 5 stays
    // although its file is gone and is reported instead.
    EXPECT_EQ(page.imageDict.Keys(), QList<qint32>({ 5, 8 }));
    EXPECT_EQ(page.badImages, QStringList({ QStringLiteral("Missing image: gone.png") }));
    EXPECT_EQ(page.PageCheckResult, QStringLiteral("Missing image: gone.png"));

    // The save must not drop the record of the lost image, or the page would lose its description
    // once the picture file turns up again.
    ASSERT_TRUE(PageStore::SaveFile(page, context, hooks));
    const auto saved = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(saved);
    const auto records = PageDocument::LoadImages(saved->first_child());
    ASSERT_TRUE(records);
    EXPECT_EQ(records->Keys(), QList<qint32>({ 5, 8 }));
}

// A page file just made has no text and no image records. Reading it succeeds with empty rtf,
// gives metadata with indexing 0, and leaves the image dictionary as it was before the read.
TEST_F(PageStoreTest, NewPageFileOpensEmptyAndKeepsTheImageDictionary)
{
    ASSERT_TRUE(PageDocument::MakeFileForRef(context, node.get()));
    ImageRef earlier;
    earlier.id = 2;
    page.imageDict.SetValue(2, earlier);
    const auto doc = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(doc);
    ASSERT_TRUE(PageStore::ReadRTFXML(page, doc->first_child(), true, hooks));
    EXPECT_EQ(page.rtf, QString());
    ASSERT_TRUE(page.MetaData);
    EXPECT_EQ(page.MetaData->Indexing, 0);
    EXPECT_EQ(page.imageDict.Keys(), QList<qint32>({ 2 }));
    // A null node is the case that makes the read fail, as opposed to a page that is merely empty.
    EXPECT_FALSE(PageStore::ReadRTFXML(page, pugi::xml_node(), true, hooks));
}

TEST_F(PageStoreTest, BatchCheckListsBrokenLinksThenImagesThenPlaceholders)
{
    // The file has neither metadata nor image records, so the lost image can only be noticed
    // through its tag in the text.
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root ZOVFileVersion=\"5\">"
                            "<![CDATA[x [[IMAGELINK]]src=lost.png; id=&quot;4&quot;[[/IMAGELINK]]]]></root>";
    ASSERT_TRUE(WriteFile(PageFile(), file));
    int linkScans = 0;
    // The hooks take the place of the editor's own scans, and the counter shows that the link scan
    // runs once for each opening.
    hooks.parseFieldForLinks = [&](PageData& p) {
        ++linkScans;
        p.badLinks = QStringList({ QStringLiteral("\"one\""), QStringLiteral("\"two\"") });
    };
    hooks.checkTextForPlaceholders
        = [](PageData& p) { p.badPlaceholders.append(QStringLiteral("Missing placeholder: P")); };
    // The row is put in by SQL because the batch opening reads the page's links from the database,
    // not from the page file.
    db->SQLExecute(QStringLiteral("INSERT INTO LinksTable(PageID, LinkText) VALUES(100001, 'one')"));

    const QString result = PageStore::OpenForBatchOperation(page, node, context, hooks);
    // The order is fixed: links, then images, then placeholders, one to a line. The "Broken link:"
    // prefix is added here, whereas the image and placeholder messages already carry their own.
    EXPECT_EQ(result,
        QStringLiteral("Broken link: \"one\"\nBroken link: \"two\"\nMissing image: lost.png\nMissing placeholder: P"));
    EXPECT_EQ(linkScans, 1);
    ASSERT_TRUE(page.PageLinks);
    EXPECT_TRUE(page.PageLinks->HasKey(QStringLiteral("one")));
    // A batch opening loads the links alone. Anchors and metadata stay absent, which is different
    // from being empty.
    EXPECT_FALSE(page.PageAnchors);
    EXPECT_FALSE(page.MetaData);
    EXPECT_TRUE(ui.alerts.isEmpty());

    // For display the links are listed bare and placeholders are left to the editor.
    PageData shown;
    shown.SourceRef = node;
    const auto doc = PageFiles::GetXMLDocForFile(PageFile());
    // The same file goes through ReadXMLDoc with false in place of the batch opening, using the
    // same hooks.
    ASSERT_TRUE(PageStore::ReadXMLDoc(shown, doc.get(), false, context, hooks));
    EXPECT_EQ(shown.PageCheckResult, QStringLiteral("\"one\"\n\"two\"\nMissing image: lost.png"));

    PageData missing;
    // A page without a file, like a null node, gives an empty result, the same as a page without
    // problems.
    EXPECT_EQ(PageStore::OpenForBatchOperation(
                  missing, std::make_shared<FolderRef>(100099, QStringLiteral("x"), 1), context, hooks),
        QString());
    EXPECT_EQ(PageStore::OpenForBatchOperation(missing, nullptr, context, hooks), QString());
}

// One entry gives "link" and "its", two or more give "links" and "their", and an empty list gives
// no message, so a caller can test the result for emptiness.
TEST(PageStoreMessages, BrokenLinksHeadingFollowsTheCount)
{
    EXPECT_EQ(PageStore::BrokenLinksMessage({}), QString());
    EXPECT_EQ(PageStore::BrokenLinksMessage({ QStringLiteral("\"a\"") }),
        QStringLiteral(
            "There was missing information for the following link. You should check its validity:\n\n\"a\""));
    EXPECT_EQ(PageStore::BrokenLinksMessage({ QStringLiteral("\"a\""), QStringLiteral("Missing page: 7") }),
        QStringLiteral("There was missing information for the following links. You should check their "
                       "validity:\n\n\"a\"\nMissing page: 7"));
}

// The text is returned as it is stored: within CDATA an XML parser expands no entities, so
// caf&#233; and &quot; come back unchanged.
TEST_F(PageStoreTest, TextForPageGivesStoredTextAndImageRecords)
{
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root ZOVFileVersion=\"5\">"
                            "<![CDATA[caf&#233; [[IMAGELINK]]src=a.png; id=&quot;3&quot;[[/IMAGELINK]]]]>"
                            "<metadata indexing=\"2\"/><images><image id=\"3\" src=\"a.png\"/>"
                            "<image id=\"9\" src=\"b.png\"/></images></root>";
    ASSERT_TRUE(WriteFile(PageFile(), file));
    ImageDict found;
    const QString text = PageStore::TextForPage(page, found, context, hooks);
    EXPECT_EQ(text, QStringLiteral("caf&#233; [[IMAGELINK]]src=a.png; id=&quot;3&quot;[[/IMAGELINK]]"));
    // Record 9 has no tag in the text and is left out, as in the full read. The metadata is filled
    // in on the page by the same call.
    EXPECT_EQ(found.Keys(), QList<qint32>({ 3 }));
    ASSERT_TRUE(page.MetaData);
    EXPECT_EQ(page.MetaData->Indexing, 2);

    PageData noImages;
    noImages.SourceRef = std::make_shared<FolderRef>(100002, QStringLiteral("b"), 1);
    ASSERT_TRUE(WriteFile(PageFile(100002), "<root><![CDATA[plain]]></root>"));
    ImageDict none;
    // A page without image records still gives its text, and the dictionary stays empty.
    EXPECT_EQ(PageStore::TextForPage(noImages, none, context, hooks), QStringLiteral("plain"));
    EXPECT_TRUE(none.IsEmpty());

    PageData noFile;
    noFile.SourceRef = std::make_shared<FolderRef>(100003, QStringLiteral("c"), 1);
    // Without a page file the result is a null text and not an error.
    EXPECT_EQ(PageStore::TextForPage(noFile, none, context, hooks), QString());
}

// ---- Links and anchors ---------------------------------------------------------------------------

TEST_F(PageStoreTest, LinksAndAnchorsSavedAndReadBack)
{
    page.PageLinks = LinkDict();
    // The quotes and the accent in the link text, and the ampersand in the address, show that
    // values reach the table unaltered.
    LinkRef web = Link(QStringLiteral("Caf\u00e9 \"web\""), QString());
    web.WebURL = QStringLiteral("https://example.org/?a=1&b=2");
    web.isWebLink = true;
    page.PageLinks->SetValue(web.LinkText, web);
    page.PageLinks->SetValue(QStringLiteral("see"), Link(QStringLiteral("see"), QStringLiteral("100002")));
    // The dictionary tells "see" and "See" apart, so they need separate rows with separate
    // targets.
    page.PageLinks->SetValue(QStringLiteral("See"), Link(QStringLiteral("See"), QStringLiteral("100003")));
    // The save goes by the links the scan found in the text, so the three links are listed here as
    // well as in the dictionary.
    page.LinkDetectArr = { Link(web.LinkText, QString()), Link(QStringLiteral("see"), QString()),
        Link(QStringLiteral("See"), QString()) };
    // The dictionary still says 0 for this link. Reading back 40 below shows that the position in
    // the row comes from the scan, while the target comes from the dictionary.
    page.LinkDetectArr[1].TextStart = 40;
    page.PageAnchors = AnchorDict();
    page.PageAnchors->SetValue(QStringLiteral("top"), AnchorRef(QStringLiteral("top"), QStringLiteral("Introduction")));

    PageStore::SavePageLinks(page, hooks);
    PageStore::SavePageAnchors(page);
    EXPECT_EQ(page.SaveErrors, QString());
    EXPECT_EQ(LinkTexts(), QStringList({ web.LinkText, QStringLiteral("See"), QStringLiteral("see") }));
    EXPECT_EQ(AnchorNames(), QStringList({ QStringLiteral("top") }));

    // Only the node is set here; the database is reached through the book passed to the two read
    // calls.
    PageData read;
    read.SourceRef = node;
    PageStore::ReadPageLinks(read, book.get());
    PageStore::ReadPageAnchors(read, book.get());
    ASSERT_TRUE(read.PageLinks);
    ASSERT_TRUE(read.PageAnchors);
    EXPECT_EQ(read.PageLinks->Count(), 3);
    EXPECT_EQ(read.PageLinks->Value(web.LinkText).WebURL, web.WebURL);
    EXPECT_EQ(read.PageLinks->Value(QStringLiteral("see")).LinkID, QStringLiteral("100002"));
    EXPECT_EQ(read.PageLinks->Value(QStringLiteral("see")).TextStart, 40);
    EXPECT_EQ(read.PageLinks->Value(QStringLiteral("See")).LinkID, QStringLiteral("100003"));
    EXPECT_EQ(read.PageAnchors->Value(QStringLiteral("top")).Text, QStringLiteral("Introduction"));
    // The anchor was made without a page id and gets the id of the page it is read for.
    EXPECT_EQ(read.PageAnchors->Value(QStringLiteral("top")).pageID, 100001);
}

// A page without rows gets dictionaries that are present and empty, while a null book leaves them
// absent. The difference matters at the next save: an empty dictionary clears the page's rows, an
// absent one leaves them alone.
TEST_F(PageStoreTest, ReadingAPageWithoutRowsGivesEmptyDictionaries)
{
    PageStore::ReadPageLinks(page, book.get());
    PageStore::ReadPageAnchors(page, book.get());
    ASSERT_TRUE(page.PageLinks);
    ASSERT_TRUE(page.PageAnchors);
    EXPECT_TRUE(page.PageLinks->IsEmpty());
    EXPECT_TRUE(page.PageAnchors->IsEmpty());

    PageData noBook;
    noBook.SourceRef = node;
    PageStore::ReadPageLinks(noBook, nullptr);
    EXPECT_FALSE(noBook.PageLinks);
}

TEST_F(PageStoreTest, RowsSkippedOnReadAndDuplicatesCollapse)
{
    // The rows include two with the same text, one with no text and one that belongs to another
    // page.
    db->SQLExecute(QStringLiteral("INSERT INTO LinksTable(PageID, LinkText, LinkID) VALUES(100001, 'dup', '1'), "
                                  "(100001, 'dup', '2'), (100001, '', '3'), (100002, 'other', '4')"));
    db->SQLExecute(QStringLiteral("INSERT INTO AnchorsTable(PageID, Name, Text) VALUES(100001, '', 'nameless'), "
                                  "(100001, 'a', 'A')"));
    PageStore::ReadPageLinks(page, book.get());
    PageStore::ReadPageAnchors(page, book.get());
    EXPECT_EQ(page.PageLinks->Keys(), QStringList({ QStringLiteral("dup") }));
    // Of two rows with the same text the later one wins, so the target is 2.
    EXPECT_EQ(page.PageLinks->Value(QStringLiteral("dup")).LinkID, QStringLiteral("2"));
    EXPECT_EQ(page.PageAnchors->Keys(), QStringList({ QStringLiteral("a") }));

    // The nameless anchor row, the linkless link row and the duplicate go at the next save.
    Detect({ QStringLiteral("dup") });
    PageStore::SavePageLinks(page, hooks);
    PageStore::SavePageAnchors(page);
    EXPECT_EQ(page.SaveErrors, QString());
    EXPECT_EQ(LinkTexts(), QStringList({ QStringLiteral("dup") }));
    EXPECT_EQ(AnchorNames(), QStringList({ QStringLiteral("a") }));
    // Tidying up is limited to the page being saved; the row of page 100002 is still there.
    EXPECT_EQ(LinkTexts(100002), QStringList({ QStringLiteral("other") }));
}

TEST_F(PageStoreTest, LinkTypedAwayLosesItsRowWithoutAnError)
{
    page.PageLinks = LinkDict();
    page.PageLinks->SetValue(QStringLiteral("gone"), Link(QStringLiteral("gone"), QStringLiteral("100002")));
    page.PageLinks->SetValue(QStringLiteral("stays"), Link(QStringLiteral("stays"), QStringLiteral("100003")));
    // Both links are in the text at first, so both get a row that the second save can then remove.
    Detect({ QStringLiteral("gone"), QStringLiteral("stays") });
    PageStore::SavePageLinks(page, hooks);
    ASSERT_EQ(LinkTexts(), QStringList({ QStringLiteral("gone"), QStringLiteral("stays") }));

    // "gone" was typed away; a link made since, after "stays", is not in the text either.
    LinkRef made = Link(QStringLiteral("new"), QStringLiteral("100004"));
    // At 50 the new link lies clear of "stays", which Detect puts at 0 with five characters. The
    // record of "gone" starts at 0 and lies under it.
    made.TextStart = 50;
    page.PageLinks->SetValue(made.LinkText, made);
    Detect({ QStringLiteral("stays") });
    page.SaveErrors.clear();
    PageStore::SavePageLinks(page, hooks);
    EXPECT_EQ(page.SaveErrors, QString());
    // A record the scan did not find still gets its row when it lies beside the found links, while
    // "gone" loses its own without a message.
    EXPECT_EQ(LinkTexts(), QStringList({ QStringLiteral("new"), QStringLiteral("stays") }));

    // The text holds no link run any more: every row goes.
    Detect({});
    // With nothing found in the text the record of "new" does not help either, and the table ends
    // up empty.
    PageStore::SavePageLinks(page, hooks);
    EXPECT_EQ(page.SaveErrors, QString());
    EXPECT_TRUE(LinkTexts().isEmpty());
}

// A line linked again as a whole took the place of the link made on a part of it: the record of
// the part, which the text no longer holds, gets no row over the new link's text, whether or not
// it had one; a record beside the found links still does.
TEST_F(PageStoreTest, ARecordOverlappingALinkOfTheTextGetsNoRow)
{
    // Builds a link at a given place, since the overlap depends on where the links start and how
    // long they are.
    const auto at = [](const QString& text, const QString& target, qint32 start) {
        LinkRef link = Link(text, target);
        link.TextStart = start;
        return link;
    };
    const QString part = QStringLiteral("Inkwell Notes");
    const QString line = QStringLiteral("Inkwell Notes keeps every note of the writer in one place for you");
    // The two passes differ in whether the part was saved before the line was linked; the outcome
    // has to be the same.
    for (const bool partSaved : { false, true }) {
        // The rows of the first pass would otherwise still be there in the second.
        db->SQLExecute(QStringLiteral("DELETE FROM LinksTable"));
        page.PageLinks = LinkDict();
        // The part covers 132 to 144, thirteen characters, and the whole line covers 132 to 196,
        // so the part lies entirely inside the line.
        page.PageLinks->SetValue(part, at(part, QStringLiteral("100425"), 132));
        if (partSaved) {
            Detect({ part });
            page.LinkDetectArr[0].TextStart = 132;
            PageStore::SavePageLinks(page, hooks);
            ASSERT_EQ(LinkTexts(), QStringList({ part }));
        }
        page.PageLinks->SetValue(line, at(line, QStringLiteral("100034"), 132));
        // This link starts at 300, well behind the end of the line, and so keeps its row although
        // the scan does not list it.
        page.PageLinks->SetValue(QStringLiteral("later"), at(QStringLiteral("later"), QStringLiteral("100002"), 300));
        page.LinkDetectArr = { at(line, QString(), 132) };
        page.SaveErrors.clear();
        PageStore::SavePageLinks(page, hooks);
        EXPECT_EQ(page.SaveErrors, QString());
        EXPECT_EQ(LinkTexts(), QStringList({ line, QStringLiteral("later") })) << partSaved;
    }
}

// After the first save the link counts as stored, but its row is then deleted behind the page's
// back. The second save has to notice that there is nothing to update and insert the row again,
// without an error.
TEST_F(PageStoreTest, LinkWhoseRowWasRemovedElsewhereGetsANewRow)
{
    page.PageLinks = LinkDict();
    page.PageLinks->SetValue(QStringLiteral("here"), Link(QStringLiteral("here"), QStringLiteral("100002")));
    Detect({ QStringLiteral("here") });
    PageStore::SavePageLinks(page, hooks);
    db->SQLExecute(QStringLiteral("DELETE FROM LinksTable"));
    PageStore::SavePageLinks(page, hooks);
    EXPECT_EQ(page.SaveErrors, QString());
    EXPECT_EQ(LinkTexts(), QStringList({ QStringLiteral("here") }));
}

// An absent dictionary means that the links or anchors were not loaded, so a save must not touch
// their rows. Without this rule, saving a page whose rows had not been read would wipe them.
TEST_F(PageStoreTest, AbsentDictionariesLeaveTheRowsAlone)
{
    db->SQLExecute(QStringLiteral("INSERT INTO LinksTable(PageID, LinkText) VALUES(100001, 'old')"));
    db->SQLExecute(QStringLiteral("INSERT INTO AnchorsTable(PageID, Name) VALUES(100001, 'old')"));
    page.rtf = QStringLiteral("{\\rtf1 x}");
    ASSERT_TRUE(PageStore::EFToXML(page, context, hooks));
    EXPECT_EQ(LinkTexts(), QStringList({ QStringLiteral("old") }));
    EXPECT_EQ(AnchorNames(), QStringList({ QStringLiteral("old") }));

    // Present but empty: every row of the page goes.
    page.PageLinks = LinkDict();
    // The same call now gets empty dictionaries, which say that the page really has no links and
    // no anchors.
    page.PageAnchors = AnchorDict();
    ASSERT_TRUE(PageStore::EFToXML(page, context, hooks));
    EXPECT_TRUE(LinkTexts().isEmpty());
    EXPECT_TRUE(AnchorNames().isEmpty());
}

TEST_F(PageStoreTest, FailingRecordsAreCollectedAndTheOthersSaved)
{
    // The triggers make the database itself turn down one link and one anchor. RAISE(ABORT) undoes
    // just the statement that failed, so the rows around it can still be stored.
    ASSERT_TRUE(db->SQLExecute(
        QStringLiteral("CREATE TRIGGER refuse_link BEFORE INSERT ON LinksTable WHEN NEW.LinkText = 'bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END; "
                       "CREATE TRIGGER refuse_anchor BEFORE INSERT ON AnchorsTable WHEN NEW.Name = 'top' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    page.rtf = QStringLiteral("{\\rtf1 x}");
    page.PageLinks = LinkDict();
    for (const QString& text : { QStringLiteral("one"), QStringLiteral("bad"), QStringLiteral("two") })
        page.PageLinks->SetValue(text, Link(text, QStringLiteral("100002")));
    // "bad" stands between the other two, so the test also shows that saving goes on after a
    // failure.
    Detect({ QStringLiteral("one"), QStringLiteral("bad"), QStringLiteral("two") });
    page.PageAnchors = AnchorDict();
    page.PageAnchors->SetValue(QStringLiteral("top"), AnchorRef(QStringLiteral("top"), QStringLiteral("Introduction")));
    page.PageAnchors->SetValue(QStringLiteral("end"), AnchorRef(QStringLiteral("end"), QStringLiteral("The end")));

    // The save counts as successful although two rows failed, because the text of the page is in
    // its file.
    ASSERT_TRUE(PageStore::SaveFile(page, context, hooks));
    // The errors are gathered in one text, links before anchors, one to a line. A link is named by
    // its text, but an anchor by its Text and not its Name: "Introduction", not "top".
    const QString errors = QStringLiteral(
        "Error saving Link reference for bad: refused\nError saving Anchor reference for Introduction: refused\n");
    EXPECT_EQ(page.SaveErrors, errors);
    EXPECT_EQ(ui.alerts, QStringList({ QStringLiteral("There were errors saving this file:\n\n") + errors }));
    EXPECT_EQ(ui.alertBeeps, QList<bool>({ false }));
    EXPECT_EQ(LinkTexts(), QStringList({ QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(AnchorNames(), QStringList({ QStringLiteral("end") }));

    // Each save starts with no errors.
    ui.alerts.clear();
    // With the triggers gone the same page saves without errors, and the refused anchor gets its
    // row from the dictionary that still holds it.
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP TRIGGER refuse_link; DROP TRIGGER refuse_anchor")));
    ASSERT_TRUE(PageStore::SaveFile(page, context, hooks));
    EXPECT_EQ(page.SaveErrors, QString());
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(AnchorNames(), QStringList({ QStringLiteral("end"), QStringLiteral("top") }));
}

// What the dictionary no longer holds is deleted at the next save.
TEST_F(PageStoreTest, RemovedAnchorLosesItsRow)
{
    page.PageAnchors = AnchorDict();
    page.PageAnchors->SetValue(QStringLiteral("a"), AnchorRef(QStringLiteral("a"), QStringLiteral("A")));
    page.PageAnchors->SetValue(QStringLiteral("b"), AnchorRef(QStringLiteral("b"), QStringLiteral("B")));
    PageStore::SavePageAnchors(page);
    page.PageAnchors->Remove(QStringLiteral("a"));
    PageStore::SavePageAnchors(page);
    EXPECT_EQ(page.SaveErrors, QString());
    EXPECT_EQ(AnchorNames(), QStringList({ QStringLiteral("b") }));
    // The count covers the whole table and shows that saving "b" a second time did not add a
    // second row for it.
    EXPECT_EQ(Column(QStringLiteral("SELECT COUNT(*) FROM AnchorsTable")), QStringList({ QStringLiteral("1") }));
}

// ---- The font update -----------------------------------------------------------------------------

TEST(PageStoreFont, SetZOVBaseFontInRTF)
{
    // The name is looked up in the font table alone and without regard to case, so the same words
    // in the text after it stay. Without a table, with a table that never closes, or with an empty
    // old name, the rtf comes back unchanged.
    const struct {
        QString rtf;
        QString oldFont;
        QString expected;
    } cases[] = {
        { QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Lucida Grande;}}Lucida Grande}"), QStringLiteral("lucida grande"),
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 System Font;}}Lucida Grande}") },
        { QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Geneva;}{\\f1 Old;}}Old}"), QStringLiteral("Old"),
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Geneva;}{\\f1 System Font;}}Old}") },
        { QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Geneva;}}Old}"), QStringLiteral("Old"),
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Geneva;}}Old}") },
        { QStringLiteral("{\\rtf1 Old}"), QStringLiteral("Old"), QStringLiteral("{\\rtf1 Old}") },
        { QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Old;}"), QStringLiteral("Old"),
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Old;}") },
        { QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Old;}}}"), QString(),
            QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Old;}}}") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageStore::SetZOVBaseFontInRTF(c.rtf, c.oldFont, QStringLiteral("System Font")), c.expected)
            << c.rtf.toStdString();
    }
}

// Only an entry whose whole name is the old font is renamed: never a font whose name merely
// starts or ends with it, never the text after the table, never a damaged table.
TEST(PageStoreFont, SetZOVBaseFontInRTFRenamesWholeNamesOnly)
{
    // The rows are raw UTF-16 literals, so the backslashes stand as they do in the file. When two
    // entries bear the old name, just the first is renamed.
    const struct {
        const char* what;
        const char16_t* rtf;
        const char16_t* oldFont;
        const char16_t* expected;
    } cases[] = {
        { "a longer name first", uR"({\rtf1{\fonttbl{\f0\fnil Helvetica Neue;}{\f1\fnil Helvetica;}}x})", u"Helvetica",
            uR"({\rtf1{\fonttbl{\f0\fnil Helvetica Neue;}{\f1\fnil New;}}x})" },
        { "only a longer name", uR"({\rtf1{\fonttbl{\f0\fnil Helvetica Neue;}}Helvetica})", u"Helvetica",
            uR"({\rtf1{\fonttbl{\f0\fnil Helvetica Neue;}}Helvetica})" },
        { "a name ending in it", uR"({\rtf1{\fonttbl{\f0\fnil MyArial;}{\f1\fnil Arial;}}x})", u"arial",
            uR"({\rtf1{\fonttbl{\f0\fnil MyArial;}{\f1\fnil New;}}x})" },
        { "the first of two", uR"({\rtf1{\fonttbl{\f0 Old;}{\f1 Old;}}x})", u"Old",
            uR"({\rtf1{\fonttbl{\f0 New;}{\f1 Old;}}x})" },
        // Entries without braces: the table ends at its own brace, not at the next "}}".
        { "unbraced entries",
            uR"({\rtf1{\fonttbl\f0\fswiss\fcharset0 Helvetica;\f1\fnil\fcharset0 Lucida Grande;}{\colortbl;}x})",
            u"Lucida Grande",
            uR"({\rtf1{\fonttbl\f0\fswiss\fcharset0 Helvetica;\f1\fnil\fcharset0 New;}{\colortbl;}x})" },
        { "unbraced, the name only in the text", uR"({\rtf1{\fonttbl\f0\fnil Geneva;}{\colortbl;}Old text {\b Old}})",
            u"Old", uR"({\rtf1{\fonttbl\f0\fnil Geneva;}{\colortbl;}Old text {\b Old}})" },
        { "blanks around the name", uR"({\rtf1{\fonttbl{\f0\fnil  Old ;}}x})", u"Old",
            uR"({\rtf1{\fonttbl{\f0\fnil  New ;}}x})" },
        // The alternate name and the panose number are no part of the name.
        { "alternate and panose groups",
            uR"({\rtf1{\fonttbl{\f0\froman{\*\panose 02020603}Times New Roman{\*\falt Old};}}x})", u"times new roman",
            uR"({\rtf1{\fonttbl{\f0\froman{\*\panose 02020603}New{\*\falt Old};}}x})" },
        { "an alternate name is not the name", uR"({\rtf1{\fonttbl{\f0\froman Times{\*\falt Old};}}x})", u"Old",
            uR"({\rtf1{\fonttbl{\f0\froman Times{\*\falt Old};}}x})" },
        { "escaped characters", uR"({\rtf1{\fonttbl{\f0\fnil Caf\'e9 \u8364?Sans;}}x})", u"Caf\u00e9 \u20acSans",
            uR"({\rtf1{\fonttbl{\f0\fnil New;}}x})" },
        { "an escaped brace in a name", uR"({\rtf1{\fonttbl{\f0\fnil A\}B;}{\f1 Old;}}x})", u"Old",
            uR"({\rtf1{\fonttbl{\f0\fnil A\}B;}{\f1 New;}}x})" },
        { "a table that never closes", uR"({\rtf1{\fonttbl{\f0 Old;}{\f1 Geneva;})", u"Old",
            uR"({\rtf1{\fonttbl{\f0 Old;}{\f1 Geneva;})" },
        { "no table", uR"({\rtf1 {\f0 Old;}})", u"Old", uR"({\rtf1 {\f0 Old;}})" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageStore::SetZOVBaseFontInRTF(
                      QString::fromUtf16(c.rtf), QString::fromUtf16(c.oldFont), QStringLiteral("New")),
            QString::fromUtf16(c.expected))
            << c.what;
    }

    // A new name that would end the entry or open a group is written as text.
    EXPECT_EQ(PageStore::SetZOVBaseFontInRTF(
                  QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Old;}}x}"), QStringLiteral("Old"), QStringLiteral("A{b}\\c;")),
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 A\\{b\\}\\\\c;}}x}"));
}

TEST_F(PageStoreTest, UpdatePageFontRewritesFontNameOnly)
{
    // Font, title, image name and description hold characters that XML has to escape, so an update
    // that decodes or encodes one of them a second time shows in the comparisons below.
    page.BaseFont = QStringLiteral("Old & Font");
    page.BaseSize = 14;
    // The size 14 appears as \fs28, since rtf counts in half points. The update must leave both as
    // they are.
    page.rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Old & Font;}}\\fs28 \u00e9 & <b>}");
    page.plainText = QStringLiteral("\u00e9 & <b>");
    page.MetaData = MetaDataInfo();
    page.MetaData->Description = QStringLiteral("d < e");
    ImageRef image;
    image.id = 1;
    image.ImageName = QStringLiteral("a&b.png");
    image.CSSStyle = QStringLiteral("x\"y");
    // The text has no tag for this image, yet its record is written: the filter by tags belongs to
    // reading a page, not to saving it.
    page.imageDict.SetValue(1, image);
    ASSERT_TRUE(PageStore::SaveFile(page, context, hooks));

    // A double quote has to be escaped in the attribute but stays as it is in the font table, and
    // both places are checked below.
    context.baseFont = QStringLiteral("New \"Font\"");
    ASSERT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    const auto doc = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(doc);
    const PageRootInfo info = PageDocument::ReadRootInfo(doc->first_child());
    EXPECT_EQ(info.textFont, QStringLiteral("New \"Font\""));
    EXPECT_EQ(info.title, QStringLiteral("Tips & Tricks"));
    EXPECT_EQ(info.fontSize, 14);
    EXPECT_EQ(PageFiles::PageRTFFromDoc(doc.get()),
        QStringLiteral("{\\rtf1{\\fonttbl{\\f0 New \"Font\";}}\\fs28 \u00e9 & <b>}"));
    // The image records are read from the XML without looking at the text, so the untagged one is
    // returned here.
    const auto loaded = PageDocument::LoadImages(doc->first_child());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Value(1).ImageName, QStringLiteral("a&b.png"));
    EXPECT_EQ(loaded->Value(1).CSSStyle, QStringLiteral("x\"y"));
    EXPECT_EQ(MetaDataInfo::LoadMetaData(doc.get()).Description, QStringLiteral("d < e"));
    // Still one line.
    EXPECT_FALSE(ReadFile(PageFile()).contains('\n'));
}

// Each update encodes the title once: a second update writes the same bytes, and the title
// reads back as it was typed, entities included.
TEST_F(PageStoreTest, UpdatePageFontEncodesTheTitleOnce)
{
    PageFileContent content;
    content.textFont = QStringLiteral("Helvetica");
    content.fontSize = 12;
    // The typed &amp; at the end is the hard part: it is text and not an entity, so it has to
    // reach the file as &amp;amp; and come back as typed.
    content.title = QStringLiteral("R&D <2> \"caf\u00e9\" &amp;");
    content.rtf = QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Helvetica;}}x}");
    content.plainText = QStringLiteral("x");
    const auto doc = PageDocument::Build(content);
    ASSERT_TRUE(PageDocument::Write(PageFile(), doc.get()));

    // The first update changes the font, so the bytes to compare with are taken after it and not
    // before.
    ASSERT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    const QByteArray once = ReadFile(PageFile());
    EXPECT_TRUE(once.contains("title=\"R&amp;D &lt;2&gt; &quot;caf&#233;&quot; &amp;amp;\"")) << once.toStdString();
    ASSERT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    // With the font already in place the second update must change nothing; a title encoded twice
    // would grow by another "amp;" here.
    EXPECT_EQ(ReadFile(PageFile()), once);
    EXPECT_EQ(PageFiles::GetPageRootAttribute(PageFile(), QStringLiteral("title")), content.title);
    EXPECT_EQ(PageFiles::GetPageRootAttribute(PageFile(), QStringLiteral("textfont")), QStringLiteral("System Font"));
}

TEST_F(PageStoreTest, UpdatePageFontOnOlderAndMissingFiles)
{
    // A page without a file has no font to change, so the update counts as done and must not
    // create the file.
    EXPECT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    EXPECT_FALSE(QFileInfo::exists(PageFile()));

    // Neither "textfont" nor "font": the attribute is added and the text left as it was.
    ASSERT_TRUE(WriteFile(PageFile(),
        "<root ZOVFileVersion=\"5\" title=\"A &amp; B\"><![CDATA[{\\rtf1{\\fonttbl{\\f0 Geneva;}}x}]]></root>"));
    // With no old name to look for, the update cannot tell which table entry is the base font, so
    // Geneva stays.
    ASSERT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    auto doc = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(doc);
    EXPECT_EQ(PageDocument::ReadRootInfo(doc->first_child()).textFont, QStringLiteral("System Font"));
    EXPECT_EQ(PageDocument::ReadRootInfo(doc->first_child()).title, QStringLiteral("A & B"));
    EXPECT_EQ(PageFiles::PageRTFFromDoc(doc.get()), QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Geneva;}}x}"));

    // The older "font" names the font to replace.
    ASSERT_TRUE(WriteFile(PageFile(), "<root font=\"Geneva\"><![CDATA[{\\rtf1{\\fonttbl{\\f0 Geneva;}}x}]]></root>"));
    // Here the old name is known, so the table entry is renamed as well.
    ASSERT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    doc = PageFiles::GetXMLDocForFile(PageFile());
    ASSERT_TRUE(doc);
    EXPECT_EQ(PageFiles::PageRTFFromDoc(doc.get()), QStringLiteral("{\\rtf1{\\fonttbl{\\f0 System Font;}}x}"));

    // A new page: no text node but the empty element, which is kept.
    ASSERT_TRUE(PageDocument::MakeFileForRef(context, node.get()));
    context.baseFont = QStringLiteral("Other");
    // The title survives an update of a page that has no text yet.
    ASSERT_TRUE(PageStore::UpdatePageFont(context, node.get()));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(PageFile(), QStringLiteral("textfont")), QStringLiteral("Other"));
    EXPECT_EQ(PageFiles::GetPageRootAttribute(PageFile(), QStringLiteral("title")), QStringLiteral("Tips & Tricks"));

    // A root without children cannot be updated.
    ASSERT_TRUE(WriteFile(PageFile(), "<root textfont=\"Geneva\"/>"));
    // This differs from the new page above, whose root has at least the empty element.
    EXPECT_FALSE(PageStore::UpdatePageFont(context, node.get()));
}

// The book-wide update lists the pages it could not update: a page whose file is there but cannot
// be read keeps its old font and must not be reported as done.
TEST_F(PageStoreTest, UpdatePageFontReportsPagesThatCannotBeRead)
{
    struct Case {
        const char* what;
        QByteArray content; // written as the page file unless empty
        bool folderInstead; // a folder where the page file should be
        bool updated;
    };
    // The first row counts as updated because there is nothing to do. The others have something at
    // the page's path that cannot be read as a page, and they must return false.
    const Case cases[] = {
        { "no page file", {}, false, true },
        { "not XML", "this is no page <<<", false, false },
        { "cut short", "<root textfont=\"Geneva\"><![CDATA[{\\rtf1", false, false },
        { "a folder in its place", {}, true, false },
    };
    for (const Case& c : cases) {
        // The row before may have left a file or a folder at this path. QFile::remove does not
        // delete a folder, so both calls are needed to start clean.
        QFile::remove(PageFile());
        QDir(PageFile()).removeRecursively();
        if (c.folderInstead) {
            ASSERT_TRUE(QDir().mkpath(PageFile()));
        } else if (!c.content.isEmpty()) {
            ASSERT_TRUE(WriteFile(PageFile(), c.content));
        }
        EXPECT_EQ(PageStore::UpdatePageFont(context, node.get()), c.updated) << c.what;
        if (!c.content.isEmpty()) {
            // What cannot be read is not written either: the damaged file keeps its bytes, so the
            // writer can still rescue it.
            EXPECT_EQ(ReadFile(PageFile()), c.content) << c.what;
        }
        // Something exists at the path exactly when the row put it there, which also shows that
        // the first row created no file.
        EXPECT_EQ(QFileInfo::exists(PageFile()), !c.content.isEmpty() || c.folderInstead) << c.what;
    }

    // No node, or a book whose source folder cannot be reached: nothing was updated.
    EXPECT_FALSE(PageStore::UpdatePageFont(context, nullptr));
    // The source folder is held by the context and by the book, so both are emptied.
    context.SourceFolder.clear();
    book->SrcFolder(QString());
    EXPECT_FALSE(PageStore::UpdatePageFont(context, node.get()));
}

} // namespace

namespace {

// A page file as another system wrote it, in the encoding its declaration names.
QByteArray PageInEncoding(const char* encoding, const QString& text, const QString& keywords)
{
    // The declaration names the same encoding the bytes are written in. The XML is put together as
    // a QString first, so the text is encoded in one go.
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"") + QString::fromLatin1(encoding)
        + QStringLiteral("\"?><root title=\"Tips &amp; Tricks\" textfont=\"Geneva\" fontsize=\"12\"><![CDATA[") + text
        + QStringLiteral("]]><metadata indexing=\"0\"><keywords><![CDATA[") + keywords
        + QStringLiteral("]]></keywords><description><![CDATA[]]></description></metadata></root>");
    QStringEncoder encoder(encoding);
    // encode() gives back a proxy that refers to the encoder; turning it into a QByteArray in the
    // return does the work while the encoder still exists.
    return encoder.encode(xml);
}

TEST_F(PageStoreTest, PageInAnotherEncodingIsReadAndSavedAsItWasMeant)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl}{\\colortbl;}\\uc0 \\cf0 Caf\u00e9 cr\u00e8me}");
    const QString keywords = QStringLiteral("caf\u00e9, \u00ab cr\u00e8me \u00bb");
    // The two encodings disagree on the accents: é is byte E9 in windows-1252 and 8E in macintosh.
    // A reader that ignored the declaration would get at least one of them wrong.
    for (const char* encoding : { "windows-1252", "macintosh" }) {
        SCOPED_TRACE(encoding);
        ASSERT_TRUE(WriteFile(PageFile(), PageInEncoding(encoding, rtf, keywords)));
        PageData read;
        read.SourceRef = node;
        read.book = book.get();
        QString refusal;
        // The third argument receives the reason when the file is refused, and it is printed if
        // the read fails.
        const auto doc = PageFiles::GetXMLDocForFile(PageFile(), nullptr, &refusal);
        ASSERT_TRUE(doc) << refusal.toStdString();
        ASSERT_TRUE(PageStore::ReadRTFXML(read, doc->first_child(), true, hooks));
        EXPECT_EQ(read.rtf, rtf);
        ASSERT_TRUE(read.MetaData);
        EXPECT_EQ(read.MetaData->Keywords, keywords);

        read.MetaData->Dirty = true;
        ASSERT_TRUE(PageStore::SaveFile(read, context, hooks));
        const QByteArray saved = ReadFile(PageFile());
        // Character 65533 is U+FFFD, which a decoder puts in for bytes it cannot read. It must not
        // appear either as a number or as itself.
        EXPECT_FALSE(saved.contains("&#65533;"));
        EXPECT_FALSE(QString::fromUtf8(saved).contains(QChar::ReplacementCharacter));
        // Whatever encoding the page came in, it is saved as UTF-8 and declared as such, so later
        // reads need no conversion.
        EXPECT_TRUE(saved.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        const auto again = PageFiles::GetXMLDocForFile(PageFile());
        ASSERT_TRUE(again);
        // Text and keywords are compared once more from the saved file, as a save could still
        // spoil what was read correctly.
        EXPECT_EQ(PageFiles::PageRTFFromDoc(again.get()), rtf);
        EXPECT_EQ(MetaDataInfo(again->first_child().child("metadata")).Keywords, keywords);
    }
    EXPECT_TRUE(ui.alerts.isEmpty());
}

// A page whose bytes are not text in its encoding is not read, and the writer hears which file
// and which encoding, once.
TEST_F(PageStoreTest, PageInAnEncodingThatCannotBeReadIsToldAndKept)
{
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><root title=\"T\"><![CDATA[x]]></root>";
    ASSERT_TRUE(WriteFile(PageFile(), bytes));
    QString refusal;
    // Reading by path hands the reason back to the caller, and the refusal names the encoding.
    EXPECT_FALSE(PageFiles::GetXMLDocForFile(PageFile(), nullptr, &refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("\"x-unheard-of\""))) << refusal.toStdString();
    EXPECT_FALSE(PageFiles::GetXMLDocForFolderRef(context, node.get()));
    // The second call is deliberate: opening the same page again must fail as before but must not
    // bring up a second alert.
    EXPECT_FALSE(PageFiles::GetXMLDocForFolderRef(context, node.get()));
    ASSERT_EQ(ui.alerts.size(), 1);
    // The alert names the page by its title as well as by its file, so the writer can find it in
    // the book and on disk.
    EXPECT_TRUE(ui.alerts.first().contains(QStringLiteral("Tips & Tricks"))) << ui.alerts.first().toStdString();
    EXPECT_TRUE(ui.alerts.first().contains(PageFile())) << ui.alerts.first().toStdString();
    EXPECT_EQ(ReadFile(PageFile()), bytes);
}

} // namespace

namespace {

// A save that the disk cannot take tells, in one message, that the text of the page and its
// links were not saved, naming the page file, the database and the system's reason; the file
// and the rows stay as they were.
TEST_F(PageStoreTest, ASaveTheDiskCannotTakeSaysWhatWasNotSavedAndWhy)
{
    page.rtf = QStringLiteral("{\\rtf1 first}");
    page.plainText = QStringLiteral("first");
    // A first save without the limit gives the file that the failed save must leave untouched.
    ASSERT_TRUE(PageStore::SaveFile(page, context, hooks));
    const QByteArray before = ReadFile(PageFile());
    const QString database = db->ConnectedFile();

    // The 20000 characters push the page far beyond the 1024 bytes allowed below, so the write has
    // to fail on size.
    page.rtf = QStringLiteral("{\\rtf1 ") + QString(20000, u'x') + QStringLiteral(" link}");
    page.plainText = QString(20000, u'x') + QStringLiteral(" link");
    page.PageLinks = LinkDict();
    page.PageLinks->SetValue(QStringLiteral("link"), Link(QStringLiteral("link"), QStringLiteral("100002")));
    Detect({ QStringLiteral("link") });
    // A link and an anchor are set so that the failed save has rows to write as well, and their
    // absence afterwards means something.
    page.PageAnchors = AnchorDict();
    page.PageAnchors->SetValue(QStringLiteral("top"), AnchorRef(QStringLiteral("top"), QStringLiteral("first")));
    ui.alerts.clear();
    bool saved = true;
    {
        // The limit lives in this block for the length of the save, so the checks that follow read
        // the file and the database outside it.
        const FileSizeLimit limit(1024);
        saved = PageStore::SaveFile(page, context, hooks);
    }
    EXPECT_FALSE(saved);
    // The file and the rows fail together, yet the writer gets one alert that covers both.
    ASSERT_EQ(ui.alerts.size(), 1);
    const QString alert = ui.alerts.first();
    EXPECT_TRUE(alert.startsWith(QStringLiteral("There was a problem saving this file.\n\nThe text of the page was not "
                                                "saved in \"")
        + PageFile() + QStringLiteral("\": File too large")))
        << alert.toStdString();
    EXPECT_TRUE(alert.contains(QStringLiteral("were not saved in the index database \"") + database))
        << alert.toStdString();
    EXPECT_TRUE(alert.contains(QStringLiteral("(File too large)"))) << alert.toStdString();
    // A savepoint is an inner step of the database work; the message gives the system's reason and
    // not the step that failed.
    EXPECT_FALSE(alert.contains(QStringLiteral("savepoint"))) << alert.toStdString();
    // The earlier text is still there in full, so the failed write did not cut the old file short.
    EXPECT_EQ(ReadFile(PageFile()), before);
    EXPECT_TRUE(LinkTexts().isEmpty());
    EXPECT_TRUE(AnchorNames().isEmpty());
}

} // namespace
