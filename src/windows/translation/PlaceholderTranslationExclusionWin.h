#pragma once

// Chooses the placeholders that automatic translation tagging leaves untagged: one row per
// user-defined placeholder of the library, checked when it is excluded. OK gives the checked
// names in row order; Cancel, Escape and the close box give the list that was passed in.

#include "ui/dialogs/ModalTypeWindow.h"

#include <QStringList>

class OKCancelCC;
class QLabel;
class QListWidget;

class PlaceholderTranslationExclusionWin final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderTranslationExclusionWin)
public:
    explicit PlaceholderTranslationExclusionWin(QWidget* parent = nullptr);

    // The built-in items, which never get a row.
    static const QStringList& BuiltInNames();

    // Fills the list from the library's placeholder names and runs the dialog.
    QStringList init(const QStringList& current, const QStringList& placeholderNames);

    QListWidget* lb() const { return pList; }
    OKCancelCC* btns() const { return pBtns; }

protected:
    void reject() override;

private:
    QStringList MakeResult() const;

    QStringList InitialSettings;
    QStringList Result;
    QLabel* pLabel1 = nullptr;
    QListWidget* pList = nullptr;
    OKCancelCC* pBtns = nullptr;
};
