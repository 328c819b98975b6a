#include "model/PageIds.h"

#include "foundation/BusyScope.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace PageIds {

namespace {

bool PageFileExists(const QString& folder, qint32 id)
{
    return QFileInfo::exists(QDir(folder).filePath(QString::number(id) + QStringLiteral(".xml")));
}

qint32 SkipExistingPageFiles(const QString& folder, qint32 id)
{
    while (PageFileExists(folder, id)) {
        ++id;
        BusyScope::Yield();
    }
    return id;
}

Database* ConnectedDB(BookSettings* book)
{
    if (book == nullptr || book->DB() == nullptr || !book->DB()->IsConnected())
        return nullptr;
    return book->DB();
}

} // namespace

qint32 GetMaxRefID(const ModelContext& context, BookSettings* book, bool indexPage)
{
    // Without a database no id is known to be free: 1 would take over the index page's id.
    if (book == nullptr || book->DB() == nullptr)
        return -1;
    // Rows whose ids do not fit a node are skipped by every reader, so they take no id away.
    const QString sql = indexPage
        ? QStringLiteral("SELECT MAX(id) FROM FolderRefs WHERE isIndex = 1 AND id BETWEEN 1 AND ?")
        : QStringLiteral("SELECT MAX(id) FROM FolderRefs WHERE id BETWEEN 1 AND ?");
    const QVariantList range { FolderRef::kMaxID };
    auto rs = book->DB()->SQLSelect(sql, range);
    if (!rs) {
        // The connection may have been closed or the table lost: open the database once more.
        if (!DBManager::OpenDatabase(book, context))
            return -1;
        rs = book->DB()->SQLSelect(sql, range);
        if (!rs)
            return -1;
    }
    const qint64 largest = rs->AtEnd() ? 0 : rs->IntegerField(1);
    // Every id is taken.
    if (largest >= FolderRef::kMaxID)
        return -1;
    qint32 n = qint32(largest) + 1;
    if (!indexPage && n < FirstPageID)
        n = FirstPageID;
    if (!book->SrcFolder().isEmpty())
        n = SkipExistingPageFiles(book->SrcFolder(), n);
    return n;
}

qint32 NewIndexFileID(const ModelContext& context, BookSettings* book)
{
    if (book == nullptr || book->SrcFolder().isEmpty() || !QFileInfo(book->SrcFolder()).isDir())
        return -1;
    const qint32 n = GetMaxRefID(context, book, true);
    if (n < 0)
        return -1;
    return SkipExistingPageFiles(book->SrcFolder(), n);
}

std::unique_ptr<pugi::xml_document> CreateNewIndexFile(const ModelContext& context, const QString& title)
{
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = doc->append_child("root");
    root.append_attribute("ZOVFileVersion") = "5";
    root.append_attribute("textfont") = context.baseFont.toUtf8().constData();
    root.append_attribute("title") = title.toUtf8().constData();
    // "basesize", not "fontsize": the page carries no RTF text until it is first saved.
    root.append_attribute("basesize") = "12";
    root.append_attribute("indexfile") = "1";
    root.append_child("rtfData");
    return doc;
}

bool MarkIndexRef(const ModelContext& context, const FolderRefPtr& ref, BookSettings* book, UnsetIndexID unset)
{
    if (!ref || book == nullptr)
        return false;
    if (!DBManager::OpenDatabase(book, context) || ConnectedDB(book) == nullptr)
        return false;
    AssureIndexRef(book);

    Database& db = *book->DB();
    {
        // The three statements belong together: at most one row is the index page afterwards.
        // Only rows that differ are written, so that opening a book leaves its file as it was.
        Database::Transaction transaction(db);
        db.SQLExecute(
            QStringLiteral("UPDATE FolderRefs SET isIndex = 0 WHERE id <> ? AND isIndex IS NOT 0"), { ref->id });
        db.SQLExecute(
            QStringLiteral("UPDATE FolderRefs SET isIndex = 1 WHERE id = ? AND isIndex IS NOT 1"), { ref->id });
        db.SQLExecute(unset == UnsetIndexID::Keep
                ? QStringLiteral("UPDATE FileInfoTable SET IndexID = ? WHERE IndexID IS NOT NULL AND IndexID <> ?")
                : QStringLiteral("UPDATE FileInfoTable SET IndexID = ? WHERE IndexID IS NOT ?"),
            { ref->id, ref->id });
        transaction.Commit();
    }
    if (unset == UnsetIndexID::Write)
        SetIndexID(ref->id, book);
    return true;
}

void SetIndexRef(const ModelContext& context, const FolderRefPtr& ref, BookSettings* book, UnsetIndexID unset)
{
    if (!MarkIndexRef(context, ref, book, unset))
        return;
    const qint32 loaded = context.readIndex ? context.readIndex(*book) : 0;
    if (loaded != 1)
        context.Alert(QStringLiteral("Couldn't reload the folder hierarchy."), true);
}

void SetIndexID(qint32 id, BookSettings* book)
{
    Database* db = ConnectedDB(book);
    if (db == nullptr)
        return;
    const auto rs = db->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM FileInfoTable"));
    if (!rs || rs->AtEnd())
        return;
    if (rs->IntegerField(1) != 0) {
        db->SQLExecute(QStringLiteral("UPDATE FileInfoTable SET IndexID = ? WHERE IndexID IS NOT ?"), { id, id });
    } else {
        // The Version stays NULL until the next opening of the database writes it.
        db->SQLExecute(QStringLiteral("INSERT INTO FileInfoTable(IndexID, LastUpdate) VALUES(?, ?)"),
            { id, DBManager::SQLDateTimeNow() });
    }
}

void AssureIndexRef(BookSettings* book)
{
    Database* db = ConnectedDB(book);
    if (db == nullptr || book->IndexFileID == 0)
        return;
    const auto rs = db->SQLSelect(QStringLiteral("SELECT MIN(ParentID) As ID FROM FolderRefs WHERE ParentID > 0"));
    if (!rs)
        return;
    const QVariant smallest = rs->AtEnd() ? QVariant() : rs->Field(QStringLiteral("ID"));
    if (smallest.isValid()) {
        // The index page's id lies below every chapter id, so the smallest positive parent is
        // the one the top level hangs under. Already there: nothing to write.
        if (smallest.toLongLong() == book->IndexFileID)
            return;
        db->SQLExecute(QStringLiteral("UPDATE FolderRefs SET parentID = ? WHERE parentID = ?"),
            { book->IndexFileID, smallest.toLongLong() });
        return;
    }

    // No row has a positive parent. An empty table gets the index row the settings name, under
    // the settings' own id, so that its page file keeps its name; a table that holds only its
    // index row is left alone.
    const auto count = db->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM FolderRefs"));
    if (!count || count->AtEnd() || count->IntegerField(1) != 0)
        return;
    db->SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, name, ParentID, sortOrder, checked, dontIndex, isIndex, "
                                  "directory, lastsave) VALUES(?, ?, 0, 0, 0, 0, 1, 1, ?)"),
        { book->IndexFileID, book->IndexFileName, DBManager::SQLDateTimeNow() });
}

bool BookIndexFileIsValid(const BookSettings& book)
{
    if (book.IndexFileID == 0)
        return false;
    if (book.SrcFolder().isEmpty())
        return true;
    return PageFileExists(book.SrcFolder(), book.IndexFileID);
}

QString GetIndexFile(const ModelContext& context)
{
    if (!context.BookRef || context.SourceFolder.isEmpty())
        return {};
    return QDir(context.SourceFolder).filePath(QString::number(context.BookRef->id) + QStringLiteral(".xml"));
}

void ResetIndexFile(const ModelContext& context, BookSettings* book)
{
    if (book == nullptr)
        return;
    if (context.saveListState)
        context.saveListState();
    if (context.readIndex)
        context.readIndex(*book);
    if (context.restoreListState)
        context.restoreListState();
}

} // namespace PageIds
