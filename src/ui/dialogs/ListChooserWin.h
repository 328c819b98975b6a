#pragma once

// The general chooser: a prompt, a list and OK/Cancel with the caller's captions. Answers the
// chosen row's text, "" on Cancel or the close box. Escape does nothing here: only a click on
// Cancel or the close box gives up. A fresh dialog for every question.

#include "ui/dialogs/ModalTypeWindow.h"

#include <QStringList>

class OKCancelCC;
class QLabel;
class QListWidget;

class ListChooserWin final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListChooserWin)
public:
    explicit ListChooserWin(QWidget* parent = nullptr);

    // Selects the last item equal to preselect (ignoring case), else the first row.
    QString init(const QStringList& items, const QString& preselect, const QString& title, const QString& prompt,
        const QString& okCaption, const QString& cancelCaption);

    QLabel* lbl() const { return pLbl; }
    QListWidget* lb() const { return pLb; }
    OKCancelCC* btns() const { return pBtns; }
    QString result() const { return pResult; }

private:
    QLabel* pLbl;
    QListWidget* pLb;
    OKCancelCC* pBtns;
    QString pResult;
};
