#pragma once

// The Apple Settings page: the help book's icon, Apple Help anchor links, ignoring the pages'
// indexing keywords, and the help indexer's run after a build.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

class FilePathContainer;
class QCheckBox;
class QLineEdit;
class QPushButton;

class AppleHelpViewerSettingsCC final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppleHelpViewerSettingsCC)
public:
    AppleHelpViewerSettingsCC(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    // The icon chosen, dropped or cleared (the empty text).
    void ShowIconPath(const QString& file);

    FilePathContainer* AppleIconPath() const { return pIconPath; }
    QPushButton* IconChooseBtn() const { return pChooseBtn; }
    QPushButton* NoneBtn() const { return pNoneBtn; }
    QCheckBox* EnableIndexingChk() const { return pEnableIndexingChk; }
    QCheckBox* UseRemoteURLChk() const { return pUseRemoteURLChk; }
    QCheckBox* ExcludeAnchorsChk() const { return pExcludeAnchorsChk; }
    QLineEdit* RemoteURLFld() const { return pRemoteURLFld; }
    QCheckBox* NoKeywordsCB() const { return pNoKeywordsCB; }
    QCheckBox* AppleAnchorCB() const { return pAppleAnchorCB; }

private:
    void EnableIndexingControls(bool on);
    void Post(const QString& key, const QVariant& value);

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    FilePathContainer* pIconPath;
    QPushButton* pChooseBtn;
    QPushButton* pNoneBtn;
    QCheckBox* pEnableIndexingChk;
    QCheckBox* pUseRemoteURLChk;
    QCheckBox* pExcludeAnchorsChk;
    QLineEdit* pRemoteURLFld;
    QCheckBox* pNoKeywordsCB;
    QCheckBox* pAppleAnchorCB;
};
