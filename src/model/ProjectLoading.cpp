#include "model/ProjectLoading.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "model/ThreadDatabase.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace ProjectLoading {

void ConnectPageList(ModelContext& context, HierList& list)
{
    context.PageList = &list;
    // The context never moves and outlives its page list; the list leaves context.PageList when
    // it goes, so the hooks reach it only through there.
    ModelContext* ctx = &context;
    list.onNewFolderRef = [ctx](const FolderRefPtr& node) { HandleNewRef(*ctx, node); };
    context.readIndex = [ctx](BookSettings& book) { return ReadIndex(*ctx, &book); };
    context.readAgainIfReplaced = [ctx] { return ReadAgainIfReplaced(*ctx) != DatabaseOnDisk::Gone; };
    context.saveListState = [ctx] {
        if (ctx->PageList != nullptr)
            ctx->PageList->SaveListState();
    };
    context.restoreListState = [ctx] {
        if (ctx->PageList != nullptr)
            ctx->PageList->RestoreListState();
    };
}

void HandleNewRef(ModelContext& context, const FolderRefPtr& node)
{
    if (node)
        context.RefDict.SetValue(node->id, node);
}

Database* GetDB(const ModelContext& context)
{
    if (!context.CurrentBook)
        return nullptr;
    if (Database* own = ThreadDatabase::For(*context.CurrentBook))
        return own;
    return context.CurrentBook->DB();
}

Database* OpenDB(ModelContext& context, BookSettings* book)
{
    if (book == nullptr || book->SrcFolder().isEmpty() || !QFileInfo(book->SrcFolder()).isDir())
        return nullptr;
    if (book->GetDBFile().isEmpty())
        return nullptr;
    // What a save stopped at its rename left beside the settings file or a page goes now, not at
    // a later save into the same folder.
    if (!book->File().isEmpty())
        SafeFiles::RemoveStaleWriteTemporaries(QFileInfo(book->File()).absolutePath());
    SafeFiles::RemoveStaleWriteTemporaries(book->SrcFolder());
    if (context.PageList != nullptr)
        context.PageList->SetBook(book);
    if (!DBManager::OpenDatabase(book, context)) {
        if (context.PageList != nullptr)
            context.PageList->SetBook(nullptr);
        return nullptr;
    }
    return book->DB();
}

qint32 ReadIndex(ModelContext& context, BookSettings* book)
{
    if (book == nullptr)
        return kReadIndexNoBook;
    if (!DBManager::OpenDatabase(book, context)) {
        context.Alert(QStringLiteral("There was a problem opening the database."), false);
        return kReadIndexOpenFailed;
    }
    context.RefDict.Clear();
    if (HierList* list = context.PageList) {
        list->SetBook(book);
        list->LoadHierarchy(book);
        list->ShowHierarchy(nullptr);
    }
    ReadDocumentFonts(context, book->DB());
    return kReadIndexDone;
}

DatabaseOnDisk ReadAgainIfReplaced(ModelContext& context)
{
    BookSettings* book = context.CurrentBook.get();
    Database* db = book != nullptr ? book->DB() : nullptr;
    if (db == nullptr || !db->FileReplaced())
        return DatabaseOnDisk::Same;
    const QString file = db->ConnectedFile();
    // A source folder moved away as a whole: each save fails at the page file, which tells
    // where, and SQLite writes nothing into a database file that moved.
    if (!QFileInfo::exists(file) && !QFileInfo(file).absoluteDir().exists())
        return DatabaseOnDisk::Same;
    db->Close();
    const QString where = QStringLiteral(":\n\n") + QDir::toNativeSeparators(file) + QStringLiteral("\n\n");
    if (!QFileInfo::exists(file)) {
        context.Alert(QStringLiteral("The index database of the book \"") + book->Title()
                + QStringLiteral("\" was removed by another program since it was read") + where
                + QStringLiteral("Nothing of the book's contents, links or anchors can be saved until it is back. "
                                 "What the open page editors have not saved stays in them."),
            true);
        return DatabaseOnDisk::Gone;
    }
    // Read before the writer is told: nothing may reach the closed connection meanwhile.
    if (context.saveListState)
        context.saveListState();
    const qint32 read = ReadIndex(context, book);
    if (context.restoreListState)
        context.restoreListState();
    if (read != kReadIndexDone)
        return DatabaseOnDisk::Gone;
    context.Alert(QStringLiteral("The index database of the book \"") + book->Title()
            + QStringLiteral("\" was replaced on disk by another program since it was read") + where
            + QStringLiteral("The book was read again from it. What the open page editors have not saved stays in "
                             "them, and is saved into this file."),
        false);
    return DatabaseOnDisk::ReadAgain;
}

void ReadDocumentFonts(ModelContext& context, Database* db)
{
    if (db == nullptr)
        return;
    const auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM DocumentFonts"));
    if (!rs)
        return;
    context.DocumentFonts.clear();
    for (; !rs->AtEnd(); rs->MoveNext()) {
        QString name = rs->TextField(QStringLiteral("name"));
        name.remove(u'"');
        if (name.isEmpty())
            continue;
        const bool known = std::any_of(context.DocumentFonts.cbegin(), context.DocumentFonts.cend(),
            [&name](const QString& font) { return Text::Equals(font, name); });
        if (!known)
            context.DocumentFonts.append(name);
    }
}

bool SaveDocumentFonts(ModelContext& context)
{
    Database* db = GetDB(context);
    if (db == nullptr || !db->IsConnected())
        return false;
    std::stable_sort(context.DocumentFonts.begin(), context.DocumentFonts.end(),
        [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    // The table already holding these names in this order is left as it is: rewriting it would
    // change the file at every save, and at the close of a book that was not changed.
    if (const auto rs = db->SQLSelect(QStringLiteral("SELECT name FROM DocumentFonts ORDER BY id"))) {
        QStringList stored;
        for (; !rs->AtEnd(); rs->MoveNext())
            stored.append(rs->TextField(1));
        if (stored == context.DocumentFonts)
            return true;
    }
    // One transaction: a failure part-way must not leave the table emptied or half written.
    Database::Transaction transaction(*db);
    if (!db->SQLExecute(QStringLiteral("DELETE FROM DocumentFonts")))
        return false;
    for (const QString& font : std::as_const(context.DocumentFonts)) {
        if (!db->SQLExecute(QStringLiteral("INSERT INTO DocumentFonts(name) VALUES(?)"), { font }))
            return false;
    }
    return transaction.Active() ? transaction.Commit() : true;
}

} // namespace ProjectLoading
