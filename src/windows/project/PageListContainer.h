#pragma once

// The project window's page tree panel: the book's chapters and pages as flat visible rows of a
// headless HierList, drawn with their indent, triangle, italics and check marks by a delegate,
// five buttons and an expand-all arrow. It decides nothing: every click, key, drag and menu
// choice goes to its host as a signal, or through a callback where the host answers.

#include "model/FolderRef.h"

#include <QPixmap>
#include <QTableView>
#include <QWidget>

#include <functional>

class HCMenu;
class HierList;
class ListBoxItemModel;
class LockingDisclosureArrow;
class QDrag;
class QLabel;
class QMimeData;
class QPushButton;

// The list's view: no tree of its own, one row per visible row of the HierList.
class PageListView final : public QTableView {
    Q_OBJECT
public:
    explicit PageListView(QWidget* parent = nullptr);

    // The row under a point of the viewport, or -1.
    int RowAt(const QPoint& point) const;
    // Whether the point lies on the expansion triangle of its row.
    bool OnTriangle(const QPoint& point) const;

    // Where a reordering drop at a point of the viewport puts the dragged row, beside or into the
    // row under the point.
    enum class DropPlace { Above, Into, Below };
    struct Drop {
        int row = -1; // -1: below the last row
        DropPlace place = DropPlace::Above;
    };
    Drop DropAt(const QPoint& point) const;

    std::function<bool(const QString& key)> onKey;
    std::function<bool(int row, int column, bool value)> onCellClicked;
    std::function<void(const QPoint& pressedAt)> onStartDrag;
    std::function<void(bool reorder)> onMouseDown;
    std::function<void(int row)> onToggleRow;
    std::function<void()> onDoubleClick;
    // A reordering drop: the row dropped on (-1 below the last row), and where beside it.
    std::function<void(const Drop& drop)> onReorderDrop;

protected:
    // A screen reader hears of the current row as an item of the tree it reads.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether a drag carries one of this view's own rows.
    bool CarriesOwnRow(const QDropEvent& event) const;

    QPoint pPressedAt;
    bool pPressed = false;
};

class PageListContainer final : public QWidget {
    Q_OBJECT
public:
    // The list is not owned; it must outlive the panel.
    explicit PageListContainer(HierList& list, QWidget* parent = nullptr);
    ~PageListContainer() override;

    HierList* list() const { return pList; }
    PageListView* view() const { return pView; }
    LockingDisclosureArrow* ExpandBtn() const { return pExpandBtn; }
    QPushButton* EditBtn() const { return pEditBtn; }
    QPushButton* DeleteBtn() const { return pDeleteBtn; }
    QPushButton* RenameBtn() const { return pRenameBtn; }
    QPushButton* NewPgBtn() const { return pNewPgBtn; }
    QPushButton* NewChapterBtn() const { return pNewChapterBtn; }

    void EnableDeleteBtn(bool enabled);
    void EnableEditBtn(bool enabled);
    void EnableNewChapterBtn(bool enabled);
    void EnableNewPageBtn(bool enabled);
    void EnableRenameBtn(bool enabled);

    int ListCount() const;
    int ListIndex() const;
    // Selects a row (-1 for none) and raises Change once when the selection changed, as a
    // click does.
    void SetListIndex(int row);
    // After the list moved or dropped rows itself: the view follows the list's selection, and
    // Change is raised when the selected node is another one.
    void SyncSelection(bool scroll = true);
    // The selected row's node; with no selection row 0 is selected first. Null for an empty list.
    FolderRefPtr RowTag();
    // The row's node; a negative row selects row 0 and answers its node; null past the end.
    FolderRefPtr RowTag(int row);

    // Sets the arrow without raising ExpandButtonChange.
    void LockAndSet(bool open);
    bool ExpandBtnOpen() const;
    bool InExpandBtnChange() const { return pInExpandBtnChange; }

    // True while nothing may change the tree, its rows included (a build runs).
    std::function<bool()> RowsLocked;
    // The host's answers; false when unset.
    std::function<bool(const QString& key)> KeyDownInList;
    std::function<bool(int row, int column, bool value)> CellClicked;
    std::function<bool(QMimeData& data, int row)> DragRow;
    // The picture a row's drag shows; a null one leaves the system's.
    std::function<QPixmap(int row)> DragPicture;
    // The contextual menu's items, appended by the host to a menu that has its help item on top.
    std::function<bool(HCMenu& menu)> ShowContextualMenu;
    // The chosen item's caption. The help item opens the application's help itself.
    std::function<bool(const QString& caption)> HandleContextualMenuAction;

    // Reorders the selected row as a drop on a row does: into a chapter row, or above or below a
    // row under that row's parent. Answers whether the list took it.
    bool ReorderDrop(int row, PageListView::DropPlace place);

Q_SIGNALS:
    void Change();
    void DoubleClick();
    void TextBtnAction(const QString& caption);
    void ExpandButtonChange(bool value);
    void ExpandRow(int row);
    void CollapseRow(int row);
    // The contextual menu's help item was chosen.
    void HelpChosen();

protected:
    // A key that passed one of the buttons by is offered to the host as a key in the tree is.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ConnectList();
    void HandleViewSelection();
    void StartDrag(const QPoint& pressedAt);
    void ShowMenuAt(const QPoint& position);

    HierList* pList;
    ListBoxItemModel* pModel = nullptr;
    PageListView* pView = nullptr;
    LockingDisclosureArrow* pExpandBtn = nullptr;
    QLabel* pCaption = nullptr;
    QPushButton* pNewChapterBtn = nullptr;
    QPushButton* pNewPgBtn = nullptr;
    QPushButton* pEditBtn = nullptr;
    QPushButton* pDeleteBtn = nullptr;
    QPushButton* pRenameBtn = nullptr;
    bool pInExpandBtnChange = false;
    bool pSettingSelection = false;
    // What Change last reported, so that a row shifting under an expansion is no new selection.
    int pReportedRow = -1;
    FolderRefPtr pReportedNode;
};
