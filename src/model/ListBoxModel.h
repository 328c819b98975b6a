#pragma once

// The rows of a hierarchical list box as a headless model: visible rows numbered from 0, folder
// rows whose children exist only while they are expanded, cells with text, tags and check boxes.
// A view follows it through a ListBoxObserver.

#include "model/FolderRef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// Told of every change to a list's rows, so that a view can follow without reading the whole
// list again. A structural change comes as a pair: "about to" while the rows are as they were,
// then "done" once they are as they will be. An observer reads the list but must not change it
// while it is being told.
class ListBoxObserver {
public:
    virtual ~ListBoxObserver() = default;

    virtual void RowsAboutToBeInserted(int /*first*/, int /*count*/) { }
    virtual void RowsInserted(int /*first*/, int /*count*/) { }
    virtual void RowsAboutToBeRemoved(int /*first*/, int /*count*/) { }
    virtual void RowsRemoved(int /*first*/, int /*count*/) { }
    virtual void ColumnCountAboutToChange(int /*newCount*/) { }
    virtual void ColumnCountChanged() { }
    // Text, tags or check marks of the cells from firstColumn to lastColumn in the rows from
    // firstRow to lastRow; lastColumn may lie beyond the list's column count.
    virtual void CellsChanged(int /*firstRow*/, int /*lastRow*/, int /*firstColumn*/, int /*lastColumn*/) { }
    // Told as the row's flag flips, before its child rows come or go.
    virtual void ExpansionChanged(int /*row*/, bool /*expanded*/) { }
    // The rows are put in another order: oldRows[i] is the row that now stands at i.
    virtual void RowsAboutToBeReordered() { }
    virtual void RowsReordered(const std::vector<int>& /*oldRows*/) { }
    // The list no longer reports to this observer: it is going away, or another observer took
    // its place. The observer must forget it.
    virtual void Detached() { }
};

class ListBoxModel {
public:
    // TextField cells are edited in place.
    enum class CellType { Default, Normal, CheckBox, TextField };

    ListBoxModel() = default;
    virtual ~ListBoxModel();
    ListBoxModel(const ListBoxModel&) = delete;
    ListBoxModel& operator=(const ListBoxModel&) = delete;

    // The one observer, or null. An observer that goes away before the list sets null here.
    ListBoxObserver* Observer() const { return pObserver; }
    void SetObserver(ListBoxObserver* observer);

    // Shape, set by the host when the list opens.
    bool Hierarchical = false;
    int ColumnCount() const { return pColumnCount; }
    void SetColumnCount(int count);
    QString ColumnWidths;
    // The heading row's texts by column; none shows no headings.
    QStringList Headings;
    CellType ColumnType(int column) const;
    void SetColumnType(int column, CellType type);

    // Whether a drag reorders rows or carries them out of the list.
    bool EnableDragReorder = false;
    bool EnableDrag = true;

    int ListCount() const { return int(pRows.size()); }
    // The row made by the last add or insert; -1 before any.
    int LastIndex() const { return pLastIndex; }

    // Adds a row. While a folder row is expanding, the rows it adds go directly below it (and
    // below the rows it added before), one level deeper; otherwise they go to the end.
    void AddRow(const QString& text);
    void AddFolder(const QString& text);
    void InsertRow(int row, const QString& text, int indent = 0);
    void InsertFolder(int row, const QString& text, int indent = 0);
    // Removes the row together with the rows of its expanded descendants.
    void RemoveRow(int row);
    void DeleteAllRows();

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    FolderRefPtr RowTag(int row) const;
    void SetRowTag(int row, const FolderRefPtr& tag);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    bool RowIsFolder(int row) const;
    // The row's level in the list's own hierarchy (0 for rows added outside an expansion).
    int RowIndent(int row) const;

    bool Expanded(int row) const;
    // Expanding a folder row raises ExpandRowEvent, which adds its child rows; collapsing removes
    // them and raises CollapseRowEvent. Rows that are not folders do not expand.
    void SetExpanded(int row, bool expanded);

    // Sorts the rows of a plain list by a column, keeping equal rows in their order; the
    // selected row moves with its row. CompareRowsEvent decides, else the cells' texts compare
    // ignoring case. A hierarchical list is not sorted.
    void SortRows(int column, bool ascending);

    // The selected row; -1 when none.
    int ListIndex() const { return pListIndex; }
    void SetListIndex(int row);
    // The top visible row.
    int ScrollPosition() const { return pScrollPosition; }
    void SetScrollPosition(int position);

    // What the view calls: the control opened, and a row was dropped elsewhere in the list (the
    // new position the dragged row takes, the row it was dropped under or -1 for the top level,
    // both counted without the dragged row). A drop the model does not take moves nothing.
    void Open();
    bool DragReorderRows(int newPosition, int parentRow);

protected:
    virtual void OpenEvent() { }
    virtual void ExpandRowEvent(int /*row*/) { }
    virtual void CollapseRowEvent(int /*row*/) { }
    virtual bool DragReorderRowsEvent(int /*newPosition*/, int /*parentRow*/) { return false; }
    // Compares two rows by a column: true when it answered, with result below 0, 0 or above 0.
    virtual bool CompareRowsEvent(int /*row1*/, int /*row2*/, int /*column*/, int& /*result*/) { return false; }

private:
    struct Row {
        bool folder = false;
        bool expanded = false;
        int indent = 0;
        FolderRefPtr tag;
        std::vector<QString> cells;
        std::vector<QVariant> cellTags;
        std::vector<bool> checks;
    };

    bool ValidRow(int row) const { return row >= 0 && row < ListCount(); }
    void Add(bool folder, const QString& text);
    void Insert(int row, bool folder, const QString& text, int indent);
    // The row and its descendants' rows: one past the last row that belongs to it.
    int SubtreeEnd(int row) const;
    void RemoveRange(int first, int end);
    void TellCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);

    std::vector<Row> pRows;
    int pColumnCount = 1;
    QList<CellType> pColumnTypes;
    int pLastIndex = -1;
    int pListIndex = -1;
    int pScrollPosition = 0;
    // Where an expanding row puts the next child row, and at which level; -1 outside expansion.
    int pExpandInsertAt = -1;
    int pExpandIndent = 0;
    ListBoxObserver* pObserver = nullptr;
};
