#include "model/DeletedPage.h"

#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageStore.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"

#include <QDir>

#include <optional>

namespace DeletedPage {

namespace {

Database* PageDB(const PageData& page)
{
    Database* db = page.book != nullptr ? page.book->DB() : nullptr;
    return db != nullptr && db->IsConnected() ? db : nullptr;
}

// True or false as the database answers; nothing when it cannot be asked.
std::optional<bool> HasRow(Database& db, qint32 id)
{
    const auto rs = db.SQLSelect(QStringLiteral("SELECT id FROM FolderRefs WHERE id = ?"), { id });
    if (!rs)
        return std::nullopt;
    return !rs->AtEnd();
}

bool PutBack(PageData& page, Database& db, const ModelContext& context)
{
    FolderRef& node = *page.SourceRef;
    // The tree hangs from the index page's id, whether or not the index page has a row.
    const qint32 top = context.BookRef ? context.BookRef->id : page.book->IndexFileID;
    qint32 parent = node.parent;
    if (parent != top && HasRow(db, parent) != true)
        parent = top;
    if (!db.SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, name, ParentID, sortOrder, checked, dontIndex, "
                                      "isIndex, directory, lastsave) VALUES(?, ?, ?, ?, ?, ?, 0, 0, ?)"),
            { node.id, node.name, parent, node.sortOrder, int(node.checked), int(node.dontIndex),
                DBManager::SQLDateTimeNow() })) {
        context.Alert(QStringLiteral("The page \"") + node.name
                + QStringLiteral("\" could not be put back in the book, so nothing was saved: ") + db.ErrorMessage(),
            true);
        return false;
    }
    // The tree here shows the page where the book now holds it, and a tree save keeps it there.
    node.parent = parent;
    if (const FolderRefPtr stored = std::make_shared<FolderRef>(context, node.id); stored->id == node.id)
        node.TakeStoredRow(*stored);
    return true;
}

bool KeepElsewhere(const PageData& page, const QString& name, const ModelContext& context)
{
    SaveFileRequest request;
    request.prompt = QStringLiteral("Save the text of the page as:");
    request.suggestedName = name + QStringLiteral(".rtf");
    request.filter = QStringLiteral("RTF (*.rtf)");
    const QString chosen = context.prompts->ChooseSaveFileFor(request);
    if (chosen.isEmpty())
        return false;
    if (!SafeFiles::AtomicWrite(chosen, page.rtf.toUtf8())) {
        context.Alert(QStringLiteral("The text of the page could not be saved in \"") + QDir::toNativeSeparators(chosen)
                + QStringLiteral("\": ") + SafeFiles::LastWriteError(),
            true);
        return false;
    }
    context.Alert(QStringLiteral("The text of the page was saved in \"") + QDir::toNativeSeparators(chosen)
        + QStringLiteral("\". The book stays without the page."));
    return true;
}

} // namespace

bool IsDeleted(const PageData& page)
{
    if (!page.SourceRef || page.SourceRef->isIndex || page.SourceRef->id == 0)
        return false;
    Database* db = PageDB(page);
    return db != nullptr && HasRow(*db, page.SourceRef->id) == false;
}

Choice Settle(PageData& page, const QString& pageFile, const ModelContext& context)
{
    Database* db = PageDB(page);
    if (db == nullptr || context.prompts == nullptr)
        return Choice::Cancelled;
    const QString name = page.SourceRef->DisplayName(context);
    const qint32 answer = context.prompts->Alert(UserPrompts::AlertTypes::Caution,
        QStringLiteral("The page \"") + name
            + QStringLiteral("\" was deleted from the book by another program since it was opened here."),
        QStringLiteral("Put Back returns the page to the book with the text of this window. Save Elsewhere keeps "
                       "the text in a file outside the book, which stays without the page. Cancel saves nothing.")
            + u'\n' + QDir::toNativeSeparators(pageFile),
        QStringLiteral("Put Back"), QStringLiteral("Cancel"), QStringLiteral("Save Elsewhere..."));
    if (answer == UserPrompts::kActionButton)
        return PutBack(page, *db, context) ? Choice::PutBack : Choice::Cancelled;
    if (answer == UserPrompts::kAlternateButton)
        return KeepElsewhere(page, name, context) ? Choice::KeptElsewhere : Choice::Cancelled;
    return Choice::Cancelled;
}

} // namespace DeletedPage
