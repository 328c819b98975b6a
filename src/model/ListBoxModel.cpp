/*
 * Keeps the visible rows of a list in one flat vector, where a row's descendants are the
 * deeper-indented rows right after it. Adding goes through Insert, and removing a row or
 * collapsing a folder through RemoveRange; both tell the observer before and after, and in between
 * move the selection and the expansion point along with the rows. Expanding a folder sets that
 * point below it and calls ExpandRowEvent, whose AddRow and AddFolder calls then land there. Cell
 * texts, tags and check marks are stored per row and grow as columns are set.
 */
#include "model/ListBoxModel.h"

#include <algorithm>
#include <numeric>
#include <utility>

ListBoxModel::~ListBoxModel() { SetObserver(nullptr); }

void ListBoxModel::SetObserver(ListBoxObserver* observer)
{
    // The new observer is in place before the old one is told, and setting the same observer again
    // detaches nobody.
    ListBoxObserver* previous = std::exchange(pObserver, observer);
    if (previous != nullptr && previous != observer)
        previous->Detached();
}

void ListBoxModel::SetColumnCount(int count)
{
    // Raised to 1 before the comparison, so asking for 0 columns on a one-column list tells the
    // observer nothing.
    count = std::max(1, count);
    if (count == pColumnCount)
        return;
    if (pObserver != nullptr)
        pObserver->ColumnCountAboutToChange(count);
    pColumnCount = count;
    if (pObserver != nullptr)
        pObserver->ColumnCountChanged();
}

ListBoxModel::CellType ListBoxModel::ColumnType(int column) const
{
    return column >= 0 && column < pColumnTypes.size() ? pColumnTypes.at(column) : CellType::Default;
}

void ListBoxModel::SetColumnType(int column, CellType type)
{
    if (column < 0)
        return;
    // Columns skipped over get Default: setting column 3 on an empty list of types makes four
    // entries.
    while (pColumnTypes.size() <= column)
        pColumnTypes.append(CellType::Default);
    pColumnTypes[column] = type;
    if (ListCount() > 0)
        TellCellsChanged(0, ListCount() - 1, column, column);
}

void ListBoxModel::AddRow(const QString& text) { Add(false, text); }

void ListBoxModel::AddFolder(const QString& text) { Add(true, text); }

void ListBoxModel::InsertRow(int row, const QString& text, int indent) { Insert(row, false, text, indent); }

void ListBoxModel::InsertFolder(int row, const QString& text, int indent) { Insert(row, true, text, indent); }

void ListBoxModel::Add(bool folder, const QString& text)
{
    // Outside an expansion the row goes to the end at the top level.
    if (pExpandInsertAt < 0) {
        Insert(ListCount(), folder, text, 0);
        return;
    }
    const int at = pExpandInsertAt;
    Insert(at, folder, text, pExpandIndent);
    // Insert leaves the point alone when the row goes in exactly there, so it is moved on here.
    // Children of a folder at row 2 thus land at 3, 4 and so on, in the order they were added.
    pExpandInsertAt = at + 1;
}

void ListBoxModel::Insert(int row, bool folder, const QString& text, int indent)
{
    // Clamped before anyone is told, so that the observer hears the real place: row 99 in a list
    // of three becomes 3.
    row = std::clamp(row, 0, ListCount());
    if (pObserver != nullptr)
        pObserver->RowsAboutToBeInserted(row, 1);
    Row made;
    made.folder = folder;
    made.indent = std::max(0, indent);
    made.cells.push_back(text);
    pRows.insert(pRows.begin() + row, std::move(made));
    pLastIndex = row;
    // Keeps the same row selected: with row 4 selected, an insert at 4 makes it 5. No selection,
    // -1, is below every row and stays.
    if (pListIndex >= row)
        ++pListIndex;
    if (pExpandInsertAt > row)
        ++pExpandInsertAt;
    if (pObserver != nullptr)
        pObserver->RowsInserted(row, 1);
}

// With indents 0, 1, 2, 1, 0 the subtree of row 0 ends at 4 and that of row 1 at 3. The row must
// be valid.
int ListBoxModel::SubtreeEnd(int row) const
{
    const int indent = pRows[std::size_t(row)].indent;
    int end = row + 1;
    while (end < ListCount() && pRows[std::size_t(end)].indent > indent)
        ++end;
    return end;
}

void ListBoxModel::RemoveRange(int first, int end)
{
    // Collapsing a folder without children comes here with an empty range, and the observer then
    // hears of no removal.
    if (first >= end)
        return;
    const int removed = end - first;
    if (pObserver != nullptr)
        pObserver->RowsAboutToBeRemoved(first, removed);
    pRows.erase(pRows.begin() + first, pRows.begin() + end);
    // A selection below the range moves up and one inside it is lost. Removing rows 2 to 4 turns
    // selection 6 into 3, turns 3 into -1 and leaves 1.
    if (pListIndex >= end)
        pListIndex -= removed;
    else if (pListIndex >= first)
        pListIndex = -1;
    // An expansion under way goes on at the same place among the remaining rows, or where the
    // range began if its point was inside.
    if (pExpandInsertAt >= end)
        pExpandInsertAt -= removed;
    else if (pExpandInsertAt > first)
        pExpandInsertAt = first;
    // The inner maximum keeps the upper bound at 0 for an empty list, as clamp needs bounds in
    // order.
    pScrollPosition = std::clamp(pScrollPosition, 0, std::max(0, ListCount() - 1));
    if (pLastIndex >= ListCount())
        pLastIndex = ListCount() - 1;
    if (pObserver != nullptr)
        pObserver->RowsRemoved(first, removed);
}

void ListBoxModel::RemoveRow(int row)
{
    if (ValidRow(row))
        RemoveRange(row, SubtreeEnd(row));
}

void ListBoxModel::DeleteAllRows()
{
    // Taken before the rows are cleared, because the observer is told the old count afterwards.
    const int count = ListCount();
    if (count > 0 && pObserver != nullptr)
        pObserver->RowsAboutToBeRemoved(0, count);
    pRows.clear();
    pLastIndex = -1;
    pListIndex = -1;
    pScrollPosition = 0;
    if (count > 0 && pObserver != nullptr)
        pObserver->RowsRemoved(0, count);
}

void ListBoxModel::SortRows(int column, bool ascending)
{
    if (Hierarchical || column < 0 || column >= pColumnCount || ListCount() < 2)
        return;
    // Sorts row numbers rather than rows, so that CompareRowsEvent and Cell can read the list
    // undisturbed during the sort. The result is also what the observer receives: 2, 0, 1 means
    // that old row 2 now comes first.
    std::vector<int> order(pRows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this, column, ascending](int a, int b) {
        int result = 0;
        if (!CompareRowsEvent(a, b, column, result))
            result = Cell(a, column).compare(Cell(b, column), Qt::CaseInsensitive);
        // Descending order reverses the test, not the finished list, so equal rows keep their
        // order both ways.
        return ascending ? result < 0 : result > 0;
    });
    // The order is already settled here, but the rows still stand as they were, as the observer
    // expects.
    if (pObserver != nullptr)
        pObserver->RowsAboutToBeReordered();
    std::vector<Row> sorted;
    sorted.reserve(pRows.size());
    int selected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(pRows[std::size_t(order[i])]));
        // With the order 2, 0, 1 and row 0 selected, the selection becomes 1.
        if (order[i] == pListIndex)
            selected = int(i);
    }
    pRows = std::move(sorted);
    pListIndex = selected;
    pLastIndex = -1;
    if (pObserver != nullptr)
        pObserver->RowsReordered(order);
}

void ListBoxModel::TellCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    if (pObserver != nullptr)
        pObserver->CellsChanged(firstRow, lastRow, firstColumn, lastColumn);
}

QString ListBoxModel::Cell(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    const auto& cells = pRows[std::size_t(row)].cells;
    return std::size_t(column) < cells.size() ? cells[std::size_t(column)] : QString();
}

void ListBoxModel::SetCell(int row, int column, const QString& text)
{
    if (!ValidRow(row) || column < 0)
        return;
    auto& cells = pRows[std::size_t(row)].cells;
    // A row starts with one cell and grows on demand, even past the column count; Cell reads the
    // ones not yet made as empty.
    if (cells.size() <= std::size_t(column))
        cells.resize(std::size_t(column) + 1);
    cells[std::size_t(column)] = text;
    TellCellsChanged(row, row, column, column);
}

FolderRefPtr ListBoxModel::RowTag(int row) const { return ValidRow(row) ? pRows[std::size_t(row)].tag : nullptr; }

void ListBoxModel::SetRowTag(int row, const FolderRefPtr& tag)
{
    if (!ValidRow(row))
        return;
    pRows[std::size_t(row)].tag = tag;
    // The tag belongs to the whole row, so all its columns are reported.
    TellCellsChanged(row, row, 0, pColumnCount - 1);
}

QVariant ListBoxModel::CellTag(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return {};
    const auto& tags = pRows[std::size_t(row)].cellTags;
    return std::size_t(column) < tags.size() ? tags[std::size_t(column)] : QVariant();
}

void ListBoxModel::SetCellTag(int row, int column, const QVariant& tag)
{
    if (!ValidRow(row) || column < 0)
        return;
    auto& tags = pRows[std::size_t(row)].cellTags;
    if (tags.size() <= std::size_t(column))
        tags.resize(std::size_t(column) + 1);
    tags[std::size_t(column)] = tag;
    TellCellsChanged(row, row, column, column);
}

bool ListBoxModel::CellCheck(int row, int column) const
{
    if (!ValidRow(row) || column < 0)
        return false;
    const auto& checks = pRows[std::size_t(row)].checks;
    return std::size_t(column) < checks.size() && checks[std::size_t(column)];
}

void ListBoxModel::SetCellCheck(int row, int column, bool checked)
{
    if (!ValidRow(row) || column < 0)
        return;
    auto& checks = pRows[std::size_t(row)].checks;
    if (checks.size() <= std::size_t(column))
        checks.resize(std::size_t(column) + 1, false);
    checks[std::size_t(column)] = checked;
    TellCellsChanged(row, row, column, column);
}

bool ListBoxModel::RowIsFolder(int row) const { return ValidRow(row) && pRows[std::size_t(row)].folder; }

int ListBoxModel::RowIndent(int row) const { return ValidRow(row) ? pRows[std::size_t(row)].indent : 0; }

bool ListBoxModel::Expanded(int row) const { return ValidRow(row) && pRows[std::size_t(row)].expanded; }

void ListBoxModel::SetExpanded(int row, bool expanded)
{
    // A repeated expansion must stop here, or ExpandRowEvent would add the children a second time.
    if (!ValidRow(row) || !pRows[std::size_t(row)].folder || pRows[std::size_t(row)].expanded == expanded)
        return;
    pRows[std::size_t(row)].expanded = expanded;
    if (pObserver != nullptr)
        pObserver->ExpansionChanged(row, expanded);
    if (!expanded) {
        // Rows of expanded folders further down go too, and a selection among them is cleared.
        // CollapseRowEvent sees the list without them.
        RemoveRange(row + 1, SubtreeEnd(row));
        CollapseRowEvent(row);
        return;
    }
    // An expansion started inside another one puts its rows below its own row; the outer
    // expansion then goes on below them.
    const int outerAt = pExpandInsertAt;
    const int outerIndent = pExpandIndent;
    const int before = ListCount();
    // Children count as such only while the event runs; rows added after it returns go to the end
    // of the list.
    pExpandInsertAt = row + 1;
    pExpandIndent = pRows[std::size_t(row)].indent + 1;
    ExpandRowEvent(row);
    pExpandInsertAt = outerAt;
    pExpandIndent = outerIndent;
    // Moves the outer point down by the rows just added. If the folder at row 2 has added row 3,
    // its point is 4; expanding row 3 into two children makes it 6. Outside an expansion the point
    // is -1 and stays so.
    if (outerAt > row)
        pExpandInsertAt += ListCount() - before;
}

// An invalid row clears the selection. The observer has no call for selection changes, so a view
// is not told.
void ListBoxModel::SetListIndex(int row) { pListIndex = ValidRow(row) ? row : -1; }

void ListBoxModel::SetScrollPosition(int position)
{
    // An empty list gives 0.
    pScrollPosition = std::clamp(position, 0, std::max(0, ListCount() - 1));
}

void ListBoxModel::Open() { OpenEvent(); }

bool ListBoxModel::DragReorderRows(int newPosition, int parentRow)
{
    // The model moves nothing itself: an override has to rearrange the rows and answer true, and
    // the base answers false.
    return DragReorderRowsEvent(newPosition, parentRow);
}
