/*
 * Presents the page list, whose view knows only flat rows, to screen readers as a nested tree that
 * can also be read as a table. A query from Qt reaches the tree interface, which first brings its
 * cached nesting up to date with the model, then hands out one lasting item per node and column;
 * the items ask the tree for their current row each time. Model signals mark the cache stale and
 * raise events for new, leaving and changed rows. Work that must wait until the list has finished
 * a change, or until no item is in use, is queued on the view. The factory has to be installed
 * before Qt first asks for the view's interface, because Qt caches the one it gets.
 */
#include "windows/project/PageTreeAccessible.h"

#include "ui/AtspiStates.h"
#include "ui/ListBoxItemModel.h"
#include "windows/project/PageListContainer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// These numbers serve as model columns and as slots of the id array kept for each node. The two
// cells must stay adjacent and follow the name column, since child positions are worked out from
// them by plain addition.
constexpr int kTreeNameColumn = 0;
constexpr int kTreeChildrenColumn = 1;
constexpr int kTreeMarkColumn = 2;
// The parts under a row item before its child rows: the "Children" cell and the "Mark" box.
constexpr int kCellsUnderRow = 2;

class PageTreeInterface;

// One row's item (its name column), or one of the row's two other cells. It follows its node, not
// a row number: rows shift as chapters above expand and collapse.
class PageRowInterface final : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleTableCellInterface {
public:
    // The node is the item's lasting identity and the column never changes; the row is
    // deliberately not passed in.
    PageRowInterface(PageTreeInterface& tree, FolderRefPtr node, int column)
        : pTree(&tree)
        , pNode(std::move(node))
        , pColumn(column)
    {
    }

    // An item can outlive its row for a short while, until the queued clean-up deletes it. In that
    // time it answers as invalid.
    bool isValid() const override;
    // Items are not QObjects, so Qt cannot find them by object; the tree registers each one and
    // knows it by its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return pColumn; }
    int rowIndex() const override;
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    // The model index of this cell at this moment, invalid when the node has no shown row. It is
    // looked up on each call and must not be stored, as rows shift.
    QModelIndex Index() const;

    // A plain pointer suffices because the tree deletes its items in its own destructor.
    PageTreeInterface* pTree;
    FolderRefPtr pNode;
    int pColumn;
};

// The queries are const in Qt's interface but may have to rebuild the nesting, so the caches are
// mutable. Each lookup goes through Refresh first; code that reads the vectors directly must have
// called it before.
class PageTreeInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PageTreeInterface(PageListView* view)
        : QAccessibleWidget(view, QAccessible::Tree)
        , pView(view)
    {
    }
    // The items point back to this tree, so they go with it. An id of 0 marks a cell that was
    // never asked for; items already taken out of the table are deleted by DropGone.
    ~PageTreeInterface() override
    {
        for (const auto& ids : std::as_const(pItems))
            for (const QAccessible::Id id : ids)
                if (id != 0)
                    QAccessible::deleteAccessibleInterface(id);
        DropGone();
    }
    Q_DISABLE_COPY_MOVE(PageTreeInterface)

    PageListView* View() const { return pView; }
    // Null once the view is destroyed, which turns the row and column counts to 0 and the lookups
    // to empty answers.
    QAbstractItemModel* Model() const { return pView != nullptr ? pView->model() : nullptr; }

    // The row of a node among the shown rows, or -1.
    int RowOf(const FolderRef* node) const
    {
        // Rows without a node are not entered in the table, so a null node answers -1 as well.
        Refresh();
        return pRowOf.value(node, -1);
    }
    int ParentRow(int row) const
    {
        Refresh();
        return row >= 0 && std::size_t(row) < pParent.size() ? pParent[std::size_t(row)] : -1;
    }
    // The row numbers of the direct children, in shown order. The reference points into the cache
    // and holds only until the next rebuild; the shared empty vector is static so that it can be
    // returned by reference too.
    const std::vector<int>& ChildRows(int row) const
    {
        Refresh();
        static const std::vector<int> kNone;
        return row >= 0 && std::size_t(row) < pChildren.size() ? pChildren[std::size_t(row)] : kNone;
    }
    // The item of a row's column, made on first asking and kept while its node is shown.
    QAccessibleInterface* Item(int row, int column) const
    {
        // The bounds are checked after the refresh, against the rows as they are now. A row of -1,
        // as RowOf gives for a vanished node, therefore ends in null here, and callers rely on
        // that.
        Refresh();
        if (row < 0 || std::size_t(row) >= pNodes.size() || column < 0 || column > kTreeMarkColumn)
            return nullptr;
        const FolderRefPtr& node = pNodes[std::size_t(row)];
        if (!node)
            return nullptr;
        // A first request creates the entry with three zero ids, and only the column asked for
        // gets an item. Later calls return the same object, so a reader keeps one identity for a
        // row even when its number changes.
        auto& ids = pItems[node.get()];
        QAccessible::Id& id = ids[std::size_t(column)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new PageRowInterface(const_cast<PageTreeInterface&>(*this), node, column));
        return QAccessible::accessibleInterface(id);
    }

    // The tree's own children are the items of its top rows.
    int childCount() const override { return int(TopRows().size()); }
    // The index counts top rows, not view rows: with indents 0, 1, 1, 0 the top rows are 0 and 3,
    // so child 1 is the item of row 3.
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<int>& top = TopRows();
        return index >= 0 && std::size_t(index) < top.size() ? Item(top[std::size_t(index)], kTreeNameColumn) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Items are recognised by their table cell interface, so each of them must offer it. The
        // cast away from const is needed only because Qt's accessor is not const.
        const QAccessibleTableCellInterface* cell
            = child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        if (cell == nullptr || cell->columnIndex() != kTreeNameColumn)
            return -1;
        const std::vector<int>& top = TopRows();
        const auto at = std::find(top.begin(), top.end(), cell->rowIndex());
        return at == top.end() ? -1 : int(at - top.begin());
    }
    // The point comes in screen coordinates. The answer is the cell hit, whatever its depth in the
    // tree, and not the top row that holds it.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (pView == nullptr)
            return nullptr;
        const QModelIndex index = pView->indexAt(pView->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? Item(index.row(), index.column()) : nullptr;
    }
    // The table interface is a second base class, so the cast must be made before the pointer
    // becomes void; otherwise it would point at the wrong part of the object.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return Item(row, column); }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    // Selection goes by whole rows, so each selected row contributes one entry per model column.
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows())
            for (int column = 0; column < columnCount(); ++column)
                cells.append(Item(row, column));
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return Model() != nullptr ? Model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return Model() != nullptr ? Model()->columnCount() : 0; }
    int rowCount() const override { return Model() != nullptr ? Model()->rowCount() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    // The selection model reports only rows whose every column is selected, which is why selectRow
    // selects with the Rows flag.
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (pView != nullptr && pView->selectionModel() != nullptr)
            for (const QModelIndex& index : pView->selectionModel()->selectedRows())
                rows.append(index.row());
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return pView != nullptr && pView->selectionModel() != nullptr && pView->selectionModel()->isRowSelected(row);
    }
    // Choosing a row is a click on it: the window hears of the new selection.
    bool selectRow(int row) override
    {
        // The row may come from a reader holding an old picture of the tree, so it is checked
        // against the present row count before an index is made.
        if (pView == nullptr || Model() == nullptr || row < 0 || row >= rowCount())
            return false;
        pView->selectionModel()->setCurrentIndex(
            Model()->index(row, kTreeNameColumn), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override
    {
        if (!isRowSelected(row))
            return false;
        // This empties the whole selection but leaves the current index where it is. The check
        // above also covers a view or selection model that is gone.
        pView->selectionModel()->clearSelection();
        return true;
    }
    bool unselectColumn(int) override { return false; }
    // A cell's new text moves no row; CellsChanged tells a reader of it, which it could not do
    // with the nesting taken for stale.
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        // Nothing is rebuilt here; the next query does that, so several changes in a row cost one
        // rebuild.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            pStale = true;
    }

private:
    const std::vector<int>& TopRows() const
    {
        Refresh();
        return pTop;
    }

    // Follows the view's model: its rows' changes make the nesting stale, its cells' changes are
    // told to a reader.
    void Watch() const
    {
        // Nothing announces a change of model to this class, so each refresh compares the view's
        // model with the one last connected.
        QAbstractItemModel* model = Model();
        if (model == pWatched)
            return;
        // The connections below have the view as their context object, so naming it as receiver
        // cuts them all without keeping their handles.
        if (pWatched != nullptr)
            QObject::disconnect(pWatched, nullptr, pView, nullptr);
        pWatched = model;
        pStale = true;
        if (model == nullptr)
            return;
        auto* self = const_cast<PageTreeInterface*>(this);
        const auto stale = [self] { self->pStale = true; };
        // The removal is caught before it happens, because the events for leaving items need the
        // rows and their nodes still in place.
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, pView,
            [self](const QModelIndex&, int first, int last) { self->RowsLeaving(first, last); });
        // The list sets a row's node after inserting it: the new rows are told once it is done.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, pView, [self] {
            self->pStale = true;
            // Only the first insertion queues the announcement. If three pages arrive one by one,
            // three signals come but a single queued call handles them all.
            if (QAccessible::isActive() && !std::exchange(self->pAnnouncing, true))
                QMetaObject::invokeMethod(
                    self->pView, [self] { self->AnnounceNewRows(); }, Qt::QueuedConnection);
        });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, pView, stale);
        QObject::connect(model, &QAbstractItemModel::modelReset, pView, stale);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, pView, stale);
        QObject::connect(model, &QAbstractItemModel::dataChanged, pView,
            [self](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                self->CellsChanged(first, last, roles);
            });
    }

    // The items of the rows an expansion showed are new children of their parents' items. Rows
    // whose parent was not shown before came with a new tree, which a reader reads anew.
    void AnnounceNewRows()
    {
        // The refresh must run while pAnnouncing is still set, since only then does it collect new
        // nodes. If another query has already refreshed, the nodes it found are waiting in pCame.
        Refresh();
        pAnnouncing = false;
        // The list is emptied before the events go out, because a reader may answer an event with
        // new queries. A node hidden again in the meantime has row -1, gets no item and is
        // skipped.
        for (const FolderRefPtr& node : std::exchange(pCame, {})) {
            QAccessibleInterface* item = Item(RowOf(node.get()), kTreeNameColumn);
            if (item == nullptr || !QAccessible::isActive())
                continue;
            QAccessibleEvent created(item, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        }
    }

    // The items a reader knows of rows a collapse hides leave their parents' items.
    void RowsLeaving(int first, int last) const
    {
        // The rows still hold their nodes: the list lets go of them only once they are removed.
        if (!QAccessible::isActive())
            return;
        Refresh();
        // The lookup creates nothing: a row no reader has asked about has no item and raises no
        // event. Only the name item is reported, as the two cells are its children and go with it.
        for (int row = std::max(first, 0); row <= last && std::size_t(row) < pNodes.size(); ++row) {
            const auto found = pItems.constFind(pNodes[std::size_t(row)].get());
            QAccessibleInterface* item = found != pItems.constEnd()
                ? QAccessible::accessibleInterface(found.value()[kTreeNameColumn])
                : nullptr;
            if (item == nullptr)
                continue;
            QAccessibleEvent gone(item, QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        }
    }

    // A reader hears of what changed in the items it knows, a name or a check mark, and of the
    // expansion of a folder row. The rows an expansion shows may not be read yet: the expansion
    // is told once the list is done, by the row's node.
    void CellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) const
    {
        const int first = topLeft.row();
        const int last = bottomRight.row();
        const QAbstractItemModel* model = Model();
        if (!QAccessible::isActive() || model == nullptr)
            return;
        // Qt sends an empty role list to mean that any role may have changed, so it counts as a
        // match for each role.
        const auto changed = [&roles](int role) { return roles.isEmpty() || roles.contains(role); };
        if (changed(ListBoxItemModel::ExpandedRole)) {
            // The nodes are read from the model itself and not from the cache, which may be stale
            // at this point. They are carried instead of row numbers, which can shift before the
            // queued call runs.
            std::vector<FolderRefPtr> folders;
            for (int row = std::max(first, 0); row <= last && row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, kTreeNameColumn);
                auto node = index.data(ListBoxItemModel::RowTagRole).value<FolderRefPtr>();
                if (node && index.data(ListBoxItemModel::FolderRole).toBool())
                    folders.push_back(std::move(node));
            }
            if (!folders.empty())
                QMetaObject::invokeMethod(
                    pView,
                    [this, folders] {
                        for (const FolderRefPtr& node : folders)
                            Expansion(RowOf(node.get()));
                    },
                    Qt::QueuedConnection);
        }
        // With the cache stale, the signal's row numbers may no longer match the cached nodes, and
        // a name could be announced on the wrong item.
        if (pStale)
            return;
        for (int row = std::max(first, 0); row <= last && std::size_t(row) < pNodes.size(); ++row) {
            const auto found = pItems.constFind(pNodes[std::size_t(row)].get());
            if (found == pItems.constEnd())
                continue;
            // The changed range is cut to the three known columns. A change of column 2 alone runs
            // the loop once, for the check mark.
            for (int column = std::max(topLeft.column(), kTreeNameColumn);
                 column <= std::min(bottomRight.column(), kTreeMarkColumn); ++column) {
                QAccessibleInterface* item = QAccessible::accessibleInterface(found.value()[std::size_t(column)]);
                if (item == nullptr)
                    continue;
                if (changed(Qt::DisplayRole)) {
                    QAccessibleEvent named(item, QAccessible::NameChanged);
                    QAccessible::updateAccessibility(&named);
                }
                if (column == kTreeMarkColumn && changed(Qt::CheckStateRole)) {
                    // The event's state says which flags changed, not their new values; the reader
                    // asks the item's state for those. So the flag is set even when the box was
                    // just cleared.
                    QAccessible::State checked;
                    checked.checked = true;
                    QAccessibleStateChangeEvent stated(item, checked);
                    QAccessible::updateAccessibility(&stated);
                }
            }
        }
    }

    // A folder row's expanded state, told as Qt tells a state change, and on the bus, whose
    // bridge leaves this state out.
    void Expansion(int row) const
    {
        const QAbstractItemModel* model = Model();
        // Item refreshes the cache and rejects a row of -1, so it has to come before the row is
        // used as a vector index below.
        QAccessibleInterface* item = Item(row, kTreeNameColumn);
        if (model == nullptr || item == nullptr
            || !model->index(row, kTreeNameColumn).data(ListBoxItemModel::FolderRole).toBool())
            return;
        const bool expanded = model->index(row, kTreeNameColumn).data(ListBoxItemModel::ExpandedRole).toBool();
        const FolderRef* node = pNodes[std::size_t(row)].get();
        // A repeated signal with the same value stays silent: after a chapter was told as
        // expanded, only a collapse is told next. A folder with no entry yet is always told.
        const auto told = pToldExpanded.constFind(node);
        if (told != pToldExpanded.constEnd() && told.value() == expanded)
            return;
        pToldExpanded.insert(node, expanded);
        QAccessible::State expansion;
        // Both flags are set because both flip together, whichever way the row went.
        expansion.expanded = expansion.collapsed = true;
        QAccessibleStateChangeEvent stated(item, expansion);
        QAccessible::updateAccessibility(&stated);
        AtspiStates::Expanded(item, expanded);
    }

    // The items of rows no longer shown, let go of once the call that found them is over.
    void DropGone() const
    {
        // Taking the list out first makes repeated queued calls harmless: the second finds nothing
        // left. Deletion cannot happen inside Refresh, since an item's own method may have led
        // there and would return into a deleted object.
        for (const QAccessible::Id id : std::exchange(pGone, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Reads the rows' nesting from their levels; the items of rows gone are let go of later.
    void Refresh() const
    {
        // Watch comes first because a changed model makes the cache stale.
        Watch();
        if (!pStale)
            return;
        pStale = false;
        // The old table is needed only to tell new nodes from known ones, so it is copied only
        // while an announcement is pending.
        const QHash<const FolderRef*, int> before = pAnnouncing ? pRowOf : QHash<const FolderRef*, int>();
        pNodes.clear();
        pParent.clear();
        pChildren.clear();
        pTop.clear();
        pRowOf.clear();
        const QAbstractItemModel* model = Model();
        const int rows = model != nullptr ? model->rowCount() : 0;
        pNodes.reserve(std::size_t(rows));
        pParent.assign(std::size_t(rows), -1);
        pChildren.assign(std::size_t(rows), {});
        // The stack holds the rows that can still be parents, with their indents. Indents 0, 1, 2,
        // 1, 0 give parents -1, 0, 1, 0, -1: row 3 pops rows 2 and 1 and lands under row 0, and
        // row 4 empties the stack.
        std::vector<int> open;
        std::vector<int> openIndent;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, kTreeNameColumn);
            const int indent = index.data(ListBoxItemModel::IndentRole).toInt();
            while (!open.empty() && openIndent.back() >= indent) {
                open.pop_back();
                openIndent.pop_back();
            }
            auto node = index.data(ListBoxItemModel::RowTagRole).value<FolderRefPtr>();
            if (node)
                pRowOf.insert(node.get(), row);
            // A row without a node is still stored, as null, so that a position in the vector
            // remains the row number.
            pNodes.push_back(std::move(node));
            if (open.empty()) {
                pTop.push_back(row);
            } else {
                pParent[std::size_t(row)] = open.back();
                pChildren[std::size_t(open.back())].push_back(row);
                const FolderRef* above = pNodes[std::size_t(open.back())].get();
                // Only the top of a newly shown branch is collected. When an expanding chapter
                // brings along an open subfolder, the subfolder is told, but its pages are not,
                // since their parent was not known before either.
                if (pAnnouncing && pNodes.back() && !before.contains(pNodes.back().get()) && before.contains(above))
                    pCame.push_back(pNodes.back());
            }
            open.push_back(row);
            openIndent.push_back(indent);
        }
        // Items of nodes that are no longer shown leave the table at once, so a node shown again
        // later gets fresh items. Their ids wait in pGone until the queued clean-up.
        for (auto it = pItems.begin(); it != pItems.end();) {
            if (pRowOf.contains(it.key())) {
                ++it;
                continue;
            }
            for (const QAccessible::Id id : it.value())
                if (id != 0)
                    pGone.push_back(id);
            it = pItems.erase(it);
        }
        // The state told for a hidden folder is forgotten, so it can be told again once the folder
        // is back.
        for (auto it = pToldExpanded.begin(); it != pToldExpanded.end();)
            it = pRowOf.contains(it.key()) ? std::next(it) : pToldExpanded.erase(it);
        if (!pGone.empty() && pView != nullptr)
            QMetaObject::invokeMethod(
                pView, [this] { DropGone(); }, Qt::QueuedConnection);
    }

    // Turns null when the view is destroyed, while readers may still hold this interface; hence
    // the null checks throughout.
    QPointer<PageListView> pView;
    mutable QPointer<QAbstractItemModel> pWatched;
    mutable bool pStale = true;
    // New rows are to be told to a reader once the list has made them; those found so far.
    bool pAnnouncing = false;
    mutable std::vector<FolderRefPtr> pCame;
    // The expanded state last told of each folder row.
    mutable QHash<const FolderRef*, bool> pToldExpanded;
    // Ids already removed from pItems but not yet deleted. An id must be in one of the two, or the
    // destructor would miss its item.
    mutable std::vector<QAccessible::Id> pGone;
    // This vector, pParent and pChildren are indexed by row number and rebuilt together, so they
    // have the same length. A parent of -1 marks a top row.
    mutable std::vector<FolderRefPtr> pNodes;
    mutable std::vector<int> pParent;
    mutable std::vector<std::vector<int>> pChildren;
    mutable std::vector<int> pTop;
    mutable QHash<const FolderRef*, int> pRowOf;
    // For each node one id per column, 0 until that cell is first asked for.
    mutable QHash<const FolderRef*, std::array<QAccessible::Id, 3>> pItems;
};

bool PageRowInterface::isValid() const { return pTree->View() != nullptr && rowIndex() >= 0; }

QWindow* PageRowInterface::window() const { return pTree->window(); }

int PageRowInterface::rowIndex() const { return pTree->RowOf(pNode.get()); }

QModelIndex PageRowInterface::Index() const
{
    const int row = rowIndex();
    QAbstractItemModel* model = pTree->Model();
    return model != nullptr && row >= 0 ? model->index(row, pColumn) : QModelIndex();
}

// The two cells belong to their row's name item; a name item belongs to the item of the row above
// it in the nesting, or to the tree itself at the top level.
QAccessibleInterface* PageRowInterface::parent() const
{
    const int row = rowIndex();
    if (pColumn != kTreeNameColumn)
        return pTree->Item(row, kTreeNameColumn);
    const int above = pTree->ParentRow(row);
    return above >= 0 ? pTree->Item(above, kTreeNameColumn) : pTree;
}

// An expanded chapter with three pages has five children: its two cells at 0 and 1, then the pages
// at 2 to 4. Collapsed it has two, because hidden pages are not rows.
int PageRowInterface::childCount() const
{
    return pColumn == kTreeNameColumn ? kCellsUnderRow + int(pTree->ChildRows(rowIndex()).size()) : 0;
}

QAccessibleInterface* PageRowInterface::child(int index) const
{
    if (pColumn != kTreeNameColumn || index < 0)
        return nullptr;
    const int row = rowIndex();
    if (index < kCellsUnderRow)
        return pTree->Item(row, kTreeChildrenColumn + index);
    // Positions after the cells count child rows: index 3 is the second one, at position 1.
    const std::vector<int>& rows = pTree->ChildRows(row);
    const std::size_t at = std::size_t(index - kCellsUnderRow);
    return at < rows.size() ? pTree->Item(rows[at], kTreeNameColumn) : nullptr;
}

int PageRowInterface::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessibleTableCellInterface* cell
        = child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (pColumn != kTreeNameColumn || cell == nullptr)
        return -1;
    // The reverse of child, and the two must agree. Within the same row the cells give 1 - 1 = 0
    // and 2 - 1 = 1, and the name item is not its own child. From another row only a name item of
    // a direct child row counts.
    const int row = rowIndex();
    if (cell->rowIndex() == row)
        return cell->columnIndex() == kTreeNameColumn ? -1 : cell->columnIndex() - kTreeChildrenColumn;
    const std::vector<int>& rows = pTree->ChildRows(row);
    const auto at = std::find(rows.begin(), rows.end(), cell->rowIndex());
    return at == rows.end() || cell->columnIndex() != kTreeNameColumn ? -1 : kCellsUnderRow + int(at - rows.begin());
}

// The item's own rectangle is not tested first, because child rows lie outside it: it covers just
// the name cell.
QAccessibleInterface* PageRowInterface::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* part = child(i);
        if (part != nullptr && part->rect().contains(x, y))
            return part;
    }
    return nullptr;
}

QString PageRowInterface::text(QAccessible::Text t) const
{
    const QModelIndex index = Index();
    if (!index.isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        // The check box is named after its column's header, since its own cell expresses a state
        // and not a caption.
        if (pColumn == kTreeMarkColumn)
            return pTree->columnDescription(kTreeMarkColumn);
        return index.data(Qt::DisplayRole).toString();
    case QAccessible::Description:
        // A chapter's row tells how many items it holds, as its "Children" cell shows.
        return pColumn == kTreeNameColumn ? index.siblingAtColumn(kTreeChildrenColumn).data(Qt::DisplayRole).toString()
                                          : QString();
    default:
        return {};
    }
}

QRect PageRowInterface::rect() const
{
    PageListView* view = pTree->View();
    const QModelIndex index = Index();
    if (view == nullptr || !index.isValid())
        return {};
    // The view gives viewport coordinates, while accessibility works in screen coordinates, as
    // childAt does when it compares.
    const QRect cell = view->visualRect(index);
    return QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role PageRowInterface::role() const
{
    switch (pColumn) {
    case kTreeNameColumn:
        return QAccessible::TreeItem;
    case kTreeMarkColumn:
        return QAccessible::CheckBox;
    default:
        return QAccessible::Cell;
    }
}

// The cells leave early with fewer flags: the check box adds only its checked state, the
// "Children" cell nothing beyond disabled and offscreen. Selection, focus and expansion are told
// by the name item alone.
QAccessible::State PageRowInterface::state() const
{
    QAccessible::State state;
    PageListView* view = pTree->View();
    const QModelIndex index = Index();
    if (view == nullptr || !index.isValid()) {
        state.invalid = true;
        return state;
    }
    if (!view->isEnabled())
        state.disabled = true;
    // A row scrolled out of sight is still a valid item; it is only marked as offscreen.
    if (!view->viewport()->rect().intersects(view->visualRect(index)))
        state.offscreen = true;
    if (pColumn == kTreeMarkColumn) {
        state.checkable = true;
        state.checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return state;
    }
    if (pColumn != kTreeNameColumn)
        return state;
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    // The current row counts as focused only while the view itself has the keyboard focus.
    state.focused = view->hasFocus() && view->currentIndex().row() == index.row();
    // A folder reports exactly one of expanded and collapsed; a page reports neither, so a reader
    // does not offer to open it.
    if (index.data(ListBoxItemModel::FolderRole).toBool()) {
        state.expandable = true;
        const bool expanded = index.data(ListBoxItemModel::ExpandedRole).toBool();
        state.expanded = expanded;
        state.collapsed = !expanded;
    }
    return state;
}

void* PageRowInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    // The "Children" cell is for reading only and offers no actions.
    if (type == QAccessible::ActionInterface && pColumn != kTreeChildrenColumn)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

// A page row offers two actions and a folder row three; the toggle means the check mark on the box
// but the expansion on the row.
QStringList PageRowInterface::actionNames() const
{
    if (pColumn == kTreeMarkColumn)
        return { toggleAction() };
    QStringList names { setFocusAction() };
    if (Index().data(ListBoxItemModel::FolderRole).toBool())
        names.append(toggleAction());
    names.append(showMenuAction());
    return names;
}

// The actions are the clicks they stand for: on the row, its triangle, its check box, or the
// right button on the row.
void PageRowInterface::doAction(const QString& actionName)
{
    PageListView* view = pTree->View();
    const QModelIndex index = Index();
    if (view == nullptr || !index.isValid() || !view->isEnabled())
        return;
    const int row = index.row();
    if (pColumn == kTreeMarkColumn) {
        // The host is given the value the box should take, the opposite of the present one.
        // Nothing is changed here; the callbacks may also be unset.
        if (actionName == toggleAction() && view->onCellClicked)
            view->onCellClicked(row, kTreeMarkColumn, index.data(Qt::CheckStateRole).toInt() != Qt::Checked);
        return;
    }
    if (actionName == setFocusAction()) {
        // The row is made current before the view takes the focus, so that the focus arrives on
        // this row and not on the previous one.
        pTree->selectRow(row);
        view->setFocus(Qt::OtherFocusReason);
    } else if (actionName == toggleAction() && index.data(ListBoxItemModel::FolderRole).toBool()) {
        if (view->onToggleRow)
            view->onToggleRow(row);
    } else if (actionName == showMenuAction()) {
        pTree->selectRow(row);
        // The signal carries only a position, so the middle of the cell stands for the row. It is
        // measured after the selection, which may have scrolled the view.
        Q_EMIT view->customContextMenuRequested(view->visualRect(index).center());
    }
}

bool PageRowInterface::isSelected() const { return pTree->isRowSelected(rowIndex()); }

QList<QAccessibleInterface*> PageRowInterface::columnHeaderCells() const
{
    PageListView* view = pTree->View();
    QAccessibleInterface* header
        = view != nullptr ? QAccessible::queryAccessibleInterface(view->horizontalHeader()) : nullptr;
    // The header's children are taken by column number. A missing header or cell gives an empty
    // list, not one with a null entry.
    QAccessibleInterface* cell = header != nullptr ? header->child(pColumn) : nullptr;
    return cell != nullptr ? QList<QAccessibleInterface*> { cell } : QList<QAccessibleInterface*> {};
}

QAccessibleInterface* PageRowInterface::table() const { return pTree; }

// Qt offers each object's class names to the installed factories in turn; a null answer lets it go
// on to the next. The interface returned is then owned by Qt's cache.
QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    if (className != QLatin1String("PageListView"))
        return nullptr;
    auto* view = qobject_cast<PageListView*>(object);
    if (view == nullptr)
        return nullptr;
    return new PageTreeInterface(view);
}

PageTreeInterface* TreeOf(PageListView& view)
{
    // The cast is checked at run time because Qt may hold an interface of another kind for the
    // view, for instance one made before the factory was installed.
    return dynamic_cast<PageTreeInterface*>(QAccessible::queryAccessibleInterface(&view));
}

} // namespace

namespace PageTreeAccessible {

void Install()
{
    // The static's initialiser runs once, so calling this repeatedly installs a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void RowFocused(PageListView& view, int row)
{
    // Without the view's focus the event would pull a reader away from the control the user is in.
    if (!QAccessible::isActive() || !view.hasFocus())
        return;
    PageTreeInterface* tree = TreeOf(view);
    // A row of -1 or one without a node has no item, and then no event is raised.
    QAccessibleInterface* item = tree != nullptr ? tree->Item(row, kTreeNameColumn) : nullptr;
    if (item == nullptr)
        return;
    QAccessibleEvent event(item, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

} // namespace PageTreeAccessible
