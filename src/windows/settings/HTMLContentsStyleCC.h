#pragma once

// The Contents Format page: collapsible contents with their up and down images, the list marker
// style of plain contents, and a style sheet of the writer's own for the contents page.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

#include <functional>
#include <utility>

class FolderSelectorContainer;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

class HTMLContentsStyleCC final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HTMLContentsStyleCC)
public:
    HTMLContentsStyleCC(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    static const QStringList kListStyles;
    // "Set to Default" or "Custom Graphics" (any case).
    void HandleUpDownGraphicsSetting(const QString& setting);
    void SetUpDownGraphicsControls(bool enabled);
    // The custom contents style sheet chosen or dropped; only an existing .css file is taken.
    void CustomCSSFileChosen(const QString& file);

    // The up and down images dialog: the up and down files in, the down and up files out.
    std::function<std::pair<QString, QString>(const QString& up, const QString& down)> ChooseUpDownFiles;

    QCheckBox* CollapsedIndexCheck() const { return pCollapsedIndexCheck; }
    QLabel* UpDownGraphicsDisplay() const { return pUpDownGraphicsDisplay; }
    QPushButton* UpDownGraphicsBtn() const { return pUpDownGraphicsBtn; }
    QComboBox* ContentsListStylePM() const { return pContentsListStylePM; }
    QCheckBox* UseCustomCSSChk() const { return pUseCustomCSSChk; }
    FolderSelectorContainer* CustomCSSFile() const { return pCustomCSSFile; }

private:
    void SetContentsStyleControls(bool collapsed);
    void ShowCustomCSSFile(const QString& file);
    void ShowStatus(const QString& text, bool missing);
    void Post(const QString& key, const QVariant& value);

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    QCheckBox* pCollapsedIndexCheck;
    QLabel* pUpDnLbl;
    QLabel* pUpDownGraphicsDisplay;
    QPushButton* pUpDownGraphicsBtn;
    QLabel* pStyleLabel;
    QComboBox* pContentsListStylePM;
    QCheckBox* pUseCustomCSSChk;
    FolderSelectorContainer* pCustomCSSFile;
};
