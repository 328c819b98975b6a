/*
 * Generates books with BookGenerator, opens them through the model classes and checks that files,
 * database rows and page text agree. ExpectBookOpens does most of the work: it checks the folder
 * layout, opens the settings and the database, walks the tree page by page and adds what it finds
 * to a BookFeatures, which ExpectEveryFeature then judges. PlainTextOf reads the stored RTF
 * without help from the model, and link, anchor and image checks rest on its text. Snapshot and
 * Generate serve the tests that write the same book twice, and the sample tests hold the committed
 * book to the same standard.
 */
#include "BookGenerator.h"
#include "PngWriter.h"

#include "TestPrompts.h"
#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/FolderRef.h"
#include "model/HierListReader.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "model/PageMarkup.h"
#include "model/PageStore.h"
#include "platform/Database.h"
#include "rtf/RTFField.h"
#include "rtf/RTFHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads stored page RTF by the plain rules of RTF, apart from the writer: a control word ends
// at a blank (which it takes) or at any other non-letter, non-digit character; "\par" is a line
// end and "\uN" the character N.
QString PlainTextOf(const QString& rtf)
{
    const qsizetype body = rtf.indexOf(QStringLiteral("\\uc0 "));
    if (body < 0 || !rtf.endsWith(u'}'))
        return {};
    QString out;
    // Leaves the closing brace of the document out of the text.
    const qsizetype end = rtf.size() - 1;
    for (qsizetype i = body + 5; i < end; ++i) {
        const QChar c = rtf.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        const QChar next = i + 1 < end ? rtf.at(i + 1) : QChar();
        // An escaped backslash or brace is text. It must be handled before control words, or the
        // second backslash of a pair would be read as the start of a new word.
        if (next == u'\\' || next == u'{' || next == u'}') {
            out += next;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // Only ASCII letters belong to a control word. isLetter alone would also accept a Chinese
        // character that follows \par directly and swallow it into the word.
        while (j < end && rtf.at(j).isLetter() && rtf.at(j).unicode() < 0x80)
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        const qsizetype digits = j;
        while (j < end && (rtf.at(j).isDigit() || (j == digits && rtf.at(j) == u'-')))
            ++j;
        const QString number = rtf.mid(digits, j - digits);
        // Takes one blank and no more: the second blank of "\b0  x" is text and stays.
        if (j < end && rtf.at(j) == u' ')
            ++j;
        if (word == u"par")
            out += u'\n';
        else if (word == u"u")
            out += QString::fromUcs4(std::u32string(1, char32_t(number.toUInt())).c_str(), 1);
        // The loop adds one again, so reading goes on at j, the first character after the control
        // word.
        i = j - 1;
    }
    return out;
}

QSize PngSize(const QString& file)
{
    const QByteArray png = TestSupport::ReadFile(file);
    // 33 bytes are the signature (8), the length and type of the first chunk (4 + 4), its 13 data
    // bytes and its checksum (4). With that length checked, the reads below stay inside the data.
    if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)) || png.size() < 33 || png.mid(12, 4) != "IHDR")
        return {};
    // The checksum stands at 8 + 4 + 4 + 13 = 29 and covers 17 bytes from offset 12: the chunk's
    // type and its data, but not its length. The data starts with width and height, at 16 and 20.
    const quint32 crc = qFromBigEndian<quint32>(png.constData() + 29);
    if (crc != PngWriter::Crc32(png.mid(12, 17)))
        return {};
    return QSize(
        int(qFromBigEndian<quint32>(png.constData() + 16)), int(qFromBigEndian<quint32>(png.constData() + 20)));
}

QString SettingsFileIn(const QString& folder)
{
    const QStringList files = QDir(folder).entryList({ QStringLiteral("*.zo5i") }, QDir::Files);
    // No settings file and more than one give the same empty answer, so a caller that needs
    // exactly one has a single case to test.
    return files.size() == 1 ? QDir(folder).filePath(files.first()) : QString();
}

// What a whole book shows, so that a test can ask whether every feature is there.
struct BookFeatures {
    QSet<QString> fonts;
    QSet<quint32> colours;
    bool bold = false, italic = false, underline = false, centred = false;
    bool nonAscii = false, cjk = false, emoji = false;
    // These add up over all pages of the book, with one step for each link, anchor, image or
    // placeholder found.
    int pageLinks = 0, anchorLinks = 0, webLinks = 0, anchors = 0, images = 0, placeholders = 0;
    // These two count pages: a page with several raw tables adds one.
    int rawTables = 0, metaData = 0;
};

// Opens the book in folder the way the application does and checks every page against its rows.
void ExpectBookOpens(const QString& folder, int chapters, int pages, BookFeatures* features)
{
    const QString canonical = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString settingsFile = SettingsFileIn(folder);
    ASSERT_FALSE(settingsFile.isEmpty()) << "no single settings file in " << folder.toStdString();
    // The settings file and the library stay apart from the source folder, which holds the rest.
    const QString source = canonical + QStringLiteral("/pages");
    // Hidden entries are listed too, so a leftover hidden file fails the comparison as well. Both
    // lists are sorted before they are joined, because the expected names are not written in any
    // fixed order.
    QStringList top = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected { QStringLiteral("pages"), QFileInfo(settingsFile).fileName(),
        BookGenerator::PlaceholderLibraryName() };
    top.sort();
    expected.sort();
    EXPECT_EQ(top.join(u'|').toStdString(), expected.join(u'|').toStdString());

    // Alerts raised by the model are gathered here, and the last check of this function expects
    // that there were none.
    TestPrompts ui;
    ModelContext context;
    context.prompts = &ui;
    auto book = std::make_shared<BookSettings>(settingsFile);
    context.CurrentBook = book;
    ASSERT_TRUE(book->Read(context));
    EXPECT_EQ(book->Target(), QStringLiteral("Web Browser"));
    EXPECT_EQ(book->SrcFolder(), source);
    EXPECT_EQ(book->DestFolder(), canonical + QStringLiteral("-site")) << "the site goes beside the book";
    EXPECT_EQ(book->ImageFolder, source + QStringLiteral("/images"));
    EXPECT_EQ(QFileInfo(book->DBFile()).path(), source);

    ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context)) << ui.alerts.join(u'\n').toStdString();
    HierListReader reader(book->DB(), nullptr, book->IndexFileID, book->IndexFileName);
    const FolderRefPtr root = reader.LoadHierarchy();
    ASSERT_TRUE(root);
    EXPECT_TRUE(reader.IndexRowFound());
    // The index row is not part of this number. With 4 chapters and 30 pages the reader counts 34
    // rows, while the flat list below holds 35 nodes because the root is in it.
    EXPECT_EQ(reader.RowsRead(), chapters + pages);
    EXPECT_EQ(root->Count(), chapters);
    int pagesInChapters = 0;
    // Everything directly below the root has to be a chapter. How the pages are spread over the
    // chapters is left open; only their sum is fixed.
    for (const qint32 key : root->SortedKeys()) {
        EXPECT_TRUE(root->Value(key)->directory);
        pagesInChapters += root->Value(key)->Count();
    }
    EXPECT_EQ(pagesInChapters, pages);
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    ASSERT_EQ(nodes.size(), 1 + chapters + pages);

    DictionaryItemXMLDoc library(
        QDir(folder).filePath(BookGenerator::PlaceholderLibraryName()), DictionaryItemXMLDoc::kPlaceholder);
    library.Read();
    ASSERT_TRUE(library.isValid);
    // Collected once for the whole book, so that each placeholder found in a page's text can be
    // looked up by name.
    QSet<QString> placeholderNames;
    for (const auto& item : std::as_const(library.items))
        placeholderNames.insert(item->KeyName());

    PageEditorHooks hooks;
    hooks.folders = BookFolderState { true, book->ImageFolder, book->SrcFolder() };
    // ReadRTFXML gets its plain text from the same function as the checks here, so both speak of
    // the same text and positions.
    hooks.rtfToPlainText = PlainTextOf;

    QMap<qint32, QStringList> anchorsByPage;
    // A link can lead to a page that comes later in the list, so its anchor can't be looked up
    // yet. The targets are kept until the loop has gathered the anchors of every page.
    QList<std::pair<qint32, QString>> anchorTargets;
    for (const FolderRefPtr& node : std::as_const(nodes)) {
        SCOPED_TRACE(QString::number(node->id).toStdString());
        const auto doc = PageFiles::GetXMLDocForFile(node->SourceFile(context));
        ASSERT_TRUE(doc) << "page file does not parse";
        const pugi::xml_node pageRoot = doc->first_child();
        const PageRootInfo info = PageDocument::ReadRootInfo(pageRoot);
        EXPECT_EQ(info.version, 5);
        EXPECT_EQ(info.title, node->name);
        EXPECT_EQ(info.isIndex, node->isIndex);
        EXPECT_GT(info.fontSize, 0);
        // The page editor's base font: opening a page does not rewrite the book.
        EXPECT_EQ(info.textFont, QStringLiteral("Lucida Grande"));

        const QString rtf = PageDocument::PageText(pageRoot);
        ASSERT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil ")));
        const QString plain = PlainTextOf(rtf);
        ASSERT_FALSE(plain.isEmpty());
        // Both this value and the alignments below are worked out from the independently read
        // text, so a paragraph lost or added on either side shows up here.
        EXPECT_EQ(info.carriageReturns, PageDocument::CarriageReturnsValue(plain));
        // One entry for each line of the text, parted by slashes: a page of three lines needs
        // three entries.
        const QStringList alignments = info.paragraphAlignment.split(u'/');
        EXPECT_EQ(alignments.size(), PageDocument::SplitLines(plain).size());

        // Links: each row's text stands at its position, and the editor's scanner finds a link
        // run exactly there.
        PageData data;
        data.SourceRef = node;
        data.book = book.get();
        PageStore::ReadPageLinks(data, book.get());
        PageStore::ReadPageAnchors(data, book.get());
        ASSERT_TRUE(data.PageLinks && data.PageAnchors);
        EXPECT_FALSE(data.PageLinks->IsEmpty());
        // Start positions of the links by the database, to be held against those the scanner finds
        // in the RTF.
        QSet<qint32> rowStarts;
        for (const auto& [text, link] : *data.PageLinks) {
            // TextStart counts from 1 and mid from 0: a link that opens the page has TextStart 1
            // and is read from 0. Positions are UTF-16 units, so an emoji before a link moves it
            // by two.
            EXPECT_EQ(plain.mid(link.TextStart - 1, link.TextLen), link.LinkText) << link.LinkText.toStdString();
            rowStarts.insert(link.TextStart);
            // LinkID has two forms: the address itself for a web link, and the target page's id in
            // digits for a link inside the book.
            if (link.isWebLink) {
                EXPECT_TRUE(link.WebURL.startsWith(QStringLiteral("https://")));
                EXPECT_EQ(link.LinkID, link.WebURL);
                ++features->webLinks;
            } else {
                EXPECT_TRUE(link.WebURL.isEmpty());
                EXPECT_TRUE(root->FindChildByID(link.LinkID.toInt())) << "link to a page not in the book";
                if (link.anchor.isEmpty()) {
                    ++features->pageLinks;
                } else {
                    anchorTargets.append({ link.LinkID.toInt(), link.anchor });
                    ++features->anchorLinks;
                }
            }
        }
        // Reads the RTF a second way, through the styles the editor would see, without using the
        // rows.
        const RTFField field(rtf, info.textFont, info.fontSize);
        QSet<qint32> scannedStarts;
        for (const auto& [start, kind] : field.Styles()) {
            if (kind == u"Link")
                scannedStarts.insert(start);
        }
        // Equal sets rule out both errors: a row whose text is not styled as a link, and a styled
        // run that has no row. Only the starts are compared here, not the lengths.
        EXPECT_EQ(scannedStarts, rowStarts);

        // Anchors: the rows are the anchor tags of the text, in order.
        QStringList tagged;
        // Names are kept as a list and not a set, so that a wrong order or a repeated name in the
        // text also fails the comparison with the rows.
        for (const PageMarkup::Construct& anchor : PageMarkup::FindConstructs(plain, PageMarkup::Kind::Anchor))
            tagged.append(anchor.name);
        QStringList rows;
        for (const auto& [name, anchor] : *data.PageAnchors) {
            EXPECT_EQ(anchor.pageID, node->id);
            rows.append(name);
        }
        EXPECT_EQ(rows, tagged);
        anchorsByPage.insert(node->id, rows);
        features->anchors += int(rows.size());

        for (const PageMarkup::Construct& placeholder :
            PageMarkup::FindConstructs(plain, PageMarkup::Kind::Placeholder)) {
            EXPECT_TRUE(placeholderNames.contains(placeholder.name)) << placeholder.name.toStdString();
            ++features->placeholders;
        }

        EXPECT_EQ(PageMarkup::UnmatchedZOVHTMLTag(plain), 0);
        for (const PageMarkup::PageReference& reference : PageMarkup::FindPageReferences(plain))
            EXPECT_TRUE(root->FindChildByID(reference.pageId)) << "raw HTML links to a missing page";
        if (plain.contains(QStringLiteral("<table")) && !PageMarkup::FindZOVHTMLSections(plain).isEmpty())
            ++features->rawTables;

        // Images: every tag has its record and its file, and the record knows the picture's size.
        PageData images;
        // A PageData of its own, apart from the one that holds the links and anchors, so that the
        // two reads do not mix.
        images.SourceRef = node;
        ASSERT_TRUE(PageStore::ReadRTFXML(images, pageRoot, false, hooks));
        EXPECT_TRUE(images.badImages.isEmpty()) << images.badImages.join(u'\n').toStdString();
        EXPECT_EQ(images.imageDict.Count(), PageStore::ImageTagIds(plain).size());
        for (const auto& [id, image] : images.imageDict) {
            // PngSize gives QSize(-1, -1) for data that is not a sound PNG header, so this one
            // comparison catches a damaged picture as well as a record with the wrong size.
            const QSize size = PngSize(QDir(book->ImageFolder).filePath(image.ImageName));
            EXPECT_EQ(size, QSize(image.Width, image.Height)) << image.ImageName.toStdString();
            ++features->images;
        }

        const auto meta = MetaDataInfo::FromPageDocument(doc.get());
        // A page need not have metadata. It counts only when keywords and description are both
        // filled in.
        if (meta && !meta->Keywords.isEmpty() && !meta->Description.isEmpty())
            ++features->metaData;

        for (const QString& font : RTFHelpers::RTFParseFonts(rtf).Values())
            features->fonts.insert(font);
        for (const Color colour : RTFHelpers::RTFParseColors(rtf))
            features->colours.insert(colour.rgb);
        static const QRegularExpression bold(QStringLiteral("\\\\b(?=[\\\\ ])"));
        static const QRegularExpression italic(QStringLiteral("\\\\i(?=[\\\\ ])"));
        static const QRegularExpression underline(QStringLiteral("\\\\ul(?=[\\\\ ])"));
        features->bold = features->bold || rtf.contains(bold);
        features->italic = features->italic || rtf.contains(italic);
        features->underline = features->underline || rtf.contains(underline);
        // The entries were split at the slashes, so this looks for an entry that is exactly 2; an
        // entry 12 would not match.
        features->centred = features->centred || alignments.contains(QStringLiteral("2"));
        for (const QChar c : plain) {
            features->nonAscii = features->nonAscii || c.unicode() > 0x7F;
            features->cjk = features->cjk || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
            // Characters above U+FFFF take two units in a QString, and the first of them is a high
            // surrogate. Any such character sets this flag.
            features->emoji = features->emoji || c.isHighSurrogate();
        }
    }
    for (const auto& [page, anchor] : anchorTargets)
        EXPECT_TRUE(anchorsByPage.value(page).contains(anchor))
            << "anchor link to a missing anchor " << anchor.toStdString();
    EXPECT_TRUE(ui.alerts.isEmpty()) << ui.alerts.join(u'\n').toStdString();
}

void ExpectEveryFeature(const BookFeatures& f)
{
    // The numbers are totals for the book, so one page that shows a feature is enough. Only books
    // of some size are held to this: the book of one page is opened and checked but not passed
    // here.
    EXPECT_GE(f.fonts.size(), 3);
    EXPECT_GE(f.colours.size(), 4);
    EXPECT_TRUE(f.bold && f.italic && f.underline && f.centred);
    EXPECT_TRUE(f.nonAscii && f.cjk && f.emoji);
    EXPECT_GT(f.pageLinks, 0);
    EXPECT_GT(f.anchorLinks, 0);
    EXPECT_GT(f.webLinks, 0);
    EXPECT_GT(f.anchors, 0);
    EXPECT_GT(f.images, 0);
    EXPECT_GT(f.placeholders, 0);
    EXPECT_GT(f.rawTables, 0);
    EXPECT_GT(f.metaData, 0);
}

// Every file of the book by its path inside the folder; the database as its rows without the
// times the model stamps.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // The database is compared by content, because its bytes would differ with the stamped
        // times even when the book is the same.
        if (!relative.endsWith(QStringLiteral(".zodb")))
            files.insert(relative, TestSupport::ReadFile(path));
        else {
            Database db;
            if (!db.Connect(path, false))
                continue;
            QByteArray rows;
            for (const char* table : { "FolderRefs", "LinksTable", "AnchorsTable", "DocumentFonts", "FileInfoTable" }) {
                // A fixed order makes two snapshots comparable; it also makes the order in which
                // rows were inserted part of the comparison.
                auto rs = db.SQLSelect(
                    QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table) + QStringLiteral(" ORDER BY rowid"));
                for (; rs && !rs->AtEnd(); rs->MoveNext()) {
                    // Columns count from 1. The tab after each field and the line end after each
                    // row keep the borders visible: without them the fields "ab", "c" and "a",
                    // "bc" would look alike.
                    for (int c = 1; c <= rs->FieldCount(); ++c) {
                        const QString name = rs->FieldName(c);
                        if (name.compare(QStringLiteral("lastsave"), Qt::CaseInsensitive) != 0
                            && name.compare(QStringLiteral("LastUpdate"), Qt::CaseInsensitive) != 0)
                            rows += rs->TextField(c).toUtf8() + '\t';
                    }
                    rows += '\n';
                }
            }
            files.insert(relative, rows);
        }
    }
    return files;
}

bool Generate(const QString& folder, int pages, int chapters, quint32 seed, QString* error = nullptr,
    BookReport* report = nullptr)
{
    BookOptions options;
    options.folder = folder;
    options.pages = pages;
    options.chapters = chapters;
    options.seed = seed;
    BookReport written;
    QString message;
    // Message and report are copied out whether or not this succeeds, so a caller can read the
    // reason for a refusal. Options not set here, such as the title, keep their defaults.
    const bool ok = BookGenerator::Generate(options, &written, &message);
    if (error != nullptr)
        *error = message;
    if (report != nullptr)
        *report = written;
    return ok;
}

} // namespace

TEST(PlainTextOf, ReadsTheStoredForm)
{
    EXPECT_EQ(PlainTextOf(QStringLiteral(
                  "{\\rtf1{\\fonttbl}{\\colortbl;}\\uc0 \\ql\\b\\f0 Gr\\u246\\u223 e\\par\\b0  x\\\\\\{}")),
        QString::fromUtf16(u"Gr\u00f6\u00dfe\n x\\{"));
}

TEST(BookGenerator, ThirtyPageBookOpensThroughTheModel)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("book"));
    QString error;
    BookReport report;
    ASSERT_TRUE(Generate(folder, 30, 4, 11, &error, &report)) << error.toStdString();

    BookFeatures features;
    ExpectBookOpens(folder, 4, 30, &features);
    ExpectEveryFeature(features);
    // The test never makes this folder, so it has to come from the generator.
    EXPECT_TRUE(QFileInfo(temp.filePath(QStringLiteral("book-site"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("book/output"))));
    EXPECT_EQ(report.settingsFile, SettingsFileIn(folder));
    EXPECT_EQ(report.sourceFolder, QDir(folder).filePath(QStringLiteral("pages")));
    EXPECT_EQ(QFileInfo(report.databaseFile).path(), report.sourceFolder);
    // The index and the chapters have page files of their own, so 30 pages make 35 files. The next
    // line counts them on disk, so that the report is not simply believed.
    EXPECT_EQ(report.pageFiles, 1 + 4 + 30);
    EXPECT_EQ(QDir(report.sourceFolder).entryList({ QStringLiteral("*.xml") }, QDir::Files).size(), report.pageFiles);
}

TEST(BookGenerator, DefaultChaptersGrowWithTheBook)
{
    // The values agree with the rounded square root of the page count: 10 pages, root 3.16, give 3
    // chapters.
    EXPECT_EQ(BookGenerator::DefaultChapterCount(1), 1);
    EXPECT_EQ(BookGenerator::DefaultChapterCount(10), 3);
    EXPECT_EQ(BookGenerator::DefaultChapterCount(10000), 100);

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QString error;
    // Zero chapters leaves the number to the generator, which makes one for a single page. This is
    // the smallest book there is.
    ASSERT_TRUE(Generate(temp.path() + QStringLiteral("/one"), 1, 0, 3, &error)) << error.toStdString();
    BookFeatures features;
    ExpectBookOpens(temp.path() + QStringLiteral("/one"), 1, 1, &features);
}

TEST(BookGenerator, SameSeedSameBookOtherSeedOtherBook)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The same path each time: the settings file stores the book's absolute locations.
    const QString folder = temp.filePath(QStringLiteral("book"));

    ASSERT_TRUE(Generate(folder, 12, 3, 5));
    const QMap<QString, QByteArray> first = Snapshot(folder);
    // The generator refuses a folder that is not empty, so the first book must be gone before the
    // second is written to the same path.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(Generate(folder, 12, 3, 5));
    const QMap<QString, QByteArray> second = Snapshot(folder);
    // The loop below walks only the first snapshot. Without this line a file that only the second
    // book has would go unnoticed.
    EXPECT_EQ(first.keys(), second.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        EXPECT_TRUE(second.value(it.key()) == it.value()) << it.key().toStdString() << " differs";

    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(Generate(folder, 12, 3, 6));
    const QMap<QString, QByteArray> other = Snapshot(folder);
    int differing = 0;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        // Only .xml files count, so a different database or settings file alone does not satisfy
        // the test. A file that the other book lacks is compared with an empty value and counts as
        // different if it has content.
        if (it.key().endsWith(QStringLiteral(".xml")) && other.value(it.key()) != it.value())
            ++differing;
    }
    // The book has 16 page files: 12 pages, 3 chapters and the index. At least 11 files must
    // change with the seed, which leaves room for a few that happen to be equal.
    EXPECT_GT(differing, 10);
}

TEST(BookGenerator, RefusesWhatWouldNotGiveTheBookTheSeedDescribes)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A single foreign file is enough for a refusal. It carries the name of a page file, so a
    // generator that went ahead could overwrite it; the checks below make sure that its content is
    // kept and that no settings file was added.
    const QString stray = temp.filePath(QStringLiteral("100000.xml"));
    ASSERT_TRUE(TestSupport::WriteFile(stray, "keep me"));

    QString error;
    EXPECT_FALSE(Generate(temp.path(), 5, 1, 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not empty"))) << error.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(stray), QByteArray("keep me"));
    EXPECT_TRUE(SettingsFileIn(temp.path()).isEmpty());

    // This folder does not exist yet, so the refusals that follow can't be blamed on its content.
    const QString empty = temp.filePath(QStringLiteral("empty"));
    EXPECT_FALSE(Generate(empty, 0, 1, 1, &error));
    EXPECT_FALSE(Generate(empty, 3, 4, 1, &error));
    // Four chapters for three pages are too many. The wording matters: had the refusal before this
    // one left files behind, the message would be about a folder that is not empty.
    EXPECT_TRUE(error.contains(QStringLiteral("chapters"))) << error.toStdString();

    BookOptions badTitle;
    badTitle.folder = empty;
    badTitle.title = QStringLiteral("a/b");
    EXPECT_FALSE(BookGenerator::Generate(badTitle, nullptr, &error));
}

// The committed sample opens from wherever it is copied to: its settings find their folders
// through the locations relative to the settings file.
TEST(SampleBook, OpensThroughTheModelAndShowsEveryFeature)
{
    const QString sample = QStringLiteral(QUILLORY_SAMPLE_BOOK);
    ASSERT_TRUE(QFileInfo(sample).isDir()) << "missing " << sample.toStdString();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The checks run on a copy, so whatever opening does to the database leaves the committed
    // files alone.
    const QString copy = temp.filePath(QStringLiteral("sample-book"));
    QDirIterator it(sample, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The iterator visits files only, so an empty folder would not be copied. Nothing here
        // makes the folders in between; WriteFile has to do that.
        ASSERT_TRUE(
            TestSupport::WriteFile(copy + u'/' + QDir(sample).relativeFilePath(path), TestSupport::ReadFile(path)));
    }
    // The book's site folder lies beside it and does not travel with it.
    QDir().mkpath(copy + QStringLiteral("-site"));

    BookFeatures features;
    ExpectBookOpens(copy, 3, 10, &features);
    ExpectEveryFeature(features);
}

// The committed sample is what its documented command writes: the same files, and the same page
// files and library byte for byte (the settings and the database hold the folder and the time).
TEST(SampleBook, HoldsWhatTheGeneratorWritesAndNothingElse)
{
    const QString sample = QStringLiteral(QUILLORY_SAMPLE_BOOK);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    BookOptions options;
    options.folder = temp.filePath(QStringLiteral("sample-book"));
    // Pages, chapters, seed and title together determine the sample. When the generator's output
    // changes, this test fails until the sample is written anew with these values.
    options.pages = 10;
    options.chapters = 3;
    options.seed = 2024;
    options.title = QStringLiteral("Quillory Sample Book");
    QString error;
    // The report may be null when the caller has no use for it.
    ASSERT_TRUE(BookGenerator::Generate(options, nullptr, &error)) << error.toStdString();

    const auto files = [](const QString& folder) {
        QStringList found;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(folder).relativeFilePath(it.next()));
        // The iterator promises no order, and the lists are compared entry by entry.
        found.sort();
        return found;
    };
    const QStringList written = files(options.folder);
    // Stops the test on a difference, because the loop below looks up each written name in the
    // sample.
    ASSERT_EQ(files(sample), written);
    for (const QString& file : written) {
        if (file.endsWith(QStringLiteral(".zo5i")) || file.endsWith(QStringLiteral(".zodb")))
            continue;
        EXPECT_EQ(TestSupport::ReadFile(sample + u'/' + file), TestSupport::ReadFile(options.folder + u'/' + file))
            << file.toStdString();
    }
}
