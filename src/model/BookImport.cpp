#include "model/BookImport.h"

#include "foundation/BusyScope.h"
#include "foundation/Utilities.h"
#include "model/AnchorRef.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/HierListReader.h"
#include "model/ImageRef.h"
#include "model/LinkRef.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "platform/Database.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <pugixml.hpp>

#include <optional>

namespace BookImport {

namespace {

const QString kImageStart = QStringLiteral("[[IMAGELINK]]");
const QString kImageEnd = QStringLiteral("[[/IMAGELINK]]");

// A page file of the other book, read without following a link and never repaired: null when
// it is missing, not a regular file or does not parse.
std::unique_ptr<pugi::xml_document> ReadOtherPage(const QString& file)
{
    QByteArray bytes;
    if (file.isEmpty()
        || RegularFiles::Read(file, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
            != RegularFiles::ReadResult::Ok)
        return nullptr;
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_buffer(bytes.constData(), std::size_t(bytes.size())) || !doc->first_child())
        return nullptr;
    return doc;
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

// The chosen node of the other book, or null when the user chose none.
FolderRefPtr ChooseNode(const OtherBook& other, bool pagesToo, const ModelContext& context)
{
    const Candidates candidates = CandidateLines(*other.root, pagesToo);
    QStringList names;
    for (const QString& line : candidates.lines)
        names.append(line.section(u'-', 1));
    if (context.prompts == nullptr || names.isEmpty())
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
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError()) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines.replace(u'\r', u'\n');
        bytes = lines.toUtf8();
    } else {
        // Not UTF-8: the bytes stay as they are but for the line ends.
        bytes.replace("\r\n", "\n");
        bytes.replace('\r', '\n');
    }
    return SafeFiles::AtomicWrite(destination, bytes);
}

QStringList ImportCopyImages(
    const QString& pageFile, const QString& otherImages, const ModelContext& context, QStringList& failed)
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
    qsizetype start = rtf.indexOf(kImageStart);
    while (start >= 0) {
        const qsizetype end = rtf.indexOf(kImageEnd, start);
        if (end < 0)
            break;
        const QString tag = rtf.mid(start, end + kImageEnd.size() - start);
        const qint32 id = ImageRef::TagId(tag);
        if (images->HasKey(id)) {
            const QString name = images->Value(id).ImageName;
            // One plain file name on both sides: "../" or a folder in it names nothing here.
            const QString from = SafeFiles::SafeChildPath(otherImages, name);
            const QString to = SafeFiles::SafeChildPath(targetImages, name);
            if (!from.isEmpty() && !to.isEmpty() && !QFileInfo::exists(to)) {
                switch (CopyToNewFile(from, targetImages, name, RegularFiles::kMaxLibraryFileBytes * 16)) {
                case Copied::Done:
                    written.append(name);
                    break;
                case Copied::Failed:
                    failed.append(name);
                    break;
                case Copied::Missing:
                    break;
                }
            }
        }
        start = rtf.indexOf(kImageStart, end + kImageEnd.size());
        BusyScope::Yield();
    }
    return written;
}

Copies CopyImportedFiles(
    const FolderRefPtr& copied, const OtherBook& other, const ModelContext& context, IdMap& map, QStringList& failed)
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
        copies.images += ImportCopyImages(from, other.imageFolder, context, failed);
    }
    return copies;
}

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
    const QList<LinkRef> links = RowsOfPages<LinkRef>(otherDB, QStringLiteral("LinksTable"), oldIds);
    IdMap map;
    QStringList failed;
    const Copies copies = CopyImportedFiles(copy, *other, context, map, failed);

    if (db != nullptr) {
        for (LinkRef link : links) {
            BusyScope::Yield();
            // A row of a page that was not copied would attach to whatever page has that id here.
            if (!map.contains(link.PageID))
                continue;
            link.PageID = map.value(link.PageID);
            const std::optional<qint32> target = PageIdOf(link.LinkID);
            if (!link.isWebLink && !(target && map.contains(*target)))
                continue;
            if (!link.isWebLink)
                link.LinkID = Utilities::FormatAsInteger(map.value(*target));
            // Each row stays its own: saving by text would merge two links of the same text.
            link.id = 0;
            link.Insert(db);
        }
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

    TellFailedCopies(context, failed);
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
    auto node = std::make_shared<FolderRef>(0, title, target->id);
    node->sortOrder = target->MaxSort();
    const FolderRefPtr copy = target->AddChild(context, node, context.CurrentBook.get());
    if (!copy) {
        context.Alert(QStringLiteral("There was a problem saving a reference to the imported file."), true);
        return;
    }
    QStringList failed;
    const QStringList images = ImportCopyImages(source, other->imageFolder, context, failed);
    if (!images.isEmpty() && !SafeFiles::SyncFileSystem(context.CurrentBook->ImageFolder))
        failed += images;
    const QString destination = SafeFiles::SafeChildPath(context.SourceFolder, ImportedPageFileName(copy->id));
    if (!CopyFileData(source, destination))
        failed.append(ImportedPageFileName(chosen->id));
    other->settings->DB()->Close();
    TellFailedCopies(context, failed);

    list->SetExpanded(targetRow, true);
    list->SaveListState();
    if (context.readIndex && context.CurrentBook)
        context.readIndex(*context.CurrentBook);
    list->RestoreListState();
}

} // namespace BookImport
