/*
 * Shows the page names in a list view and reports the page of the selected row. SetOptions fills
 * pList, which pModel presents to the view; a selection, by click or through SelectRow, reaches
 * OptionsList_Change, which emits the row's page tag. Listeners therefore get page numbers, not
 * row numbers, and the two differ for rows 5 and 6.
 */
#include "windows/settings/SettingsOptionCC.h"

#include "model/ListBoxModel.h"
#include "ui/CurrentRowFollowsFocus.h"
#include "ui/ListBoxItemModel.h"

#include <QListView>
#include <QVBoxLayout>

SettingsOptionCC::SettingsOptionCC(QWidget* parent)
    : QWidget(parent)
    , pList(std::make_unique<ListBoxModel>())
    , pModel(new ListBoxItemModel(pList.get(), this))
    , pView(new QListView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pView);
    pView->setModel(pModel);
    pView->setObjectName(QStringLiteral("OptionsList"));
    pView->setAccessibleName(QStringLiteral("Settings pages"));
    pView->setFrameShape(QFrame::NoFrame);
    pView->setSelectionMode(QAbstractItemView::SingleSelection);
    pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pView->setTabKeyNavigation(false);
    pView->setUniformItemSizes(true);
    // The small system font, so that the longest page name fits the chooser's width.
    QFont small = pView->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    pView->setFont(small);
    pView->setStyleSheet(QStringLiteral("QListView::item { height: 24px; }"));
    setFocusProxy(pView);
    CurrentRowFollowsFocus::Install(pView);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay with the old one.
    connect(pView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OptionsList_Change(); });
}

SettingsOptionCC::~SettingsOptionCC()
{
    // pList is a member and is destroyed before QWidget deletes its children. The item model
    // points into it, so the view lets go of the model and the model is deleted while the list
    // still exists.
    pView->setModel(nullptr);
    delete pModel;
}

void SettingsOptionCC::SetOptions(const QStringList& names)
{
    pList->DeleteAllRows();
    for (int i = 0; i < names.size(); ++i) {
        pList->AddRow(names.at(i));
        // Rows 5 and 6 trade pages: row 5 is tagged 6, row 6 is tagged 5, and row 4 stays 4.
        const int page = i == 5 ? 6 : (i == 6 ? 5 : i);
        pList->SetCellTag(i, 0, page);
    }
    if (!names.isEmpty())
        SelectRow(0);
}

void SettingsOptionCC::SelectRow(int row)
{
    // A row outside the list is ignored and the selection stays as it is.
    if (row < 0 || row >= RowCount())
        return;
    pView->selectionModel()->select(pModel->index(row, 0), QItemSelectionModel::ClearAndSelect);
    // The row is current only where the keys are: chosen from elsewhere (the display target), a
    // current row would tell a screen reader that the keys moved to the list.
    if (pView->hasFocus())
        pView->setCurrentIndex(pModel->index(row, 0));
}

int SettingsOptionCC::SelectedRow() const
{
    const QModelIndexList rows = pView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int SettingsOptionCC::RowCount() const { return pList->ListCount(); }
QString SettingsOptionCC::RowText(int row) const { return pList->Cell(row, 0); }
int SettingsOptionCC::RowPage(int row) const { return pList->CellTag(row, 0).toInt(); }

void SettingsOptionCC::OptionsList_Change()
{
    // The selection can also become empty, which gives -1; no page is announced then.
    const int row = SelectedRow();
    if (row >= 0)
        Q_EMIT OptionListChanged(RowPage(row));
}
