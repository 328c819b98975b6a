#include "foundation/MDArray.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"

#include <algorithm>

MDArray::MDArray(int lastRow, int lastColumn) { Reset(lastRow, lastColumn); }

qsizetype MDArray::Position(qint64 row, qint64 column) const
{
    if (row < 0 || row > rows || column < 0 || column > cols)
        return -1;
    const qsizetype at = qsizetype(row) * (qsizetype(cols) + 1) + qsizetype(column);
    // The invariant keeps every position inside the list; the check only guards against a slip.
    return at < MyArray.size() ? at : -1;
}

// ---- Shape and counts ----

void MDArray::Init(int lastColumn)
{
    lastColumn = std::max(lastColumn, -1);
    MyArray.resize(qsizetype(lastColumn) + 1);
    cols = lastColumn;
    rows = 0;
}

void MDArray::Reset(int lastRow, int lastColumn)
{
    lastRow = std::max(lastRow, -1);
    lastColumn = std::max(lastColumn, -1);
    const qsizetype newSize = (qsizetype(lastRow) + 1) * (qsizetype(lastColumn) + 1);

    // Rows keep their positions when the row length stays, and a single row (or none) keeps its
    // cells at the start of the list unless columns are removed while rows are added: then the
    // list can be grown or cut in place.
    const bool inPlace = lastColumn == cols || rows < 0 || (rows == 0 && (lastColumn >= cols || lastRow <= 0));
    if (inPlace) {
        MyArray.resize(newSize);
    } else {
        QStringList fresh(newSize);
        const int keepRows = std::min(rows, lastRow);
        const int keepColumns = std::min(cols, lastColumn);
        for (int r = 0; r <= keepRows; ++r)
            for (int c = 0; c <= keepColumns; ++c)
                fresh[qsizetype(r) * (qsizetype(lastColumn) + 1) + c]
                    = MyArray[qsizetype(r) * (qsizetype(cols) + 1) + c];
        MyArray = std::move(fresh);
    }
    rows = lastRow;
    cols = lastColumn;
}

void MDArray::ClearAll()
{
    // A table without rows has no first text to keep; it gets one empty cell.
    const QString first = MyArray.isEmpty() ? QString() : MyArray.first();
    MyArray = QStringList { first };
    rows = 0;
    cols = 0;
    Modified = true;
}

void MDArray::CopyArray(const QStringList& list)
{
    // The original copies any list and leaves the table out of step; we refuse the wrong length.
    if (list.size() != (qsizetype(rows) + 1) * (qsizetype(cols) + 1))
        return;
    MyArray = list;
}

std::unique_ptr<MDArray> MDArray::Clone() const
{
    auto copy = std::make_unique<MDArray>();
    copy->rows = rows;
    copy->cols = cols;
    copy->MyArray = MyArray;
    return copy;
}

// ---- Cells ----

QString MDArray::Cell(int row, int column) const
{
    const qsizetype at = Position(row, column);
    return at < 0 ? QString() : MyArray[at];
}

void MDArray::SetCellValue(int row, int column, const QString& text)
{
    const qsizetype at = Position(row, column);
    if (at < 0)
        return;
    MyArray[at] = text;
    Modified = true;
}

double MDArray::GetVal(int row, int column) const
{
    const qsizetype at = Position(row, column);
    return at < 0 ? 0.0 : Utilities::Val(MyArray[at]);
}

// ---- Rows ----

void MDArray::AddRow()
{
    rows += 1;
    MyArray.resize((qsizetype(rows) + 1) * (qsizetype(cols) + 1));
    Modified = true;
}

void MDArray::AddRow(const QString& text)
{
    AddRow();
    SetCellValue(rows, 1, text);
}

void MDArray::AppendRow(const QStringList& list)
{
    // The original appends any list and leaves the table out of step; we refuse the wrong length.
    if (list.size() != qsizetype(cols) + 1)
        return;
    MyArray.append(list);
    rows += 1;
}

void MDArray::InsertRow(int row, const QString& text)
{
    Reset(rows + 1, cols);
    // Rows below -1 would only copy empty texts to places outside the table.
    const int lowest = std::max(row, -1);
    for (int r = rows - 1; r >= lowest; --r)
        for (int c = 1; c <= cols; ++c)
            SetCellValue(r + 1, c, Cell(r, c));
    SetCellValue(row, 1, text);
    for (int c = 2; c <= cols; ++c)
        SetCellValue(row, c, QString());
}

void MDArray::DeleteRow(int row)
{
    if (rows < 0) {
        // A table without rows has nothing to remove; it keeps its shape.
        Modified = true;
        return;
    }
    // Writes to rows below 0 would be dropped, so the shift effectively starts at row 0.
    const int first = std::max(row, 0);
    for (int c = 0; c <= cols; ++c)
        for (int r = first; r <= rows - 1; ++r)
            SetCellValue(r, c, Cell(r + 1, c));
    rows -= 1;
    MyArray.resize((qsizetype(rows) + 1) * (qsizetype(cols) + 1));
    Modified = true;
}

void MDArray::GetRow(int row, QStringList& list) const
{
    const qsizetype last = std::min<qsizetype>(list.size() - 1, cols);
    for (qsizetype c = 0; c <= last; ++c)
        list[c] = Cell(row, int(c));
}

void MDArray::SetRow(int row, const QStringList& list)
{
    if (row > rows)
        Reset(row, cols);
    const qsizetype last = std::min<qsizetype>(list.size() - 1, cols);
    for (qsizetype c = 0; c <= last; ++c)
        SetCellValue(row, int(c), list[c]);
    Modified = true;
}

// ---- Columns ----

void MDArray::AppendColumn(const QStringList& list)
{
    Reset(rows, cols + 1);
    for (int r = 0; r <= rows && r < list.size(); ++r)
        SetCellValue(r, cols, list[r]);
}

void MDArray::DeleteColumn(int column)
{
    if (column < cols) {
        // Writes to columns below 0 would be dropped, so the shift effectively starts at column 0.
        const int first = std::max(column, 0);
        for (int r = 1; r <= rows; ++r)
            for (int c = first; c <= cols - 1; ++c)
                SetCellValue(r, c, Cell(r, c + 1));
    }
    if (cols > 0)
        Reset(rows, cols - 1);
    Modified = true;
}

bool MDArray::GetColumn(int column, QStringList& list) const
{
    if (column > cols)
        return false;
    if (list.size() < qsizetype(rows) + 1)
        list.resize(qsizetype(rows) + 1);
    for (int r = 0; r <= rows; ++r)
        list[r] = Cell(r, column);
    return true;
}

bool MDArray::GetPartialColumn(int column, int firstRow, QStringList& list) const
{
    if (column > cols)
        return false;
    for (qsizetype k = 1; k < list.size(); ++k) {
        const qsizetype at = Position(qint64(firstRow) + k - 1, column);
        list[k] = at < 0 ? QString() : MyArray[at];
    }
    return true;
}

void MDArray::SetColumn(const QStringList& list, int column)
{
    for (int r = 0; r <= rows; ++r) {
        // The original raises the list's out-of-range error here, after the rows before it were
        // written and before Modified is set; we stop at the same point without the error.
        if (r >= list.size())
            return;
        SetCellValue(r, column, list[r]);
    }
    Modified = true;
}

// ---- Search and tests ----

int MDArray::ColumnFind(const QString& text, int row) const
{
    for (int c = 1; c <= cols; ++c)
        if (Text::Equals(Cell(row, c), text))
            return c;
    return -1;
}

int MDArray::ItemFind(const QString& text, int column) const { return ItemFind(text, column, 1); }

int MDArray::ItemFind(const QString& text, int column, int firstRow) const
{
    if (rows == 0)
        return 0;
    if (firstRow < 0) {
        // Rows below 0 read as the empty text: the empty text matches the first of them at once,
        // any other text none of them.
        if (Text::Equals(QString(), text))
            return firstRow;
        firstRow = 0;
    }
    for (int r = firstRow; r <= rows; ++r)
        if (Text::Equals(Cell(r, column), text))
            return r;
    return 0;
}

bool MDArray::ColumnHasEmpties(int firstRow, int column) const
{
    // A row below 0 reads as an empty cell, and R is never below -1.
    if (firstRow < 0)
        return true;
    for (int r = firstRow; r <= rows; ++r)
        if (GetCell(r, column).isEmpty())
            return true;
    return false;
}

bool MDArray::HasEmpties(int firstRow, int firstColumn) const
{
    if (firstRow > rows || firstColumn > cols)
        return false;
    // A row or column below 0 reads as an empty cell.
    if (firstRow < 0 || firstColumn < 0)
        return true;
    for (int r = firstRow; r <= rows; ++r)
        for (int c = firstColumn; c <= cols; ++c)
            if (Cell(r, c).isEmpty())
                return true;
    return false;
}

// ---- Numbers ----

double MDArray::ColumnMax(int column) const
{
    if (cols == 0)
        return 0;
    double total = GetVal(1, column);
    for (int r = 2; r <= rows; ++r)
        total = total + GetVal(r, column);
    return total;
}

double MDArray::NumberSum(int column) const
{
    QStringList scratch(qsizetype(rows) + 1);
    if (!GetColumn(column, scratch))
        return 0;
    float total = 0;
    for (int r = 1; r <= rows; ++r)
        total = float(double(total) + Utilities::Val(scratch[r]));
    return double(total);
}

// ---- Sort ----

void MDArray::SortByColN(int column, bool descending)
{
    if (rows < 2)
        return;
    idxArr.resize(qsizetype(rows) + 1);
    idxArr[0] = 0;
    for (int k = 1; k <= rows; ++k)
        idxArr[k] = k;
    StringSort(1, rows, column);

    const qsizetype width = qsizetype(cols) + 1;
    QStringList scratch((qsizetype(rows) + 1) * width);
    for (int k = 0; k <= rows; ++k)
        for (int c = 0; c <= cols; ++c)
            scratch[k * width + c] = Cell(idxArr[k], c);

    for (int c = 0; c <= cols; ++c) {
        for (int k = 0; k <= rows; ++k) {
            if (descending)
                SetCellValue(k + 1, c, scratch[(rows - k) * width + c]); // row R + 1 is dropped
            else
                SetCellValue(k, c, scratch[k * width + c]);
        }
    }
    Modified = true;
}

void MDArray::StringSort(int first, int last, int column)
{
    // Hoare partition with a middle pivot, as the original. The two parts are disjoint, so sorting
    // the smaller one by recursion and the larger one by looping gives the same order as two
    // recursive calls while keeping the depth logarithmic.
    while (first < last) {
        int i = first;
        int k = last;
        const int middle = int((qint64(first) + last + 1) / 2); // (first + last) / 2 rounded up
        const QString pivot = Cell(idxArr[middle], column);
        while (i <= k) {
            // The pivot stops both scans inside [first, last]; the bounds only guard against a slip.
            while (i < last && Text::Compare(Cell(idxArr[i], column), pivot) < 0)
                ++i;
            while (k > first && Text::Compare(Cell(idxArr[k], column), pivot) > 0)
                --k;
            if (i <= k) {
                std::swap(idxArr[i], idxArr[k]);
                ++i;
                --k;
            }
        }
        if (k - first < last - i) {
            if (first < k)
                StringSort(first, k, column);
            first = i;
        } else {
            if (i < last)
                StringSort(i, last, column);
            last = k;
        }
    }
}

// ---- Dump ----

QString MDArray::ToString() const
{
    const QChar tab = u'\t';
    const QChar lineEnd = u'\n';
    QString out;
    out += tab;
    for (int c = 0; c <= cols; ++c)
        out += u"C " + QString::number(c) + tab;
    out += lineEnd;
    for (int r = 0; r <= rows; ++r) {
        out += u'R' + QString::number(r) + tab;
        for (int c = 0; c <= cols; ++c)
            out += Cell(r, c) + tab;
        out += lineEnd;
    }
    return out;
}
