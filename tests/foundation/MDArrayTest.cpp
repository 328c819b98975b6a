/*
 * Fixes the behaviour of a table of text cells: its shape, cell access, row and column edits,
 * searches, sums, sorting and text dump. Many tests build a table with its Modified flag cleared,
 * run an operation and compare the whole table as one string, so that cells changed by accident
 * show too. The row and column counts are last indexes: one cell gives 0 and 0, and a table
 * without rows gives -1. Row 0 serves as a header that several operations leave out or treat
 * apart. The sort tests demand an exact order even among equal keys, taken from a plain quicksort.
 */
#include "foundation/MDArray.h"
#include "TestText.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

// Reaches the two operations the class keeps to itself.
struct MDArrayTestAccess {
    static bool NumToBool(const MDArray& a, int value) { return a.NumToBool(value); }
    // After an ascending sort, entry r is the old number of the row now at r. A table that has not
    // been sorted holds just { 0 }.
    static QList<int> Order(const MDArray& a) { return a.idxArr; }
};

namespace {

QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// A table with the given rows (all of one length), Modified cleared.
MDArray Make(std::initializer_list<std::initializer_list<const char*>> rows)
{
    // The constructor takes last indexes, hence the minus one. No rows at all gives -1, and then
    // there is no first row whose length could be read.
    const int lastRow = int(rows.size()) - 1;
    const int lastColumn = rows.size() == 0 ? 0 : int(rows.begin()->size()) - 1;
    MDArray a(lastRow, lastColumn);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const char* text : row)
            a.SetCellValue(r, c++, QString::fromUtf8(text));
        ++r;
    }
    // The cell writes above set the flag; without clearing it, no test could tell whether its own
    // operation did.
    a.SetModified(false);
    return a;
}

// The cells as "a,b;c,d": rows separated by ';', cells by ','.
std::string Dump(const MDArray& a)
{
    std::string out;
    // The bounds are included because the counts are last indexes. A table without rows and a
    // table of one empty cell both give "", so tests that must tell them apart also check
    // RowCount.
    for (int r = 0; r <= a.RowCount(); ++r) {
        if (r > 0)
            out += ';';
        for (int c = 0; c <= a.ColumnCount(); ++c) {
            if (c > 0)
                out += ',';
            out += a.Cell(r, c).toStdString();
        }
    }
    return out;
}

// Empty elements stay visible between the bars: "||" is a list of three empty texts.
std::string Join(const QStringList& list) { return list.join(u'|').toStdString(); }

} // namespace

// ---- Shape and counts ----

TEST(MDArray, NewTableHasOneEmptyCell)
{
    MDArray a;
    EXPECT_EQ(a.RowCount(), 0);
    EXPECT_EQ(a.GetRowCount(), 0);
    EXPECT_EQ(a.ColumnCount(), 0);
    EXPECT_EQ(a.GetColumnCount(), 0);
    EXPECT_EQ(a.Cell(0, 0), QString());
    EXPECT_FALSE(a.GetModified());
    // The head line starts with a tab and names the columns; each row then has its label, a tab,
    // and a tab after every cell.
    EXPECT_EQ(a.ToString(), S("\tC 0\t\nR0\t\t\n"));
}

TEST(MDArray, TwoArgumentConstructorMakesEmptyCells)
{
    // Last indexes again: (2, 3) makes three rows of four cells, so the dump shows three commas in
    // each row.
    MDArray a(2, 3);
    EXPECT_EQ(a.RowCount(), 2);
    EXPECT_EQ(a.ColumnCount(), 3);
    EXPECT_EQ(Dump(a), ",,,;,,,;,,,");
    EXPECT_FALSE(a.GetModified());

    // A table without rows still remembers its columns, which the head line prints.
    MDArray none(-1, 2);
    EXPECT_EQ(none.RowCount(), -1);
    EXPECT_EQ(none.ToString(), S("\tC 0\tC 1\tC 2\t\n"));
}

TEST(MDArray, PageEditorPattern)
{
    // Row 0 stays an empty header, and the data starts at row 1 with values in columns 1 and 2.
    MDArray spans(0, 2);
    const std::vector<std::pair<int, int>> found { { 12, 5 }, { 40, 7 }, { 3, 1 } };
    for (const auto& [start, length] : found) {
        // AddRow puts its text in column 1, and GetRowCount then names the row just added, so the
        // length lands beside its start.
        spans.AddRow(QString::number(start));
        spans.SetCellValue(spans.GetRowCount(), 2, QString::number(length));
    }
    ASSERT_EQ(spans.GetRowCount(), 3);
    EXPECT_EQ(spans.Cell(1, 1), S("12"));
    EXPECT_EQ(spans.GetVal(1, 1), 12.0);
    EXPECT_EQ(spans.GetVal(1, 2), 5.0);
    EXPECT_EQ(spans.Cell(1, 0), QString());
    for (int c = 0; c <= 2; ++c)
        EXPECT_EQ(spans.Cell(0, c), QString());

    std::vector<std::pair<int, int>> readBack;
    // Counting down to 1 leaves out the header and returns the spans in reverse order of adding.
    for (int r = spans.GetRowCount(); r >= 1; --r)
        readBack.emplace_back(int(spans.GetVal(r, 1)), int(spans.GetVal(r, 2)));
    const std::vector<std::pair<int, int>> expected { { 3, 1 }, { 40, 7 }, { 12, 5 } };
    EXPECT_EQ(readBack, expected);
    EXPECT_TRUE(spans.GetModified());
}

TEST(MDArray, ResetKeepsCellsInsideBothBounds)
{
    struct Case {
        int lastRow, lastColumn;
        const char* expected;
    };
    // The start table is a,b,c / d,e,f.
    const Case cases[] = {
        { 1, 2, "a,b,c;d,e,f" },
        { 2, 2, "a,b,c;d,e,f;,," },
        { 0, 2, "a,b,c" },
        { 1, 3, "a,b,c,;d,e,f," },
        { 1, 1, "a,b;d,e" },
        { 2, 1, "a,b;d,e;," },
        { 0, 0, "a" },
        { 3, 4, "a,b,c,,;d,e,f,,;,,,,;,,,," },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastRow) + "x" + std::to_string(c.lastColumn));
        // Cells keep their row and column when the shape changes: bounds 1, 1 leave a,b over d,e,
        // with c and f dropped rather than moved along.
        MDArray a = Make({ { "a", "b", "c" }, { "d", "e", "f" } });
        a.Reset(c.lastRow, c.lastColumn);
        EXPECT_EQ(a.RowCount(), c.lastRow);
        EXPECT_EQ(a.ColumnCount(), c.lastColumn);
        EXPECT_EQ(Dump(a), c.expected);
        // Reset does not set Modified, even when it drops cells.
        EXPECT_FALSE(a.GetModified());
    }
}

TEST(MDArray, ResetOfASingleRow)
{
    // The in-place paths for a table of one row, and the one case that must copy.
    struct Case {
        int lastRow, lastColumn;
        const char* expected;
    };
    const Case cases[] = {
        { 0, 1, "a,b" },
        { 0, 4, "a,b,c,," },
        { 2, 3, "a,b,c,;,,,;,,," },
        { 1, 1, "a,b;," }, // columns removed while rows are added
        { 2, 0, "a;;" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastRow) + "x" + std::to_string(c.lastColumn));
        // In the case 1, 1 the dropped c must not slide into the new second row, which would
        // happen if the cells were kept in one run and only the bounds changed.
        MDArray a = Make({ { "a", "b", "c" } });
        a.Reset(c.lastRow, c.lastColumn);
        EXPECT_EQ(Dump(a), c.expected);
    }

    MDArray none(-1, 1);
    none.Reset(1, 2);
    EXPECT_EQ(Dump(none), ",,;,,");

    MDArray gone = Make({ { "a", "b" }, { "c", "d" } });
    // Removing the rows discards their texts; when row 0 comes back below, its cells are empty.
    gone.Reset(-1, 1);
    EXPECT_EQ(gone.RowCount(), -1);
    EXPECT_EQ(gone.Cell(0, 0), QString());
    gone.Reset(0, 1);
    EXPECT_EQ(Dump(gone), ",");
}

TEST(MDArray, InitMakesOneRowFromTheStartOfTheList)
{
    MDArray a = Make({ { "a", "b" }, { "c", "d" } });
    // Unlike Reset, Init lays the cells out row by row in a single row: a,b over c,d becomes
    // a,b,c,d. More columns add empty cells at the end, fewer cut the tail.
    a.Init(3);
    EXPECT_EQ(a.RowCount(), 0);
    EXPECT_EQ(a.ColumnCount(), 3);
    EXPECT_EQ(Dump(a), "a,b,c,d");
    EXPECT_FALSE(a.GetModified());

    a.Init(5);
    EXPECT_EQ(Dump(a), "a,b,c,d,,");
    a.Init(1);
    EXPECT_EQ(Dump(a), "a,b");
}

TEST(MDArray, ClearAllKeepsTheFirstCell)
{
    MDArray a = Make({ { "x", "b" }, { "c", "d" } });
    a.ClearAll();
    EXPECT_EQ(a.RowCount(), 0);
    EXPECT_EQ(a.ColumnCount(), 0);
    EXPECT_EQ(Dump(a), "x");
    // ClearAll reports a change, whereas Reset and Init leave the flag clear.
    EXPECT_TRUE(a.GetModified());

    MDArray none(-1, 2);
    // Even a table without rows ends up with one cell. The dump alone could not prove that, so
    // RowCount is checked as well.
    none.ClearAll();
    EXPECT_EQ(Dump(none), "");
    EXPECT_EQ(none.RowCount(), 0);
}

TEST(MDArray, CopyArrayTakesOnlyAListOfTheRightLength)
{
    MDArray a = Make({ { "a", "b" }, { "c", "d" } });
    // The list fills the table row by row and needs exactly one text per cell, here 2 x 2 = 4.
    // Modified stays clear.
    a.CopyArray(L({ "1", "2", "3", "4" }));
    EXPECT_EQ(Dump(a), "1,2;3,4");
    EXPECT_FALSE(a.GetModified());

    // Empty, one short and one too long: each is ignored as a whole, with no partial copy and no
    // change of shape.
    for (const QStringList& wrong : { L({}), L({ "x", "y", "z" }), L({ "x", "y", "z", "w", "v" }) }) {
        a.CopyArray(wrong);
        EXPECT_EQ(Dump(a), "1,2;3,4");
        EXPECT_EQ(a.RowCount(), 1);
        EXPECT_EQ(a.ColumnCount(), 1);
    }
}

TEST(MDArray, CloneIsIndependent)
{
    MDArray a = Make({ { "a", "b" }, { "c", "d" } });
    a.SetModified(true);
    const std::unique_ptr<MDArray> copy = a.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(Dump(*copy), "a,b;c,d");
    // The copy starts with a clear flag although the source has it set.
    EXPECT_FALSE(copy->GetModified());
    EXPECT_EQ(MDArrayTestAccess::Order(*copy), QList<int> { 0 });

    // A cell write and a new row in the copy must both stay out of the source.
    copy->SetCellValue(0, 0, S("z"));
    copy->AddRow();
    EXPECT_EQ(Dump(a), "a,b;c,d");
    EXPECT_EQ(a.RowCount(), 1);
}

// ---- Cells ----

TEST(MDArray, CellsOutsideTheTableReadEmptyAndIgnoreWrites)
{
    MDArray a = Make({ { "a", "b" }, { "c", "d" } });
    // Both indexes have to be checked separately. In a row-by-row store of two columns, (0, 2)
    // would otherwise reach the cell (1, 0).
    const std::pair<int, int> outside[] = { { -1, 0 }, { 2, 0 }, { 0, 2 }, { 0, -1 }, { 5, 5 } };
    for (const auto& [r, c] : outside) {
        SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
        EXPECT_EQ(a.Cell(r, c), QString());
        EXPECT_EQ(a.GetCell(r, c), QString());
        EXPECT_EQ(a.GetVal(r, c), 0.0);
        a.SetCellValue(r, c, S("9"));
        // SetCell takes the text first, SetCellValue takes it last.
        a.SetCell(S("9"), r, c);
        EXPECT_EQ(Dump(a), "a,b;c,d");
        // An ignored write does not count as a change.
        EXPECT_FALSE(a.GetModified());
    }

    a.SetCell(S("x"), 1, 0);
    EXPECT_EQ(a.GetCell(1, 0), S("x"));
    EXPECT_TRUE(a.GetModified());
    a.SetModified(false);
    a.SetCellValue(0, 1, S("y"));
    EXPECT_EQ(Dump(a), "a,y;x,d");
    EXPECT_TRUE(a.GetModified());
}

TEST(MDArray, GetValReadsTheLeadingNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Reading stops at the first character that cannot continue the number: "1.2.3" gives 1.2, and
    // "1e+" gives 1 because the exponent has no digits. Text without a leading number gives 0, the
    // same as a real zero.
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        { "", 0 },
        { "word", 0 },
        { "2.5", 2.5 },
        { "12", 12 },
        { "-3", -3 },
        { "+4", 4 },
        { "007", 7 },
        { ".5", 0.5 },
        { "-.25", -0.25 },
        { "5.", 5 },
        { "1e3", 1000 },
        { "2.5E-1", 0.25 },
        { "1e+2x", 100 },
        { "12abc", 12 },
        { "1.2.3", 1.2 },
        { "1e", 1 },
        { "1e+", 1 },
        { "3 4", 3 },
        { " 7", 7 }, // leading blanks are skipped
        { "-", 0 },
        { "+.", 0 },
        { ".", 0 },
        { "e5", 0 },
        { "0x10", 0 },
        { "\xd9\xa3", 0 }, // ARABIC-INDIC DIGIT THREE is not a decimal digit here
        { "1e999", inf },
        { "-1e999", -inf },
        { "1e-999", 0 },
        { "0.000001e-400", 0 },
        { "123456789012345678901234567890", 123456789012345678901234567890.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MDArray a;
        a.SetCellValue(0, 0, S(c.text));
        // The comparison is exact, without tolerance, and also holds for the infinities.
        EXPECT_EQ(a.GetVal(0, 0), c.value);
    }
}

// ---- Rows ----

TEST(MDArray, AddRow)
{
    MDArray a = Make({ { "a", "b", "c" } });
    a.AddRow();
    EXPECT_EQ(Dump(a), "a,b,c;,,");
    EXPECT_TRUE(a.GetModified());

    // The text goes into column 1; column 0 stays empty.
    a.AddRow(S("t"));
    EXPECT_EQ(Dump(a), "a,b,c;,,;,t,");

    // A table of one column has no column 1: the row is added, the text dropped.
    MDArray narrow;
    narrow.AddRow(S("t"));
    EXPECT_EQ(narrow.RowCount(), 1);
    EXPECT_EQ(narrow.ColumnCount(), 0);
    EXPECT_EQ(Dump(narrow), ";");

    MDArray none(-1, 1);
    // With no rows before it, the added row becomes row 0.
    none.AddRow(S("t"));
    EXPECT_EQ(Dump(none), ",t");
}

TEST(MDArray, AppendRowTakesOnlyAListOfTheRightLength)
{
    MDArray a = Make({ { "a", "b" } });
    // The list needs one text for each column, here two. Unlike AddRow, AppendRow leaves Modified
    // clear.
    a.AppendRow(L({ "c", "d" }));
    EXPECT_EQ(a.RowCount(), 1);
    EXPECT_EQ(Dump(a), "a,b;c,d");
    EXPECT_FALSE(a.GetModified());

    for (const QStringList& wrong : { L({}), L({ "x" }), L({ "x", "y", "z" }) }) {
        a.AppendRow(wrong);
        EXPECT_EQ(a.RowCount(), 1);
        EXPECT_EQ(Dump(a), "a,b;c,d");
    }
}

TEST(MDArray, InsertRowLeavesColumnZero)
{
    MDArray a = Make({ { "h0", "h1", "h2" }, { "k1", "a1", "b1" }, { "k2", "a2", "b2" } });
    // Only the columns from 1 on move down. So k1 now stands beside x and k2 beside the old a1,b1,
    // while the new last row has an empty first cell.
    a.InsertRow(1, S("x"));
    EXPECT_EQ(a.RowCount(), 3);
    EXPECT_EQ(Dump(a), "h0,h1,h2;k1,x,;k2,a1,b1;,a2,b2");
    EXPECT_TRUE(a.GetModified());
}

TEST(MDArray, InsertRowAtOtherPlaces)
{
    // Column 0 reads h0, k1, k2 and empty in every case, wherever the row goes in. Row 3 lies just
    // behind the old last row, so nothing has to move.
    struct Case {
        int row;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "h0,x,;k1,h1,h2;k2,a1,b1;,a2,b2" }, { 2, "h0,h1,h2;k1,a1,b1;k2,x,;,a2,b2" },
        { 3, "h0,h1,h2;k1,a1,b1;k2,a2,b2;,x," },
        { 4, "h0,h1,h2;k1,a1,b1;k2,a2,b2;,," }, // past the new last row: only the empty row
        { -1, "h0,,;k1,h1,h2;k2,a1,b1;,a2,b2" }, // row 0 gets row -1, which reads empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MDArray a = Make({ { "h0", "h1", "h2" }, { "k1", "a1", "b1" }, { "k2", "a2", "b2" } });
        a.InsertRow(c.row, S("x"));
        EXPECT_EQ(Dump(a), c.expected);
    }
}

TEST(MDArray, DeleteRow)
{
    // Here column 0 moves along with the rest of its row, unlike in InsertRow. A number below 0
    // acts as 0 and one past the end as the last row, so one row goes in each case.
    struct Case {
        int row;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "a1,b1;a2,b2" },
        { 1, "h0,h1;a2,b2" },
        { 2, "h0,h1;a1,b1" },
        { 3, "h0,h1;a1,b1" }, // past R: the last row goes
        { -2, "a1,b1;a2,b2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        MDArray a = Make({ { "h0", "h1" }, { "a1", "b1" }, { "a2", "b2" } });
        a.DeleteRow(c.row);
        EXPECT_EQ(a.RowCount(), 1);
        EXPECT_EQ(Dump(a), c.expected);
        EXPECT_TRUE(a.GetModified());
    }

    MDArray one = Make({ { "a", "b" } });
    one.DeleteRow(0);
    // The last remaining row may be deleted too, which leaves the columns but no rows.
    EXPECT_EQ(one.RowCount(), -1);
    one.DeleteRow(0); // no rows left: nothing to remove
    EXPECT_EQ(one.RowCount(), -1);
    EXPECT_EQ(one.ToString(), S("\tC 0\tC 1\t\n"));
}

TEST(MDArray, GetRowCopiesAsFarAsBothReach)
{
    MDArray a = Make({ { "a", "b", "c" }, { "d", "e", "f" } });
    // The list is never resized. Two elements take just the first two cells, and in a list of five
    // the last two keep their old texts.
    QStringList shortList = L({ "1", "2" });
    a.GetRow(1, shortList);
    EXPECT_EQ(Join(shortList), "d|e");

    QStringList longList = L({ "1", "2", "3", "4", "5" });
    a.GetRow(0, longList);
    EXPECT_EQ(Join(longList), "a|b|c|4|5");

    QStringList outside = L({ "1", "2" });
    a.GetRow(7, outside);
    // A row outside the table overwrites the elements with empty text instead of leaving them
    // alone.
    EXPECT_EQ(Join(outside), "|");

    QStringList empty;
    a.GetRow(0, empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(MDArray, SetRowGrowsTheTable)
{
    MDArray a = Make({ { "a", "b", "c" } });
    // Rows 1 and 2 are added to reach row 2, and the cell beyond the end of the short list is
    // empty.
    a.SetRow(2, L({ "x", "y" }));
    EXPECT_EQ(Dump(a), "a,b,c;,,;x,y,");
    EXPECT_TRUE(a.GetModified());

    // The table grows in rows but not in columns, so the fourth text is dropped.
    a.SetRow(0, L({ "1", "2", "3", "4" }));
    EXPECT_EQ(Dump(a), "1,2,3;,,;x,y,");

    MDArray b = Make({ { "a" } });
    b.SetRow(-1, L({ "x" }));
    EXPECT_EQ(Dump(b), "a");
    EXPECT_TRUE(b.GetModified()); // set even when nothing changed
}

// ---- Columns ----

TEST(MDArray, AppendColumn)
{
    struct Case {
        QStringList list;
        const char* expected;
    };
    // Element r of the list goes into row r of the new column; missing texts leave empty cells and
    // surplus ones are dropped.
    const Case cases[] = {
        { L({ "x", "y", "z" }), "a,x;b,y;c,z" },
        { L({ "x" }), "a,x;b,;c," },
        { L({}), "a,;b,;c," },
        { L({ "x", "y", "z", "w" }), "a,x;b,y;c,z" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Join(c.list));
        MDArray a = Make({ { "a" }, { "b" }, { "c" } });
        a.AppendColumn(c.list);
        EXPECT_EQ(a.ColumnCount(), 1);
        EXPECT_EQ(Dump(a), c.expected);
        // An empty list still adds the column but leaves Modified clear.
        EXPECT_EQ(a.GetModified(), !c.list.isEmpty());
    }
}

TEST(MDArray, DeleteColumnLeavesRowZeroUnshifted)
{
    // The data row loses b, but row 0 loses its last cell, h2, so h1 now stands above c.
    MDArray a = Make({ { "h0", "h1", "h2" }, { "a", "b", "c" } });
    a.DeleteColumn(1);
    EXPECT_EQ(a.ColumnCount(), 1);
    EXPECT_EQ(Dump(a), "h0,h1;a,c");
    EXPECT_TRUE(a.GetModified());
}

TEST(MDArray, DeleteColumnAtOtherPlaces)
{
    // Row 0 ends as h0,h1 whichever column goes. Columns below 0 act as column 0.
    struct Case {
        int column;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "h0,h1;b,c;e,f" },
        { 2, "h0,h1;a,b;d,e" },
        { 3, "h0,h1;a,b;d,e" }, // past C: the last column goes
        { -1, "h0,h1;b,c;e,f" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        MDArray a = Make({ { "h0", "h1", "h2" }, { "a", "b", "c" }, { "d", "e", "f" } });
        a.DeleteColumn(c.column);
        EXPECT_EQ(Dump(a), c.expected);
        EXPECT_TRUE(a.GetModified());
    }

    MDArray one = Make({ { "h" }, { "a" } });
    // The only column cannot be removed: its cells stay, yet Modified is set.
    one.DeleteColumn(0);
    EXPECT_EQ(one.ColumnCount(), 0);
    EXPECT_EQ(Dump(one), "h;a");
    EXPECT_TRUE(one.GetModified());
}

TEST(MDArray, GetColumn)
{
    MDArray a = Make({ { "h0", "h1" }, { "a", "b" }, { "c", "d" } });

    QStringList untouched = L({ "keep" });
    // A column past the last one is refused, and the list is not touched.
    EXPECT_FALSE(a.GetColumn(2, untouched));
    EXPECT_EQ(Join(untouched), "keep");

    QStringList grown;
    // A list that is too short grows to one element per row; a longer one, as below, keeps its
    // tail.
    EXPECT_TRUE(a.GetColumn(1, grown));
    EXPECT_EQ(Join(grown), "h1|b|d");

    QStringList longer = L({ "1", "2", "3", "4" });
    EXPECT_TRUE(a.GetColumn(0, longer));
    EXPECT_EQ(Join(longer), "h0|a|c|4");

    QStringList below = L({ "1" });
    // A negative column is not refused: the call succeeds and fills in one empty text per row.
    EXPECT_TRUE(a.GetColumn(-1, below));
    EXPECT_EQ(Join(below), "||");
}

TEST(MDArray, GetPartialColumnNeverWritesPositionZero)
{
    MDArray a = Make({ { "h0", "h1" }, { "a", "b" }, { "c", "d" } });

    QStringList list = L({ "zero", "1", "2", "3", "4" });
    // The arguments are the column, the first row and the list. That first row goes to position 1,
    // and positions beyond the last table row become empty.
    EXPECT_TRUE(a.GetPartialColumn(1, 1, list));
    EXPECT_EQ(Join(list), "zero|b|d||");

    list = L({ "zero", "1" });
    EXPECT_TRUE(a.GetPartialColumn(0, 0, list));
    EXPECT_EQ(Join(list), "zero|h0");

    list = L({ "zero", "1", "2" });
    // Row -1 reads empty and fills position 1, so row 0 with h1 follows at position 2.
    EXPECT_TRUE(a.GetPartialColumn(1, -1, list));
    EXPECT_EQ(Join(list), "zero||h1");

    list = L({ "zero", "1" });
    EXPECT_FALSE(a.GetPartialColumn(2, 1, list));
    EXPECT_EQ(Join(list), "zero|1");

    list = L({ "zero", "1" });
    // Adding a list position to this start row would overflow an int, so the row has to be
    // recognised as outside without that sum.
    EXPECT_TRUE(a.GetPartialColumn(1, std::numeric_limits<int>::max(), list));
    EXPECT_EQ(Join(list), "zero|");
}

TEST(MDArray, SetColumn)
{
    MDArray a = Make({ { "h0", "h1" }, { "a", "b" }, { "c", "d" } });
    // Element r goes into row r, and elements beyond the last row are ignored.
    a.SetColumn(L({ "x", "y", "z", "extra" }), 1);
    EXPECT_EQ(Dump(a), "h0,x;a,y;c,z");
    EXPECT_TRUE(a.GetModified());

    // Outside the table nothing is written, but Modified is set all the same.
    MDArray b = Make({ { "a" }, { "b" } });
    b.SetColumn(L({ "x", "y" }), 3);
    EXPECT_EQ(Dump(b), "a;b");
    EXPECT_TRUE(b.GetModified());
}

TEST(MDArray, SetColumnStopsAtTheEndOfAShortList)
{
    // Where the original raises the list's out-of-range error, the rows before are written and
    // the final Modified is not reached.
    MDArray a = Make({ { "h0", "h1" }, { "a", "b" }, { "c", "d" } });
    a.SetColumn(L({ "x", "y" }), 1);
    // The list ends after row 1, so d in row 2 keeps its text.
    EXPECT_EQ(Dump(a), "h0,x;a,y;c,d");
    EXPECT_TRUE(a.GetModified()); // through its cell writes

    MDArray b = Make({ { "a" }, { "b" } });
    // Writes to column 3 are ignored, and the short list ends the work before the flag is set, so
    // nothing marks a change. With a full list, as in the test above, the flag is set.
    b.SetColumn(L({ "x" }), 3);
    EXPECT_EQ(Dump(b), "a;b");
    EXPECT_FALSE(b.GetModified());
}

// ---- Search and tests ----

TEST(MDArray, ColumnFind)
{
    // The result is the leftmost matching column from 1 on, or -1. Case is ignored: "x" in row 1
    // skips column 0 and finds the X in column 2.
    MDArray a = Make({ { "x", "a", "b" }, { "x", "y", "X" } });
    struct Case {
        const char* text;
        int row;
        int expected;
    };
    const Case cases[] = {
        { "x", 0, -1 }, // column 0 is never examined
        { "B", 0, 2 }, { "x", 1, 2 }, { "Y", 1, 1 }, { "z", 1, -1 }, { "a", 5, -1 },
        { "", 5, 1 }, // every cell of a row outside the table reads empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.row));
        EXPECT_EQ(a.ColumnFind(S(c.text), c.row), c.expected);
    }
}

TEST(MDArray, ItemFind)
{
    // The result is a row number, and 0 also means not found, so a match in row 0 cannot be told
    // from no match.
    MDArray a = Make({ { "abc", "h" }, { "ABC", "x" }, { "d", "y" }, { "abc", "" } });
    struct Case {
        const char* text;
        int column;
        int firstRow;
        int expected;
    };
    const Case cases[] = {
        { "abc", 0, 1, 1 }, { "abc", 0, 2, 3 }, { "ABC", 0, 4, 0 }, { "abc", 0, 0, 0 }, // a match in row 0 gives 0
        { "h", 1, 0, 0 }, { "Y", 1, 1, 2 }, { "", 1, 1, 3 }, { "zzz", 0, 1, 0 }, { "abc", 0, -5, 0 },
        { "", 0, -5, -5 }, // a row below 0 reads empty
        { "", 7, 2, 2 }, // so does a column outside the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.column) + " " + std::to_string(c.firstRow));
        EXPECT_EQ(a.ItemFind(S(c.text), c.column, c.firstRow), c.expected);
    }
    // Without a third argument the search starts at row 1, passing over the abc in row 0.
    EXPECT_EQ(a.ItemFind(S("abc"), 0), 1);
    EXPECT_EQ(a.ItemFind(S("d"), 0), 2);

    MDArray oneRow = Make({ { "a", "b" } });
    EXPECT_EQ(oneRow.ItemFind(S("a"), 0), 0);
    EXPECT_EQ(oneRow.ItemFind(S("a"), 0, 0), 0);
    EXPECT_EQ(oneRow.ItemFind(S(""), 0, -3), 0); // R = 0 answers 0 at once
}

TEST(MDArray, Empties)
{
    // Both tests take the first row before the column and look from there to the last row;
    // HasEmpties also covers the columns to the right of the given one.
    MDArray a = Make({ { "", "", "h" }, { "a", "b", "c" }, { "d", "", "f" } });
    EXPECT_FALSE(a.ColumnHasEmpties(1, 0));
    EXPECT_TRUE(a.ColumnHasEmpties(0, 0));
    EXPECT_TRUE(a.ColumnHasEmpties(1, 1));
    // Starting past the last row leaves no cells to look at, so the answer is false.
    EXPECT_FALSE(a.ColumnHasEmpties(3, 1));
    // Column 5 lies outside the table but rows 1 and 2 are still visited, and such cells read
    // empty.
    EXPECT_TRUE(a.ColumnHasEmpties(1, 5));
    EXPECT_TRUE(a.ColumnHasEmpties(-1, 2));

    EXPECT_TRUE(a.HasEmpties(1, 0));
    EXPECT_FALSE(a.HasEmpties(1, 2));
    EXPECT_TRUE(a.HasEmpties(0, 0));
    // The range of columns starting at 3 is empty, so no cell is read and the answer differs from
    // that of ColumnHasEmpties for an outside column.
    EXPECT_FALSE(a.HasEmpties(1, 3));
    EXPECT_FALSE(a.HasEmpties(3, 0));
    EXPECT_TRUE(a.HasEmpties(-1, 2));
    EXPECT_TRUE(a.HasEmpties(1, -1));

    MDArray full = Make({ { "h" }, { "a" } });
    EXPECT_FALSE(full.HasEmpties(0, 0));
    EXPECT_FALSE(full.ColumnHasEmpties(0, 0));
}

// ---- Numbers ----

TEST(MDArray, ColumnMaxIsASumInDoublePrecision)
{
    MDArray a = Make({ { "100", "999" }, { "16777216", "2" }, { "1", "3" } });
    // 16777216 is 2 to the power of 24, from where single precision can no longer add 1. ColumnMax
    // keeps the 1, NumberSum below loses it.
    EXPECT_EQ(a.ColumnMax(0), 16777217.0);
    EXPECT_EQ(a.ColumnMax(1), 5.0); // a sum, not the maximum; row 0 left out
    EXPECT_EQ(a.NumberSum(0), 16777216.0);
    EXPECT_EQ(a.NumberSum(1), 5.0);
    EXPECT_EQ(a.NumberSum(2), 0.0);
    EXPECT_EQ(a.ColumnMax(2), 0.0);

    MDArray single = Make({ { "9" }, { "2" }, { "3.5" } });
    // In a table whose only column is 0, ColumnMax gives 0, while NumberSum still adds 2 and 3.5.
    EXPECT_EQ(single.ColumnMax(0), 0.0);
    EXPECT_EQ(single.NumberSum(0), 5.5);

    MDArray header = Make({ { "9", "9" } });
    EXPECT_EQ(header.ColumnMax(1), 0.0);
    EXPECT_EQ(header.NumberSum(1), 0.0);

    MDArray fraction = Make({ { "", "" }, { "", "0.1" } });
    EXPECT_EQ(fraction.ColumnMax(1), 0.1);
    // The single-precision 0.1 widened to double differs from the double 0.1, so the exact
    // comparison shows which precision was used.
    EXPECT_EQ(fraction.NumberSum(1), double(0.1f));
}

TEST(MDArray, BooleansAndNumbers)
{
    MDArray a;
    EXPECT_EQ(a.BoolToNum(true), 1);
    EXPECT_EQ(a.BoolToNum(false), 0);
    // Not just 1 but every nonzero number counts as true, negative ones included.
    for (int value : { 1, -1, 2, std::numeric_limits<int>::min() })
        EXPECT_TRUE(MDArrayTestAccess::NumToBool(a, value)) << value;
    EXPECT_FALSE(MDArrayTestAccess::NumToBool(a, 0));
}

// ---- Sort ----

namespace {

// A table whose row 0 is a header and whose rows 1 to n hold tag "r<row>" in column 0 and the
// key in column 1; returns the tags' row numbers in their new order.
std::string SortedTags(const std::vector<const char*>& keys, bool descending, int column = 1)
{
    // The second argument is a last index, so there are three columns. Column 2 repeats the key
    // with a mark, to prove that whole rows move and not just the sorted column.
    MDArray a(int(keys.size()), 2);
    a.SetCellValue(0, 0, S("h0"));
    a.SetCellValue(0, 1, S("h1"));
    a.SetCellValue(0, 2, S("h2"));
    for (int r = 1; r <= int(keys.size()); ++r) {
        a.SetCellValue(r, 0, QString::number(r));
        a.SetCellValue(r, 1, S(keys[std::size_t(r - 1)]));
        a.SetCellValue(r, 2, S(keys[std::size_t(r - 1)]) + u'!');
    }
    a.SetModified(false);
    a.SortByColN(column, descending);
    // The header must stay in place whatever its texts would compare to.
    EXPECT_EQ(a.Cell(0, 0), S("h0"));
    EXPECT_EQ(a.Cell(0, 1), S("h1"));
    EXPECT_EQ(a.Cell(0, 2), S("h2"));
    EXPECT_TRUE(a.GetModified());
    std::string order;
    for (int r = 1; r <= a.RowCount(); ++r) {
        // Column 0 tells which row this was before sorting, so the other two cells must still be
        // the ones written for that row.
        const int from = a.Cell(r, 0).toInt();
        EXPECT_EQ(a.Cell(r, 1), S(keys[std::size_t(from - 1)])) << "row " << r;
        EXPECT_EQ(a.Cell(r, 2), S(keys[std::size_t(from - 1)]) + u'!') << "row " << r;
        // The digits are joined without a separator, which stays readable only up to nine rows.
        order += a.Cell(r, 0).toStdString();
    }
    return order;
}

} // namespace

TEST(MDArraySort, ByColumnIgnoringCase)
{
    struct Case {
        std::vector<const char*> keys;
        const char* ascending; // original row numbers in their sorted order
        const char* descending;
    };
    // The descending order is the ascending one reversed, equal keys included. Trace of three
    // equal keys: the pivot is row 2, both scans stop at once, rows 1 and 3 are swapped, row 2 is
    // swapped with itself, and 321 results.
    const Case cases[] = {
        { { "b", "A", "c" }, "213", "312" }, { { "9", "10" }, "21", "12" }, // numbers sort as text
        { { "x", "x", "x" }, "321", "123" }, // equal keys are still rearranged
        { { "x", "X" }, "21", "12" }, { { "9", "10", "b", "B" }, "2143", "3412" }, // 10, 9, B, b and b, B, 9, 10
        { { "", "a", "" }, "312", "213" }, { { "d", "c", "b", "a" }, "4321", "1234" },
        { { "a", "b", "c", "d" }, "1234", "4321" },
        { { "b", "A", "B", "a" }, "2431", "1342" }, // depends on the pivot rounding up
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* k : c.keys)
            keys += std::string(k) + ' ';
        SCOPED_TRACE(keys);
        EXPECT_EQ(SortedTags(c.keys, false), c.ascending);
        EXPECT_EQ(SortedTags(c.keys, true), c.descending);
    }
}

TEST(MDArraySort, ColumnOutsideTheTableMakesEveryKeyEmpty)
{
    // A column outside the table gives equal, empty keys, so the order is the same as for x, x, x.
    EXPECT_EQ(SortedTags({ "b", "a", "c" }, false, 7), "321");
    EXPECT_EQ(SortedTags({ "b", "a", "c" }, true, 7), "123");
}

TEST(MDArraySort, OneDataRowChangesNothing)
{
    MDArray a = Make({ { "h", "z" }, { "k", "a" } });
    // A header and one data row leave nothing to sort, so the call ends without setting the flag
    // or building a row order.
    a.SortByColN(1, true);
    EXPECT_EQ(Dump(a), "h,z;k,a");
    EXPECT_FALSE(a.GetModified());
    EXPECT_EQ(MDArrayTestAccess::Order(a), QList<int> { 0 });

    MDArray none(-1, 1);
    none.SortByColN(0, false);
    EXPECT_EQ(none.RowCount(), -1);
    EXPECT_FALSE(none.GetModified());
}

TEST(MDArraySort, KeepsTheRowOrderItSorted)
{
    MDArray a = Make({ { "h" }, { "c" }, { "a" }, { "b" } });
    a.SortByColN(0, false);
    EXPECT_EQ(Dump(a), "h;a;b;c");
    // Row 1 now holds a from old row 2, row 2 holds b from old row 3, and row 3 holds c from old
    // row 1. Entry 0 is the header.
    EXPECT_EQ(MDArrayTestAccess::Order(a), (QList<int> { 0, 2, 3, 1 }));
}

namespace {

// The row-order quicksort written out plainly, with both recursive calls: the order the
// class must reproduce, equal keys included.
void ReferenceSort(std::vector<int>& order, const std::vector<QString>& keys, int first, int last)
{
    int i = first;
    int k = last;
    // The middle rounds up: for positions 1 to 4 it is (1 + 4 + 1) / 2 = 3. Rounding down would
    // leave equal keys in another order and break the comparison with the class.
    const QString pivot = keys[std::size_t(order[std::size_t((first + last + 1) / 2)])];
    auto key = [&](int at) { return keys[std::size_t(order[std::size_t(at)])]; };
    while (i <= k) {
        // Both scans compare strictly, so they stop at a key equal to the pivot. That keeps them
        // inside the range and makes equal keys change places.
        while (QString::compare(key(i), pivot, Qt::CaseInsensitive) < 0)
            ++i;
        while (QString::compare(key(k), pivot, Qt::CaseInsensitive) > 0)
            --k;
        // When i and k meet, the entry is swapped with itself and both move on; leaving out the
        // equal case would keep the loop from ending.
        if (i <= k) {
            std::swap(order[std::size_t(i)], order[std::size_t(k)]);
            ++i;
            --k;
        }
    }
    // Now k lies below i, and an entry left between them equals the pivot and is already in place,
    // so just the two outer parts remain.
    if (first < k)
        ReferenceSort(order, keys, first, k);
    if (i < last)
        ReferenceSort(order, keys, i, last);
}

} // namespace

TEST(MDArraySort, ManyRowsFollowTheQuicksort)
{
    // The fixed seed gives the same keys in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const char* pool[] = { "a", "A", "b", "B", "10", "9", "", "zz", "Zz", "m", "M1", "m1" };
    for (int n : { 2, 3, 5, 10, 100, 1000 }) {
        for (int round = 0; round < 20; ++round) {
            // The placeholder at position 0 lets a key's index equal its row number.
            std::vector<QString> keys { QString() }; // row 0
            for (int r = 1; r <= n; ++r)
                keys.push_back(S(pool[random() % std::size(pool)]));
            std::vector<int> order(std::size_t(n) + 1);
            for (int r = 0; r <= n; ++r)
                order[std::size_t(r)] = r;
            ReferenceSort(order, keys, 1, n);

            for (bool descending : { false, true }) {
                SCOPED_TRACE(std::to_string(n) + (descending ? " descending" : " ascending"));
                MDArray a(n, 1);
                a.SetCellValue(0, 0, S("head"));
                for (int r = 1; r <= n; ++r) {
                    a.SetCellValue(r, 0, keys[std::size_t(r)]);
                    a.SetCellValue(r, 1, QString::number(r));
                }
                a.SortByColN(0, descending);
                ASSERT_EQ(a.Cell(0, 0), S("head"));
                for (int r = 1; r <= n; ++r) {
                    // Descending reads the reference from its end: with n = 5, row 1 comes from
                    // order[5].
                    const int from = order[std::size_t(descending ? n + 1 - r : r)];
                    ASSERT_EQ(a.Cell(r, 1), QString::number(from)) << "row " << r;
                    ASSERT_EQ(a.Cell(r, 0), keys[std::size_t(from)]) << "row " << r;
                    if (r > 1) {
                        // Checks the sorting itself as well, so a mistake shared by the class and
                        // the reference does not go unnoticed.
                        const int cmp = QString::compare(a.Cell(r - 1, 0), a.Cell(r, 0), Qt::CaseInsensitive);
                        ASSERT_TRUE(descending ? cmp >= 0 : cmp <= 0) << "row " << r;
                    }
                }
            }
        }
    }
}

TEST(MDArraySort, SortedKeysStayWithinAShallowRecursion)
{
    // Many equal keys and an already sorted column, the classic bad inputs of a quicksort.
    const int n = 50000;
    // Scans that stop at equal keys split such a range near its middle, which takes about 16
    // levels for 50000 rows. Scans that ran past them would shorten it by little each time and
    // nest far deeper.
    MDArray equal(n, 0);
    for (int r = 1; r <= n; ++r)
        equal.SetCellValue(r, 0, S("k"));
    equal.SortByColN(0, false);
    EXPECT_EQ(equal.Cell(n, 0), S("k"));

    MDArray sorted(n, 0);
    for (int r = 1; r <= n; ++r)
        sorted.SetCellValue(r, 0, QString::number(r).rightJustified(7, u'0'));
    sorted.SortByColN(0, true);
    // Descending turns the sorted column round, so the largest number comes first and 1 ends in
    // the last row.
    EXPECT_EQ(sorted.Cell(1, 0), QString::number(n).rightJustified(7, u'0'));
    EXPECT_EQ(sorted.Cell(n, 0), S("0000001"));
}

// ---- Dump ----

TEST(MDArray, ToString)
{
    MDArray a = Make({ { "a", "b" }, { "c", "d" } });
    EXPECT_EQ(a.ToString(), S("\tC 0\tC 1\t\nR0\ta\tb\t\nR1\tc\td\t\n"));
    EXPECT_FALSE(a.GetModified());

    // Texts are written as they are.
    MDArray raw = Make({ { "x\ty", "line\nbreak" } });
    // Tabs and line breaks inside a cell are not escaped, so a dump cannot be split back into
    // cells reliably.
    EXPECT_EQ(raw.ToString(), S("\tC 0\tC 1\t\nR0\tx\ty\tline\nbreak\t\n"));

    MDArray wide(10, 10);
    const QString dump = wide.ToString();
    EXPECT_TRUE(dump.startsWith(S("\tC 0\tC 1\tC 2\tC 3\tC 4\tC 5\tC 6\tC 7\tC 8\tC 9\tC 10\t\n")));
    // Labels of two digits are not padded. R10 is followed by twelve tabs: one after the label and
    // one after each of the eleven empty cells.
    EXPECT_TRUE(dump.endsWith(S("\nR10\t\t\t\t\t\t\t\t\t\t\t\t\n")));
}
