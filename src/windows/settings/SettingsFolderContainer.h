#pragma once

// The Folders page: the book's title, its source, destination and image folders with their
// rules, and its index page. Every change goes to the settings window as a post.

#include "windows/settings/FolderRules.h"
#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

class FolderSelectorContainer;
class IndexFileControlsContainer;
class SettingsTitleContainer;

class SettingsFolderContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsFolderContainer)
public:
    SettingsFolderContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;
    BookSettings* book() const { return pBook; }
    // The one outlet of the page and its rows, once the page is filled.
    void HandleSettingsChange(const QString& key, const QVariant& value);
    // The folder rules on the book's folders; false (after the alert) when one fails.
    bool CheckFolders();
    void SetIndexFileName(const QString& name);

    // A folder chosen or dropped for each selector.
    void SourceFolderChosen(const QString& folder, bool dropped);
    void DestinationFolderChosen(const QString& folder);
    void ImageFolderChosen(const QString& folder, bool dropped);

    FolderSelectorContainer* SrcFolderControls() const { return pSrc; }
    FolderSelectorContainer* DestFolderControls() const { return pDest; }
    FolderSelectorContainer* ImgFolderCont() const { return pImg; }
    IndexFileControlsContainer* IndexFileControls() const { return pIndex; }
    SettingsTitleContainer* TitleCont() const { return pTitle; }

private:
    bool CheckImageFolderLocation(const QString& folder);
    void SetDefaultImageFolder();
    // True when it made a default index page.
    bool SetDefaultIndexFile();
    // The defaults for a source folder just accepted, made anew when it is not the folder where
    // they were made before.
    void MakeSourceDefaults(const QString& folder);
    void Alert(const QString& message, bool beep);

    SettingsPageHost& pHost;
    BookSettings* pBook = nullptr;
    bool inited = false;
    // What the page made in the source folder of the window's own book.
    FolderRules::MadeInSource pMade;
    SettingsTitleContainer* pTitle;
    FolderSelectorContainer* pSrc;
    FolderSelectorContainer* pDest;
    FolderSelectorContainer* pImg;
    IndexFileControlsContainer* pIndex;
};
