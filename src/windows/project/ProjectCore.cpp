#include "windows/project/ProjectCore.h"

#include "export/BookBuild.h"
#include "foundation/BusyScope.h"
#include "foundation/ForwardingPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookDatabaseFile.h"
#include "model/BookFontUpdate.h"
#include "model/BookIndexRecords.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageIds.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/BookSettingsHost.h"
#include "ui/BooksHost.h"
#include "ui/EditorsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/PageEditorWindow.h"
#include "ui/PagePreviewHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Quillory");
constexpr int kCheckColumn = 2;
constexpr int kCountColumn = 1;
constexpr int kNameColumn = 0;
// The cut list keeps the last sixteen cuts and pastes.
constexpr int kMaxUndos = 16;
// How often a long walk over the rows lets the window paint.
constexpr qint64 kYieldMilliseconds = 30;

QString ItemCountText(const FolderRef& node)
{
    return Utilities::FormatAsInteger(node.Count()) + QStringLiteral(" items");
}

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

bool Is(const QString& caption, const char* text)
{
    return caption.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

// The model's questions go to the user's prompts; the core counts the alerts, so that a failed
// read the model said nothing about is still told.
class ProjectCore::Prompts final : public ForwardingPrompts {
public:
    using ForwardingPrompts::ForwardingPrompts;
    void myAlert(const QString& message, bool beep) override
    {
        if (quiet)
            return;
        ++alerts;
        ForwardingPrompts::myAlert(message, beep);
    }

    int alerts = 0;
    // While set, the model's alerts are dropped: the core tells the failure in its own words.
    bool quiet = false;
};

ProjectCore::ProjectCore(ModelContext& context, HierList& list, UserPrompts& prompts, ProjectView& view,
    EditorsHost& editors, BooksHost& books, LibrariesHost& libraries)
    : pContext(context)
    , pList(list)
    , pPrompts(std::make_unique<Prompts>(prompts))
    , pView(view)
    , pEditors(editors)
    , pBooks(books)
    , pLibraries(libraries)
{
    pContext.prompts = pPrompts.get();
}

ProjectCore::~ProjectCore()
{
    if (pContext.prompts == pPrompts.get())
        pContext.prompts = nullptr;
}

QString ProjectCore::BookFileListing(const BookSettings& book)
{
    if (book.File().isEmpty())
        return {};
    const QString name = QFileInfo(book.File()).fileName();
    const QString source = book.SrcFolder();
    if (!source.isEmpty() && QFileInfo(source).isDir())
        return name + QStringLiteral(" \u2014 ") + Globals::CleanShellPath(source);
    return name + QStringLiteral(" \u2014 Missing source folder");
}

// --- Books ---

std::shared_ptr<BookSettings> ProjectCore::CurrentBook() const { return pView.BookAt(pView.SelectedBook()); }

bool ProjectCore::HasBook() const { return !SourceFolder.isEmpty() && pContext.BookRef != nullptr; }

FolderRefPtr ProjectCore::BookRef() const { return pList.BookRef(); }

FolderRefPtr ProjectCore::GetRefFromID(qint32 id) const
{
    if (id == 0 || !pContext.RefDict.HasKey(id))
        return nullptr;
    return pContext.RefDict.Value(id);
}

void ProjectCore::HandleOpenFile(const QString& file, bool reload)
{
    // Selecting a book would take the running build's book away.
    if (pView.Building()) {
        pPrompts->Beep();
        return;
    }
    FolderClosing = false;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    auto book = std::make_shared<BookSettings>(QFileInfo(file).absoluteFilePath());
    const int alertsBefore = pPrompts->alerts;
    if (!book->Read(pContext)) {
        if (pPrompts->alerts == alertsBefore)
            pPrompts->myAlert(QStringLiteral("There was a problem reading the Help Book settings file."), true);
        return;
    }
    CurrentSource = book->SrcFolder();

    for (int row = 0; row < pView.BookCount(); ++row) {
        if (!Globals::Equals(pView.BookFileAt(row), book->File()))
            continue;
        if (reload) {
            Ignore = false;
            SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
            pView.SetBookAt(row, book);
            pView.SelectBook(row);
            HandleFilesListChange();
        } else {
            pView.SelectBook(row);
            Ignore = false;
        }
        return;
    }

    const QString text = BookFileListing(*book);
    if (text.isEmpty()) {
        pPrompts->Beep();
        return;
    }
    if (!pEditors.CloseAllTextWins())
        return;
    // A book newly opened has its folders checked, whatever was said of the book before.
    SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
    pView.AddBook(text, book, book->File());
    pView.SelectBook(pView.BookCount() - 1);
    Ignore = false;
    HandleFilesListChange();
    pLibraries.BookOpened();
    pBooks.AddToRecentItems(book->File());
    pView.FocusPageTree();
    if (pList.ListCount() > 0)
        SelectRow(0);
}

void ProjectCore::HandleListChange(int previousRow)
{
    // Putting the earlier row back raises the change once more; the earlier book is still loaded.
    if (pRestoringBook)
        return;
    // The tree of the book left behind is saved first when a change of it is not yet stored.
    if (pDirtyFile && BookRef() && !SaveFolder()
        && !pPrompts->MyConfirm(UnsavedTreeQuestion(QStringLiteral("Switch books anyway")), true)) {
        pRestoringBook = true;
        pView.SelectBook(previousRow);
        pRestoringBook = false;
        return;
    }
    // Agreed to: what could not be saved is dropped with the earlier book.
    if (pDirtyFile) {
        pDirtyFile = false;
        pView.ShowModified(false);
    }
    const int selected = pView.SelectedBook();
    if (!HandleFilesListChange()) {
        pView.SelectBook(previousRow);
        pView.EnableButton(ProjectView::Button::Close, selected >= 0);
    }
}

bool ProjectCore::HandleFilesListChange()
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (!pEditors.CloseAllTextWins())
        return false;
    pView.ShowTitle(kTitle);
    pList.DeleteAllRows();
    pView.ShowSelection();
    if (Ignore)
        return true;
    CloseCurrentBook();
    if (book == nullptr) {
        pView.EnableButton(ProjectView::Button::NewChapter, false);
        pView.EnableButton(ProjectView::Button::NewPage, false);
        ShowProxyIcon(QString());
        CheckExpandBtn();
        return true;
    }
    if (book->LastPlatformSave.compare(u"mac", Qt::CaseInsensitive) != 0) {
        const qint32 answer = pPrompts->Alert(UserPrompts::AlertTypes::Caution,
            QStringLiteral("Invalid File/Folder Settings"),
            QStringLiteral("The folder and file information saved in the Settings file is invalid because it was "
                           "saved on a different platform.\nWould you like to edit them or close the Settings file?"),
            QStringLiteral("Edit Settings"), QStringLiteral("Close File"), QString());
        if (answer != UserPrompts::kActionButton) {
            CloseCurrentBook();
            pView.RemoveBook(pView.SelectedBook());
        }
        return false;
    }
    // A folder missing when the settings were read may be back by now.
    book->FindAgain(BookSettings::Folder::Source);
    book->FindAgain(BookSettings::Folder::Destination);
    SourceFolder = book->SrcFolder();
    ShowProxyIcon(book->File());
    const bool selected = pView.SelectedBook() >= 0;
    if (SourceFolder.isEmpty() || !QFileInfo(SourceFolder).isDir()) {
        pView.EnableButton(ProjectView::Button::Close, selected);
        // Said once for the selection, and not again by the opening's second run.
        if (!QuitInited && !Ignore && selected) {
            Ignore = true;
            CheckFolderLocations(*book);
            Ignore = false;
        }
        return true;
    }
    EnableBookButtons(selected);
    pView.EnableButton(ProjectView::Button::NewChapter, selected);
    pView.EnableButton(ProjectView::Button::NewPage, selected);
    if (QuitInited || Ignore)
        return true;
    if (!selected) {
        pList.DeleteAllRows();
        Preferences::SetStringValue(PreferenceKeys::kLastFileOpened, QString());
        CheckExpandBtn();
        SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
        return true;
    }
    Ignore = true;
    const qint32 folders = CheckFolderLocations(*book);
    Ignore = false;
    if (folders != 0)
        return true;
    pLibraries.OpenSettingsFiles(book);
    pContext.CurrentBook = book;
    pContext.SourceFolder = SourceFolder;
    if (!OpenSourceFolderFiles(book.get())) {
        pContext.CurrentBook = nullptr;
        return false;
    }
    BookBuild::UseLibraryPlaceholders(pContext, pLibraries.Library());
    pView.ShowTitle(kTitle + QStringLiteral(" - ") + book->Title());
    CheckExpandBtn();
    SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
    // Only a book that loaded is reopened at the next start: a damaged one would fail at every start.
    if (!book->File().isEmpty())
        Preferences::SetStringValue(
            PreferenceKeys::kLastFileOpened, QString::fromLatin1(SaveInfo::Make(book->File()).toBase64()));
    pLibraries.BookSelected();
    return true;
}

QString ProjectCore::FolderLookedFor(const BookSettings& book, BookSettings::Folder folder)
{
    const QString set = folder == BookSettings::Folder::Source ? book.SrcFolder() : book.DestFolder();
    QStringList places;
    if (!set.isEmpty()) {
        places.append(set);
    } else {
        const BookSettings::FolderTried tried = book.Tried(folder);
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

qint32 ProjectCore::CheckFolderLocations(const BookSettings& book)
{
    const auto missing = [](const QString& folder) { return folder.isEmpty() || !QFileInfo(folder).isDir(); };
    const bool sourceMissing = missing(book.SrcFolder());
    const bool destinationMissing = book.Target().contains(u"html", Qt::CaseInsensitive) && missing(book.DestFolder());
    QString message;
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

bool ProjectCore::OpenSourceFolderFiles(BookSettings* book)
{
    if (QuitInited || FolderClosing)
        return false;
    if (book == nullptr || book->SrcFolder().isEmpty())
        return false;
    // The file name comes from the book's title: it must stay one name inside the source folder.
    DataFile = book->GetDBFile();
    if (DataFile.isEmpty())
        return false;
    if (!QFileInfo::exists(DataFile)
        && !BookDatabaseFile::CheckSourceFolderForDBFile(book->SrcFolder(), book, pContext))
        return false;
    if (book->ImageFolder.isEmpty()) {
        pPrompts->myAlert(QStringLiteral("Check your settings for this Help book and make sure an image source "
                                         "folder has been selected."),
            true);
        return false;
    }
    // A damaged database is told once: what the database manager would say of it (a table it
    // could not make) only confuses, and the settings' data index reference is not at fault.
    pPrompts->quiet = true;
    Database* const db = ProjectLoading::OpenDB(pContext, book);
    pPrompts->quiet = false;
    if (db == nullptr) {
        pContext.Alert(QStringLiteral("There was a problem opening the database."), false);
        return false;
    }
    PageIds::AssureIndexRef(book);
    FolderRefPtr index = book->IndexRef;
    if (!index)
        index = std::make_shared<FolderRef>(book->IndexFileID, book->IndexFileName, 0);
    // Marking the index row reloads the tree once; the read below is the one that counts.
    const auto readIndex = std::exchange(pContext.readIndex, [](BookSettings&) { return 1; });
    PageIds::SetIndexRef(pContext, index, book);
    pContext.readIndex = readIndex;
    if (ProjectLoading::ReadIndex(pContext, book) != ProjectLoading::kReadIndexDone) {
        pPrompts->myAlert(QStringLiteral("There seems to be an incorrect data index file reference in your settings "
                                         "file. Please try resetting your Source folder."),
            true);
        return false;
    }
    if (!PageIds::BookIndexFileIsValid(*book)) {
        if (InvalidIndexWarned) {
            InvalidIndexWarned = false;
            pList.topNode = nullptr;
            pList.DeleteAllRows();
            pView.ShowSelection();
            return false;
        }
        InvalidIndexWarned = true;
        pPrompts->myAlert(QStringLiteral("There is an invalid reference for the index file for this Help book. "
                                         "Please reset the index file for this Help book in the Settings window."),
            true);
    }
    if (BookRef() && pView.SelectedBook() >= 0)
        pView.SetBookText(pView.SelectedBook(), BookFileListing(*book));
    indexID = book->IndexFileID;
    pView.ShowSelection();
    return true;
}

bool ProjectCore::CloseSrcFolder(bool keepLastFile)
{
    if (pView.Building()) {
        pView.CloseWhileBuilding();
        return false;
    }
    const int row = pView.SelectedBook();
    if (row < 0)
        return true;
    if (!pEditors.CloseAllTextWins())
        return false;
    if (BookRef() && !SaveFolder()
        && !pPrompts->MyConfirm(UnsavedTreeQuestion(QStringLiteral("Close the book anyway")), true))
        return false;
    SetDirtyFile(false);
    if (!keepLastFile)
        Preferences::SetStringValue(PreferenceKeys::kLastFileOpened, QString());
    FolderClosing = false;
    pLibraries.BookClosed();
    if (row < pView.BookCount())
        pView.RemoveBook(row);
    return true;
}

void ProjectCore::CloseSelectedBook()
{
    FolderClosing = true;
    if (!CloseSrcFolder(false))
        FolderClosing = false;
}

void ProjectCore::CloseCurrentBook()
{
    pTreeFailureTold = false;
    SourceFolder.clear();
    pList.SetBook(nullptr);
    pList.topNode = nullptr;
    pContext.CurrentBook = nullptr;
    pContext.BookRef = nullptr;
    pContext.SourceFolder.clear();
    indexID = 0;
}

void ProjectCore::ShowProxyIcon(const QString& file)
{
    pView.ShowBookFile(file);
    if (!file.isEmpty())
        pView.ShowTitle(kTitle + QStringLiteral(" - ") + Utilities::NameWithoutExtension(file));
}

void ProjectCore::EnableBookButtons(bool enabled)
{
    pView.EnableButton(ProjectView::Button::Close, enabled);
    pView.EnableButton(ProjectView::Button::Export, enabled);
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
    if (name.right(4).compare(u"zo5i", Qt::CaseInsensitive) == 0) {
        name.chop(4);
        if (name.endsWith(u'.'))
            name.chop(1);
    }
    const QString chosen
        = pPrompts->ChooseSaveFile(QStringLiteral("Save settings as..."), name + QStringLiteral(" copy.zo5i"));
    if (chosen.isEmpty())
        return;
    if (Globals::Equals(chosen, book->File())) {
        pPrompts->myAlert(
            QStringLiteral("You cannot save a copy over the existing source file for the current settings."), true);
        return;
    }
    auto copy = std::make_shared<BookSettings>(chosen);
    copy->CopySettingsToSave(*book);
    if (!copy->Write(pContext)) {
        pPrompts->myAlert(
            QStringLiteral("There was a problem saving the file \"") + QFileInfo(chosen).fileName() + u'"', true);
        return;
    }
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
    if (!SourceFolder.isEmpty() && !Globals::Equals(SourceFolder, book->SrcFolder()) && !CloseSrcFolder(false))
        return;
    if (!QFileInfo(book->SrcFolder()).isDir())
        Globals::CreatePublicFolder(book->SrcFolder());
    if (!QFileInfo(book->DestFolder()).isDir())
        Globals::CreatePublicFolder(book->DestFolder());
    Database* db = ProjectLoading::GetDB(pContext);
    if (db == nullptr || !DBManager::VerifyStructure(db)) {
        if (ProjectLoading::OpenDB(pContext, book.get()) == nullptr)
            pPrompts->myAlert(QStringLiteral("There is a problem with the Help book index file."), true);
    }
}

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
    pView.SelectBook(-1);
    const QString file = pPrompts->ChooseSaveFile(
        QStringLiteral("Create new Quillory Help book settings file"), QStringLiteral("Help.zo5i"));
    if (file.isEmpty())
        return;
    QString name = Utilities::NameWithoutExtension(file);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const QString folder = QFileInfo(file).absolutePath();
    if (pSettings != nullptr && !folder.isEmpty())
        pSettings->NewBookSettings(name, folder);
}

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

// --- The tree's unsaved state ---

void ProjectCore::SetDirtyFile(bool value)
{
    pDirtyFile = value;
    pView.ShowModified(value);
    if (!value) {
        // The stamp goes to the book whose tree was saved, also while the selection moves on.
        BookSettings* book = pList.Book() != nullptr ? pList.Book() : CurrentBook().get();
        Database* db = book != nullptr ? book->DB() : nullptr;
        if (db != nullptr && db->IsConnected())
            BookIndexRecords::StampLastUpdate(*db);
        return;
    }
    if (BookRef())
        SaveFolder();
}

bool ProjectCore::SaveFolder()
{
    // The tree is written in one transaction; a failure leaves the book marked changed.
    const bool saved = pList.SaveList();
    if (saved) {
        pTreeFailureTold = false;
        SetDirtyFile(false);
    } else if (BookRef()) {
        TreeNotSaved();
    }
    ProjectLoading::SaveDocumentFonts(pContext);
    return saved;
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

void ProjectCore::ShowHTMLPreviewOfListSelection(int row)
{
    if (row < 0)
        return;
    const FolderRefPtr node = row < pList.ListCount() ? pList.RowTag(row) : nullptr;
    const QString file = node ? node->SourceFile(pContext) : QString();
    if (file.isEmpty() || !QFileInfo(file).isFile() || pPreview == nullptr) {
        pPrompts->Beep();
        return;
    }
    PageEditorWindow* editor = nullptr;
    for (PageEditorWindow* open : pEditors.OpenEditors()) {
        if (open->SourceRef() && open->SourceRef()->id == node->id)
            editor = open;
    }
    if (editor != nullptr && editor->IsDirty()) {
        const bool save = Preferences::BooleanValue(PreferenceKeys::kAutosaveForPreview, false)
            || pPrompts->MyConfirmExplained(QStringLiteral("Save changes?"),
                QStringLiteral("Changes need to be saved before proceeding. Would you like to save changes now?"),
                false);
        if (!save)
            return;
        // The question runs the event loop: the editor may have closed meanwhile. A page that
        // cannot be written is told by its editor.
        if (pEditors.OpenEditors().contains(editor) && !editor->SaveFile())
            return;
    }
    if (!SaveFolder())
        return;
    pPreview->ShowHTMLPreview(node, false);
}

// --- The selected row ---

int ProjectCore::SelectedRow() const { return pList.ListIndex(); }

void ProjectCore::SelectRow(int row)
{
    pList.SetListIndex(row);
    pView.ShowSelection();
}

FolderRefPtr ProjectCore::SelectedNode() { return RowNode(pList.ListIndex()); }

FolderRefPtr ProjectCore::RowNode(int row)
{
    if (row < 0) {
        if (pList.ListCount() == 0)
            return nullptr;
        SelectRow(0);
        row = 0;
    }
    return row < pList.ListCount() ? pList.RowTag(row) : nullptr;
}

void ProjectCore::ShowItemInfo()
{
    const int row = pList.ListIndex();
    const FolderRefPtr node = row >= 0 ? pList.RowTag(row) : nullptr;
    pView.ShowItemInfo(node ? QStringLiteral("Item ID: ") + Utilities::FormatAsInteger(node->id) : QString());
}

void ProjectCore::HandlePageListChange()
{
    ShowItemInfo();
    const int row = pList.ListIndex();
    pView.EnableButton(ProjectView::Button::NewPage, CurrentBook() != nullptr);
    pView.EnableButton(ProjectView::Button::Edit, row >= 0);
    pView.EnableButton(ProjectView::Button::Delete, row >= 0);
    pView.EnableButton(ProjectView::Button::Rename, row >= 0);
}

bool ProjectCore::TreeLocked() const { return pView.Building() || BusyScope::Busy(); }

bool ProjectCore::YieldNow()
{
    const qint64 now = Clock().elapsed();
    if (now - pLastYield < kYieldMilliseconds)
        return true;
    pLastYield = now;
    const std::weak_ptr<int> alive = pAlive;
    pView.Paint();
    return !alive.expired();
}

// --- New pages and chapters ---

QString ProjectCore::AskPageName(const QString& kind)
{
    return pPrompts->GlossaryAsk(kind + QStringLiteral(" name?"), QString(), QStringLiteral("\"/:"), 0);
}

FolderRefPtr ProjectCore::MakeRefForNewItem(const QString& name, const FolderRefPtr& parent, bool isChapter)
{
    if (!parent || name.isEmpty())
        return nullptr;
    const std::shared_ptr<BookSettings> book = CurrentBook();
    auto node = std::make_shared<FolderRef>(0, name, parent->id);
    node->sortOrder = parent->MaxSort();
    node->directory = isChapter;
    const qint32 wanted = PageIds::GetMaxRefID(pContext, book.get(), false);
    if (wanted < 1 || node->Save(book.get(), wanted) < 1) {
        pPrompts->myAlert(isChapter ? QStringLiteral("There was a problem saving the new chapter")
                                    : QStringLiteral("There was a problem saving the new page"),
            !isChapter);
        return nullptr;
    }
    if (!PageDocument::MakeFileForRef(pContext, node.get())) {
        // An item without its page file would be a page that cannot open: it goes again.
        if (Database* db = book->DB())
            BookIndexRecords::DeleteFolderRef(*db, node->id);
        pPrompts->myAlert(QStringLiteral("There was a problem saving the source file for this page."), true);
        return nullptr;
    }
    parent->SetValue(node->id, node);
    // A reload reads the database: a tree that was not saved keeps its changes in memory instead.
    if (SaveFolder())
        ReloadTree();
    return node;
}

void ProjectCore::MakeNewPage()
{
    if (TreeLocked() || !HasBook())
        return;
    if (pList.ListIndex() < 0)
        SelectRow(0);
    const QString name = AskPageName(QStringLiteral("Page"));
    if (name.isEmpty())
        return;
    const FolderRefPtr chosen = SelectedNode();
    if (!chosen) {
        pPrompts->myAlert(QStringLiteral("There is a problem with the list hierarchy."), true);
        return;
    }
    FolderRefPtr parent;
    if (pList.ListIndex() == 0) {
        parent = BookRef();
    } else if (chosen->directory) {
        parent = chosen;
    } else {
        parent = pList.RowTag(pList.FindParentRow(chosen->id));
    }
    if (!parent)
        return;
    const int parentRow = pList.FindRowByID(parent->id);
    if (parentRow >= 0)
        pList.SetExpanded(parentRow, true);
    const FolderRefPtr node = MakeRefForNewItem(name, parent, false);
    if (!node)
        return;
    // The reload put the rows back as they were; the new row sits among its parent's children.
    const int made = pList.FindRowByID(node->id);
    if (made >= 0)
        SelectRow(made);
    ShowNewItem(parent, NewTextWin(node, true));
}

void ProjectCore::MakeNewChapter()
{
    if (TreeLocked() || !HasBook())
        return;
    const QString name = AskPageName(QStringLiteral("Chapter"));
    if (name.isEmpty())
        return;
    const int row = std::max(0, pList.ListIndex());
    const FolderRefPtr chosen = pList.RowTag(row);
    if (!chosen)
        return;
    const FolderRefPtr parent = row == 0 ? BookRef() : pList.RowTag(pList.FindParentRow(chosen->id));
    if (!parent) {
        pPrompts->myAlert(QStringLiteral("There is a problem with the list hierarchy."), true);
        return;
    }
    const FolderRefPtr node = MakeRefForNewItem(name, parent, true);
    if (!node)
        return;
    PageEditorWindow* editor = NewTextWin(node, true);
    const int made = pList.FindRowByID(node->id);
    if (made >= 0)
        SelectRow(made);
    ShowNewItem(parent, editor);
}

void ProjectCore::ShowNewItem(const FolderRefPtr& parent, PageEditorWindow* editor)
{
    CheckExpandBtn();
    const int shownParent = pList.FindRowByID(parent->id);
    if (shownParent >= 0 && pList.RowIsFolder(shownParent))
        pList.SetCell(shownParent, kCountColumn, ItemCountText(*parent));
    ShowItemInfo();
    if (editor != nullptr)
        pView.ShowEditor(editor);
    SetDirtyFile(true);
}

PageEditorWindow* ProjectCore::NewTextWin(const FolderRefPtr& node, bool save)
{
    if (!node)
        return nullptr;
    PageEditorWindow* editor = pEditors.OpenPage(node, CurrentBook());
    if (editor == nullptr || !save || editor->SaveFile())
        return editor;
    // An editor that cannot save its new page is of no use hidden: it goes.
    pEditors.CloseEditor(editor);
    return nullptr;
}

void ProjectCore::OpenSelectedPage()
{
    const FolderRefPtr node = SelectedNode();
    if (!node)
        return;
    if (PageEditorWindow* editor = pEditors.OpenPage(node, CurrentBook())) {
        pView.ShowEditor(editor);
        CheckPageFont(editor);
    }
}

void ProjectCore::CheckPageFont(PageEditorWindow* editor)
{
    if (editor == nullptr || !BookFontUpdate::PageFontDiffers(pContext, editor->SourceRef().get()))
        return;
    const FolderRefPtr root = BookRef();
    // While a job holds the book the update could not start: the check waits for the next opening.
    if (!root || pView.Building())
        return;
    pPrompts->myAlert(QString::fromUtf16(BookFontUpdate::kUpdateNotice), true);
    pEditors.CloseEditor(editor);
    pView.UpdateFontsForAllPages(root);
}

// --- Rename, cut and paste ---

PageEditorWindow* ProjectCore::GetOpenTextWin(qint32 id) const
{
    for (PageEditorWindow* editor : pEditors.OpenEditors()) {
        const FolderRefPtr page = editor->SourceRef();
        if (page && page->id == id)
            return editor;
    }
    return nullptr;
}

void ProjectCore::RenameItem()
{
    const int row = pList.ListIndex();
    if (row < 0 || TreeLocked())
        return;
    const FolderRefPtr node = SelectedNode();
    if (!node) {
        pPrompts->myAlert(QStringLiteral("There is a problem reading the folder index."), true);
        return;
    }
    const QString answer = pPrompts->GlossaryAsk(QStringLiteral("Item name?"), node->name, QStringLiteral(":/."), 0);
    if (answer.isEmpty())
        return;
    const std::shared_ptr<BookSettings> book = CurrentBook();
    const QString oldName = node->name;
    node->name = answer;
    if (node->Save(book.get(), -1) < 1) {
        node->name = oldName;
        pPrompts->myAlert(QStringLiteral("There was a problem saving changes."), true);
        return;
    }
    if (PageEditorWindow* editor = GetOpenTextWin(node->id))
        editor->SetTitle(*node);
    if (node->isIndex && book != nullptr) {
        book->IndexFileName = answer;
        if (!book->Write(pContext))
            pPrompts->myAlert(QStringLiteral("Couldn't save changes to Settings file"), true);
    }
    const QString shown = node->DisplayName(pContext);
    pList.SetCell(row, kNameColumn, shown);
    pList.SetCellTag(row, kNameColumn, shown.compare(node->name, Qt::CaseInsensitive) != 0);
    SetDirtyFile(true);
}

void ProjectCore::AppendUndo(const FolderRefPtr& node, const QString& type)
{
    Undos.append({ node, type });
    while (Undos.size() > kMaxUndos)
        Undos.removeFirst();
}

void ProjectCore::CutSelected()
{
    if (TreeLocked() || pList.ListIndex() < 0)
        return;
    if (const FolderRefPtr node = SelectedNode())
        HandleCut(node);
    else
        pPrompts->Beep();
}

void ProjectCore::HandleCut(const FolderRefPtr& node)
{
    const int row = pList.ListIndex();
    if (!node || row < 0 || TreeLocked())
        return;
    AppendUndo(node, QStringLiteral("Cut\t") + QString::number(row));
    pList.SetExpanded(row, false);
    pList.RemoveRow(row);
    pView.ShowSelection();
    pView.PutCut(node->id);
}

void ProjectCore::HandlePaste()
{
    if (pList.ListIndex() < 0) {
        pPrompts->myAlert(QStringLiteral("Select a location to paste to."), true);
        return;
    }
    if (TreeLocked())
        return;
    const std::optional<qint32> id = pView.CutOnClipboard();
    if (!id)
        return;
    FolderRefPtr cut;
    for (const UndoEntry& entry : std::as_const(Undos)) {
        if (entry.node && entry.node->id == *id) {
            cut = entry.node;
            break;
        }
    }
    if (!cut)
        return;
    // The tree may have been read again since the cut: the node that counts is the tree's own.
    const FolderRefPtr root = BookRef();
    FolderRefPtr node = root ? root->FindChildByID(cut->id) : nullptr;
    if (!node)
        node = cut;
    const std::optional<FolderRefPtr> parent = PageTreeRules::PasteParent(root, SelectedNode(), node);
    if (!parent || !PageTreeRules::PlaceUnder(root, *parent, node)) {
        pPrompts->Beep();
        return;
    }
    if (!pList.SaveList()) {
        pPrompts->myAlert(QStringLiteral("There was a problem saving the tree."), true);
        ReloadTree();
        return;
    }
    ReloadTree();
    AppendUndo(node, QStringLiteral("Paste"));
    const int row = pList.FindRowByID(node->id);
    if (row >= 0)
        SelectRow(row);
}

void ProjectCore::ReloadTree()
{
    // Rows are numbered afresh by the read: what was open and selected is found again by node,
    // not by row number, since a moved, new or deleted row shifts every row below it.
    QList<qint32> expanded;
    for (int row = 0; row < pList.ListCount(); ++row) {
        const FolderRefPtr node = pList.RowTag(row);
        if (node && pList.Expanded(row))
            expanded.append(node->id);
    }
    const int selectedRow = pList.ListIndex();
    const FolderRefPtr selected = selectedRow >= 0 ? pList.RowTag(selectedRow) : nullptr;
    const int scroll = pList.ScrollPosition();
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (book == nullptr || ProjectLoading::ReadIndex(pContext, book.get()) != ProjectLoading::kReadIndexDone) {
        pPrompts->myAlert(QStringLiteral("There was a problem reloading the list."), true);
        pView.ShowSelection();
        return;
    }
    // Top down: a chapter's row exists once the chapter above it is open again.
    HoldArrowCheck();
    for (const qint32 id : std::as_const(expanded)) {
        const int row = pList.FindRowByID(id);
        if (row >= 0)
            pList.SetExpanded(row, true);
    }
    if (selected) {
        const int row = pList.FindRowByID(selected->id);
        pList.SetListIndex(row >= 0 ? row : std::min(selectedRow, pList.ListCount() - 1));
    }
    pList.SetScrollPosition(scroll);
    pView.ShowSelection();
    ReleaseArrowCheck(true);
}

void ProjectCore::ConvertSelected(bool toChapter)
{
    const FolderRefPtr node = SelectedNode();
    if (!node || TreeLocked())
        return;
    node->directory = toChapter;
    if (!SaveFolder())
        return;
    ReloadTree();
    if (!toChapter)
        SetDirtyFile(true);
}

// --- Deleting ---

bool ProjectCore::CloseEditorsOf(const QList<FolderRefPtr>& nodes)
{
    QSet<qint32> ids;
    for (const FolderRefPtr& node : nodes)
        ids.insert(node->id);
    for (PageEditorWindow* editor : pEditors.OpenEditors()) {
        if (!pEditors.OpenEditors().contains(editor))
            continue;
        const FolderRefPtr page = editor->SourceRef();
        if (page && ids.contains(page->id) && !pEditors.CloseEditor(editor))
            return false;
    }
    return true;
}

void ProjectCore::DeleteSelected()
{
    if (pList.ListIndex() == 0)
        pPrompts->myAlert(QStringLiteral("The index page cannot be deleted."), true);
    else
        DeletePage(pList.ListIndex());
}

void ProjectCore::DeletePage(int row)
{
    if (row < 0) {
        pPrompts->Beep();
        return;
    }
    if (TreeLocked())
        return;
    const FolderRefPtr node = pList.RowTag(row);
    if (!node)
        return;
    if (!pPrompts->MyConfirm(node->directory
                ? QStringLiteral("Are you sure you want to delete this folder and its contents?")
                : QStringLiteral("Are you sure you want to delete this page?"),
            false))
        return;
    const PageTreeRules::DeletionSet set = PageTreeRules::CollectDeletion(node);
    // Every editor of a page that goes must close first, or the files it rewrites would come back.
    if (!CloseEditorsOf(set.nodes))
        return;
    const int rowsBefore = pList.ListCount();
    pList.DeleteRow(row);
    pView.ShowSelection();
    if (pList.ListCount() == rowsBefore) {
        // The rows stayed in the database; the list told why. Nothing else goes.
        return;
    }
    if (const FolderRefPtr parent = GetRefFromID(node->parent); parent && parent->HasKey(node->id))
        parent->Remove(node->id);
    if (const FolderRefPtr holder = PageTreeRules::ParentOf(BookRef(), node->id))
        holder->Remove(node->id);
    if (!pList.SaveList())
        pPrompts->myAlert(QStringLiteral("There was a problem saving the deletion."), true);
    if (Database* db = ProjectLoading::GetDB(pContext)) {
        QList<qint32> ids;
        for (const FolderRefPtr& each : set.nodes)
            ids.append(each->id);
        BookIndexRecords::DeletePageRecords(*db, ids);
    }
    ReloadTree();
    if (pPrompts->MyConfirm(PageTreeRules::TrashQuestion(set), false)) {
        QStringList left;
        for (const FolderRefPtr& each : set.nodes) {
            const QString file = each->SourceFile(pContext);
            if (!file.isEmpty() && QFileInfo::exists(file) && !Globals::MoveToTrash(file))
                left.append(QFileInfo(file).fileName());
            if (!YieldNow())
                return;
        }
        if (!left.isEmpty())
            pPrompts->myAlert(
                QStringLiteral("These page files could not be moved to the Trash:\n") + left.join(u'\n'), true);
    }
    SelectRow(0);
    CheckExpandBtn();
}

// --- Checks ---

bool ProjectCore::HandleCellClicked(int row, int column, bool value)
{
    if (column != kCheckColumn)
        return false;
    if (TreeLocked())
        return true;
    if (const FolderRefPtr node = RowNode(row))
        node->checked = value;
    pList.SetCellCheck(row, kCheckColumn, !pList.CellCheck(row, kCheckColumn));
    SetDirtyFile(true);
    return true;
}

void ProjectCore::ClearAllChecks()
{
    const FolderRefPtr root = BookRef();
    if (!root) {
        pPrompts->Beep();
        return;
    }
    for (int row = 0; row < pList.ListCount(); ++row)
        pList.SetCellCheck(row, kCheckColumn, false);
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : std::as_const(nodes))
        node->checked = false;
    SetDirtyFile(true);
}

void ProjectCore::FindInList(const FolderRefPtr& node, bool /*flag*/)
{
    if (!node) {
        pPrompts->Beep();
        return;
    }
    FolderRefPtr parent = GetRefFromID(node->parent);
    if (!parent || node->isIndex) {
        SelectRow(0);
        return;
    }
    QList<FolderRefPtr> chain { parent };
    // A loop of parents in a damaged book ends the walk at the first repeat.
    while (!chain.constLast()->isIndex && chain.size() <= pContext.RefDict.Count()) {
        const FolderRefPtr above = GetRefFromID(chain.constLast()->parent);
        if (!above)
            break;
        chain.append(above);
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const int row = pList.FindRowByID((*it)->id);
        if (row < 0) {
            pPrompts->Beep();
            return;
        }
        pList.SetExpanded(row, true);
    }
    const int row = pList.FindRowByID(node->id);
    if (row < 0)
        return;
    SelectRow(row);
    CheckExpandBtn();
    pView.BringToFront();
}

// --- Expanding ---

void ProjectCore::ExpandButtonChange(bool open)
{
    if (open)
        ExpandRowsFrom(0);
    else
        CollapseRowsDownTo(1);
}

void ProjectCore::CollapseKey(bool all)
{
    if (all)
        CollapseRowsDownTo(1);
    else
        pList.SetExpanded(pList.ListIndex(), false);
    pView.ShowSelection();
    CheckExpandBtn();
}

void ProjectCore::ExpandKey(bool all)
{
    if (all)
        ExpandRowsFrom(0);
    else if (!TreeLocked())
        pList.SetExpanded(pList.ListIndex(), true);
    CheckExpandBtn();
}

void ProjectCore::ExpandRowsFrom(int first)
{
    // Expanding adds rows: the count is read anew at every step. A second walk started from an
    // event handled in between is refused.
    if (pWalking || TreeLocked())
        return;
    pWalking = true;
    HoldArrowCheck();
    for (int row = first; row < pList.ListCount(); ++row) {
        pList.SetExpanded(row, true);
        if (!YieldNow())
            return;
    }
    pWalking = false;
    ReleaseArrowCheck(false);
}

void ProjectCore::CollapseRowsDownTo(int last)
{
    if (pWalking || TreeLocked())
        return;
    pWalking = true;
    HoldArrowCheck();
    for (int row = pList.ListCount() - 1; row >= last; --row) {
        pList.SetExpanded(std::min(row, pList.ListCount() - 1), false);
        if (!YieldNow())
            return;
    }
    pWalking = false;
    ReleaseArrowCheck(false);
    pView.ShowSelection();
}

void ProjectCore::RowExpansionChanged()
{
    // Checking the arrow reads every row: a batch of rows has it done once, at its end.
    if (pArrowCheckHolds > 0)
        pArrowCheckDue = true;
    else
        CheckExpandBtn();
}

void ProjectCore::HoldArrowCheck() { ++pArrowCheckHolds; }

void ProjectCore::ReleaseArrowCheck(bool check)
{
    pArrowCheckDue = pArrowCheckDue || check;
    if (--pArrowCheckHolds == 0 && std::exchange(pArrowCheckDue, false))
        CheckExpandBtn();
}

void ProjectCore::CheckExpandBtn()
{
    const int count = pList.ListCount();
    bool allOpen = count > 0;
    for (int row = 0; row < count && allOpen; ++row) {
        const FolderRefPtr node = pList.RowTag(row);
        if (node && node->directory && !pList.Expanded(row))
            allOpen = false;
    }
    pView.ShowExpandArrow(count > 0, allOpen);
}

void ProjectCore::ExpandAll(bool value)
{
    if (pList.ListCount() == 0)
        return;
    if (pView.ExpandArrowOpen() == value) {
        // The arrow already shows the state; the rows may not all follow it.
        ExpandButtonChange(value);
        CheckExpandBtn();
        return;
    }
    pView.TurnExpandArrow(value);
}

// --- Enabling and the contextual menu ---

PageTreeRules::MenuInputs ProjectCore::MenuInputs(bool booksListHasFocus) const
{
    PageTreeRules::MenuInputs in;
    in.quitInited = QuitInited;
    in.booksListHasFocus = booksListHasFocus;
    in.bookRowSelected = pView.SelectedBook() >= 0;
    in.pageRowCount = pList.ListCount();
    in.pageListIndex = pList.ListIndex();
    in.hasBook = HasBook();
    in.building = TreeLocked();
    if (const std::shared_ptr<BookSettings> book = CurrentBook()) {
        in.appleHelpTarget = book->Target().compare(u"Apple Help Viewer", Qt::CaseInsensitive) == 0;
        in.appleBundle = book->isAppleBundle;
        in.hasTitle = !book->Title().isEmpty();
        in.hasDestFolder = !book->DestFolder().isEmpty();
    }
    return in;
}

QList<std::pair<QString, bool>> ProjectCore::ContextualMenu()
{
    const FolderRefPtr node = SelectedNode();
    const int row = pList.ListIndex();
    // While a build runs only the preview, which changes nothing, stays on.
    const bool locked = TreeLocked();
    QList<std::pair<QString, bool>> items;
    const auto add = [&items, locked](const QString& caption) {
        items.append({ caption, caption == u"-" || caption == u"Show HTML preview" || !locked });
    };
    add(QStringLiteral("New Page"));
    add(QStringLiteral("New Chapter"));
    if (node)
        add(QStringLiteral("Delete Item"));
    add(QStringLiteral("Rename item"));
    add(QStringLiteral("-"));
    bool convert = false;
    if (node && row >= 1 && node->directory && node->IsEmpty()) {
        add(QStringLiteral("Convert to page"));
        convert = true;
    } else if (node && !node->directory) {
        add(QStringLiteral("Convert to chapter"));
        convert = true;
    }
    if (convert)
        add(QStringLiteral("-"));
    add(QStringLiteral("Show HTML preview"));
    add(QStringLiteral("Clear all checks"));
    return items;
}

bool ProjectCore::HandleContextualMenuAction(const QString& caption)
{
    if (caption.isEmpty())
        return true;
    if (Is(caption, "Show HTML Preview")) {
        ShowHTMLPreviewOfListSelection(SelectedRow());
    } else if (Is(caption, "New Page")) {
        MakeNewPage();
    } else if (Is(caption, "New Chapter")) {
        MakeNewChapter();
    } else if (Is(caption, "Delete Item")) {
        DeleteSelected();
    } else if (Is(caption, "Rename Item")) {
        RenameItem();
    } else if (Is(caption, "Convert to page")) {
        ConvertSelected(false);
    } else if (Is(caption, "Convert to chapter")) {
        ConvertSelected(true);
    } else if (Is(caption, "Clear all checks")) {
        ClearAllChecks();
    } else {
        return false;
    }
    return true;
}

void ProjectCore::HandleTextBtnAction(const QString& caption)
{
    if (Is(caption, "Page"))
        MakeNewPage();
    else if (Is(caption, "Chapter"))
        MakeNewChapter();
    else if (Is(caption, "Edit"))
        OpenSelectedPage();
    else if (Is(caption, "Delete"))
        DeleteSelected();
    else if (Is(caption, "Rename"))
        RenameItem();
}
