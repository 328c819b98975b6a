#pragma once

// A rectangle of texts addressed by row and column, held as one flat list in row order:
// cell (r, c) sits at position r * (C + 1) + c. The fields hold the last row index R and the last
// column index C, not counts. Row 0 and column 0 are ordinary cells for the cell, row, column,
// resize and dump operations; the search, test, sum and sort operations (and InsertRow,
// DeleteColumn, AddRow with a text) start at row 1 or column 1, so callers keep their data there.
// Every text comparison ignores letter case.
//
// Reads outside the table give the empty text (0 for numbers); writes outside it are dropped.
// Where the original raises the list's out-of-range error, this class checks the bound and stops
// instead (see SetColumn); AppendRow and CopyArray refuse a list of the wrong length, so the cell
// list never falls out of step with R and C.

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class MDArray {
public:
    // One row, one column, one empty cell.
    MDArray() = default;
    // Every cell empty; lastRow -1 makes a table without rows.
    MDArray(int lastRow, int lastColumn);

    // Shape and counts.
    // One row of lastColumn + 1 cells taken from the start of the cell list; Modified untouched.
    void Init(int lastColumn);
    // Cells inside both the old and the new bounds keep their place and text; new cells are empty.
    // Bounds below -1 count as -1. Modified untouched.
    void Reset(int lastRow, int lastColumn);
    // One cell, keeping the text of cell (0, 0); sets Modified.
    void ClearAll();
    // The cell list becomes a copy of the list, which must hold (R + 1) * (C + 1) texts; a list of
    // any other length is refused and the table stays as it was. Modified untouched.
    void CopyArray(const QStringList& list);
    // Same bounds and texts; the copy starts with Modified false.
    std::unique_ptr<MDArray> Clone() const;
    int RowCount() const { return rows; }
    int GetRowCount() const { return rows; }
    int ColumnCount() const { return cols; }
    int GetColumnCount() const { return cols; }

    // Cells.
    QString Cell(int row, int column) const;
    QString GetCell(int row, int column) const { return Cell(row, column); }
    // The assignment form of Cell: stores the text and sets Modified; outside the table nothing
    // happens.
    void SetCellValue(int row, int column, const QString& text);
    void SetCell(const QString& text, int row, int column) { SetCellValue(row, column, text); }
    // The number written at the start of the cell's text; 0 when there is none or outside the table.
    double GetVal(int row, int column) const;

    // Rows.
    void AddRow();
    // AddRow, then the text into column 1 of the new row (dropped when C < 1).
    void AddRow(const QString& text);
    // Appends a row holding the list's texts; the list must hold C + 1 texts, any other length is
    // refused and the table stays as it was. Modified untouched.
    void AppendRow(const QStringList& list);
    // Inserts a row at the index: columns 1 to C of the rows from there on move down one row, the
    // text goes into column 1 and columns 2 to C are emptied. Column 0 does not move.
    void InsertRow(int row, const QString& text);
    // Removes the row (an index past R drops the last row); sets Modified.
    void DeleteRow(int row);
    // Copies cells 0 to min(last list index, C) of the row into the list; the list keeps its length.
    void GetRow(int row, QStringList& list) const;
    // Grows the table to the row when needed and copies the list into it, as far as both reach;
    // sets Modified.
    void SetRow(int row, const QStringList& list);

    // Columns.
    // Adds a last column filled from the list; rows past the list stay empty.
    void AppendColumn(const QStringList& list);
    // Removes the column from rows 1 to R (row 0 is not shifted), then drops the last column
    // unless the table has only one; sets Modified.
    void DeleteColumn(int column);
    // Copies rows 0 to R of the column into the list, growing it to R + 1 texts when shorter;
    // false, and the list untouched, when the column lies past C.
    bool GetColumn(int column, QStringList& list) const;
    // List positions 1 to its last index get the column's cells from firstRow on; position 0 is
    // never written. False, and the list untouched, when the column lies past C.
    bool GetPartialColumn(int column, int firstRow, QStringList& list) const;
    // Copies list positions 0 to R into the column and sets Modified.
    void SetColumn(const QStringList& list, int column);

    // Search and tests.
    // The first column from 1 to C whose cell in the row equals the text; -1 when none.
    int ColumnFind(const QString& text, int row) const;
    // ItemFind from row 1.
    int ItemFind(const QString& text, int column) const;
    // The first row from firstRow to R whose cell in the column equals the text; 0 when none,
    // and 0 at once when R is 0.
    int ItemFind(const QString& text, int column, int firstRow) const;
    bool ColumnHasEmpties(int firstRow, int column) const;
    bool HasEmpties(int firstRow, int firstColumn) const;

    // Numbers.
    // The sum (not the maximum) of the column's numbers in rows 1 to R in double precision;
    // 0 when C is 0.
    double ColumnMax(int column) const;
    // The sum of the column's numbers in rows 1 to R, each addition rounded to single precision;
    // 0 when the column lies past C.
    double NumberSum(int column) const;
    int BoolToNum(bool value) const { return value ? 1 : 0; }

    // Sort the rows 1 to R by the column's texts (ignoring case); row 0 stays. Not stable: equal
    // keys end in the order the quicksort gives. Sets Modified when R >= 2.
    void SortByColN(int column, bool descending);

    bool GetModified() const { return Modified; }
    void SetModified(bool value) { Modified = value; }

    // The whole table as tab-separated lines: a header line of column names, then one line per
    // row; every line ends with a TAB before its "\n".
    QString ToString() const;

private:
    friend struct MDArrayTestAccess;

    bool NumToBool(int value) const { return value != 0; }
    // Quicksort of idxArr positions first to last by the keys of the rows they name.
    void StringSort(int first, int last, int column);

    // Position of cell (row, column) in MyArray, or -1 outside the table.
    qsizetype Position(qint64 row, qint64 column) const;

    int cols = 0; // C, the last column index
    QList<int> idxArr { 0 }; // row order of the last sort; position 0 holds 0
    bool Modified = false;
    QStringList MyArray { QString() }; // the cells in row order
    int rows = 0; // R, the last row index; -1 for a table without rows
};
