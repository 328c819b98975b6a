/*
 * Stands between a list box and Qt's views. Views read through data and write through setData, and
 * both go straight to the list, as no cell is copied here. The list reports its changes through
 * the observer methods, which come in pairs around a change and become Qt's begin and end calls,
 * so neither half may be left out or moved. Once Detached has run, pList is null and the model is
 * empty for good.
 */
#include "ui/ListBoxItemModel.h"

#include <algorithm>
#include <utility>

ListBoxItemModel::ListBoxItemModel(ListBoxModel* list, QObject* parent)
    : QAbstractTableModel(parent)
    , pList(list)
{
    if (pList != nullptr)
        pList->SetObserver(this);
}

ListBoxItemModel::~ListBoxItemModel()
{
    // Let go of the list quietly: nothing may be told of a model being destroyed.
    ListBoxModel* list = std::exchange(pList, nullptr);
    // Another observer may have taken the list since, and its registration must stay. pList is
    // already null here, so a Detached call caused by this line returns at once.
    if (list != nullptr && list->Observer() == this)
        list->SetObserver(nullptr);
}

int ListBoxItemModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children; answering with the list's
    // count would make the table look like a tree.
    return pList != nullptr && !parent.isValid() ? pList->ListCount() : 0;
}

int ListBoxItemModel::columnCount(const QModelIndex& parent) const
{
    return pList != nullptr && !parent.isValid() ? pList->ColumnCount() : 0;
}

bool ListBoxItemModel::IsCheckBox(int column) const
{
    return pList->ColumnType(column) == ListBoxModel::CellType::CheckBox;
}

QVariant ListBoxItemModel::data(const QModelIndex& index, int role) const
{
    // This also covers a null pList: the model then has no rows, so no index passes the check and
    // the calls below are not reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return pList->Cell(row, column);
    case Qt::CheckStateRole:
        // Qt's standard delegate draws a check box wherever this role yields a valid value, so
        // other columns must return an empty one.
        if (!IsCheckBox(column))
            return {};
        return pList->CellCheck(row, column) ? Qt::Checked : Qt::Unchecked;
    case Qt::AccessibleTextRole:
        // Calling an empty std::function throws, hence the test first.
        if (!AccessibleText)
            return {};
        return AccessibleText(row, column);
    case IndentRole:
        return pList->RowIndent(row);
    case FolderRole:
        return pList->RowIsFolder(row);
    case ExpandedRole:
        return pList->Expanded(row);
    case RowTagRole:
        return QVariant::fromValue(pList->RowTag(row));
    case CellTagRole:
        return pList->CellTag(row, column);
    default:
        return {};
    }
}

bool ListBoxItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row();
    switch (role) {
    case Qt::CheckStateRole:
        if (!IsCheckBox(index.column()))
            return false;
        // Only Checked switches the cell on; PartiallyChecked counts as off. No dataChanged is
        // sent from setData itself: views hear of a change when the list calls CellsChanged.
        pList->SetCellCheck(row, index.column(), value.toInt() == Qt::Checked);
        return true;
    case ExpandedRole:
        if (!pList->RowIsFolder(row))
            return false;
        pList->SetExpanded(row, value.toBool());
        return true;
    case Qt::EditRole:
        if (pList->ColumnType(index.column()) != ListBoxModel::CellType::TextField)
            return false;
        pList->SetCell(row, index.column(), value.toString());
        return true;
    default:
        return false;
    }
}

Qt::ItemFlags ListBoxItemModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (IsCheckBox(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    if (pList->ColumnType(index.column()) == ListBoxModel::CellType::TextField)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant ListBoxItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A column past the end of Headings falls through to Qt's default, its number counted from 1.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && pList != nullptr
        && section < pList->Headings.size())
        return pList->Headings.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ListBoxItemModel::RowsAboutToBeInserted(int first, int count)
{
    // Qt wants the last row, not a count: first 3 and count 2 give rows 3 to 4. The count must be
    // at least 1, or the last row would lie before the first.
    beginInsertRows(QModelIndex(), first, first + count - 1);
}

void ListBoxItemModel::RowsInserted(int /*first*/, int /*count*/) { endInsertRows(); }

void ListBoxItemModel::RowsAboutToBeRemoved(int first, int count)
{
    beginRemoveRows(QModelIndex(), first, first + count - 1);
}

void ListBoxItemModel::RowsRemoved(int /*first*/, int /*count*/) { endRemoveRows(); }

void ListBoxItemModel::ColumnCountAboutToChange(int newCount)
{
    // Must run while the list still has its old column count, since the range is worked out from
    // both. Going from 3 to 5 inserts columns 3 to 4, and going from 5 to 3 removes the same two.
    // The direction is remembered because the old count is gone when ColumnCountChanged has to
    // pick the matching end call.
    const int oldCount = pList->ColumnCount();
    pAddingColumns = newCount > oldCount;
    if (pAddingColumns)
        beginInsertColumns(QModelIndex(), oldCount, newCount - 1);
    else
        beginRemoveColumns(QModelIndex(), newCount, oldCount - 1);
}

void ListBoxItemModel::ColumnCountChanged()
{
    if (pAddingColumns)
        endInsertColumns();
    else
        endRemoveColumns();
}

void ListBoxItemModel::CellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    // Cells beyond the shown columns hold data that no view shows.
    lastColumn = std::min(lastColumn, pList->ColumnCount() - 1);
    // With 3 columns shown, a change in column 4 alone is cut to a last column of 2 and dropped.
    if (firstColumn > lastColumn)
        return;
    Q_EMIT dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}

void ListBoxItemModel::ExpansionChanged(int row, bool /*expanded*/)
{
    // Covers the whole row but names one role, so a view can tell that no text changed.
    Q_EMIT dataChanged(index(row, 0), index(row, pList->ColumnCount() - 1), { ExpandedRole });
}

void ListBoxItemModel::sort(int column, Qt::SortOrder order)
{
    if (pList != nullptr && column >= 0)
        pList->SortRows(column, order == Qt::AscendingOrder);
}

void ListBoxItemModel::RowsAboutToBeReordered()
{
    // Has to go out before any row moves: selections and views turn their rows into persistent
    // indexes on this signal, and RowsReordered then carries those along.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListBoxItemModel::RowsReordered(const std::vector<int>& oldRows)
{
    // oldRows tells for each new row where it came from; the indexes need the reverse. For {2, 0,
    // 1} newRowOf becomes {1, 2, 0}, so a selected row 2 is found again at row 0.
    std::vector<int> newRowOf(oldRows.size());
    for (std::size_t i = 0; i < oldRows.size(); ++i)
        newRowOf[std::size_t(oldRows[i])] = int(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    // The two lists are paired by position, so each index must add exactly one entry, an invalid
    // one included.
    for (const QModelIndex& index : before) {
        const int row = index.row() >= 0 && std::size_t(index.row()) < newRowOf.size()
            ? newRowOf[std::size_t(index.row())]
            : index.row();
        after.append(index.isValid() ? this->index(row, index.column()) : index);
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListBoxItemModel::Detached()
{
    if (pList == nullptr)
        return;
    beginResetModel();
    // Cleared between the begin and end calls, so that views asking again after the reset find no
    // rows and the list is not touched any more.
    pList = nullptr;
    endResetModel();
}
