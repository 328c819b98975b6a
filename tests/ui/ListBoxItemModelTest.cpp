/*
 * Checks that a Qt item model laid over a list keeps a table view in step by row and column
 * signals, without a model reset. The fixture builds a small page tree in memory and joins list,
 * model, Qt's model tester and view, so that a change of the list passes through the model to the
 * other two. Tests edit the list directly or through setData, then compare the model's names with
 * the row count the view keeps for itself. Findings of the tester are gathered during a test and
 * fail it in TearDown. The last tests cover the lifetimes of list and model.
 */
#include "ui/ListBoxItemModel.h"

#include "model/HierList.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kCheckColumn = 2;

// Collects what Qt's model tester finds wrong while it lives; in warning mode the tester goes
// on after each finding.
class TesterFindings {
public:
    TesterFindings()
    {
        // Set before the handler goes in, because Record reads it from the first message on.
        current = this;
        previous = qInstallMessageHandler(Record);
    }
    ~TesterFindings()
    {
        // Undone in reverse: the old handler is back before the pointer goes, so Record is no
        // longer the installed handler when current turns null.
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    Q_DISABLE_COPY_MOVE(TesterFindings)

    QStringList messages;

private:
    // Static because Qt takes a plain function pointer as handler, which is also why the instance
    // is reached through current. Messages that do not match are dropped, not handed on to the
    // previous handler.
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current != nullptr && type >= QtWarningMsg && qstrcmp(context.category, "qt.modeltest") == 0)
            current->messages.append(message);
    }

    // There is one slot, so only one instance may live at a time: a second would take over the
    // messages, and its destructor would leave the first without any.
    static inline TesterFindings* current = nullptr;
    QtMessageHandler previous = nullptr;
};

// The parent is given here as an id only; Adopt is what puts the node among its parent's children.
FolderRefPtr Node(qint32 id, const char16_t* name, qint32 parent, qint32 sortOrder, bool directory)
{
    auto node = std::make_shared<FolderRef>(id, QString::fromUtf16(name), parent);
    node->sortOrder = sortOrder;
    node->directory = directory;
    return node;
}

void Adopt(const FolderRefPtr& parent, const FolderRefPtr& child) { parent->SetValue(child->id, child); }

// The page list of a book without a database, shown by a table view:
//   Index: Chapter A (Page A1, Page A2), Chapter B (Sub B1 (Page B1a)), Page Top
class ListBoxItemModelTest : public ::testing::Test {
protected:
    // Builds the tree but shows none of it: each test calls ShowHierarchy itself. Model and tester
    // already exist here, so the column changes below run under the tester too.
    void SetUp() override
    {
        root = Node(1, u"Index", 0, 0, true);
        const FolderRefPtr chapterA = Node(10, u"Chapter A", 1, 1, true);
        const FolderRefPtr chapterB = Node(20, u"Chapter B", 1, 2, true);
        const FolderRefPtr sub = Node(21, u"Sub B1", 20, 1, true);
        Adopt(root, chapterA);
        Adopt(root, chapterB);
        Adopt(root, Node(30, u"Page Top", 1, 3, false));
        Adopt(chapterA, Node(11, u"Page A1", 10, 1, false));
        Adopt(chapterA, Node(12, u"Page A2", 10, 2, false));
        Adopt(chapterB, sub);
        Adopt(sub, Node(22, u"Page B1a", 21, 1, false));

        // The count comes first, since column 2 exists only once there are three columns.
        list.SetColumnCount(3);
        list.SetColumnType(kCheckColumn, ListBoxModel::CellType::CheckBox);
        view.setModel(&model);
    }

    // Runs before the members are destroyed, so it judges what was found during SetUp and the test
    // body.
    void TearDown() override
    {
        EXPECT_TRUE(findings.messages.isEmpty()) << findings.messages.join(u'\n').toStdString();
    }

    // Reads through the model's indexes, not from the list, so a wrong translation of rows shows
    // up here.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.index(row, 0).data().toString());
        return names;
    }

    // The view's own idea of the rows, which it only keeps right by following the signals.
    int ViewRows() const { return view.verticalHeader()->count(); }

    QModelIndex At(int row, int column = 0) const { return model.index(row, column); }

    // The order of these members matters. The findings come first so that the handler is in place
    // when the tester is built and stays until it is gone; the list precedes the model that points
    // to it, and the model precedes its tester, view and spy.
    TesterFindings findings;
    FolderRefPtr root;
    HierList list;
    ListBoxItemModel model { &list };
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Warning };
    QTableView view;
    QSignalSpy resets { &model, &QAbstractItemModel::modelReset };
};

TEST_F(ListBoxItemModelTest, ViewFollowsExpandCollapseInsertAndDeleteWithoutAReset)
{
    list.ShowHierarchy(root);
    EXPECT_EQ(Names(),
        QStringList({ QStringLiteral("Index"), QStringLiteral("Chapter A"), QStringLiteral("Chapter B"),
            QStringLiteral("Page Top") }));
    EXPECT_EQ(ViewRows(), 4);

    // The selection rides along as rows come and go above it.
    view.setCurrentIndex(At(3));
    // Two pages come in below row 1, so 4 rows become 6 and Page Top moves from row 3 to row 5.
    ASSERT_TRUE(model.setData(At(1), true, ListBoxItemModel::ExpandedRole));
    EXPECT_EQ(ViewRows(), 6);
    EXPECT_EQ(view.currentIndex().row(), 5);
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Page Top"));

    // Chapter B now stands at row 4 and its Sub B1 appears at row 5. That one is expanded on the
    // list itself, so both ways of expanding must signal the view: 6 + 1 + 1 = 8 rows.
    ASSERT_TRUE(model.setData(At(4), true, ListBoxItemModel::ExpandedRole));
    list.SetExpanded(5, true);
    EXPECT_EQ(Names(),
        QStringList({ QStringLiteral("Index"), QStringLiteral("Chapter A"), QStringLiteral("Page A1"),
            QStringLiteral("Page A2"), QStringLiteral("Chapter B"), QStringLiteral("Sub B1"),
            QStringLiteral("Page B1a"), QStringLiteral("Page Top") }));
    EXPECT_EQ(ViewRows(), 8);

    // Collapsing a chapter with an expanded sub-chapter.
    ASSERT_TRUE(model.setData(At(4), false, ListBoxItemModel::ExpandedRole));
    // Sub B1 and the page beneath it both go, 8 - 2 = 6, though only the chapter was collapsed.
    EXPECT_EQ(ViewRows(), 6);
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Page Top"));

    list.InsertRow(2, QStringLiteral("Inserted"), 2);
    EXPECT_EQ(ViewRows(), 7);
    EXPECT_EQ(At(2).data().toString(), QStringLiteral("Inserted"));

    // Removing Chapter A takes its deeper rows along, the inserted one included: 7 - 4 = 3.
    list.RemoveRow(1);
    EXPECT_EQ(
        Names(), QStringList({ QStringLiteral("Index"), QStringLiteral("Chapter B"), QStringLiteral("Page Top") }));
    EXPECT_EQ(ViewRows(), 3);

    // Showing the tree again empties the list and fills it row by row.
    list.ShowHierarchy(root);
    // Chapter A is back, because removing its row did not take it out of the tree.
    EXPECT_EQ(ViewRows(), 4);

    list.DeleteAllRows();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(ViewRows(), 0);
    // The spy has counted since the fixture was built. A reset would still give the right row
    // counts, so it has to be ruled out separately.
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ListBoxItemModelTest, DraggingAChapterMovesItsRowsInTheView)
{
    list.ShowHierarchy(root);
    list.SetExpanded(1, true);
    // 0 Index, 1 Chapter A, 2 Page A1, 3 Page A2, 4 Chapter B, 5 Page Top: Chapter A takes
    // Chapter B's place under the index row and goes collapsed.
    list.SetListIndex(1);
    EXPECT_TRUE(list.DragReorderRows(4, 0));
    EXPECT_EQ(Names(),
        QStringList({ QStringLiteral("Index"), QStringLiteral("Chapter B"), QStringLiteral("Chapter A"),
            QStringLiteral("Page Top") }));
    // The two page rows vanish with the collapse, 6 - 2 = 4.
    EXPECT_EQ(ViewRows(), 4);
    EXPECT_FALSE(At(2).data(ListBoxItemModel::ExpandedRole).toBool());
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(ListBoxItemModelTest, RolesCarryWhatADelegateDraws)
{
    list.ShowHierarchy(root);
    list.SetExpanded(1, true);
    // 0 Index, 1 Chapter A, 2 Page A1, ...
    EXPECT_EQ(At(2).data(ListBoxItemModel::IndentRole).toInt(), 2);
    EXPECT_EQ(At(1).data(ListBoxItemModel::IndentRole).toInt(), 1);
    EXPECT_TRUE(At(1).data(ListBoxItemModel::FolderRole).toBool());
    EXPECT_FALSE(At(2).data(ListBoxItemModel::FolderRole).toBool());
    EXPECT_TRUE(At(1).data(ListBoxItemModel::ExpandedRole).toBool());
    EXPECT_EQ(At(2).data(ListBoxItemModel::RowTagRole).value<FolderRefPtr>()->id, 11);
    // The second column of a folder row counts its children; Chapter A has two pages.
    EXPECT_EQ(At(1, 1).data().toString(), QStringLiteral("2 items"));
    EXPECT_EQ(At(2, 1).data(ListBoxItemModel::CellTagRole).toInt(), 2);

    // Only the check-box column has check marks, and only there may the user set them.
    EXPECT_FALSE(At(2, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_FALSE(At(2, 0).flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_TRUE(At(2, kCheckColumn).flags().testFlag(Qt::ItemIsUserCheckable));
    // An untouched check box reports Unchecked, a valid value, unlike the invalid one of column 0.
    EXPECT_EQ(At(2, kCheckColumn).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.setData(At(2, 0), Qt::Checked, Qt::CheckStateRole));

    // Created after the rows are in place, so it counts only the check mark set next.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(At(2, kCheckColumn), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(list.CellCheck(2, kCheckColumn));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>(), At(2, kCheckColumn));

    // A page row does not expand.
    EXPECT_FALSE(model.setData(At(2), true, ListBoxItemModel::ExpandedRole));
}

TEST_F(ListBoxItemModelTest, CellChangesReachTheViewOnlyForShownColumns)
{
    list.ShowHierarchy(root);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    list.SetCell(3, 0, QStringLiteral("Renamed"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).value<QModelIndex>(), At(3, 0));
    EXPECT_EQ(At(3).data().toString(), QStringLiteral("Renamed"));

    changed.clear();
    // Column 7 lies beyond the three columns, so the model has no index to report and must stay
    // silent.
    list.SetCellTag(3, 7, 1);
    EXPECT_EQ(changed.count(), 0);

    list.SetColumnCount(4);
    EXPECT_EQ(view.horizontalHeader()->count(), 4);
    // Shrinking to two columns also drops the check-box column, and the header must follow without
    // a reset.
    list.SetColumnCount(2);
    EXPECT_EQ(view.horizontalHeader()->count(), 2);
    EXPECT_EQ(resets.count(), 0);
}

TEST(ListBoxItemModelLifetimeTest, AModelOutlivingItsListShowsNoRows)
{
    auto list = std::make_unique<ListBoxModel>();
    list->AddRow(QStringLiteral("one"));
    ListBoxItemModel model(list.get());
    EXPECT_EQ(model.rowCount(), 1);
    // The list dies first here, so the model must let go of its pointer and answer as empty
    // instead of reading a dead list.
    list.reset();
    EXPECT_EQ(model.List(), nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(ListBoxItemModelLifetimeTest, AModelWhoseListTakesAnotherObserverShowsNoRows)
{
    ListBoxModel list;
    list.AddRow(QStringLiteral("one"));
    ListBoxItemModel first(&list);
    // A list has room for one observer. The second model takes the place, and the first must then
    // show nothing, as it would no longer hear of changes.
    ListBoxItemModel second(&list);
    EXPECT_EQ(first.rowCount(), 0);
    EXPECT_EQ(second.rowCount(), 1);
}

TEST(ListBoxItemModelLifetimeTest, AListOutlivingItsModelIsLeftWithoutObserver)
{
    ListBoxModel list;
    {
        ListBoxItemModel model(&list);
        EXPECT_NE(list.Observer(), nullptr);
    }
    EXPECT_EQ(list.Observer(), nullptr);
    // The list must still work alone: a leftover observer pointer would make this call reach a
    // destroyed model.
    list.AddRow(QStringLiteral("one"));
    EXPECT_EQ(list.ListCount(), 1);
}

} // namespace
