// The project window's core: opening, switching and closing books, and the selected row.

#include "windows/project/ProjectCore.h"

#include "export/BookBuild.h"
#include "foundation/BusyScope.h"
#include "model/BookDatabaseFile.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"
#include "platform/OpenBookMarks.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/BookSettingsHost.h"
#include "ui/BooksHost.h"
#include "ui/EditorsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/PageEditorWindow.h"
#include "windows/project/ProjectCorePrompts.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kAppTitle = QStringLiteral("Quillory");

} // namespace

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
    pList.onHierarchyLoaded = [this] { GiveEditorsTheirNodes(); };
}

ProjectCore::~ProjectCore()
{
    pList.onHierarchyLoaded = nullptr;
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

void ProjectCore::GiveEditorsTheirNodes()
{
    // Every open editor is of the book shown (a switch closes them): each takes the new node of
    // its page, so that what it sets on its page is what the tree saves.
    for (PageEditorWindow* editor : pEditors.OpenEditors()) {
        const FolderRefPtr page = editor->SourceRef();
        const FolderRefPtr node = page ? GetRefFromID(page->id) : nullptr;
        if (node && node != page)
            editor->TakeSourceRef(node);
    }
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
            // The book read again after its settings were saved keeps the writer's place.
            const bool same = row == pView.SelectedBook();
            const TreePlace place = same ? KeptTreePlace() : TreePlace();
            pView.SetBookAt(row, book);
            pView.SelectBook(row);
            HandleFilesListChange();
            if (same && pList.ListCount() > 0)
                RestoreTreePlace(place);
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
    if (!MayOpenHeldBook(book->File()) || !pEditors.CloseAllTextWins())
        return;
    // A book newly opened has its folders checked, whatever was said of the book before.
    SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
    MarkBookHeld(book->File());
    pView.AddBook(text, book, book->File());
    pView.SelectBook(pView.BookCount() - 1);
    Ignore = false;
    // A book that failed to load gave the selection back to the earlier book, which is loaded.
    if (pView.SelectedBook() == pView.BookCount() - 1)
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
    const std::shared_ptr<BookSettings> previous = pView.BookAt(previousRow);
    if (!HandleFilesListChange())
        RestoreBook(previous);
}

int ProjectCore::RowOfBook(const std::shared_ptr<BookSettings>& book) const
{
    for (int at = 0; book && at < pView.BookCount(); ++at) {
        if (pView.BookAt(at) == book)
            return at;
    }
    return -1;
}

void ProjectCore::RestoreBook(const std::shared_ptr<BookSettings>& previous)
{
    // The row is looked for by its book: a refused book's row may have gone from above it.
    const int row = RowOfBook(previous);
    pRestoringBook = true;
    pView.SelectBook(row);
    pRestoringBook = false;
    pView.EnableButton(ProjectView::Button::Close, row >= 0);
    // A switch refused by an editor left the earlier tree as it was; any other refusal emptied it.
    if (row >= 0 && (pList.Book() != previous.get() || !BookRef()))
        HandleFilesListChange();
}

bool ProjectCore::HandleFilesListChange()
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    if (!pEditors.CloseAllTextWins())
        return false;
    pView.ShowTitle(kAppTitle);
    pList.DeleteAllRows();
    pView.ShowSelection();
    if (Ignore)
        return true;
    CloseCurrentBook();
    if (book == nullptr) {
        pLibraries.BookDeselected();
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
            pLibraries.BookDeselected();
            // The book asked about, wherever the selection went while the question was up.
            if (const int row = RowOfBook(book); row >= 0)
                pView.RemoveBook(row);
            ReleaseMarksOfClosedBooks();
        } else if (pSettings != nullptr) {
            pSettings->EditBookSettings(book->File(), 0);
        }
        return false;
    }
    // A folder missing when the settings were read may be back by now.
    book->FindAgain(BookSettings::Folder::Source);
    book->FindAgain(BookSettings::Folder::Destination);
    SourceFolder = book->SrcFolder();
    ShowProxyIcon(book->File());
    const bool selected = pView.SelectedBook() >= 0;
    // The book's row says that its source folder is missing; nothing is asked.
    if (SourceFolder.isEmpty() || !QFileInfo(SourceFolder).isDir()) {
        pView.EnableButton(ProjectView::Button::Close, selected);
        SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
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
        LeaveBookUnread();
        return false;
    }
    BookBuild::UseLibraryPlaceholders(pContext, pLibraries.Library());
    pView.ShowTitle(kAppTitle + QStringLiteral(" - ") + book->Title());
    CheckExpandBtn();
    SourceFolderMissingAlertDisplayed = DestFolderMissingAlertDisplayed = false;
    // Only a book that loaded is reopened at the next start: a damaged one would fail at every start.
    if (!book->File().isEmpty())
        Preferences::SetStringValue(
            PreferenceKeys::kLastFileOpened, QString::fromLatin1(SaveInfo::Make(book->File()).toBase64()));
    pLibraries.BookSelected();
    return true;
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
    // A book whose pages are there but whose database is not would open as an empty book, and a
    // save would then write that empty tree: its database was moved or lost.
    if (!QFileInfo::exists(DataFile) && PageIds::BookIndexFileIsValid(*book)) {
        pPrompts->myAlert(QStringLiteral("The index database of the Help book \"") + book->Title()
                + QStringLiteral("\" is not where its settings say it is: \"") + QDir::toNativeSeparators(DataFile)
                + QStringLiteral("\". It holds the book's chapters and the order of its pages, so the book was not "
                                 "loaded. Put the file back, or choose the book's source folder again in its "
                                 "settings."),
            true);
        OpenSettingsOf(*book);
        return false;
    }
    if (book->ImageFolder.isEmpty()) {
        pPrompts->myAlert(QStringLiteral("Check your settings for this Help book and make sure an image source "
                                         "folder has been selected."),
            true);
        OpenSettingsOf(*book);
        return false;
    }
    // A damaged database is told once, in the database manager's own words (the table it could
    // not make, the version it could not raise) and naming the book; the settings' data index
    // reference is not at fault.
    pPrompts->holding = true;
    pPrompts->held.clear();
    Database* const db = ProjectLoading::OpenDB(pContext, book);
    pPrompts->holding = false;
    if (db == nullptr) {
        const QString what = pPrompts->held.isEmpty() ? QStringLiteral("There was a problem opening the database.")
                                                      : pPrompts->held.join(u'\n');
        pPrompts->myAlert(what + QStringLiteral("\n\nThe index database of the book \"") + book->Title()
                + QStringLiteral("\" (") + QDir::toNativeSeparators(DataFile)
                + QStringLiteral(") could not be opened, so the book was not loaded."),
            true);
        OpenSettingsOf(*book);
        return false;
    }
    PageIds::AssureIndexRef(book);
    FolderRefPtr index = book->IndexRef;
    if (!index)
        index = std::make_shared<FolderRef>(book->IndexFileID, book->IndexFileName, 0);
    // Marking the index row reloads the tree once; the read below is the one that counts.
    const auto readIndex = std::exchange(pContext.readIndex, [](BookSettings&) { return 1; });
    PageIds::SetIndexRef(pContext, index, book, PageIds::UnsetIndexID::Keep);
    pContext.readIndex = readIndex;
    const qint32 read = ProjectLoading::ReadIndex(pContext, book);
    // The tree could not be read from the file, which the alert named: the settings are not at
    // fault.
    if (read == ProjectLoading::kReadIndexDone && !pContext.TreeReadProblem.isEmpty())
        return false;
    if (read != ProjectLoading::kReadIndexDone) {
        pPrompts->myAlert(QStringLiteral("There seems to be an incorrect data index file reference in your settings "
                                         "file. Please try resetting your Source folder."),
            true);
        OpenSettingsOf(*book);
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
    const int selected = pView.SelectedBook();
    if (selected < 0)
        return true;
    const std::shared_ptr<BookSettings> closing = pView.BookAt(selected);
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
    // The row of the book asked about: the rows may have changed while a question was up.
    const int row = closing ? RowOfBook(closing) : selected;
    if (row >= 0 && row < pView.BookCount())
        pView.RemoveBook(row);
    ReleaseMarksOfClosedBooks();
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

void ProjectCore::LeaveBookUnread()
{
    // Nothing may act on a tree that was not read: the book stays listed, to be closed or set up
    // again, and shows no page.
    CloseCurrentBook();
    pList.DeleteAllRows();
    pView.ShowSelection();
    pView.EnableButton(ProjectView::Button::NewChapter, false);
    pView.EnableButton(ProjectView::Button::NewPage, false);
    pView.EnableButton(ProjectView::Button::Export, false);
    CheckExpandBtn();
}

void ProjectCore::OpenSettingsOf(const BookSettings& book)
{
    if (pSettings != nullptr && !book.File().isEmpty())
        pSettings->EditBookSettings(book.File(), 0);
}

void ProjectCore::ShowProxyIcon(const QString& file)
{
    pView.ShowBookFile(file);
    if (!file.isEmpty())
        pView.ShowTitle(kAppTitle + QStringLiteral(" - ") + Utilities::NameWithoutExtension(file));
}

void ProjectCore::EnableBookButtons(bool enabled)
{
    pView.EnableButton(ProjectView::Button::Close, enabled);
    pView.EnableButton(ProjectView::Button::Export, enabled);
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

bool ProjectCore::TreeLocked() const { return pView.Building() || BusyScope::Busy(); }
