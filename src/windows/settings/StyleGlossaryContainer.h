#pragma once

// The Libraries page: for each library kind, the saved set that the book loads. "None selected"
// stands for no set and is stored as the empty text.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

class QComboBox;
class QListWidget;

class StyleGlossaryContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StyleGlossaryContainer)
public:
    StyleGlossaryContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    static const QString kNoneSelected;

    QComboBox* SetTypePop() const { return pSetTypePop; }
    QListWidget* SetOptionsList() const { return pSetOptionsList; }

private:
    void SetTypePop_Change();
    void SetOptionsList_Change();
    void BuildPop(const QString& kind);
    void SetListIndex(int kindRow);

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    QComboBox* pSetTypePop;
    QListWidget* pSetOptionsList;
};
