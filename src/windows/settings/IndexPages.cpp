/*
 * Finds, creates, selects and deletes index pages, each of which is a numbered page file in the
 * source folder paired with a FolderRefs row of the same id. The menu commands only ask, check and
 * post, giving back a Choice or an Entry; Apply and Delete later change the rows and files.
 * MakeDefaultIndex does the whole job at once. Two books take part: the database book supplies the
 * database and folder, while the settings passed in receive the new id and name. Methods that
 * query rows open the database first, except NameForIndexID, which relies on its caller for that.
 */
#include "windows/settings/IndexPages.h"

#include "export/HomePage.h"
#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/RegularFiles.h"
#include "platform/XMLEncoding.h"
#include "platform/XMLFiles.h"

#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>

#include <algorithm>

namespace {

// The highest id a file name may give: 99999.xml counts, 100000.xml does not.
constexpr qint32 kMaxIndexID = 99999;

// The id a page file's name gives: its digits before ".xml"; 0 for any other name.
qint32 IndexFileId(const QString& name)
{
    if (!name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive))
        return 0;
    // Drops the four characters of the extension, so 12.XML leaves 12.
    const QString stem = name.chopped(4);
    bool ok = false;
    const qint32 id = stem.toInt(&ok);
    // Comparing with the number written back admits only the plain spelling: 007.xml parses as 7,
    // but "7" differs from "007", so the result is 0. Two files can therefore not stand for one
    // id.
    return ok && id >= 1 && id <= kMaxIndexID && stem == QString::number(id) ? id : 0;
}

// The alert refusing an index page name whose home page would clash with a file the build
// writes itself; empty when the name is free.
QString ReservedHomePageName(const QString& name)
{
    // A throwaway book carries the name to the check, so the real settings are not touched by a
    // name that may be refused.
    BookSettings probe;
    probe.IndexFileName = name;
    return HomePage::ReservedNameAlert(probe);
}

} // namespace

// The context and the prompts are kept as references and the book as a bare pointer, so all three
// must outlive this object.
IndexPages::IndexPages(BookSettings* databaseBook, const ModelContext& context, UserPrompts& prompts)
    : pBook(databaseBook)
    , pContext(context)
    , pPrompts(prompts)
{
}

QString IndexPages::PageFile(qint32 id) const
{
    if (pBook == nullptr || pBook->SrcFolder().isEmpty())
        return {};
    return QDir(pBook->SrcFolder()).filePath(QString::number(id) + QStringLiteral(".xml"));
}

// An empty result means "not an index page" to callers, so an index page whose title is empty is
// passed over as well.
QString IndexPages::CheckZOVIndexFile(const QString& file)
{
    // The read is limited in size and refuses links; any result but Ok counts as no index page.
    QByteArray bytes;
    if (RegularFiles::Read(file, bytes, RegularFiles::kMaxPageFileBytes, RegularFiles::Links::Refuse)
        != RegularFiles::ReadResult::Ok)
        return {};
    pugi::xml_document doc;
    // The conversion has to come before the parse, because the parser is told that the bytes are
    // UTF-8.
    if (!XMLEncoding::ToUTF8(bytes).Ok()
        || !doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8))
        return {};
    // The default parse options drop the XML declaration, comments and doctype, so the first child
    // is the root element even when those precede it.
    const pugi::xml_node root = doc.first_child();
    if (root.type() != pugi::node_element || QString::fromUtf8(root.attribute("ZOVFileVersion").value()).isEmpty())
        return {};
    const QString index = QString::fromUtf8(root.attribute("indexfile").value());
    // Accepts 1, or true in any case; a missing attribute reads as empty and fails.
    if (index != u"1" && index.compare(QStringLiteral("true"), Qt::CaseInsensitive) != 0)
        return {};
    return QString::fromUtf8(root.attribute("title").value());
}

QString IndexPages::NameForIndexID(qint32 id) const
{
    // Does not open the database itself: with a closed one each id gives an empty name, as if it
    // had no row.
    Database* db = pBook != nullptr ? pBook->DB() : nullptr;
    if (db == nullptr || !db->IsConnected())
        return {};
    const auto rs = db->SQLSelect(QStringLiteral("SELECT name FROM FolderRefs WHERE id = ?"), { id });
    return rs != nullptr && !rs->AtEnd() ? rs->TextField(QStringLiteral("name")) : QString();
}

QList<IndexPages::Entry> IndexPages::ExistingIndexFiles() const
{
    QList<Entry> entries;
    if (pBook == nullptr || pBook->SrcFolder().isEmpty() || !QFileInfo(pBook->SrcFolder()).isDir())
        return entries;
    if (!DBManager::OpenDatabase(pBook, pContext))
        return entries;
    const QDir folder(pBook->SrcFolder());
    // Sorted by name as text, so 10.xml comes before 2.xml.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const qint32 id = IndexFileId(name);
        // The name is tested first, so files that are not numbered pages are never read or parsed.
        if (id == 0 || CheckZOVIndexFile(folder.filePath(name)).isEmpty())
            continue;
        // The name offered is the row's, not the title in the file, and a file without a named row
        // is left out.
        const QString rowName = NameForIndexID(id);
        if (!rowName.isEmpty())
            entries.append({ id, rowName });
    }
    return entries;
}

bool IndexPages::CreateNewIndexFile(const BookSettings& settings, qint32 id) const
{
    const QString file = PageFile(id);
    if (file.isEmpty() || id < 1)
        return false;
    // The page is titled after the book, not after the index page name.
    const auto doc = PageIds::CreateNewIndexFile(pContext, settings.Title());
    return doc != nullptr && Globals::WriteXML(file, doc.get());
}

std::optional<IndexPages::Choice> IndexPages::NewIndexFile(BookSettings& settings, const Post& post)
{
    while (true) {
        const QString name = pPrompts.ask(QStringLiteral("New index file name"), QString(), QString(), 0);
        if (name.isEmpty())
            return std::nullopt;
        // A reserved name brings the question back after the alert; an empty answer is the way out
        // of the loop.
        if (const QString reserved = ReservedHomePageName(name); !reserved.isEmpty()) {
            pPrompts.myAlert(reserved, true);
            continue;
        }
        settings.IndexFileName = name;
        Database* db = pBook != nullptr && DBManager::OpenDatabase(pBook, pContext) ? pBook->DB() : nullptr;
        // When the database cannot be opened there is no result set, and the name passes as not
        // yet used.
        const auto rs = db != nullptr
            ? db->SQLSelect(QStringLiteral("SELECT id FROM FolderRefs WHERE isIndex = 1 AND name = ?"), { name })
            : nullptr;
        if (rs != nullptr && !rs->AtEnd()) {
            if (!pPrompts.MyConfirm(QStringLiteral("There is already an index file with the page title \"") + name
                        + QStringLiteral("\" in your Source folder.\n\nWould you like to use that file?"),
                    true))
                continue;
            post(QStringLiteral("indexfilename"), name);
            return std::nullopt;
        }
        // This id is provisional. No row is stored here, and Apply asks for an id again.
        const qint32 newId = PageIds::NewIndexFileID(pContext, pBook);
        if (newId == -1) {
            pPrompts.myAlert(QStringLiteral("There was error creating the index file."), true);
            return std::nullopt;
        }
        post(QStringLiteral("indexfilename"), name);
        return Choice { newId, name, true };
    }
}

IndexPages::Choice IndexPages::MakeIndex(const Choice& choice, BookSettings& settings, const Post& post)
{
    // Changes the settings directly as well as posting, so the caller can read the new name at
    // once. It touches neither the database nor a file.
    settings.IndexFileName = choice.name;
    post(QStringLiteral("indexfileid"), choice.id);
    post(QStringLiteral("indexfilename"), choice.name);
    return choice;
}

std::optional<IndexPages::Choice> IndexPages::CreateNew(BookSettings& settings, const Post& post)
{
    const std::optional<Choice> choice = NewIndexFile(settings, post);
    if (!choice)
        return std::nullopt;
    return MakeIndex(*choice, settings, post);
}

std::optional<IndexPages::Choice> IndexPages::UseExisting(const Entry& entry, BookSettings& settings, const Post& post)
{
    if (pBook == nullptr || !DBManager::OpenDatabase(pBook, pContext))
        return std::nullopt;
    // A page that already exists can bear a reserved name too, so the check is not left to
    // creation alone.
    if (const QString reserved = ReservedHomePageName(entry.name); !reserved.isEmpty()) {
        pPrompts.myAlert(reserved, true);
        return std::nullopt;
    }
    // The row is read again, and the choice takes its id and name from there, not from the menu
    // entry, which may be out of date.
    const auto rs = pBook->DB()->SQLSelect(QStringLiteral("SELECT * FROM FolderRefs WHERE id = ?"), { entry.id });
    if (rs == nullptr || rs->AtEnd()) {
        pPrompts.myAlert(QStringLiteral("There was an error finding the file reference."), true);
        return std::nullopt;
    }
    const FolderRef node(rs.get());
    return MakeIndex(Choice { node.id, node.name, false }, settings, post);
}

bool IndexPages::Apply(const Choice& choice, BookSettings& settings)
{
    if (pBook == nullptr || !DBManager::OpenDatabase(pBook, pContext) || pBook->DB() == nullptr) {
        pPrompts.myAlert(QStringLiteral("Can't access the Help book data index file."), true);
        return false;
    }
    FolderRefPtr node;
    if (choice.isNew) {
        // The id held in a new choice is not used, since rows may have been added after it was
        // made; the id that Save returns is the one that counts.
        const qint32 newId = PageIds::NewIndexFileID(pContext, pBook);
        node = std::make_shared<FolderRef>(0, choice.name, 0);
        const qint32 saved = newId < 1 ? 0 : node->Save(pBook, newId);
        // A row that could not be stored gets no page file under a made-up id.
        if (saved < 1) {
            pPrompts.myAlert(QStringLiteral("There was error creating the index file."), true);
            return false;
        }
        node->id = saved;
        // A page file that cannot be written only raises an alert: the row is already stored, and
        // the page still goes on to become the index page.
        if (!CreateNewIndexFile(settings, saved))
            pPrompts.myAlert(QStringLiteral("There was a problem creating the new index file."), true);
    } else {
        const auto rs = pBook->DB()->SQLSelect(QStringLiteral("SELECT * FROM FolderRefs WHERE id = ?"), { choice.id });
        if (rs == nullptr || rs->AtEnd()) {
            pPrompts.myAlert(QStringLiteral("There was an error finding the file reference."), true);
            return false;
        }
        node = std::make_shared<FolderRef>(rs.get());
    }
    // The tree is hung under the id the book names, so both books name the new page first.
    for (BookSettings* book : { &settings, pBook }) {
        book->IndexFileID = node->id;
        book->IndexFileName = node->name;
    }
    return PageIds::MarkIndexRef(pContext, node, pBook);
}

QList<IndexPages::Entry> IndexPages::Offered(const Pending& pending) const
{
    QList<Entry> entries = ExistingIndexFiles();
    // Pages deleted in the window still have their row and file, so the scan finds them and they
    // are taken out here. The match is by id, as names may repeat: pages 3, 7 and 9 with 7 marked
    // give 3 and 9.
    entries.removeIf([&pending](const Entry& e) {
        return std::any_of(
            pending.deleted.cbegin(), pending.deleted.cend(), [&e](const Entry& gone) { return gone.id == e.id; });
    });
    return entries;
}

std::optional<IndexPages::Entry> IndexPages::ChooseToDelete(
    const BookSettings& settings, const Pending& pending, const Chooser& choose)
{
    if (pBook == nullptr || !DBManager::OpenDatabase(pBook, pContext) || pBook->DB() == nullptr) {
        pPrompts.myAlert(QStringLiteral("Can't access the Help book data index file."), true);
        return std::nullopt;
    }
    // The page the book uses and the page chosen to replace it both stay.
    QList<qint32> kept { pBook->IndexFileID, settings.IndexFileID };
    // A page chosen in the window may not yet be named by either book, so its id is added
    // separately.
    if (pending.chosen)
        kept << pending.chosen->id;
    QList<Entry> entries = Offered(pending);
    entries.removeIf([&kept](const Entry& e) { return kept.contains(e.id); });
    // The names keep the order of the entries, so the chooser's row is an index into both. With
    // pages 3, 7 and 9 and 3 in use, the names are those of 7 and 9, and row 1 means page 9.
    QStringList names;
    for (const Entry& e : entries)
        names.append(e.name);
    // Without a chooser the result is -1, the same as when nothing is picked.
    const qint32 chosen = choose ? choose(names) : -1;
    if (chosen < 0 || chosen >= entries.size())
        return std::nullopt;
    const Entry entry = entries.at(chosen);
    if (!pPrompts.MyConfirm(QStringLiteral("Are you sure want to delete \"") + entry.name
                + QStringLiteral("?\n\nThis action is not undoable."),
            true))
        return std::nullopt;
    return entry;
}

void IndexPages::Delete(const Entry& entry, const BookSettings& settings)
{
    if (pBook == nullptr || !DBManager::OpenDatabase(pBook, pContext) || pBook->DB() == nullptr) {
        pPrompts.myAlert(QStringLiteral("Can't access the Help book data index file."), true);
        return;
    }
    // Checked again at the time of deletion, because either book may have come to use the page
    // after it was picked. It returns without an alert.
    if (entry.id <= 0 || entry.id == settings.IndexFileID || entry.id == pBook->IndexFileID)
        return;
    pBook->DB()->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id = ?"), { entry.id });
    const QString file = PageFile(entry.id);
    // The row goes even when there is no page file to move.
    if (!file.isEmpty() && QFileInfo::exists(file))
        Globals::MoveToTrash(file);
}

void IndexPages::MakeDefaultIndex(BookSettings& settings)
{
    settings.IndexFileName = settings.Title();
    const QString dbFile = settings.GetDBFile();
    if (dbFile.isEmpty()) {
        pPrompts.myAlert(QStringLiteral("There is a problem creating a new data index file."), true);
        return;
    }
    // The database book is given the path only when no file exists there yet, and before the id is
    // asked for, which uses that book.
    if (pBook != nullptr && !QFileInfo::exists(dbFile))
        pBook->DBFile(dbFile);
    const qint32 newId = PageIds::NewIndexFileID(pContext, pBook);
    if (newId < 1)
        return;
    // The page file is written before the row is stored, so it bears the requested id until Save
    // has answered.
    CreateNewIndexFile(settings, newId);
    settings.IndexFileID = newId;
    auto node = std::make_shared<FolderRef>(0, settings.Title(), 0);
    DBManager::OpenDatabase(pBook, pContext);
    const qint32 saved = node->Save(pBook, newId);
    if (saved < 1)
        return;
    // Save may store the row under another id, and file and row must agree: asked for 5 and given
    // 8, 5.xml becomes 8.xml. The rename comes before the assignment because it still needs the
    // old id from the settings.
    if (saved != settings.IndexFileID && QFileInfo::exists(PageFile(settings.IndexFileID))) {
        QFile::rename(PageFile(settings.IndexFileID), PageFile(saved));
        settings.IndexFileID = saved;
    }
    PageIds::SetIndexRef(pContext, node, pBook);
}
