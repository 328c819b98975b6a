/*
 * Builds a row of width fields per three table columns, runs modally and hands back the text of
 * the fields. The constructor makes the first field and the buttons; Prepare adds the other
 * fields, fills them and stretches the window. OK collects the texts in column order before the
 * dialog closes, while Cancel leaves the result empty.
 */
#include "windows/library/TableCellWidthsWin.h"

#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/library/ColWidthContainer.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kWidth = 445;
constexpr int kHeight = 144;
constexpr int kFirstLeft = 20;
constexpr int kFirstTop = 46;
constexpr int kButtonsFromBottom = 46;

} // namespace

TableCellWidthsWin::TableCellWidthsWin(UserPrompts& prompts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompts(prompts)
{
    setObjectName(QStringLiteral("TableCellWidthsWin"));
    setWindowTitle(QStringLiteral("Table Cell Widths"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    lbl = new QLabel(QStringLiteral("Enter column width values for any or all columns"), this);
    lbl->setGeometry(20, 14, 399, 20);
    col1 = new ColWidthContainer(prompts, this);
    col1->move(kFirstLeft, kFirstTop);
    pBtns = new OKCancelCC(this);
    // OK never refuses.
    pBtns->EnableOKBtn(true);
    SetCancelButton(pBtns->CancelBtn());
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { btns_HandleOKPress(); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] { reject(); });
    setFixedSize(kWidth, kHeight);
    pBtns->setGeometry(0, kHeight - kButtonsFromBottom, kWidth, 40);
}

QStringList TableCellWidthsWin::init(qint32 count, const QStringList& widths)
{
    Prepare(count, widths);
    exec();
    return pResult;
}

void TableCellWidthsWin::Prepare(qint32 count, const QStringList& widths)
{
    const qint32 n = std::min(count, kMaxColumns);
    pColumns.append(col1);
    if (!widths.isEmpty())
        col1->SetText(widths.first());
    // The first field already stands at the left edge, so placing starts one field width further
    // right, with column 2.
    int x = kFirstLeft + ColWidthContainer::kWidth;
    int y = kFirstTop;
    int extra = 0;
    for (qint32 i = 2; i <= n; ++i) {
        auto* column = new ColWidthContainer(pPrompts, i, i <= widths.size() ? widths.at(i - 1) : QString(), this);
        column->move(x, y);
        pColumns.append(column);
        // Starts a new row after every third field, unless that field is the last. With n = 5,
        // column 4 opens a second row and the window grows by one field height; with n = 3 it does
        // not grow.
        if (i % 3 == 0 && i < n) {
            x = kFirstLeft;
            y += ColWidthContainer::kHeight;
            extra += ColWidthContainer::kHeight;
        } else {
            x += ColWidthContainer::kWidth;
        }
    }
    setFixedSize(kWidth, kHeight + extra);
    // The buttons keep their distance from the bottom edge, so they are placed after the new
    // height is set.
    pBtns->setGeometry(0, height() - kButtonsFromBottom, kWidth, 40);
    for (qsizetype j = 1; j < pColumns.size(); ++j)
        setTabOrder(pColumns.at(j - 1)->ef(), pColumns.at(j)->ef());
    col1->SetFocus();
}

void TableCellWidthsWin::btns_HandleOKPress()
{
    // Empty fields are added too, so that entry i stays the width of column i + 1.
    for (const ColWidthContainer* column : pColumns)
        pResult.append(column->GetWidth());
    accept();
}
