// The project core's part in the tree's unsaved state: marking it changed, saving it, and telling
// a save that failed.

#include "windows/project/ProjectCore.h"

#include "model/BookIndexRecords.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FileStamp.h"
#include "ui/EditorsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/PageEditorWindow.h"
#include "windows/project/ProjectCorePrompts.h"

#include <utility>

void ProjectCore::SetDirtyFile(bool value)
{
    const bool wasDirty = std::exchange(pDirtyFile, value);
    pView.ShowModified(value);
    if (!value) {
        // Only a book that had changes is stamped: a book that was opened and closed unchanged
        // keeps its file as it was.
        if (!wasDirty)
            return;
        // The stamp goes to the book whose tree was saved, also while the selection moves on.
        BookSettings* book = pList.Book() != nullptr ? pList.Book() : CurrentBook().get();
        Database* db = book != nullptr ? book->DB() : nullptr;
        if (db != nullptr && db->IsConnected()) {
            BookIndexRecords::StampLastUpdate(*db);
            // The book is being written anyway; a build reads every page's rows through these.
            DBManager::AssureIndexes(db);
        }
        return;
    }
    if (BookRef())
        SaveFolder();
}

void ProjectCore::PageSaved()
{
    pDirtyFile = true;
    pView.ShowModified(true);
    if (BookRef())
        SaveFolder(false);
}

void ProjectCore::PageAddedToBook()
{
    PageSaved();
    // A tree that kept unsaved changes is not read again over them.
    if (BookRef() && !pDirtyFile)
        ReloadTree();
}

bool ProjectCore::SaveFolder(bool askAboutConflicts)
{
    // The tree is written in one transaction; a failure leaves the book marked changed.
    const bool saved = pList.SaveList(askAboutConflicts);
    if (saved) {
        pTreeFailureTold = false;
        SetDirtyFile(false);
    } else if (pList.LastSaveStop() == HierList::SaveStop::Reloaded) {
        // The tree now shows what the database holds: nothing of it is unsaved.
        pDirtyFile = false;
        pView.ShowModified(false);
    } else if (pList.LastSaveStop() == HierList::SaveStop::Cancelled) {
        // The writer chose to save nothing: the change stays, unsaved, without a further word.
        pDirtyFile = true;
        pView.ShowModified(true);
    } else if (BookRef()) {
        TreeNotSaved();
    }
    ProjectLoading::SaveDocumentFonts(pContext);
    TellTreeSaved();
    return saved;
}

void ProjectCore::TellTreeSaved()
{
    // Not while the selection moves on: the book selected then is not yet loaded.
    if (pList.Book() != nullptr && pList.Book() == CurrentBook().get())
        pLibraries.TreeSaved();
}

QString ProjectCore::TreeBookName() const
{
    const BookSettings* book = pList.Book() != nullptr ? pList.Book() : CurrentBook().get();
    return book != nullptr ? book->Title() : QString();
}

void ProjectCore::TreeNotSaved()
{
    // The book stays marked changed, so that the next change, a switch or a close tries again.
    pDirtyFile = true;
    pView.ShowModified(true);
    if (std::exchange(pTreeFailureTold, true))
        return;
    pPrompts->myAlert(QStringLiteral("The contents of the book \"") + TreeBookName()
            + QStringLiteral("\" could not be saved. Its changes are kept in this window and saved again with "
                             "the next change."),
        true);
}

QString ProjectCore::UnsavedTreeQuestion(const QString& action) const
{
    return QStringLiteral("The contents of the book \"") + TreeBookName() + QStringLiteral("\" could not be saved. ")
        + action + QStringLiteral(" and lose its unsaved changes?");
}

void ProjectCore::SaveAll()
{
    // A build reads the pages and the tree: nothing writes them meanwhile.
    if (TreeLocked()) {
        pPrompts->Beep();
        return;
    }
    // A page that cannot be written is told by its editor, and the tree by SaveFolder.
    // A save may run the event loop: an editor that closed meanwhile is passed over.
    for (PageEditorWindow* editor : pEditors.OpenEditors()) {
        if (pEditors.OpenEditors().contains(editor) && editor->IsDirty())
            editor->SaveFile();
    }
    SaveFolder();
}

void ProjectCore::CheckBookOnDisk()
{
    if (TreeLocked() || !HasBook())
        return;
    // Every activation comes here: the tree's place is kept only when the book is read again.
    const std::shared_ptr<BookSettings> book = CurrentBook();
    const Database* db = book ? book->DB() : nullptr;
    if (db == nullptr)
        return;
    // Changed in place (a second Quillory, sqlite3): a tree without changes of its own is read
    // again at once, so that it shows and offers the names the book now holds. Changes made here
    // wait for the next save or command, which takes them in or asks.
    if (!db->FileReplaced()) {
        if (pList.ChangedElsewhere() && !pList.ChangedHere())
            TakeInChangesElsewhere();
        return;
    }
    // Read again, the tree keeps the writer's place, found by node and shown.
    const TreePlace place = KeptTreePlace();
    if (ProjectLoading::ReadAgainIfReplaced(pContext) != ProjectLoading::DatabaseOnDisk::Same) {
        pDirtyFile = false;
        pView.ShowModified(false);
        RestoreTreePlace(place);
    }
}

bool ProjectCore::TakeInChangesElsewhere()
{
    if (pList.MayWriteTree())
        return true;
    const HierList::SaveStop stop = pList.LastSaveStop();
    if (stop != HierList::SaveStop::Reloaded && stop != HierList::SaveStop::Merged)
        return false;
    // What was changed here is written or was dropped at the writer's word.
    pDirtyFile = false;
    pView.ShowModified(false);
    return true;
}

bool ProjectCore::BookAsOnDisk()
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (!book || !HasBook())
        return false;
    const bool settingsChanged = !book->File().isEmpty() && FileStamp::Of(book->File()) != book->FileAsRead;
    Database* db = book->DB();
    const bool replaced = db != nullptr && db->FileReplaced();
    const bool treeChanged = !replaced && pList.ChangedElsewhere();
    if (!settingsChanged && !replaced && !treeChanged)
        return true;
    QStringList what;
    if (settingsChanged)
        what.append(QStringLiteral("its settings file"));
    if (replaced)
        what.append(QStringLiteral("its index database (replaced by another file)"));
    else if (treeChanged)
        what.append(QStringLiteral("its index database"));
    const qint32 answer = pPrompts->Alert(UserPrompts::AlertTypes::Caution,
        QStringLiteral("The book \"") + book->Title()
            + QStringLiteral("\" was changed on disk by another program since it was read: ")
            + what.join(QStringLiteral(" and ")) + u'.',
        QStringLiteral("Read Again reads the book as its files now hold it and exports that. Cancel exports nothing."),
        QStringLiteral("Read Again"), QStringLiteral("Cancel"), QString());
    if (answer != UserPrompts::kActionButton)
        return false;
    if (settingsChanged) {
        // A new settings object replaces this one: no editor may keep the old one.
        if (!pEditors.CloseAllTextWins())
            return false;
        HandleOpenFile(book->File(), true);
        const std::shared_ptr<BookSettings> read = CurrentBook();
        return read && read != book && HasBook();
    }
    if (replaced) {
        db->Close();
        ReloadTree();
        pDirtyFile = false;
        pView.ShowModified(false);
        return HasBook() && book->DB() != nullptr && book->DB()->IsConnected();
    }
    // This window's changes go in with the other program's, or are asked about.
    SaveFolder();
    return !pList.ChangedElsewhere();
}
