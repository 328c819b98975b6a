/*
 * Checks what a ListBoxModel tells its observer when rows, cells, columns or expansion change.
 * Recorder turns each call into a line of text, and two tests compare those lines with an expected
 * list, order included. Mirror applies the calls to its own copy of the rows and is compared with
 * the list at several points. Both register in their constructor and give up the registration in
 * their destructor, so what happens to a list before that leaves no trace in them. TreeList
 * supplies the child rows for the tests that expand folders.
 */
#include "model/ListBoxModel.h"

#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A folder row expands to the rows listed under its text; a child whose text ends in "/" is a
// folder itself.
class TreeList : public ListBoxModel {
public:
    // Keyed by the text in column 0 of the folder row with its slash, so "A/" and not "A". A
    // folder without an entry expands to no rows.
    QMap<QString, QStringList> children;

protected:
    void ExpandRowEvent(int row) override
    {
        // The children are looked up once, before the first one is added, and value() returns a
        // copy that lives as long as the loop, so the rows added in the body do not disturb the
        // iteration.
        for (const QString& child : children.value(Cell(row, 0))) {
            // The slash stays in the row's text, which lets the sub-folder find its own entry in
            // children when it is expanded in turn.
            if (child.endsWith(u'/'))
                AddFolder(child);
            else
                AddRow(child);
        }
    }
};

// Writes down each notification with the row count the list has while it is told, so that a
// test sees whether "about to" comes before the change and "done" after it.
class Recorder : public ListBoxObserver {
public:
    explicit Recorder(ListBoxModel& observed)
        : list(observed)
    {
        list.SetObserver(this);
    }
    ~Recorder() override
    {
        // Undoes its own registration and leaves alone an observer that was set in its place
        // meanwhile.
        if (list.Observer() == this)
            list.SetObserver(nullptr);
    }

    void RowsAboutToBeInserted(int first, int count) override { Log(u"insert? %1 %2", first, count); }
    void RowsInserted(int first, int count) override { Log(u"inserted %1 %2", first, count); }
    void RowsAboutToBeRemoved(int first, int count) override { Log(u"remove? %1 %2", first, count); }
    void RowsRemoved(int first, int count) override { Log(u"removed %1 %2", first, count); }
    void ColumnCountAboutToChange(int newCount) override
    {
        // ColumnCount() must still give the old number here: going from 3 to 5 columns reads
        // "columns? 5 of 3".
        events.append(QStringLiteral("columns? %1 of %2").arg(newCount).arg(list.ColumnCount()));
    }
    void ColumnCountChanged() override { events.append(QStringLiteral("columns %1").arg(list.ColumnCount())); }
    void CellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) override
    {
        events.append(QStringLiteral("cells %1-%2 %3-%4").arg(firstRow).arg(lastRow).arg(firstColumn).arg(lastColumn));
    }
    void ExpansionChanged(int row, bool expanded) override
    {
        // These formats have a single place marker; -1 tells Log to leave out the second number.
        Log(expanded ? u"expanded %1" : u"collapsed %1", row, -1);
    }

    QStringList events;

private:
    void Log(const char16_t* format, int a, int b)
    {
        // The number in brackets is read from the list during the call. Adding a fourth row gives
        // "insert? 3 1 [3]" and then "inserted 3 1 [4]".
        QString text = QString::fromUtf16(format).arg(a);
        if (b >= 0)
            text = text.arg(b);
        events.append(text + QStringLiteral(" [") + QString::number(list.ListCount()) + u']');
    }

    ListBoxModel& list;
};

QStringList Lines(std::initializer_list<const char16_t*> lines)
{
    QStringList out;
    for (const char16_t* line : lines)
        out.append(QString::fromUtf16(line));
    return out;
}

// Three plain rows a, b, c in three columns.
void ThreeRows(ListBoxModel& list)
{
    // With three columns a change to a whole row shows as columns 0-2 and differs from a change to
    // one cell.
    list.SetColumnCount(3);
    for (const char16_t* text : { u"a", u"b", u"c" })
        list.AddRow(QString::fromUtf16(text));
}

TEST(ListBoxModelTest, EachChangeIsToldInOrder)
{
    struct Case {
        const char* label;
        std::function<void(ListBoxModel&)> setUp;
        std::function<void(ListBoxModel&)> change;
        // Complete and in order: one notification too many fails just like a missing one, and an
        // empty list means that the call must stay silent.
        QStringList expected;
    };
    const auto none = [](ListBoxModel&) {};
    // Rows are told as first index and count, cells as inclusive ranges. A row number past the end
    // is treated differently by each call: InsertRow(99) lands at 3, while RemoveRow(3) and
    // SetCell(3, ...) tell nothing. A tag in column 4 is told although the list has three columns.
    const Case cases[] = {
        { "add", ThreeRows, [](ListBoxModel& l) { l.AddRow(QStringLiteral("d")); },
            Lines({ u"insert? 3 1 [3]", u"inserted 3 1 [4]" }) },
        { "insert", ThreeRows, [](ListBoxModel& l) { l.InsertFolder(1, QStringLiteral("f")); },
            Lines({ u"insert? 1 1 [3]", u"inserted 1 1 [4]" }) },
        { "insert past the end goes to the end", ThreeRows,
            [](ListBoxModel& l) { l.InsertRow(99, QStringLiteral("z")); },
            Lines({ u"insert? 3 1 [3]", u"inserted 3 1 [4]" }) },
        { "remove", ThreeRows, [](ListBoxModel& l) { l.RemoveRow(1); },
            Lines({ u"remove? 1 1 [3]", u"removed 1 1 [2]" }) },
        { "remove a row that is not there", ThreeRows, [](ListBoxModel& l) { l.RemoveRow(3); }, {} },
        { "delete all", ThreeRows, [](ListBoxModel& l) { l.DeleteAllRows(); },
            Lines({ u"remove? 0 3 [3]", u"removed 0 3 [0]" }) },
        { "delete all of nothing", none, [](ListBoxModel& l) { l.DeleteAllRows(); }, {} },
        { "cell text", ThreeRows, [](ListBoxModel& l) { l.SetCell(2, 1, QStringLiteral("x")); },
            Lines({ u"cells 2-2 1-1" }) },
        { "cell of a row that is not there", ThreeRows, [](ListBoxModel& l) { l.SetCell(3, 0, QStringLiteral("x")); },
            {} },
        { "cell tag", ThreeRows, [](ListBoxModel& l) { l.SetCellTag(0, 4, 7); }, Lines({ u"cells 0-0 4-4" }) },
        { "check", ThreeRows, [](ListBoxModel& l) { l.SetCellCheck(1, 2, true); }, Lines({ u"cells 1-1 2-2" }) },
        { "row tag", ThreeRows, [](ListBoxModel& l) { l.SetRowTag(1, std::make_shared<FolderRef>()); },
            Lines({ u"cells 1-1 0-2" }) },
        { "column type", ThreeRows, [](ListBoxModel& l) { l.SetColumnType(2, ListBoxModel::CellType::CheckBox); },
            Lines({ u"cells 0-2 2-2" }) },
        { "column type of an empty list", none,
            [](ListBoxModel& l) { l.SetColumnType(0, ListBoxModel::CellType::CheckBox); }, {} },
        { "more columns", ThreeRows, [](ListBoxModel& l) { l.SetColumnCount(5); },
            Lines({ u"columns? 5 of 3", u"columns 5" }) },
        { "fewer columns, never none", ThreeRows, [](ListBoxModel& l) { l.SetColumnCount(0); },
            Lines({ u"columns? 1 of 3", u"columns 1" }) },
        { "the same column count", ThreeRows, [](ListBoxModel& l) { l.SetColumnCount(3); }, {} },
        { "a plain row does not expand", ThreeRows, [](ListBoxModel& l) { l.SetExpanded(0, true); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new list for each case, declared before the recorder so that it is destroyed after it;
        // the recorder's destructor still calls the list.
        ListBoxModel list;
        c.setUp(list);
        // Attached after setUp, so the column change and the three rows of ThreeRows are not among
        // the events.
        Recorder recorder(list);
        c.change(list);
        EXPECT_EQ(recorder.events, c.expected);
    }
}

TEST(ListBoxModelTest, ExpandAndCollapseTellTheFlagThenTheChildRows)
{
    TreeList list;
    list.children.insert(QStringLiteral("A/"), Lines({ u"a1", u"B/" }));
    list.children.insert(QStringLiteral("B/"), Lines({ u"b1" }));
    list.AddFolder(QStringLiteral("A/"));
    list.AddRow(QStringLiteral("after"));
    Recorder recorder(list);

    list.SetExpanded(0, true);
    // With A/ open the rows are A/, a1, B/, after, so B/ is row 2 and its child b1 goes in at 3,
    // ahead of "after".
    list.SetExpanded(2, true);
    // Each child has its own pair of insert lines because ExpandRowEvent adds them singly.
    EXPECT_EQ(recorder.events,
        Lines({ u"expanded 0 [2]", u"insert? 1 1 [2]", u"inserted 1 1 [3]", u"insert? 2 1 [3]", u"inserted 2 1 [4]",
            u"expanded 2 [4]", u"insert? 3 1 [4]", u"inserted 3 1 [5]" }));

    recorder.events.clear();
    list.SetExpanded(0, true);
    EXPECT_TRUE(recorder.events.isEmpty());

    // Collapsing takes the rows of the expanded sub-folder in one go.
    list.SetExpanded(0, false);
    // Rows 1 to 3 are a1, B/ and b1, hence a count of 3 and a drop from 5 rows to 2.
    EXPECT_EQ(recorder.events, Lines({ u"collapsed 0 [5]", u"remove? 1 3 [5]", u"removed 1 3 [2]" }));

    // Removing an expanded folder takes its rows with it in one go too.
    list.SetExpanded(0, true);
    // The list now has four rows, A/, a1, B/ and after: the sub-folder has come back collapsed,
    // without b1.
    recorder.events.clear();
    list.RemoveRow(0);
    EXPECT_EQ(recorder.events, Lines({ u"remove? 0 3 [4]", u"removed 0 3 [1]" }));
}

// Replays the notifications on a copy of the rows' texts: whatever the list does, the copy
// must come out the same, or a change went untold.
class Mirror : public ListBoxObserver {
public:
    // Starts with an empty copy and takes over no existing rows, so it has to be attached while
    // the list is empty; otherwise the indexes told later would not fit the copy.
    explicit Mirror(ListBoxModel& observed)
        : list(observed)
    {
        list.SetObserver(this);
    }
    ~Mirror() override
    {
        if (list.Observer() == this)
            list.SetObserver(nullptr);
    }

    // Read needs the new rows to be in the list already, hence the "done" call. Going upwards
    // keeps each index valid in the copy: with first 1 and count 2, row 1 is in place before row 2
    // is inserted behind it.
    void RowsInserted(int first, int count) override
    {
        for (int row = first; row < first + count; ++row)
            rows.insert(rows.begin() + row, Read(row));
    }
    void RowsRemoved(int first, int count) override { rows.erase(rows.begin() + first, rows.begin() + first + count); }
    // Both row bounds are inclusive. The columns are ignored because Read fetches the row's whole
    // text again.
    void CellsChanged(int firstRow, int lastRow, int, int) override
    {
        for (int row = firstRow; row <= lastRow; ++row)
            rows[std::size_t(row)] = Read(row);
    }
    // The expanded mark is part of the copied text, so the row goes stale even if no child row
    // comes or goes.
    void ExpansionChanged(int row, bool) override { rows[std::size_t(row)] = Read(row); }

    QStringList Rows() const { return QStringList(rows.begin(), rows.end()); }
    QStringList Actual() const
    {
        QStringList out;
        for (int row = 0; row < list.ListCount(); ++row)
            out.append(Read(row));
        return out;
    }

private:
    // Indent 1, text a1 and an empty second column give " a1|"; an expanded row ends in " -".
    // Rows() and Actual() both rest on this format, so they can be compared directly.
    QString Read(int row) const
    {
        return QString(list.RowIndent(row), u' ') + list.Cell(row, 0) + u'|' + list.Cell(row, 1)
            + (list.Expanded(row) ? QStringLiteral(" -") : QString());
    }

    ListBoxModel& list;
    std::vector<QString> rows;
};

TEST(ListBoxModelTest, AnObserverThatReplaysTheChangesKeepsUp)
{
    TreeList list;
    list.SetColumnCount(2);
    list.children.insert(QStringLiteral("A/"), Lines({ u"a1", u"B/", u"a2" }));
    list.children.insert(QStringLiteral("B/"), Lines({ u"b1", u"b2" }));
    Mirror mirror(list);

    list.AddFolder(QStringLiteral("A/"));
    list.AddRow(QStringLiteral("end"));
    list.SetExpanded(0, true);
    list.SetExpanded(2, true);
    EXPECT_EQ(mirror.Rows(), mirror.Actual());
    // The rows are now A/, a1, B/, b1, b2, a2, end. The cell belongs to b1, and the new row lands
    // between b1 and b2, among the rows of the open B/.
    list.SetCell(3, 1, QStringLiteral("x"));
    list.InsertRow(4, QStringLiteral("new"), 2);
    list.SetExpanded(2, false);
    EXPECT_EQ(mirror.Rows(), mirror.Actual());
    list.SetExpanded(2, true);
    // Takes out a1 above the open B/, so that B/ and the rows below it move up by one in the list
    // and in the copy.
    list.RemoveRow(1);
    list.SetCell(0, 1, QStringLiteral("y"));
    EXPECT_EQ(mirror.Rows(), mirror.Actual());
    list.DeleteAllRows();
    EXPECT_TRUE(mirror.Rows().isEmpty());
}

TEST(ListBoxModelTest, AnObserverHearsWhenTheListLetsItGo)
{
    // Has no destructor that unregisters, unlike the observers above; both watchers are declared
    // outside the inner block and outlive the list.
    struct Watcher : ListBoxObserver {
        void Detached() override { ++told; }
        int told = 0;
    } first, second;
    {
        ListBoxModel list;
        list.SetObserver(&first);
        // Setting the same observer again does not count as letting it go, so told stays 0.
        list.SetObserver(&first);
        EXPECT_EQ(first.told, 0);
        list.SetObserver(&second);
        EXPECT_EQ(first.told, 1);
        EXPECT_EQ(list.Observer(), &second);
    }
    // The end of the block destroyed the list, which told its current observer; first was replaced
    // before that and hears nothing more.
    EXPECT_EQ(second.told, 1);
    EXPECT_EQ(first.told, 1);
}

} // namespace
