/*
 * Checks how a list of book rows tells of selection changes, keeps the selection through row
 * removal and shows keyboard focus to accessibility clients. Each test starts with three rows and
 * nothing selected, then moves the selection by index or key. Signal spies or a connected handler
 * count what the list emits, and the index is read back to confirm where the selection ended.
 */
#include "windows/project/FilesListContainer.h"
#include "model/BookSettings.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FilesListContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : { "a.zo5i", "b.zo5i", "c.zo5i" })
            list.AddRow(QString::fromLatin1(name), std::make_shared<BookSettings>(), QString::fromLatin1(name));
    }

    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it. The list comes last because a widget needs a live application both when it is built and
    // when it is destroyed.
    int argc = 1;
    char programName[16] = "app_tests";
    char* argv[2] = { programName, nullptr };
    QApplication app { argc, argv };
    FilesListContainer list;
};

TEST_F(FilesListContainerTest, SelectionChangesTellThePreviousRow)
{
    QSignalSpy changes(&list, &FilesListContainer::ListChange);
    QSignalSpy none(&list, &FilesListContainer::NoSelection);
    list.SetListIndex(1);
    list.SetListIndex(1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), -1);
    // Clearing the selection emits both signals: NoSelection, and a ListChange that carries the
    // row just left, here 1.
    list.SetListIndex(-1);
    EXPECT_EQ(none.size(), 1);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 1);
}

TEST_F(FilesListContainerTest, AHandlerThatPutsTheSelectionBackCausesNoSecondChange)
{
    list.SetListIndex(0);
    int changes = 0;
    QObject::connect(&list, &FilesListContainer::ListChange, &list, [&](int previous) {
        ++changes;
        // Runs inside the signal for the move from 0 to 2, so previous is 0. If putting it back
        // emitted ListChange again, this handler would re-enter itself and the count would pass 1.
        list.SetListIndex(previous);
    });
    list.SetListIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.ListIndex(), 0);
}

TEST_F(FilesListContainerTest, RemovingTheSelectedRowLeavesNoneSelected)
{
    list.SetListIndex(1);
    QSignalSpy none(&list, &FilesListContainer::NoSelection);
    list.RemoveRow(1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(none.size(), 1);
    EXPECT_EQ(list.RowFile(1), QStringLiteral("c.zo5i"));

    // Removing a row above the selected one keeps that book selected.
    list.SetListIndex(1);
    QSignalSpy changes(&list, &FilesListContainer::ListChange);
    list.RemoveRow(0);
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.RowFile(0), QStringLiteral("c.zo5i"));
    // The removal already moved the index from 1 to 0, so selecting 0 again must also emit
    // nothing.
    list.SetListIndex(0);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(list.RowTag(5), nullptr);
    EXPECT_EQ(list.RowTag(-1), nullptr);
}

} // namespace

// A screen reader reads the chosen book's row as focused only while the list has the keys: with
// the keys elsewhere no row claims them, and they come back to the chosen book, not the first.
TEST_F(FilesListContainerTest, TheChosenRowReadsFocusedOnlyWhileTheListHasTheKeys)
{
    // A child of the list, so focus can leave the rows while the window stays active.
    QLineEdit other(&list);
    other.move(0, 200);
    list.resize(300, 240);
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    const auto focusedRows = [this] {
        QStringList rows;
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list.list());
        for (int i = 0; view != nullptr && i < view->childCount(); ++i) {
            if (view->child(i)->state().focused)
                rows.append(view->child(i)->text(QAccessible::Name));
        }
        return rows;
    };
    list.list()->setFocus(Qt::TabFocusReason);
    list.SetListIndex(2);
    EXPECT_EQ(focusedRows(), QStringList { QStringLiteral("c.zo5i") });
    other.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedRows(), QStringList());
    EXPECT_EQ(list.ListIndex(), 2);
    // Chosen again while the keys are elsewhere, as a book read again after its settings were saved.
    list.SetListIndex(0);
    list.SetListIndex(2);
    EXPECT_EQ(focusedRows(), QStringList());
    EXPECT_EQ(list.ListIndex(), 2);
    list.list()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedRows(), QStringList { QStringLiteral("c.zo5i") });
    // Up from row 2 gives 1, which shows that the keys resumed at the chosen row.
    QTest::keyClick(list.list(), Qt::Key_Up);
    EXPECT_EQ(list.ListIndex(), 1);
}
