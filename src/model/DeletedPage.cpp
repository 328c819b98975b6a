/*
 * Detects that a page open in an editor has lost its row, or its number, in the book's database,
 * and carries out what the user chooses to do with the text. The checks only look; the two
 * settling functions ask and then either insert a row again or write the text to a file outside
 * the book. Both go through the same helpers, which report their own failures. A row is inserted
 * before the node in memory changes, so a failed insert leaves the tree as it was. Writing the
 * page file after a successful return is the caller's part.
 */
#include "model/DeletedPage.h"

#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "model/PageStore.h"
#include "platform/Database.h"
#include "platform/FileStamp.h"
#include "platform/SafeFiles.h"

#include <QDir>

#include <optional>

namespace DeletedPage {

namespace {

Database* PageDB(const PageData& page)
{
    // The single test for a usable connection: a page without a book, or a book that is not
    // connected, gives null, and the callers then stop without asking anything.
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

// Stores the page's row under id: its own, or a new one when its own went to another page.
bool PutBack(PageData& page, Database& db, const ModelContext& context, qint32 id)
{
    // The node and the book are used without a check here, so callers must have made sure of both.
    // A true result from IsDeleted implies them.
    FolderRef& node = *page.SourceRef;
    // The tree hangs from the index page's id, whether or not the index page has a row.
    const qint32 top = context.BookRef ? context.BookRef->id : page.book->IndexFileID;
    qint32 parent = node.parent;
    // HasRow has three answers, and comparing with true sends "no row" and "could not ask" the
    // same way, to the top level. A page under chapter 12 whose row is gone is thus stored under
    // top instead of under a parent that nothing lists.
    if (parent != top && HasRow(db, parent) != true)
        parent = top;
    // The id is given explicitly and is the table's primary key, so a plain INSERT fails if a row
    // with that id has appeared meanwhile, rather than overwriting it. The two literal zeros store
    // the page as neither the index page nor a directory.
    if (!db.SQLExecute(QStringLiteral("INSERT INTO FolderRefs(id, name, ParentID, sortOrder, checked, dontIndex, "
                                      "isIndex, directory, lastsave) VALUES(?, ?, ?, ?, ?, ?, 0, 0, ?)"),
            { id, node.name, parent, node.sortOrder, int(node.checked), int(node.dontIndex),
                DBManager::SQLDateTimeNow() })) {
        context.Alert(QStringLiteral("The page \"") + node.name
                + QStringLiteral("\" could not be put back in the book, so nothing was saved: ") + db.ErrorMessage(),
            true);
        return false;
    }
    // The tree here shows the page where the book now holds it, and a tree save keeps it there.
    node.id = id;
    node.parent = parent;
    // A second node is made for the id, and its stored values are taken over only when it really
    // carries that id. Otherwise the node keeps the id and parent set above, and the page still
    // counts as put back.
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
    // Cancelling the file dialog is not reported, while a failed write is. Both return false,
    // which the callers turn into Cancelled.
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
    // An empty optional does not equal false, so a query that fails is not taken for a deletion.
    return db != nullptr && HasRow(*db, page.SourceRef->id) == false;
}

Choice Settle(PageData& page, const QString& pageFile, const ModelContext& context)
{
    Database* db = PageDB(page);
    // Both are needed before asking: PutBack takes the database by reference, and without prompts
    // there is no one to choose.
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
    // The first button label belongs to the action answer and the third to the alternate one.
    // Every other answer falls through to Cancelled, so nothing is written without an explicit
    // choice.
    if (answer == UserPrompts::kActionButton)
        return PutBack(page, *db, context, page.SourceRef->id) ? Choice::PutBack : Choice::Cancelled;
    if (answer == UserPrompts::kAlternateButton)
        return KeepElsewhere(page, name, context) ? Choice::KeptElsewhere : Choice::Cancelled;
    return Choice::Cancelled;
}

bool IsAnotherPage(const PageData& page, const FolderRef& now, const ModelContext& context)
{
    // A different name alone is not enough, and without a disk stamp there is nothing to compare
    // the file with, so the answer is then false.
    if (!page.SourceRef || page.SourceRef->isIndex || now.id != page.SourceRef->id || now.name == page.SourceRef->name
        || !page.diskStamp)
        return false;
    const QString file = now.SourceFile(context);
    // A page renamed from "Intro" to "Start" whose file still matches the stamp is the same page;
    // only a new name together with a different stamp makes it another one.
    return !file.isEmpty() && FileStamp::Of(file) != *page.diskStamp;
}

QString AnotherPageMessage(const PageData& page, const FolderRef& now, const ModelContext& context)
{
    // The three texts are filled in by one arg call, which replaces in a single pass. Chained
    // calls would also replace a "%2" that happens to stand in a page's name.
    return QStringLiteral("The book was read again, and the number %1 of the page \"%2\" open here is now "
                          "the page \"%3\", with a file of its own.\n\nThis window keeps the text of \"%2\", "
                          "which is not in the book now. Saving it asks where it goes: into the book as a new "
                          "page, or into a file elsewhere. Nothing is written into \"%3\".")
        .arg(QString::number(now.id), page.SourceRef->DisplayName(context), now.DisplayName(context));
}

Choice SettleTakenNumber(PageData& page, const ModelContext& context)
{
    Database* db = PageDB(page);
    if (db == nullptr || context.prompts == nullptr || !page.SourceRef)
        return Choice::Cancelled;
    const QString name = page.SourceRef->DisplayName(context);
    // The answer that loses nothing comes first, so that Return picks it.
    const qint32 answer = context.prompts->Alert(UserPrompts::AlertTypes::Caution,
        QStringLiteral("The number %1 of the page \"").arg(page.SourceRef->id) + name
            + QStringLiteral("\" is now another page's in the book."),
        QStringLiteral("Save as New Page puts the text of this window into the book as a page of its own, under "
                       "a new number. Save Elsewhere keeps the text in a file outside the book. Cancel saves "
                       "nothing. The other page stays as it is."),
        QStringLiteral("Save as New Page"), QStringLiteral("Cancel"), QStringLiteral("Save Elsewhere..."));
    if (answer == UserPrompts::kAlternateButton)
        return KeepElsewhere(page, name, context) ? Choice::KeptElsewhere : Choice::Cancelled;
    if (answer != UserPrompts::kActionButton)
        return Choice::Cancelled;
    // A new id is needed because the old one now belongs to another row, where the insert in
    // PutBack would fail. Anything below 1 is treated as no number.
    const qint32 id = PageIds::GetMaxRefID(context, page.book, false);
    if (id < 1) {
        context.Alert(QStringLiteral("The page \"") + name
                + QStringLiteral("\" could not be given a new number, so nothing was saved."),
            true);
        return Choice::Cancelled;
    }
    if (!PutBack(page, *db, context, id))
        return Choice::Cancelled;
    // Cleared only once the row is stored under the new id, so a cancelled or failed attempt
    // leaves the mark as it was.
    page.numberTaken = false;
    return Choice::PutBack;
}

} // namespace DeletedPage
