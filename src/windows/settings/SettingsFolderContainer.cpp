/*
 * Builds the page's rows and turns each folder chosen by button or drop into a post to the
 * settings window. The source and destination handlers post first, run the folder rules on the
 * book, and post an empty text if a rule refuses. An accepted source folder also gets a default
 * image folder and index page, and pMade records what was made there so that it can be taken back
 * when another folder is chosen. init must run before edits count: until then the outlet drops
 * every post, and the folder handlers return without a book.
 */
#include "windows/settings/SettingsFolderContainer.h"

#include "export/ExportFolders.h"
#include "foundation/UserPrompts.h"
#include "model/BookDatabaseFile.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"
#include "ui/dialogs/FilePathContainer.h"
#include "windows/settings/FolderRules.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/IndexFileControlsContainer.h"
#include "windows/settings/SettingsTitleContainer.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

SettingsFolderContainer::SettingsFolderContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pTitle(new SettingsTitleContainer(this))
    , pSrc(new FolderSelectorContainer(this))
    , pDest(new FolderSelectorContainer(this))
    , pImg(new FolderSelectorContainer(this))
    , pIndex(new IndexFileControlsContainer(host, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 20, 12);
    layout->setSpacing(12);
    for (QWidget* row : { static_cast<QWidget*>(pTitle), static_cast<QWidget*>(pSrc), static_cast<QWidget*>(pDest),
             static_cast<QWidget*>(pImg), static_cast<QWidget*>(pIndex) })
        layout->addWidget(row);
    layout->addStretch(1);
    // The title and index rows share this outlet, so their edits pass the same inited test and
    // refresh the index button as the page's own posts do.
    const auto outlet = [this](const QString& key, const QVariant& value) { HandleSettingsChange(key, value); };
    pTitle->HandleSettingsChange = outlet;
    pIndex->HandleSettingsChange = outlet;

    connect(pSrc, &FolderSelectorContainer::HandleChooseBtnClick, this, [this] {
        if (pBook == nullptr)
            return;
        const QString shown = pSrc->path()->file();
        // The dialog opens one level above the folder shown: for "/books/src" it starts in
        // "/books". With an empty field it starts in the folder that holds the book's file, and
        // with no file either it gets an empty start folder.
        const QString initial = !shown.isEmpty()
            ? QFileInfo(shown).absolutePath()
            : (pBook->File().isEmpty() ? QString() : QFileInfo(pBook->File()).absolutePath());
        const QString folder
            = pHost.Dialogs().ChooseFolder(QStringLiteral("Select Quillory source file folder"), initial);
        if (!folder.isEmpty())
            SourceFolderChosen(folder, false);
    });
    connect(pSrc, &FolderSelectorContainer::HandleFolderItemDrop, this,
        [this](const QString& folder) { SourceFolderChosen(folder, true); });
    connect(pDest, &FolderSelectorContainer::HandleChooseBtnClick, this, [this] {
        const QString folder = pHost.Dialogs().ChooseFolder(QStringLiteral("Choose destination folder"), QString());
        if (!folder.isEmpty())
            DestinationFolderChosen(folder);
    });
    connect(
        pDest, &FolderSelectorContainer::HandleFolderItemDrop, this, &SettingsFolderContainer::DestinationFolderChosen);
    connect(pImg, &FolderSelectorContainer::HandleChooseBtnClick, this, [this] {
        const QString folder = pHost.Dialogs().ChooseFolder(QStringLiteral("Choose image folder"), QString());
        if (!folder.isEmpty())
            ImageFolderChosen(folder, false);
    });
    connect(pImg, &FolderSelectorContainer::HandleFolderItemDrop, this,
        [this](const QString& folder) { ImageFolderChosen(folder, true); });
}

void SettingsFolderContainer::Alert(const QString& message, bool beep) { pHost.Prompts().myAlert(message, beep); }

// inited is set last, so whatever the rows raise during the first fill is not posted as an edit.
// pMade is emptied because its record belongs to the book shown before.
void SettingsFolderContainer::init(BookSettings* book)
{
    pBook = book;
    pMade = {};
    pSrc->init(QStringLiteral("srcfolder"), book);
    pImg->init(QStringLiteral("imgfolder"), book);
    pDest->init(QStringLiteral("dstfolder"), book);
    // Comes after the image row is filled, since it fills that row again when the rules supply a
    // default.
    SetDefaultImageFolder();
    pIndex->setName(book != nullptr ? book->IndexFileName : QString(), book);
    pTitle->init(book, book != nullptr ? book->Target() : QString());
    if (book != nullptr)
        pIndex->EnableIndexBtn(book);
    inited = true;
}

// The post goes out before the button is refreshed, so that EnableIndexBtn judges the book as the
// post left it.
void SettingsFolderContainer::HandleSettingsChange(const QString& key, const QVariant& value)
{
    if (!inited)
        return;
    pHost.HandleSettingsPost(SettingsPosts::Handler::FolderSettings, key, value);
    if (pBook != nullptr)
        pIndex->EnableIndexBtn(pBook);
}

// With no book there is nothing to refuse, so the answer is true. The index button is refreshed
// only once both the source and the destination folder are set.
bool SettingsFolderContainer::CheckFolders()
{
    if (pBook == nullptr)
        return true;
    if (const auto refusal = FolderRules::CheckFolders(*pBook)) {
        Alert(refusal->message, refusal->beep);
        return false;
    }
    if (!pBook->SrcFolder().isEmpty() && !pBook->DestFolder().isEmpty())
        pIndex->EnableIndexBtn(pBook);
    return true;
}

bool SettingsFolderContainer::CheckImageFolderLocation(const QString& folder)
{
    if (pBook == nullptr)
        return true;
    if (const auto refusal = FolderRules::CheckImageFolderLocation(*pBook, folder)) {
        Alert(refusal->message, refusal->beep);
        return false;
    }
    return true;
}

void SettingsFolderContainer::SetIndexFileName(const QString& name) { pIndex->setName(name, pBook); }

// A path that is not a folder, such as a dropped file, is ignored and leaves the settings as they
// were. A refusal does not bring back the earlier folder: setting and field both end empty.
void SettingsFolderContainer::SourceFolderChosen(const QString& folder, bool dropped)
{
    if (pBook == nullptr || !QFileInfo(folder).isDir())
        return;
    // The database check runs before anything is posted. When it fails, the book's fields are
    // emptied directly and the two rows are made to match.
    if (!BookDatabaseFile::CheckSourceFolderForDBFile(folder, pBook, pHost.DatabaseContext())) {
        pBook->SrcFolder(QString());
        pBook->IndexFileName.clear();
        if (dropped)
            pBook->DBFile(QString());
        pSrc->SetFile(QString());
        pIndex->setName(QString(), pBook);
        return;
    }
    HandleSettingsChange(QStringLiteral("SourceFolder"), folder);
    // The rules read the folders from the book, so the new one must be posted before they run. The
    // first refusal ends the test, so the writer sees one alert, not two.
    if (!CheckImageFolderLocation(pBook->ImageFolder) || !CheckFolders()) {
        HandleSettingsChange(QStringLiteral("SourceFolder"), QString());
        pSrc->SetFile(QString());
        return;
    }
    pSrc->SetFile(folder);
    MakeSourceDefaults(folder);
}

void SettingsFolderContainer::MakeSourceDefaults(const QString& folder)
{
    // Only the window's own copy: the project window's open book keeps its files.
    if (pHost.DatabaseBook() != pBook) {
        // This book gets the same defaults, but nothing is recorded in pMade, so nothing made here
        // is later taken back through it.
        SetDefaultImageFolder();
        SetDefaultIndexFile();
        return;
    }
    // Runs before the new defaults, while pMade still describes the earlier folder. The book's
    // image folder can be empty afterwards, and the field is then emptied with it.
    FolderRules::TakeBackMadeInSource(*pBook, pMade, folder);
    if (pBook->ImageFolder.isEmpty())
        pImg->SetFile(QString());
    const QString images = QDir(folder).filePath(QStringLiteral("images"));
    // Both tests must come before the defaults are made; afterwards a folder or database that was
    // already there could not be told from a new one. An empty database name counts as there, so
    // it is never recorded.
    const bool imagesThere = QFileInfo::exists(images);
    const QString database = pBook->GetDBFile();
    const bool databaseThere = database.isEmpty() || QFileInfo::exists(database);
    SetDefaultImageFolder();
    const bool madeIndex = SetDefaultIndexFile();
    // A record that outlived the take-back is kept. On a second pass the images folder and
    // database already exist, so a fresh record would lose the fact that the page made them.
    if (!pMade.folder.isEmpty())
        return;
    pMade.folder = folder;
    if (!imagesThere && Globals::Equals(pBook->ImageFolder, images))
        pMade.imageFolder = images;
    if (!databaseThere && QFileInfo::exists(database))
        pMade.database = database;
    // The page file is named by its ID: ID 12 in "/books/src" gives "/books/src/12.xml". It is
    // recorded only if this call made the index and the file is really on disk.
    const QString page = QDir(folder).filePath(QString::number(pBook->IndexFileID) + QStringLiteral(".xml"));
    if (madeIndex && pBook->IndexFileID > 0 && QFileInfo::exists(page))
        pMade.homePage = page;
}

void SettingsFolderContainer::DestinationFolderChosen(const QString& folder)
{
    if (pBook == nullptr || !QFileInfo(folder).isDir())
        return;
    // A folder no build may write into is refused here, not at the first build.
    if (const QString refusal = ExportFolders::RefusedDestination(folder); !refusal.isEmpty()) {
        Alert(refusal, true);
        return;
    }
    // Posted before the checks, as for the source folder, because CheckFolders looks at the book
    // and not at the argument.
    HandleSettingsChange(QStringLiteral("destfolder"), folder);
    if (!CheckImageFolderLocation(pBook->ImageFolder) || !CheckFolders()) {
        // The field shows what the settings now hold.
        HandleSettingsChange(QStringLiteral("destfolder"), QString());
        pDest->SetFile(QString());
        return;
    }
    pDest->SetFile(folder);
}

// The location is checked on the argument, before any post, so a refused folder leaves setting and
// field untouched.
void SettingsFolderContainer::ImageFolderChosen(const QString& folder, bool dropped)
{
    if (pBook == nullptr || !CheckImageFolderLocation(folder))
        return;
    // No result abandons the choice. Otherwise the result, which need not be the folder passed in,
    // is what gets posted and shown; an empty one skips GetAssuredFolder but still empties the
    // setting.
    const std::optional<QString> result = FolderRules::CheckImageFolderName(folder, pHost.Prompts());
    if (!result)
        return;
    if (!dropped && !result->isEmpty())
        Globals::GetAssuredFolder(*result);
    HandleSettingsChange(QStringLiteral("imagefolder"), *result);
    pImg->SetFile(*result);
}

void SettingsFolderContainer::SetDefaultImageFolder()
{
    if (pBook != nullptr && FolderRules::SetDefaultImageFolder(*pBook))
        pImg->init(QStringLiteral("imgfolder"), pBook);
}

// An index file found by the rules ends the work with false. True says only that MakeDefaultIndex
// was called, which is why MakeSourceDefaults looks for the page file itself.
bool SettingsFolderContainer::SetDefaultIndexFile()
{
    if (pBook == nullptr || FolderRules::FindIndexFile(*pBook, pHost.DatabaseContext()))
        return false;
    if (pBook->SrcFolder().isEmpty() || !QFileInfo(pBook->SrcFolder()).isDir())
        return false;
    pIndex->MakeDefaultIndex(pBook);
    pIndex->EnableIndexBtn(pBook);
    return true;
}
