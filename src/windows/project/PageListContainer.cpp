/*
 * Draws a flat list model as a tree of chapters and pages and keeps the HierList, the table view
 * and the host in step. PageListView turns mouse, key and drag events into callbacks, which
 * ConnectList wires to the list, to the host's hooks or to signals. The list's selection is the
 * one that counts: a choice made in the view is written to the list, and SyncSelection then shows
 * the list's row and emits Change if the selected node differs. pSettingSelection keeps the view's
 * reactions from coming back as user input. The list is borrowed and must outlive the panel.
 */
#include "windows/project/PageListContainer.h"

#include "model/HierList.h"
#include "ui/ListBoxItemModel.h"
#include "ui/controls/HCMenu.h"
#include "ui/controls/LockingDisclosureArrow.h"
#include "windows/project/PageDragData.h"
#include "windows/project/PageTreeAccessible.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kIndentStep = 16;
constexpr int kTriangleWidth = 14;
constexpr int kNameColumn = 0;

// The triangle's area in a name cell.
QRect TriangleRect(const QRect& cell, int indent)
{
    // In a cell that starts at x 0, indent 2 puts the triangle at 2 + 2 * 16 = 34, covering 34 to
    // 47. Painting and hit testing both use this, so they agree on where it is.
    return QRect(cell.left() + 2 + indent * kIndentStep, cell.top(), kTriangleWidth, cell.height());
}

// The list's headings; everything else passes through untouched, row by row.
class PageListModel final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QIdentityProxyModel::headerData(section, orientation, role);
        static const QStringList kHeadings
            = { QStringLiteral("Chapters"), QStringLiteral("Children"), QStringLiteral("Mark") };
        // The headings match the three columns set in ConnectList; a section beyond them has no
        // heading.
        return section >= 0 && section < kHeadings.size() ? kHeadings.at(section) : QVariant();
    }
};

// Draws a row of the tree: the indent and triangle before the name, every cell in italics when
// the shown name differs from the stored one. Clicks are the view's: the delegate never toggles
// a check mark itself.
class PageRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // The flag is read from the name cell whatever the column, so the whole row turns italic
        // together.
        if (index.siblingAtColumn(kNameColumn).data(ListBoxItemModel::CellTagRole).toBool())
            opt.font.setItalic(true);
        if (index.column() != kNameColumn) {
            QStyledItemDelegate::paint(painter, opt, index);
            return;
        }
        const int indent = index.data(ListBoxItemModel::IndentRole).toInt();
        const QRect triangle = TriangleRect(option.rect, indent);
        QStyleOptionViewItem text(opt);
        // The name starts just past the triangle's area, for pages as well, so names at the same
        // indent line up whether or not they have a triangle.
        text.rect.setLeft(triangle.right() + 2);
        // The selection colour runs under the indent too.
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // The background is drawn over the full cell first; the delegate then paints the name in
        // the narrower rectangle on top of it.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        QStyledItemDelegate::paint(painter, text, index);
        if (!index.data(ListBoxItemModel::FolderRole).toBool())
            return;
        const bool expanded = index.data(ListBoxItemModel::ExpandedRole).toBool();
        const QPointF c = QRectF(triangle).center();
        const qreal s = 4;
        QPolygonF shape;
        // Points down when expanded and to the right when collapsed.
        if (expanded)
            shape << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x() + s, c.y() - s / 2)
                  << QPointF(c.x(), c.y() + s);
        else
            shape << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() + s, c.y())
                  << QPointF(c.x() - s / 2, c.y() + s);
        // The painter is shared with the cells drawn after this one, so its pen, brush and
        // antialiasing are put back afterwards.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setBrush(selected ? option.palette.highlightedText() : option.palette.text());
        painter->drawPolygon(shape);
        painter->restore();
    }

    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        // The base class would flip a checkable cell on a click; here a change of the mark goes
        // through onCellClicked, where the host decides.
        return false;
    }
};

QString KeyText(const QKeyEvent& event)
{
    // The arrow keys have no text of their own, so they get a character the host can compare.
    // Return and the keypad's Enter stay distinct. A key without text comes out as an empty
    // string.
    switch (event.key()) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    default:
        return event.text();
    }
}

} // namespace

// --- The view ---

PageListView::PageListView(QWidget* parent)
    : QTableView(parent)
{
    PageTreeAccessible::Install();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the tree; the arrow keys move within it.
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    // With this policy a request for the menu arrives as customContextMenuRequested, which
    // ConnectList connects to ShowMenuAt.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new PageRowDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
}

// Gives -1 where there is no row, as the row of an invalid index.
int PageListView::RowAt(const QPoint& point) const { return indexAt(point).row(); }

bool PageListView::OnTriangle(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    // A page row has no triangle, so a click in that spot counts as one on the row.
    if (!index.isValid() || index.column() != kNameColumn || !index.data(ListBoxItemModel::FolderRole).toBool())
        return false;
    const int indent = index.data(ListBoxItemModel::IndentRole).toInt();
    return TriangleRect(visualRect(index), indent).contains(point);
}

// The table's own notices would name cells of a flat table, which a reader of the tree lacks.
void PageListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        PageTreeAccessible::RowFocused(*this, current.row());
}

void PageListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // Calling QAbstractItemView directly steps over QTableView's override, which sends those
    // notices; the repaint of the changed rows still takes place.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void PageListView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // After the view's own notice, which Qt sends once this event is handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Looked up again when the queued call runs, as the current row may have changed or
            // gone since the focus came in.
            if (currentIndex().isValid())
                PageTreeAccessible::RowFocused(*this, currentIndex().row());
        },
        Qt::QueuedConnection);
}

QModelIndex PageListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and last row, with or without Ctrl.
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    // With no current cell the column is -1, which would make an invalid index below.
    const int column = std::max(currentIndex().column(), 0);
    if (action == MoveHome && rows > 0)
        return model()->index(0, column);
    if (action == MoveEnd && rows > 0)
        return model()->index(rows - 1, column);
    return QTableView::moveCursor(action, modifiers);
}

void PageListView::keyPressEvent(QKeyEvent* event)
{
    // The host is offered each key first; one it takes does not reach the table, so it moves no
    // selection.
    if (onKey && onKey(KeyText(*event))) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void PageListView::mousePressEvent(QMouseEvent* event)
{
    // A press starts with no drag pending; pPressed is set further down, once the press turns out
    // to be a plain one on a row.
    pPressed = false;
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && index.isValid()) {
        // Tested before anything else, so opening or closing a chapter does not select its row.
        if (OnTriangle(at)) {
            if (onToggleRow)
                onToggleRow(index.row());
            event->accept();
            return;
        }
        // The host is given the value the click asks for: false for a checked cell, true for an
        // unchecked one. A cell without a check state reads as unchecked and gives true.
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (onCellClicked && onCellClicked(index.row(), index.column(), !checked)) {
            event->accept();
            return;
        }
        // Alt moves rows within the tree; Shift does the same where the desktop takes Alt.
        const Qt::KeyboardModifiers held = event->modifiers() | QGuiApplication::queryKeyboardModifiers();
        // The list learns of the reorder mode before the base class handles the press, since that
        // selects the row and sets off HandleViewSelection.
        if (onMouseDown)
            onMouseDown(held & (Qt::AltModifier | Qt::ShiftModifier));
        pPressed = true;
        pPressedAt = at;
    }
    QTableView::mousePressEvent(event);
}

void PageListView::mouseMoveEvent(QMouseEvent* event)
{
    // A drag begins once the pointer has moved the platform's drag distance, horizontal and
    // vertical steps added together; smaller movements go to the base class.
    if (pPressed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - pPressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, because the drag runs its own event loop and the view may not see the
        // button's release.
        pPressed = false;
        if (onStartDrag)
            onStartDrag(pPressedAt);
        return;
    }
    // Moves without a pending press stop here, so holding the button after a click on a triangle
    // or a handled cell does not drag the selection along.
    if (!pPressed)
        return;
    QTableView::mouseMoveEvent(event);
}

void PageListView::mouseReleaseEvent(QMouseEvent* event)
{
    pPressed = false;
    QTableView::mouseReleaseEvent(event);
}

void PageListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The second of two quick clicks arrives as a double click and not as a press, so it toggles
    // here too; two fast clicks on a triangle open and close the chapter.
    if (OnTriangle(at)) {
        if (onToggleRow)
            onToggleRow(RowAt(at));
        return;
    }
    if (indexAt(at).isValid() && onDoubleClick)
        onDoubleClick();
}

bool PageListView::CarriesOwnRow(const QDropEvent& event) const
{
    // The source is null for a drag from another program and another widget for one from elsewhere
    // in this one. Both are refused, whatever format they carry.
    return event.source() == this && event.mimeData()->hasFormat(QLatin1String(PageDragData::kRowType));
}

void PageListView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void PageListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (CarriesOwnRow(*event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageListView::dropEvent(QDropEvent* event)
{
    if (!CarriesOwnRow(*event)) {
        event->ignore();
        return;
    }
    // The table's own drop handling is not called, so the model is not asked to insert anything;
    // the move is made by onReorderDrop.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (onReorderDrop)
        onReorderDrop(DropAt(event->position().toPoint()));
}

PageListView::Drop PageListView::DropAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    const QRect rect = visualRect(index);
    Drop drop { index.row(), DropPlace::Above };
    // For a chapter row 20 pixels high from y 100, 100 to 104 is above, 105 to 114 into and 115 to
    // 119 below. A page row has no middle zone: 100 to 109 is above and 110 to 119 below.
    if (index.siblingAtColumn(kNameColumn).data(ListBoxItemModel::FolderRole).toBool()) {
        // The middle half of a chapter row drops into it; its edges drop beside it.
        if (point.y() > rect.bottom() - rect.height() / 4)
            drop.place = DropPlace::Below;
        else if (point.y() >= rect.top() + rect.height() / 4)
            drop.place = DropPlace::Into;
    } else if (point.y() > rect.center().y()) {
        drop.place = DropPlace::Below;
    }
    return drop;
}

// --- The panel ---

PageListContainer::PageListContainer(HierList& list, QWidget* parent)
    : QWidget(parent)
    , pList(&list)
{
    // Comes first, since ConnectList attaches to the view made here.
    BuildControls();
    ConnectList();
}

PageListContainer::~PageListContainer()
{
    // The list lives on after the panel, and these callbacks hold a pointer to it, so they are
    // taken off before it goes.
    pList->onExpandRow = nullptr;
    pList->onCollapseRow = nullptr;
}

void PageListContainer::BuildControls()
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    pExpandBtn = new LockingDisclosureArrow(this);
    pExpandBtn->setObjectName(QStringLiteral("ExpandBtn"));
    // A click on the arrow leaves the keyboard focus where it was, for instance in the tree.
    pExpandBtn->setFocusPolicy(Qt::NoFocus);
    pExpandBtn->setFixedSize(18, 18);
    pExpandBtn->setToolTip(QStringLiteral("Expands/Collapses all listings"));
    pExpandBtn->setAccessibleName(QStringLiteral("Expand or Collapse All"));
    pExpandBtn->setEnabled(false);
    top->addWidget(pExpandBtn);
    pCaption = new QLabel(QStringLiteral("Chapters and Pages:"), this);
    top->addWidget(pCaption);
    top->addStretch();
    layout->addLayout(top, 0, 0);

    pView = new PageListView(this);
    pView->setObjectName(QStringLiteral("list"));
    pView->setAccessibleName(QStringLiteral("Pages"));
    layout->addWidget(pView, 1, 0);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(8);
    const auto button = [this](const QString& text, const QString& tip, const QString& word) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(tip);
        b->setEnabled(false);
        b->setAutoDefault(false);
        // The signal carries a separate word and not the button's text, which holds the & of its
        // shortcut.
        connect(b, &QPushButton::clicked, this, [this, word] { Q_EMIT TextBtnAction(word); });
        return b;
    };
    pNewChapterBtn
        = button(QStringLiteral("New &Chapter"), QStringLiteral("Create a new chapter"), QStringLiteral("Chapter"));
    pNewPgBtn = button(QStringLiteral("New &Page"), QStringLiteral("Create a new page"), QStringLiteral("Page"));
    // Alt+E opens the Edit menu: the button takes another letter.
    pEditBtn = button(QStringLiteral("Edi&t"), QStringLiteral("Edit selected page"), QStringLiteral("Edit"));
    pEditBtn->setDefault(true);
    pDeleteBtn = button(QStringLiteral("&Delete"), QStringLiteral("Delete selected page"), QStringLiteral("Delete"));
    pRenameBtn = button(QStringLiteral("&Rename"), QStringLiteral("Rename selected page"), QStringLiteral("Rename"));
    buttons->addWidget(pNewChapterBtn, 0, 0, 1, 2);
    buttons->addWidget(pNewPgBtn, 1, 0);
    buttons->addWidget(pEditBtn, 1, 1);
    buttons->addWidget(pDeleteBtn, 2, 0);
    buttons->addWidget(pRenameBtn, 2, 1);
    buttons->setRowStretch(3, 1);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);

    connect(pExpandBtn, &LockingDisclosureArrow::Action, this, [this] {
        if (pExpandBtn->locked)
            return;
        const bool open = pExpandBtn->Value();
        // The arrow already shows its new state when this runs. With the rows locked, it is set
        // back to the opposite and the host hears nothing.
        if (RowsLocked && RowsLocked()) {
            LockAndSet(!open);
            return;
        }
        // The flag covers handlers that run inside the emit. An expansion put off until later
        // would be reported as ExpandRow like a single one.
        pInExpandBtnChange = true;
        Q_EMIT ExpandButtonChange(open);
        pInExpandBtnChange = false;
    });
}

void PageListContainer::ConnectList()
{
    pList->Hierarchical = true;
    pList->SetColumnCount(3);
    pList->SetColumnType(2, ListBoxModel::CellType::CheckBox);
    // The 60 and 40 are set again on the view's header below; the name column takes the remaining
    // width.
    pList->ColumnWidths = QStringLiteral("*, 60, 40");
    // Expansions during the arrow's own expand-all are the arrow's; collapses always reach the
    // host.
    pList->onExpandRow = [this](int row) {
        if (!pInExpandBtnChange)
            Q_EMIT ExpandRow(row);
    };
    pList->onCollapseRow = [this](int row) { Q_EMIT CollapseRow(row); };

    pModel = new ListBoxItemModel(pList, this);
    // While rows go, the view moves its selection to a neighbour; the list's own selection is
    // the one that holds, and the host hears of it as of a click. The guard goes up before the
    // view hears of the removal, and the list's selection is shown once the view is done.
    connect(pModel, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { pSettingSelection = true; });
    auto* proxy = new PageListModel(this);
    proxy->setSourceModel(pModel);
    pView->setModel(proxy);
    QHeaderView* header = pView->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(1, 60);
    header->resizeSection(2, 40);

    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(pView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { HandleViewSelection(); });
    // Slots run in the order they were connected, and the view connected its own in setModel, so
    // it has finished with the removed rows by now. The list's row is then shown without scrolling
    // the tree.
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, [this] {
        pSettingSelection = false;
        SyncSelection(false);
    });
    // The row at the top edge of the viewport is what the list gets as its scroll position.
    connect(pView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { pList->SetScrollPosition(pView->rowAt(0)); });
    connect(pView, &QWidget::customContextMenuRequested, this, &PageListContainer::ShowMenuAt);
    pView->onKey = [this](const QString& key) { return KeyDownInList && KeyDownInList(key); };
    pView->onCellClicked
        = [this](int row, int column, bool value) { return CellClicked && CellClicked(row, column, value); };
    pView->onMouseDown = [this](bool reorder) { pList->MouseDown(reorder); };
    pView->onStartDrag = [this](const QPoint& at) { StartDrag(at); };
    // While the host has the rows locked, a click on a triangle does nothing.
    pView->onToggleRow = [this](int row) {
        if (!RowsLocked || !RowsLocked())
            pList->SetExpanded(row, !pList->Expanded(row));
    };
    pView->onDoubleClick = [this] { Q_EMIT DoubleClick(); };
    pView->onReorderDrop = [this](const PageListView::Drop& drop) { ReorderDrop(drop.row, drop.place); };
}

void PageListContainer::keyPressEvent(QKeyEvent* event)
{
    // A key of the tree that the tree left alone was offered to the host already.
    if (!pView->hasFocus() && KeyDownInList && KeyDownInList(KeyText(*event))) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageListContainer::EnableDeleteBtn(bool enabled) { pDeleteBtn->setEnabled(enabled); }
void PageListContainer::EnableEditBtn(bool enabled) { pEditBtn->setEnabled(enabled); }
void PageListContainer::EnableNewChapterBtn(bool enabled) { pNewChapterBtn->setEnabled(enabled); }
void PageListContainer::EnableNewPageBtn(bool enabled) { pNewPgBtn->setEnabled(enabled); }
void PageListContainer::EnableRenameBtn(bool enabled) { pRenameBtn->setEnabled(enabled); }

int PageListContainer::ListCount() const { return pList->ListCount(); }

int PageListContainer::ListIndex() const { return pList->ListIndex(); }

void PageListContainer::SetListIndex(int row)
{
    pList->SetListIndex(row);
    // Reads the row back from the list, so the view shows what the list took, not what was asked
    // for.
    SyncSelection();
}

void PageListContainer::SyncSelection(bool scroll)
{
    const int row = pList->ListIndex();
    // Changing the view's selection calls HandleViewSelection at once; the flag makes it return,
    // or it would write the view's state back to the list.
    pSettingSelection = true;
    QItemSelectionModel* selection = pView->selectionModel();
    if (row < 0) {
        selection->clearSelection();
    } else {
        const QModelIndex index = pView->model()->index(row, kNameColumn);
        // Left alone when the view already shows this row, which keeps the current column when the
        // choice came from the view.
        if (selection->currentIndex().row() != row || !selection->isRowSelected(row))
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (scroll)
            pView->scrollTo(index);
    }
    pSettingSelection = false;
    const FolderRefPtr node = row >= 0 ? pList->RowTag(row) : nullptr;
    // The node decides, not the row number: if a row above is removed and the selected page moves
    // from row 5 to 4, no Change goes out, but another node at the same row does raise it. The
    // first test catches a selection gained or lost even if the row has no node.
    const bool changed = (row < 0) != (pReportedRow < 0) || node != pReportedNode;
    // Stored before the emit, so a handler that selects another row is compared with this state
    // and not with the old one.
    pReportedRow = row;
    pReportedNode = node;
    if (changed)
        Q_EMIT Change();
}

void PageListContainer::HandleViewSelection()
{
    if (pSettingSelection)
        return;
    const QModelIndexList rows = pView->selectionModel()->selectedRows();
    // An empty selection in the view is passed on as -1, so the list loses its selection too.
    pList->SetListIndex(rows.isEmpty() ? -1 : rows.constFirst().row());
    SyncSelection();
}

FolderRefPtr PageListContainer::RowTag() { return RowTag(ListIndex()); }

FolderRefPtr PageListContainer::RowTag(int row)
{
    // Asking with no row has a side effect: in a list that is not empty the first row becomes
    // selected, and Change may go out. That is why this method is not const.
    if (row < 0) {
        if (pList->ListCount() == 0)
            return nullptr;
        SetListIndex(0);
        row = 0;
    }
    // Checked against the current count, as a Change handler may have altered the list in the
    // meantime.
    return row < pList->ListCount() ? pList->RowTag(row) : nullptr;
}

void PageListContainer::LockAndSet(bool open) { pExpandBtn->LockAndSet(open); }

bool PageListContainer::ExpandBtnOpen() const { return pExpandBtn->Value(); }

bool PageListContainer::ReorderDrop(int row, PageListView::DropPlace place)
{
    // The dragged row is taken to be the selected one, since the press that began the drag
    // selected it; the row number in the drag data is not read.
    const int moved = ListIndex();
    const int count = ListCount();
    if (moved < 0 || count == 0 || (RowsLocked && RowsLocked()))
        return false;
    // Just below an open chapter's row is its first place, as a drop into it.
    const bool into = row >= 0
        && (place == PageListView::DropPlace::Into
            || (place == PageListView::DropPlace::Below && pList->RowIsFolder(row) && pList->Expanded(row)));
    int parentRow = 0;
    int position = 0;
    if (into) {
        parentRow = row;
        position = row + 1;
    } else {
        // Beside a row: under that row's parent; below the last row: at the end of the top level.
        position = row < 0 ? count : (place == PageListView::DropPlace::Below ? row + 1 : row);
        // The new row gets the indent of the row it is dropped beside.
        const int indent = row < 0 ? 1 : pList->RowIndent(row);
        parentRow = 0;
        // The nearest row above with a smaller indent is the parent. With indents 0, 1, 2, 2 and a
        // drop below row 3, position is 4; rows 3 and 2 have indent 2, row 1 has 1, so the parent
        // is row 1. If none is found it stays 0.
        for (int above = position - 1; above >= 0; --above) {
            if (pList->RowIndent(above) < indent) {
                parentRow = above;
                break;
            }
        }
    }
    // A row cannot be its own parent: this refuses a drop into itself or between its direct
    // children.
    if (parentRow == moved)
        return false;
    // The list counts both without the dragged row.
    if (parentRow > moved)
        --parentRow;
    // Row 2 dropped below row 5 gives position 6, which becomes 5 once row 2 is left out; a parent
    // at row 4 likewise becomes 3. Rows above the dragged one keep their numbers.
    if (position > moved)
        --position;
    pList->DragReorderRows(position, parentRow);
    SyncSelection();
    return true;
}

void PageListContainer::StartDrag(const QPoint& pressedAt)
{
    // Uses the point of the press, as the pointer may be over another row by the time the drag
    // begins.
    const int row = pView->RowAt(pressedAt);
    if (row < 0)
        return;
    auto* carried = new QMimeData;
    if (pList->EnableDragReorder) {
        carried->setData(QLatin1String(PageDragData::kRowType), QByteArray::number(row));
        // The view is the drag's source, which CarriesOwnRow checks when the row is dropped.
        auto* drag = new QDrag(pView);
        drag->setMimeData(carried);
        drag->exec(Qt::MoveAction);
        return;
    }
    // Outside reorder mode the host fills in the data. Without its hook, or when it declines the
    // row, there is no drag.
    if (!DragRow || !DragRow(*carried, row)) {
        // No QDrag has taken ownership of the data yet, so it has to be deleted here; in the other
        // paths the QDrag owns it.
        delete carried;
        return;
    }
    auto* drag = new QDrag(pView);
    drag->setMimeData(carried);
    if (DragPicture) {
        if (const QPixmap picture = DragPicture(row); !picture.isNull())
            drag->setPixmap(picture);
    }
    // Offered as a copy: the row stays in the tree wherever the link is dropped.
    drag->exec(Qt::CopyAction);
}

void PageListContainer::ShowMenuAt(const QPoint& position)
{
    HCMenu menu;
    menu.UseHelp = true;
    // The host fills the menu just before it opens; if it returns false, no menu appears.
    if (!ShowContextualMenu || !ShowContextualMenu(menu))
        return;
    // For a scrolling view the requested position is relative to the viewport, not to the view
    // with its header.
    const QPoint at = pView->viewport()->mapToGlobal(position);
    HCMenu* chosen = menu.Open(at.x(), at.y(), window());
    if (chosen == nullptr)
        return;
    // A menu that comes back without a selected item is taken as a request for help; this also
    // keeps a negative index out of the lookup below.
    if (chosen->SelectedItem < 0) {
        Q_EMIT HelpChosen();
        return;
    }
    // The item is looked up in the menu that Open returned, not in the one built here, and the
    // host recognises the action by its text.
    if (HandleContextualMenuAction)
        HandleContextualMenuAction(chosen->Items.at(std::size_t(chosen->SelectedItem))->Text);
}
