// The project core's part in book settings: the missing-folder question, Save Settings As, the
// settings window's save, and new books.

#include "windows/project/ProjectCore.h"

#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "ui/BookSettingsHost.h"
#include "ui/EditorsHost.h"
#include "windows/project/ProjectCorePrompts.h"

#include <QFileInfo>

// The result is set into the middle of the message of CheckFolderLocations, so each text it
// returns ends with a space. A folder that is set is the only place named; the places tried are
// used only when it is empty.
QString ProjectCore::FolderLookedFor(const BookSettings& book, BookSettings::Folder folder)
{
    const QString set = folder == BookSettings::Folder::Source ? book.SrcFolder() : book.DestFolder();
    QStringList places;
    if (!set.isEmpty()) {
        places.append(set);
    } else {
        const BookSettings::FolderTried tried = book.Tried(folder);
        // This comes before the places are gathered: a location that could not be read calls for
        // choosing the folder again, not for a list of paths.
        if (tried.unreadable) {
            return QStringLiteral("Its location in the settings file could not be read here: it was stored by "
                                  "another system, in a form this one does not use. Choose the ")
                + (folder == BookSettings::Folder::Source
                        ? QStringLiteral("source folder, the folder that holds the book's page files and its index "
                                         "database, ")
                        : QStringLiteral("destination folder, the folder the book is built into, "))
                + QStringLiteral("again in the book's settings. ");
        }
        // The absolute place is named first, and a relative one that came to the same path is not
        // repeated. With "/A/src" and "/B/src" the text reads: It was looked for at "/A/src" and
        // at "/B/src".
        for (const QString& place : { tried.absolute, tried.relative }) {
            if (!place.isEmpty() && !places.contains(place))
                places.append(place);
        }
    }
    if (places.isEmpty())
        return QStringLiteral("The book's settings name no folder. ");
    return QStringLiteral("It was looked for at \"") + places.join(QStringLiteral("\" and at \""))
        + QStringLiteral("\". ");
}

// Returns 0 when there is nothing to tell, -1 when the writer declines to change the settings, and
// 1 once EditSettings was called, even if that stopped early because the editors stayed open.
qint32 ProjectCore::CheckFolderLocations(const BookSettings& book)
{
    // A path that leads to a plain file counts as missing too.
    const auto missing = [](const QString& folder) { return folder.isEmpty() || !QFileInfo(folder).isDir(); };
    const bool sourceMissing = missing(book.SrcFolder());
    // The destination matters only for a target whose name contains "html"; for "Apple Help
    // Viewer" a missing one is passed over here.
    const bool destinationMissing = book.Target().contains(u"html", Qt::CaseInsensitive) && missing(book.DestFolder());
    QString message;
    // Each folder is told about once while its flag stays set. The flag is set before the
    // question, so after a refusal the next call returns 0 although the folder is still missing.
    if (sourceMissing && !SourceFolderMissingAlertDisplayed) {
        message = QStringLiteral("Your source folder cannot be located. ")
            + FolderLookedFor(book, BookSettings::Folder::Source);
        SourceFolderMissingAlertDisplayed = true;
    }
    if (destinationMissing && !DestFolderMissingAlertDisplayed) {
        message += QStringLiteral("Your destination folder") + (message.isEmpty() ? QString() : QStringLiteral(" also"))
            + QStringLiteral(" cannot be found. ") + FolderLookedFor(book, BookSettings::Folder::Destination);
        DestFolderMissingAlertDisplayed = true;
    }
    if (message.isEmpty())
        return 0;
    if (!pPrompts->MyConfirm(message + QStringLiteral("Would you like to change your settings?"), true))
        return -1;
    EditSettings(0);
    return 1;
}

void ProjectCore::HandleSaveSettingsAs()
{
    if (pView.SelectedBook() < 0 || TreeLocked()) {
        pPrompts->Beep();
        return;
    }
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || book->File().isEmpty()) {
        pPrompts->myAlert(QStringLiteral("There is a problem accessing file data."), true);
        return;
    }
    QString name = QFileInfo(book->File()).fileName();
    // "Guide.zo5i" loses its last four letters, then the dot, and is offered as "Guide copy.zo5i".
    // A name with another ending is kept whole.
    if (name.right(4).compare(u"zo5i", Qt::CaseInsensitive) == 0) {
        name.chop(4);
        if (name.endsWith(u'.'))
            name.chop(1);
    }
    const QString chosen
        = pPrompts->ChooseSaveFile(QStringLiteral("Save settings as..."), name + QStringLiteral(" copy.zo5i"));
    if (chosen.isEmpty())
        return;
    // This must come before the copy is written, or the write would go over the file of the book
    // being copied.
    if (Globals::Equals(chosen, book->File())) {
        pPrompts->myAlert(
            QStringLiteral("You cannot save a copy over the existing source file for the current settings."), true);
        return;
    }
    // The settings go into a new object, so the open book's own stay untouched, and the current
    // book does not change until the write has succeeded.
    auto copy = std::make_shared<BookSettings>(chosen);
    copy->CopySettingsToSave(*book);
    if (!copy->Write(pContext)) {
        pPrompts->myAlert(
            QStringLiteral("There was a problem saving the file \"") + QFileInfo(chosen).fileName() + u'"', true);
        return;
    }
    // The copy is made current before its folder is opened; if that fails, the former book is put
    // back. The file already written stays on disk.
    pContext.CurrentBook = copy;
    if (!OpenSourceFolderFiles(copy.get())) {
        pContext.CurrentBook = book;
        pPrompts->myAlert(QStringLiteral("There was a problem opening the setting file copy."), false);
    }
}

void ProjectCore::HandlewinSettingsSave(const std::shared_ptr<BookSettings>& book, bool /*flag*/)
{
    if (book == nullptr)
        return;
    // The folders are checked before anything closes, so that a refused setting costs no book.
    if (book->DestFolder().isEmpty() || book->SrcFolder().isEmpty()) {
        pPrompts->myAlert(QStringLiteral("There was a problem with the source or destination folder you specified "
                                         "in your book settings."),
            true);
        return;
    }
    // CloseSrcFolder runs only when a source folder is open and differs from the new one. If it
    // returns false, nothing further is done: no folder is created and no database opened.
    if (!SourceFolder.isEmpty() && !Globals::Equals(SourceFolder, book->SrcFolder()) && !CloseSrcFolder(false))
        return;
    if (!QFileInfo(book->SrcFolder()).isDir())
        Globals::CreatePublicFolder(book->SrcFolder());
    if (!QFileInfo(book->DestFolder()).isDir())
        Globals::CreatePublicFolder(book->DestFolder());
    Database* db = ProjectLoading::GetDB(pContext);
    // A database that is already open and passes the structure check is kept. Otherwise the saved
    // book's own is opened, and the alert comes only if that fails as well.
    if (db == nullptr || !DBManager::VerifyStructure(db)) {
        if (ProjectLoading::OpenDB(pContext, book.get()) == nullptr)
            pPrompts->myAlert(QStringLiteral("There is a problem with the Help book index file."), true);
    }
}

// The settings window opens only after every text editor has closed; a refusal there ends the call
// without a word. Page is handed on as it came.
void ProjectCore::EditSettings(int page)
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr) {
        pPrompts->myAlert(QStringLiteral("There is a problem accessing the settings."), true);
        return;
    }
    if (!CheckForOpenTextWins())
        return;
    if (pSettings != nullptr)
        pSettings->EditBookSettings(book->File(), page);
}

void ProjectCore::MakeNewSettingsBook()
{
    if (!CheckForOpenTextWins())
        return;
    // The settings window is the new book's: no listed book stays selected, also after a cancel.
    // A writer who keeps a tree that could not be saved keeps its book selected, and no new book.
    pView.SelectBook(-1);
    if (pView.SelectedBook() >= 0)
        return;
    SaveFileRequest request;
    request.prompt = QStringLiteral("Create new Quillory Help book settings file");
    request.title = QStringLiteral("New Help book settings file");
    request.suggestedName = QStringLiteral("Help.zo5i");
    const QString file = pPrompts->ChooseSaveFileFor(request);
    if (file.isEmpty())
        return;
    QString name = Utilities::NameWithoutExtension(file);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    // The settings window gets a name and a folder, not the chosen path: for "/Docs/Help.zo5i" the
    // folder is "/Docs". This function writes no file itself.
    const QString folder = QFileInfo(file).absolutePath();
    if (pSettings != nullptr && !folder.isEmpty())
        pSettings->NewBookSettings(name, folder);
}

// True means the caller may go on. Without open editors nothing is asked; after a yes, the result
// is that of closing them, so an editor that stays open still stops the caller.
bool ProjectCore::CheckForOpenTextWins()
{
    if (pEditors.OpenEditors().isEmpty())
        return true;
    if (!pPrompts->MyConfirm(QStringLiteral("Quillory needs to close all open text editing windows before showing "
                                            "the Settings window.\n\nWould you like to proceed?"),
            false))
        return false;
    return pEditors.CloseAllTextWins();
}
