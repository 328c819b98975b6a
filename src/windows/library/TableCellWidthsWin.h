#pragma once

// The column widths dialog of the Table Helper: one field per table column, three to a row, at
// most twelve. init shows it modally with the widths known so far and returns one width per
// field after OK, none after Cancel. The widths are free text, handed back as they stand.

#include "ui/dialogs/ModalTypeWindow.h"

#include <QList>
#include <QStringList>

class ColWidthContainer;
class OKCancelCC;
class QLabel;
class UserPrompts;

class TableCellWidthsWin final : public ModalTypeWindow {
    Q_OBJECT
public:
    static constexpr qint32 kMaxColumns = 12;

    explicit TableCellWidthsWin(UserPrompts& prompts, QWidget* parent = nullptr);

    QStringList init(qint32 count, const QStringList& widths);
    // Fills the dialog without showing it.
    void Prepare(qint32 count, const QStringList& widths);

    const QList<ColWidthContainer*>& Columns() const { return pColumns; }
    OKCancelCC* btns() const { return pBtns; }
    QStringList Result() const { return pResult; }

private:
    void btns_HandleOKPress();

    UserPrompts& pPrompts;
    QList<ColWidthContainer*> pColumns;
    QStringList pResult;
    QLabel* lbl = nullptr;
    ColWidthContainer* col1 = nullptr;
    OKCancelCC* pBtns = nullptr;
};
