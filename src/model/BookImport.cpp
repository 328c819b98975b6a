#include "model/BookImport.h"

#include "foundation/BusyScope.h"
#include "foundation/Utilities.h"
#include "model/AnchorRef.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/HierListReader.h"
#include "model/ImageRef.h"
#include "model/LinkLookRuns.h"
#include "model/LinkRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "platform/Database.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"
#include "platform/XMLEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <optional>

namespace BookImport {

namespace {

const QString kImageStart = QStringLiteral("[[IMAGELINK]]");
const QString kImageEnd = QStringLiteral("[[/IMAGELINK]]");
const QString kSectionOpen = QStringLiteral("<zovhtml>");
const QString kSectionClose = QStringLiteral("</zovhtml>");
const QString kPageHref = QStringLiteral("href=\"[");
const QString kLinkClose = QStringLiteral("</a>");

// The name with "-<n>" before its extension.
QString NumberedName(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = u'-' + QString::number(n);
    return dot > 0 ? QString(name.left(dot) + suffix + name.mid(dot)) : QString(name + suffix);
}

// Whether two files hold the same bytes; false when either cannot be read or is a link.
bool SameContents(const QString& a, const QString& b)
{
    QFile first(a);
    QFile second(b);
    if (QFileInfo(a).isSymLink() || first.size() != second.size() || !first.open(QIODevice::ReadOnly)
        || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!first.atEnd()) {
        const QByteArray part = first.read(kChunk);
        if (part.isEmpty() || part != second.read(part.size()))
            return false;
    }
    return true;
}

constexpr qint64 kMaxImageBytes = RegularFiles::kMaxLibraryFileBytes * 16;

// A page file of the other book, read without following a link and never repaired: null when
// it is missing, not a regular file or does not parse.
std::unique_ptr<pugi::xml_document> ReadOtherPage(const QString& file)
{
    QByteArray bytes;
    if (file.isEmpty()
        || RegularFiles::Read(file, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
            != RegularFiles::ReadResult::Ok)
        return nullptr;
    if (!XMLEncoding::ToUTF8(bytes).Ok())
        return nullptr;
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8)
        || !doc->first_child())
        return nullptr;
    return doc;
}

// The bytes with every line end made "\n"; those of a file that is not UTF-8 change only there.
QByteArray LineEndsMade(QByteArray bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(u'\r', u'\n');
        return lines.toUtf8();
    }
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return bytes;
}

QString ImportedPageFileName(qint32 id) { return Utilities::FormatAsInteger(id) + QStringLiteral(".xml"); }

// A stored page id as a node id: its leading number when that lies in 1 to the largest id.
std::optional<qint32> PageIdOf(const QString& text)
{
    bool ok = false;
    const double value = Utilities::Val(text, &ok);
    if (!ok || value < 1 || value > double(FolderRef::kMaxID))
        return std::nullopt;
    return qint32(value);
}

// The ids as bound values and the "?, ?" that takes them.
QString Marks(qsizetype count)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// The rows of the table whose page is one of the ids, in chunks that stay below SQLite's limit
// of bound values.
template <typename Record> QList<Record> RowsOfPages(Database& db, const QString& table, const QList<qint32>& ids)
{
    constexpr qsizetype kChunk = 500;
    QList<Record> records;
    for (qsizetype at = 0; at < ids.size(); at += kChunk) {
        const QList<qint32> part = ids.mid(at, kChunk);
        QVariantList values;
        for (const qint32 id : part)
            values.append(id);
        auto rs = db.SQLSelect(
            QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PageID IN (") + Marks(part.size()) + u')',
            values);
        for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext()) {
            records.append(Record(rs.get()));
            BusyScope::Yield();
        }
    }
    return records;
}

// Copies a file of the other book (a regular file only, not followed through a link) to a new
// file of this book, without a sync of its own: the command syncs once for all its copies.
// Missing when the source is not there or not a plain file.
enum class Copied { Done, Missing, Failed };
Copied CopyToNewFile(const QString& from, const QString& folder, const QString& name, qint64 maxBytes)
{
    QByteArray bytes;
    switch (RegularFiles::Read(from, bytes, maxBytes, RegularFiles::Links::Refuse)) {
    case RegularFiles::ReadResult::Ok:
        return SafeFiles::AtomicWriteChild(folder, name, bytes, SafeFiles::Sync::Deferred) ? Copied::Done
                                                                                           : Copied::Failed;
    case RegularFiles::ReadResult::Missing:
    case RegularFiles::ReadResult::NotRegular:
    case RegularFiles::ReadResult::TooLarge:
        return Copied::Missing;
    case RegularFiles::ReadResult::ReadError:
        break;
    }
    return Copied::Failed;
}

void TellFailedCopies(const ModelContext& context, const QStringList& failed)
{
    if (!failed.isEmpty())
        context.Alert(
            QStringLiteral("These files could not be copied into your Help book:\n\n") + failed.join(u'\n'), true);
}

// A link that leaves the book (a web address, a help-viewer search, a page of another book)
// keeps its row as it is; a link to the page of the other book it names needs that page's copy.
bool LeadsOutOfTheBook(const LinkRef& link) { return link.isWebLink || link.isAHVLink || !link.ExternalBook.isEmpty(); }

// A dropped link as the writer is told of it: its text and the page of the other book it led to.
QString DroppedLine(const DroppedLink& link, FolderRef& otherRoot)
{
    const FolderRefPtr page = link.target > 0 ? otherRoot.FindChildByID(link.target) : nullptr;
    return u'"' + link.text + u'"'
        + (page                   ? QStringLiteral(" (to \"") + page->name + QStringLiteral("\")")
                : link.target > 0 ? QStringLiteral(" (to page ") + QString::number(link.target) + u')'
                                  : QString());
}

// The imports' memory of the other book for the open book, made when there is none yet.
Memory::FromBook& MemoryOf(BookSettings& book, const OtherBook& other)
{
    if (!book.Imports)
        book.Imports = std::make_shared<Memory>();
    const QFileInfo file(other.settings->File());
    const QString key = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    return book.Imports->books[key];
}

// The copies earlier imports made of the other book's pages that the open book still holds, with
// those of this import.
IdMap KnownCopies(const Memory::FromBook& memory, const IdMap& map, FolderRef* root)
{
    IdMap known;
    for (auto it = memory.copies.cbegin(); it != memory.copies.cend(); ++it) {
        if (root != nullptr && root->FindChildByID(it.value()))
            known.insert(it.key(), it.value());
    }
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        known.insert(it.key(), it.value());
    return known;
}

// What an import does with the link rows of the pages it copied.
struct LinkRows {
    // The links left as text, told to the writer.
    QList<DroppedLink> dropped;
    // Their rows, kept until the page they led to is imported.
    QList<LinkRef> waiting;
    // Links of pages imported before that lead to this import's pages now.
    QList<DroppedLink> restored;
    // By copy, the texts of the links that kept their rows.
    QHash<qint32, QSet<QString>> kept;
    bool saved = true;
};

// Saves the rows of the copied pages (PageID already the copy's): a link to a page of the other
// book leads to its copy, made now or by an earlier import; one to a page not imported is dropped
// and waits. Then the links that waited for this import's pages get their rows.
LinkRows SaveLinkRows(Database& db, const QList<LinkRef>& links, const IdMap& map, const IdMap& known,
    const Memory::FromBook& memory, FolderRef* root)
{
    LinkRows rows;
    for (LinkRef link : links) {
        BusyScope::Yield();
        if (!LeadsOutOfTheBook(link)) {
            const std::optional<qint32> target = PageIdOf(link.LinkID);
            if (!target || !known.contains(*target)) {
                rows.dropped.append({ link.LinkText, target.value_or(0), link.PageID });
                if (target)
                    rows.waiting.append(link);
                continue;
            }
            link.LinkID = Utilities::FormatAsInteger(known.value(*target));
        }
        rows.kept[link.PageID].insert(link.LinkText.trimmed());
        // Each row stays its own: saving by text would merge two links of the same text.
        link.id = 0;
        rows.saved = link.Insert(&db) && rows.saved;
    }
    for (LinkRef link : memory.waiting) {
        const std::optional<qint32> target = PageIdOf(link.LinkID);
        if (!target || !map.contains(*target))
            continue;
        // The page of the link may have gone since.
        if (root == nullptr || !root->FindChildByID(link.PageID))
            continue;
        rows.restored.append({ link.LinkText, *target, link.PageID });
        link.LinkID = Utilities::FormatAsInteger(map.value(*target));
        link.id = 0;
        rows.saved = link.Insert(&db) && rows.saved;
    }
    return rows;
}

// Keeps what this import adds to the memory once its rows are committed.
void Remember(Memory::FromBook& memory, const IdMap& map, const LinkRows& rows)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        memory.copies.insert(it.key(), it.value());
    QList<LinkRef> waiting;
    for (const LinkRef& link : std::as_const(memory.waiting)) {
        const std::optional<qint32> target = PageIdOf(link.LinkID);
        if (target && !map.contains(*target))
            waiting.append(link);
    }
    memory.waiting = waiting + rows.waiting;
}

// The page text of a page file as stored, and the document it came from.
std::optional<QString> StoredText(const QString& file, pugi::xml_document& doc)
{
    QByteArray bytes;
    if (RegularFiles::Read(file, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
            != RegularFiles::ReadResult::Ok
        || !doc.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8)
        || !doc.first_child())
        return std::nullopt;
    const pugi::xml_node textNode = doc.first_child().first_child();
    if (textNode.type() != pugi::node_cdata)
        return std::nullopt;
    return HtmlEntities::DecodingFromHTML(QString::fromUtf8(textNode.value()));
}

bool WriteStoredText(const QString& file, pugi::xml_document& doc, const QString& text)
{
    doc.first_child().first_child().set_value(Globals::EncodeForHTML(text).toUtf8().constData());
    return SafeFiles::AtomicWrite(file, PageDocument::ToText(doc).toUtf8());
}

// Gives the dropped links of the copies the plain look, since they are text now (a text that a
// kept link of the page shows keeps its look for that link), and gives the look back to the links
// whose rows came back, where the page is as the import left it. The files that could not be
// written.
QStringList SetLinkLooks(Memory::FromBook& memory, const LinkRows& rows, const QString& sourceFolder)
{
    QHash<qint32, QSet<QString>> plain;
    for (const DroppedLink& link : rows.dropped) {
        if (link.page > 0)
            plain[link.page].insert(link.text.trimmed());
    }
    QHash<qint32, QSet<QString>> linked;
    for (const DroppedLink& link : rows.restored)
        linked[link.page].insert(link.text.trimmed());
    QStringList failed;
    for (auto it = linked.cbegin(); it != linked.cend(); ++it) {
        const auto look = memory.looks.find(it.key());
        if (look == memory.looks.end())
            continue;
        const QString file = SafeFiles::SafeChildPath(sourceFolder, ImportedPageFileName(it.key()));
        pugi::xml_document doc;
        const std::optional<QString> text = StoredText(file, doc);
        // A page the writer changed since keeps what it shows.
        if (!text || *text != look->written)
            continue;
        look->plainTexts.subtract(it.value());
        const QString now = LinkLookRuns::Unlinked(look->linked, look->plainTexts);
        if (!WriteStoredText(file, doc, now)) {
            failed.append(ImportedPageFileName(it.key()));
            continue;
        }
        look->written = now;
    }
    for (auto it = plain.begin(); it != plain.end(); ++it) {
        QSet<QString> texts = it.value();
        texts.subtract(rows.kept.value(it.key()));
        if (texts.isEmpty())
            continue;
        const QString file = SafeFiles::SafeChildPath(sourceFolder, ImportedPageFileName(it.key()));
        pugi::xml_document doc;
        const std::optional<QString> text = StoredText(file, doc);
        if (!text)
            continue;
        const QString now = LinkLookRuns::Unlinked(*text, texts);
        if (now == *text)
            continue;
        if (!WriteStoredText(file, doc, now)) {
            failed.append(ImportedPageFileName(it.key()));
            continue;
        }
        memory.looks.insert(it.key(), { *text, now, texts });
    }
    return failed;
}

// Tells the writer which links of the imported pages are text now, and which of pages imported
// before lead to the pages just imported.
void TellLinks(const ModelContext& context, const QString& intro, const QList<DroppedLink>& dropped,
    const QList<DroppedLink>& restored, FolderRef& otherRoot)
{
    QStringList lines;
    for (const DroppedLink& link : dropped)
        lines.append(DroppedLine(link, otherRoot));
    lines.removeDuplicates();
    if (!lines.isEmpty())
        context.Alert(intro + lines.join(u'\n'), false);
    QStringList back;
    for (const DroppedLink& link : restored)
        back.append(DroppedLine(link, otherRoot));
    if (!back.isEmpty())
        context.Alert(QStringLiteral("These links of pages imported before from the same book lead to the pages "
                                     "just imported now:\n\n")
                + back.join(u'\n'),
            false);
}

const QString kDroppedOfPage = QStringLiteral(
    "These links of the imported page led to other pages of the other book, so they are plain text now:\n\n");
const QString kDroppedOfChapter = QStringLiteral("These links of the imported pages led to pages of the other book "
                                                 "that were not imported, so they are plain text now:\n\n");

// Pictures of the other book that came under new names, since the open book held other pictures of
// theirs: the writer finds the copies in the images folder.
void TellRenamedImages(const ModelContext& context, const ImageNames& renamed)
{
    if (renamed.isEmpty())
        return;
    QStringList lines;
    for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
        lines.append(it.key() + QStringLiteral(" as ") + it.value());
    lines.sort();
    context.Alert(QStringLiteral("Your images folder already held other pictures of these names, so the imported "
                                 "ones were copied under new names, which the imported pages now show:\n\n")
            + lines.join(u'\n'),
        false);
}

// The chosen node of the other book, or null when the user chose none.
FolderRefPtr ChooseNode(const OtherBook& other, bool pagesToo, const ModelContext& context)
{
    const Candidates candidates = CandidateLines(*other.root, pagesToo);
    QStringList names;
    for (const QString& line : candidates.lines)
        names.append(line.section(u'-', 1));
    // An empty list is shown too: the writer sees that the book offers nothing to import.
    if (context.prompts == nullptr)
        return nullptr;
    const qint32 chosen = context.prompts->ChooseFromList(
        pagesToo ? QStringLiteral("Select XML file") : QStringLiteral("Select XML folder"), names);
    if (chosen < 0 || chosen >= candidates.ids.size())
        return nullptr;
    return other.root->FindChildByID(candidates.ids.at(chosen));
}

std::unique_ptr<OtherBook> AskForOtherBook(
    const ModelContext& context, const std::function<QString()>& chooseSettingsFile, const QString& instruction)
{
    context.Alert(instruction, false);
    const QString file = chooseSettingsFile ? chooseSettingsFile() : QString();
    if (file.isEmpty())
        return nullptr;
    return OpenOtherBook(file, context);
}

} // namespace

std::unique_ptr<OtherBook> OpenOtherBook(const QString& settingsFile, const ModelContext& context)
{
    auto other = std::make_unique<OtherBook>();
    other->settings = std::make_shared<BookSettings>(settingsFile);
    // The other book's own problems are not this book's: its reading tells nothing itself.
    ModelContext quiet;
    if (!other->settings->Read(quiet)) {
        context.Alert(QStringLiteral("There was a problem reading the import folder's Settings file."), false);
        return nullptr;
    }
    other->sourceFolder = other->settings->SrcFolder();
    other->imageFolder = other->settings->ImageFolder;
    const QString dbFile = other->settings->GetDBFile();
    if (dbFile.isEmpty() || !DBManager::OpenReadOnly(other->settings->DB(), dbFile)) {
        context.Alert(QStringLiteral("Can't open the data file for the selected folder."), true);
        return nullptr;
    }
    HierListReader reader(other->settings->DB(), nullptr, other->settings->IndexFileID, QString());
    other->root = reader.LoadHierarchy();
    if (!other->root) {
        context.Alert(QStringLiteral("There was a problem reading the folder index."), true);
        return nullptr;
    }
    return other;
}

Candidates CandidateLines(const FolderRef& root, bool pagesToo)
{
    QList<FolderRefPtr> nodes;
    const_cast<FolderRef&>(root).HierarchyRefs(nodes);
    Candidates candidates;
    for (qsizetype i = 1; i < nodes.size(); ++i) {
        const FolderRefPtr& node = nodes.at(i);
        if (!pagesToo && !node->directory)
            continue;
        candidates.lines.append(Utilities::FormatAsInteger(node->id) + u'-' + node->name);
        candidates.ids.append(node->id);
    }
    return candidates;
}

bool CopyFileData(const QString& source, const QString& destination)
{
    QByteArray bytes;
    if (source.isEmpty() || destination.isEmpty()
        || RegularFiles::Read(source, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
            != RegularFiles::ReadResult::Ok)
        return false;
    return SafeFiles::AtomicWrite(destination, LineEndsMade(bytes));
}

QList<std::pair<qsizetype, qsizetype>> RawHTMLImageNames(const QString& text)
{
    // As the editor writes it, "[IMAGEFOLDER]/name" and unquoted; as a writer may type it, in any
    // letter case and inside quotes. The name ends where an attribute value would.
    static const QString kMark = QStringLiteral("[IMAGEFOLDER]/");
    QList<std::pair<qsizetype, qsizetype>> names;
    for (qsizetype at = text.indexOf(kMark, 0, Qt::CaseInsensitive); at >= 0;) {
        const qsizetype start = at + kMark.size();
        qsizetype end = start;
        while (end < text.size()) {
            const QChar c = text.at(end);
            if (c.isSpace() || c == u'"' || c == u'\'' || c == u'>' || c == u'<' || c == u'\\' || c == u'{'
                || c == u'}')
                break;
            ++end;
        }
        if (end > start)
            names.append({ start, end - start });
        at = text.indexOf(kMark, end, Qt::CaseInsensitive);
    }
    return names;
}

QStringList ImportCopyImages(const QString& pageFile, const QString& otherImages, const ModelContext& context,
    ImageNames& renamed, QStringList& failed)
{
    QStringList written;
    if (!context.CurrentBook || context.CurrentBook->ImageFolder.isEmpty() || otherImages.isEmpty()
        || !QFileInfo(otherImages).isDir())
        return written;
    const auto doc = ReadOtherPage(pageFile);
    if (!doc)
        return written;
    const QString targetImages = context.CurrentBook->ImageFolder;
    if (!QDir().mkpath(targetImages))
        return written;
    const pugi::xml_node root = doc->first_child();
    const QString rtf = PageFiles::PageRTFFromDoc(doc.get());
    const std::optional<ImageDict> images = PageDocument::LoadImages(root);
    if (!images)
        return written;
    // The pictures the page shows: those of its image tags with a record, then those its raw HTML
    // names, each once.
    QStringList names;
    QSet<QString> seen;
    const auto add = [&names, &seen](const QString& name) {
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    };
    for (qsizetype start = rtf.indexOf(kImageStart); start >= 0;) {
        const qsizetype end = rtf.indexOf(kImageEnd, start);
        if (end < 0)
            break;
        const qint32 id = ImageRef::TagId(rtf.mid(start, end + kImageEnd.size() - start));
        if (images->HasKey(id))
            add(images->Value(id).ImageName);
        start = rtf.indexOf(kImageStart, end + kImageEnd.size());
    }
    for (const auto& [start, length] : RawHTMLImageNames(rtf))
        add(rtf.mid(start, length));
    for (const QString& name : std::as_const(names)) {
        // One plain file name on both sides: "../" or a folder in it names nothing here.
        const QString from = SafeFiles::SafeChildPath(otherImages, name);
        QString to = SafeFiles::SafeChildPath(targetImages, name);
        QString copyName = name;
        // Another picture of the name here stays; the imported one comes under a free name,
        // unless an earlier import copied it under one already: that copy is used again.
        if (!from.isEmpty() && !to.isEmpty() && QFileInfo::exists(to) && !renamed.contains(name)
            && QFileInfo(from).isFile() && !SameContents(from, to)) {
            for (int n = 2; !to.isEmpty() && QFileInfo::exists(to); ++n) {
                copyName = NumberedName(name, n);
                to = SafeFiles::SafeChildPath(targetImages, copyName);
                if (!to.isEmpty() && QFileInfo::exists(to) && SameContents(from, to)) {
                    renamed.insert(name, copyName);
                    break;
                }
            }
        }
        if (!from.isEmpty() && !to.isEmpty() && !QFileInfo::exists(to)) {
            switch (CopyToNewFile(from, targetImages, copyName, kMaxImageBytes)) {
            case Copied::Done:
                written.append(copyName);
                if (copyName != name)
                    renamed.insert(name, copyName);
                break;
            case Copied::Failed:
                failed.append(name);
                break;
            case Copied::Missing:
                break;
            }
        }
        BusyScope::Yield();
    }
    return written;
}

Copies CopyImportedFiles(const FolderRefPtr& copied, const OtherBook& other, const ModelContext& context, IdMap& map,
    QStringList& failed, const IdMap& earlier, QList<DroppedLink>* dropped)
{
    Copies copies;
    if (!copied || other.sourceFolder.isEmpty() || context.SourceFolder.isEmpty())
        return copies;
    QList<FolderRefPtr> nodes;
    copied->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : std::as_const(nodes)) {
        const qint32 oldId = node->temp.toInt();
        BusyScope::Yield();
        if (oldId <= 0)
            continue;
        // Only a regular file inside the other book's folder; a link could lead anywhere.
        const QString from = SafeFiles::SafeChildPath(other.sourceFolder, ImportedPageFileName(oldId));
        const QString name = ImportedPageFileName(node->id);
        const QString to = SafeFiles::SafeChildPath(context.SourceFolder, name);
        Copied copiedPage = Copied::Missing;
        if (!from.isEmpty()) {
            copiedPage = to.isEmpty() || QFileInfo::exists(to)
                ? Copied::Failed
                : CopyToNewFile(from, context.SourceFolder, name, RegularFiles::kMaxPageFileBytes);
        }
        if (copiedPage == Copied::Missing)
            continue;
        map.insert(oldId, node->id);
        if (copiedPage == Copied::Failed)
            failed.append(ImportedPageFileName(oldId));
        else
            copies.pages.append(to);
        copies.images += ImportCopyImages(from, other.imageFolder, context, copies.renamed, failed);
    }
    // Only now are all the copies' ids known: a page may link to one copied after it, or to one
    // an earlier import copied.
    IdMap known = earlier;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        known.insert(it.key(), it.value());
    for (const QString& page : std::as_const(copies.pages)) {
        QByteArray bytes;
        if (RegularFiles::Read(page, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
            != RegularFiles::ReadResult::Ok)
            continue;
        const std::optional<QByteArray> pointed = PointAtCopies(bytes, known, copies.renamed, dropped);
        if (pointed
            && !SafeFiles::AtomicWriteChild(
                context.SourceFolder, QFileInfo(page).fileName(), *pointed, SafeFiles::Sync::Deferred))
            failed.append(QFileInfo(page).fileName());
        BusyScope::Yield();
    }
    return copies;
}

QString RemapPageReferences(const QString& rtf, const IdMap& map, QList<DroppedLink>* dropped)
{
    QString out;
    qsizetype copied = 0;
    bool changed = false;
    for (qsizetype section = rtf.indexOf(kSectionOpen, 0, Qt::CaseInsensitive); section >= 0;) {
        qsizetype sectionEnd = rtf.indexOf(kSectionClose, section, Qt::CaseInsensitive);
        if (sectionEnd < 0)
            sectionEnd = rtf.size();
        for (qsizetype href = rtf.indexOf(kPageHref, section, Qt::CaseInsensitive); href >= 0 && href < sectionEnd;) {
            const qsizetype idStart = href + kPageHref.size();
            qsizetype digitsEnd = idStart;
            while (digitsEnd < sectionEnd && rtf.at(digitsEnd) >= u'0' && rtf.at(digitsEnd) <= u'9')
                ++digitsEnd;
            qsizetype next = idStart;
            // "[ImageFolder]" and the like name no page.
            if (digitsEnd > idStart) {
                bool ok = false;
                const qint32 old = QStringView(rtf).mid(idStart, digitsEnd - idStart).toInt(&ok);
                const qsizetype tagStart = rtf.lastIndexOf(u'<', href);
                const bool inLink = tagStart >= qMax(section, copied) && tagStart + 2 < href
                    && rtf.at(tagStart + 1).toLower() == u'a' && rtf.at(tagStart + 2).isSpace();
                if (ok && map.contains(old)) {
                    out += QStringView(rtf).mid(copied, idStart - copied);
                    out += QString::number(map.value(old));
                    copied = next = digitsEnd;
                    changed = true;
                } else if (inLink) {
                    const qsizetype tagEnd = rtf.indexOf(u'>', digitsEnd);
                    const qsizetype close = tagEnd < 0 || tagEnd >= sectionEnd
                        ? -1
                        : rtf.indexOf(kLinkClose, tagEnd, Qt::CaseInsensitive);
                    if (close >= 0 && close < sectionEnd) {
                        out += QStringView(rtf).mid(copied, tagStart - copied);
                        out += QStringView(rtf).mid(tagEnd + 1, close - tagEnd - 1);
                        if (dropped != nullptr)
                            dropped->append({ rtf.mid(tagEnd + 1, close - tagEnd - 1), ok ? old : 0 });
                        copied = next = close + kLinkClose.size();
                        changed = true;
                    } else if (tagEnd >= 0 && tagEnd < sectionEnd) {
                        // Never closed, the link would lead to whatever page has that id here:
                        // its opening tag goes, and it is told by the text that follows it.
                        out += QStringView(rtf).mid(copied, tagStart - copied);
                        if (dropped != nullptr) {
                            const qsizetype textEnd = rtf.indexOf(u'<', tagEnd + 1);
                            const qsizetype end = textEnd < 0 || textEnd > sectionEnd ? sectionEnd : textEnd;
                            dropped->append({ rtf.mid(tagEnd + 1, end - tagEnd - 1).trimmed(), ok ? old : 0 });
                        }
                        copied = next = tagEnd + 1;
                        changed = true;
                    }
                }
            }
            href = rtf.indexOf(kPageHref, next, Qt::CaseInsensitive);
        }
        section = sectionEnd < rtf.size() ? rtf.indexOf(kSectionOpen, sectionEnd, Qt::CaseInsensitive) : -1;
    }
    if (!changed)
        return rtf;
    out += QStringView(rtf).mid(copied);
    return out;
}

// A name as the page text spells it: RTF escapes (\uN, \'xx, \\, \{, \}) read.
QString RTFTextValue(QStringView spelled)
{
    QString out;
    for (qsizetype i = 0; i < spelled.size(); ++i) {
        const QChar c = spelled.at(i);
        if (c != u'\\' || i + 1 >= spelled.size()) {
            out += c;
            continue;
        }
        const QChar next = spelled.at(i + 1);
        if (next == u'u' && i + 2 < spelled.size() && (spelled.at(i + 2).isDigit() || spelled.at(i + 2) == u'-')) {
            qsizetype end = i + 3;
            while (end < spelled.size() && spelled.at(end).isDigit())
                ++end;
            out += QChar(char16_t(spelled.mid(i + 2, end - i - 2).toInt()));
            i = end < spelled.size() && spelled.at(end) == u' ' ? end : end - 1;
        } else if (next == u'\'' && i + 3 < spelled.size()) {
            bool ok = false;
            const int code = spelled.mid(i + 2, 2).toInt(&ok, 16);
            out += ok ? QChar(char16_t(code)) : next;
            i += ok ? 3 : 1;
        } else {
            out += next;
            ++i;
        }
    }
    return out;
}

// A name spelled for the page text, as the editor stores it.
QString RTFTextSpelling(const QString& name)
{
    QString out;
    for (const QChar c : name) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += u'\\' + QString(c);
        else if (c.unicode() > 127)
            out += QStringLiteral("\\u") + QString::number(qint16(c.unicode())) + u' ';
        else
            out += c;
    }
    return out;
}

// The tag with its source name, read as the page text spells it, changed from one name to another.
QString RenamedTagSource(const QString& tag, const QString& from, const QString& to)
{
    const qsizetype src = tag.indexOf(QStringLiteral("src="), 0, Qt::CaseInsensitive);
    if (src < 0)
        return tag;
    const qsizetype start = src + 4;
    const qsizetype end = tag.indexOf(u';', start);
    if (end < 0 || RTFTextValue(QStringView(tag).mid(start, end - start)) != from)
        return tag;
    QString renamed = tag;
    renamed.replace(start, end - start, RTFTextSpelling(to));
    return renamed;
}

std::optional<QByteArray> PointAtCopies(
    QByteArray pageFile, const IdMap& map, const ImageNames& renamed, QList<DroppedLink>* dropped)
{
    pugi::xml_document doc;
    if (!XMLEncoding::ToUTF8(pageFile).Ok()
        || !doc.load_buffer(
            pageFile.constData(), std::size_t(pageFile.size()), pugi::parse_default, pugi::encoding_utf8)
        || !doc.first_child())
        return std::nullopt;
    const pugi::xml_node root = doc.first_child();
    bool changed = false;
    // The records of renamed pictures take the copies' names; their tags follow below.
    QHash<qint32, std::pair<QString, QString>> renamedIds;
    for (pugi::xml_node image : root.child("images").children("image")) {
        const QString name = HtmlEntities::DecodingFromHTML(QString::fromUtf8(image.attribute("src").value()));
        if (!renamed.contains(name))
            continue;
        image.attribute("src").set_value(Globals::EncodeForHTML(renamed.value(name)).toUtf8().constData());
        renamedIds.insert(
            Utilities::IntegerVal(QString::fromUtf8(image.attribute("id").value())), { name, renamed.value(name) });
        changed = true;
    }
    pugi::xml_node textNode = root.first_child();
    if (textNode.type() == pugi::node_cdata) {
        const QString text = HtmlEntities::DecodingFromHTML(QString::fromUtf8(textNode.value()));
        QString pointed = RemapPageReferences(text, map, dropped);
        for (qsizetype start = pointed.indexOf(kImageStart); start >= 0 && !renamedIds.isEmpty();) {
            const qsizetype end = pointed.indexOf(kImageEnd, start);
            if (end < 0)
                break;
            const QString tag = pointed.mid(start, end + kImageEnd.size() - start);
            const auto names = renamedIds.constFind(ImageRef::TagId(tag));
            if (names != renamedIds.cend()) {
                const QString renamedTag = RenamedTagSource(tag, names->first, names->second);
                pointed.replace(start, tag.size(), renamedTag);
                start = pointed.indexOf(kImageStart, start + renamedTag.size());
            } else {
                start = pointed.indexOf(kImageStart, end + kImageEnd.size());
            }
        }
        // Raw HTML names a picture through the images folder's placeholder. Replaced from the
        // last name back, each is looked up once, so that a copy's new name is never taken for
        // another picture's old one.
        const QList<std::pair<qsizetype, qsizetype>> rawNames
            = renamed.isEmpty() ? QList<std::pair<qsizetype, qsizetype>>() : RawHTMLImageNames(pointed);
        for (auto it = rawNames.crbegin(); it != rawNames.crend(); ++it) {
            const auto copy = renamed.constFind(pointed.mid(it->first, it->second));
            if (copy != renamed.cend())
                pointed.replace(it->first, it->second, *copy);
        }
        if (pointed != text) {
            textNode.set_value(Globals::EncodeForHTML(pointed).toUtf8().constData());
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return PageDocument::ToText(doc).toUtf8();
}

namespace {

// The text of the other book's page file as its copy holds it: line ends made "\n", raw-HTML
// links and renamed pictures pointed at the copies. Nothing when the file cannot be read.
std::optional<QByteArray> PageCopyBytes(
    const QString& source, const IdMap& known, const ImageNames& renamed, QList<DroppedLink>* dropped)
{
    QByteArray bytes;
    if (source.isEmpty()
        || RegularFiles::Read(source, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
            != RegularFiles::ReadResult::Ok)
        return std::nullopt;
    bytes = LineEndsMade(bytes);
    std::optional<QByteArray> pointed = PointAtCopies(bytes, known, renamed, dropped);
    return pointed ? pointed : bytes;
}

} // namespace

void ImportXMLFolder(ModelContext& context, const std::function<QString()>& chooseSettingsFile)
{
    const FolderRefPtr root = context.BookRef;
    if (!root) {
        context.Alert(QStringLiteral("There was a problem with an internal resource."), true);
        return;
    }
    const std::unique_ptr<OtherBook> other = AskForOtherBook(context, chooseSettingsFile,
        QStringLiteral("Select the Quillory Settings file (.zo5i) whose source contains the folder to import."));
    if (!other)
        return;
    const FolderRefPtr chosen = ChooseNode(*other, false, context);
    if (!chosen)
        return;

    QStringList oldIdTexts;
    chosen->HierarchyIDStrings(oldIdTexts);
    QList<qint32> oldIds;
    for (const QString& id : std::as_const(oldIdTexts))
        oldIds.append(id.toInt());
    // The import's rows are one transaction: a thousand nodes, each with a commit of its own,
    // spent most of the import waiting for the disk. It commits once the copied files are on the
    // disk, so rows never name files that a crash lost.
    Database* db = context.CurrentBook ? context.CurrentBook->DB() : nullptr;
    std::optional<Database::Transaction> transaction;
    if (db != nullptr)
        transaction.emplace(*db);
    const auto fail = [&](const QStringList& written) {
        transaction.reset();
        for (const QString& file : written)
            QFile::remove(file);
        context.Alert(QStringLiteral("There was a problem importing the folder."), true);
        // The tree in memory holds the copies whose rows were rolled back.
        if (context.readIndex && context.CurrentBook)
            context.readIndex(*context.CurrentBook);
    };
    chosen->parent = root->id;
    chosen->sortOrder = root->MaxSort();
    const FolderRefPtr copy = root->AddChild(context, chosen, context.CurrentBook.get());
    if (!copy) {
        fail({});
        return;
    }

    // The copies below the chapter were stored under their old parents' ids: their rows get the
    // copies' ids now, whether or not a page list writes the tree later.
    QList<FolderRefPtr> copiedNodes;
    copy->HierarchyRefs(copiedNodes);
    for (const FolderRefPtr& node : std::as_const(copiedNodes)) {
        for (const FolderRefPtr& child : node->ItemsInOrder()) {
            child->parent = node->id;
            child->Save(context.CurrentBook.get(), -1);
        }
    }

    Database& otherDB = *other->settings->DB();
    QList<LinkRef> links = RowsOfPages<LinkRef>(otherDB, QStringLiteral("LinksTable"), oldIds);
    Memory::FromBook none;
    Memory::FromBook& memory = context.CurrentBook ? MemoryOf(*context.CurrentBook, *other) : none;
    const IdMap earlier = KnownCopies(memory, {}, root.get());
    IdMap map;
    QStringList failed;
    QList<DroppedLink> droppedRaw;
    const Copies copies = CopyImportedFiles(copy, *other, context, map, failed, earlier, &droppedRaw);

    LinkRows rows;
    if (db != nullptr) {
        // A row of a page that was not copied would attach to whatever page has that id here.
        links.removeIf([&map](const LinkRef& link) { return !map.contains(link.PageID); });
        for (LinkRef& link : links)
            link.PageID = map.value(link.PageID);
        rows = SaveLinkRows(*db, links, map, KnownCopies(memory, map, root.get()), memory, root.get());
        for (AnchorRef anchor : RowsOfPages<AnchorRef>(otherDB, QStringLiteral("AnchorsTable"), oldIds)) {
            if (!map.contains(anchor.pageID))
                continue;
            anchor.pageID = map.value(anchor.pageID);
            anchor.id = 0;
            anchor.Save(db);
        }
    }
    other->settings->DB()->Close();
    const bool synced = SafeFiles::SyncFileSystem(context.SourceFolder)
        && (copies.images.isEmpty() || SafeFiles::SyncFileSystem(context.CurrentBook->ImageFolder));
    if (!synced || (transaction && !transaction->Commit())) {
        fail(copies.pages);
        return;
    }

    Remember(memory, map, rows);
    failed += SetLinkLooks(memory, rows, context.SourceFolder);

    TellFailedCopies(context, failed);
    TellRenamedImages(context, copies.renamed);
    TellLinks(context, kDroppedOfChapter, droppedRaw + rows.dropped, rows.restored, *other->root);
    if (context.PageList != nullptr) {
        context.PageList->SaveList();
        if (context.readIndex && context.CurrentBook)
            context.readIndex(*context.CurrentBook);
        context.PageList->SetListIndex(context.PageList->ListCount() - 1);
    }
    context.Alert(QStringLiteral("You can now drag the imported folder, or cut and paste it, to any other location in "
                                 "your Help book.\n\n"),
        true);
}

void ImportXMLPage(ModelContext& context, const std::function<QString()>& chooseSettingsFile)
{
    HierList* list = context.PageList;
    if (list == nullptr || list->ListIndex() < 0) {
        context.Beep();
        return;
    }
    const std::unique_ptr<OtherBook> other = AskForOtherBook(context, chooseSettingsFile,
        QStringLiteral("Select the Quillory Settings file (.zo5i) whose source contains the file to import."));
    if (!other)
        return;
    const FolderRefPtr chosen = ChooseNode(*other, true, context);
    if (!chosen)
        return;
    const QString source = SafeFiles::SafeChildPath(other->sourceFolder, ImportedPageFileName(chosen->id));
    const auto doc = ReadOtherPage(source);
    const pugi::xml_node root = doc ? doc->first_child() : pugi::xml_node();
    if (!root || Utilities::Val(QString::fromUtf8(root.attribute("ZOVFileVersion").value())) == 0) {
        context.Alert(QStringLiteral("This does not appear to be a Quillory XML file."), true);
        return;
    }
    const FolderRefPtr selected = list->RowTag(list->ListIndex());
    if (!selected) {
        context.Beep();
        return;
    }
    const int targetRow = selected->directory ? list->ListIndex() : list->FindParentRow(selected->id);
    const FolderRefPtr target = list->RowTag(targetRow);
    if (!target) {
        context.Beep();
        return;
    }
    QString title = QString::fromUtf8(root.attribute("title").value());
    if (title.isEmpty() && context.prompts != nullptr)
        title = context.prompts->ask(QStringLiteral("Title for this page?"), QString(), QString(), 0);
    if (title.isEmpty())
        return;
    // The page's row is committed only once its file is in place: a crash in between leaves no
    // row without its page, at most a file that no row names.
    Database* db = context.CurrentBook ? context.CurrentBook->DB() : nullptr;
    std::optional<Database::Transaction> transaction;
    if (db != nullptr)
        transaction.emplace(*db);
    auto node = std::make_shared<FolderRef>(0, title, target->id);
    node->sortOrder = target->MaxSort();
    const FolderRefPtr copy = target->AddChild(context, node, context.CurrentBook.get());
    const auto refuse = [&](const QString& message) {
        transaction.reset();
        context.Alert(message, true);
        // The tree in memory holds the copy whose row was rolled back.
        if (copy && context.readIndex && context.CurrentBook)
            context.readIndex(*context.CurrentBook);
    };
    if (!copy) {
        refuse(QStringLiteral("There was a problem saving a reference to the imported file."));
        return;
    }
    QStringList failed;
    ImageNames renamed;
    const QStringList images = ImportCopyImages(source, other->imageFolder, context, renamed, failed);
    if (!images.isEmpty() && !SafeFiles::SyncFileSystem(context.CurrentBook->ImageFolder))
        failed += images;
    Memory::FromBook none;
    Memory::FromBook& memory = context.CurrentBook ? MemoryOf(*context.CurrentBook, *other) : none;
    const IdMap map { { chosen->id, copy->id } };
    const IdMap known = KnownCopies(memory, map, context.BookRef.get());
    const QString destination = SafeFiles::SafeChildPath(context.SourceFolder, ImportedPageFileName(copy->id));
    QList<DroppedLink> droppedRaw;
    const std::optional<QByteArray> bytes = PageCopyBytes(source, known, renamed, &droppedRaw);
    if (!bytes || destination.isEmpty() || !SafeFiles::AtomicWrite(destination, *bytes)) {
        const QString reason = SafeFiles::LastWriteError();
        other->settings->DB()->Close();
        refuse(QStringLiteral("There was a problem saving a reference to the imported file.\n\nThe page file ")
            + destination + QStringLiteral(" could not be written")
            + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + u'.');
        return;
    }
    // A link of the page to itself follows it, as one to a page imported before does; one to
    // another page of the other book is text.
    LinkRows rows;
    bool saved = true;
    if (db != nullptr) {
        QList<LinkRef> links
            = RowsOfPages<LinkRef>(*other->settings->DB(), QStringLiteral("LinksTable"), { chosen->id });
        for (LinkRef& link : links)
            link.PageID = copy->id;
        rows = SaveLinkRows(*db, links, map, known, memory, context.BookRef.get());
        saved = rows.saved;
        for (AnchorRef anchor :
            RowsOfPages<AnchorRef>(*other->settings->DB(), QStringLiteral("AnchorsTable"), { chosen->id })) {
            anchor.pageID = copy->id;
            anchor.id = 0;
            saved = anchor.Save(db) && saved;
        }
    }
    other->settings->DB()->Close();
    if (transaction && (!saved || !transaction->Commit())) {
        const QString reason = db->ErrorMessage();
        QFile::remove(destination);
        refuse(QStringLiteral("There was a problem saving a reference to the imported file.\n\n") + reason);
        return;
    }
    Remember(memory, map, rows);
    failed += SetLinkLooks(memory, rows, context.SourceFolder);
    TellFailedCopies(context, failed);
    TellRenamedImages(context, renamed);
    TellLinks(context, kDroppedOfPage, droppedRaw + rows.dropped, rows.restored, *other->root);

    list->SetExpanded(targetRow, true);
    list->SaveListState();
    if (context.readIndex && context.CurrentBook)
        context.readIndex(*context.CurrentBook);
    list->RestoreListState();
}

} // namespace BookImport
