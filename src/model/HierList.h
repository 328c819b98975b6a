#pragma once

// The project window's page list as a headless model. ListBoxModel keeps the rows of a
// hierarchical list box the way the window's list shows them (visible rows numbered from 0,
// folder rows whose children exist only while they are expanded); HierList fills it from a
// book's page tree, reorders it by dragging, deletes from it and writes the tree back. A Qt
// view shows the rows and feeds the user's clicks and drops in.

#include "model/FolderRef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class BookSettings;
class Database;
struct ModelContext;

class ListBoxModel {
public:
    enum class CellType { Default, Normal, CheckBox };

    ListBoxModel() = default;
    virtual ~ListBoxModel() = default;
    ListBoxModel(const ListBoxModel&) = delete;
    ListBoxModel& operator=(const ListBoxModel&) = delete;

    // Shape, set by the host when the list opens.
    bool Hierarchical = false;
    int ColumnCount() const { return pColumnCount; }
    void SetColumnCount(int count);
    QString ColumnWidths;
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
    static void Fit(std::vector<QString>& cells, int column);

    std::vector<Row> pRows;
    int pColumnCount = 1;
    QList<CellType> pColumnTypes;
    int pLastIndex = -1;
    int pListIndex = -1;
    int pScrollPosition = 0;
    // Where an expanding row puts the next child row, and at which level; -1 outside expansion.
    int pExpandInsertAt = -1;
    int pExpandIndent = 0;
};

class HierList : public ListBoxModel {
public:
    explicit HierList(ModelContext* context = nullptr);

    // Events raised to the host.
    std::function<void(int row)> onCollapseRow;
    std::function<void(int row)> onExpandRow;
    std::function<void(const FolderRefPtr& node)> onNewFolderRef;
    std::function<void()> onOpen;

    // Root node (index page) of the tree shown; the host may clear it.
    FolderRefPtr topNode;

    // The book is not owned: the project window's books list keeps it while it is shown.
    void SetBook(BookSettings* book);
    BookSettings* Book() const { return book; }
    QString IndexName() const { return indexName; }

    // The book's index page node, marked as the index; null without a book or a tree.
    FolderRefPtr BookRef();
    // A fresh, silent read of the book's tree: the root, then every chapter depth first.
    QList<FolderRefPtr> ChapterRefs(BookSettings* book);
    void DeleteRow(int row);
    // The row of the chapter that receives nodes for the id: the chapter's own row, the row of
    // the chapter that holds it, or 0.
    int FindParentRow(qint32 id);
    int FindRowByID(qint32 id) const;
    void LoadHierarchy(BookSettings* book);
    void NewRef(const FolderRefPtr& node);
    void ResetListSavedValues();
    void RestoreListState();
    void SaveAndRestore();
    bool SaveList();
    void SaveListState();
    void ShowHierarchy(const FolderRefPtr& ref = nullptr);

    // The rows the row occupies together with its visible descendants.
    int CollapsedRowCount(int row) const;
    // Whether the view draws every cell text of the row in italics: the display name differs
    // from the stored name.
    bool CellTextPaint(int row, int column) const;
    // A mouse-down in the list; the modifier decides whether the drag that follows reorders.
    bool MouseDown(bool optionKey);

protected:
    void OpenEvent() override;
    void ExpandRowEvent(int row) override;
    void CollapseRowEvent(int row) override;
    bool DragReorderRowsEvent(int newPosition, int parentRow) override;

private:
    Database* getDB() const;
    int getRefRow(qint32 id) const;
    void LoadChapterArr(const FolderRefPtr& node, QList<FolderRefPtr>& array);
    void DropOnCollapsedRow(int chapterRow, int movedRow);
    FolderRefPtr FindParentNode(const FolderRefPtr& start, qint32 id);
    void HandleDragReorderRows(int position, int parentRow);
    void ResetOrder();
    void SaveHierarchy();
    void SaveNode(const FolderRefPtr& node);
    QString DisplayName(const FolderRef& node) const;
    // The row showing this very node; -1 when it has none.
    int RowOf(const FolderRefPtr& node) const;
    void RefreshItemCount(const FolderRefPtr& node);
    QString ItemCount(const FolderRef& node) const;
    void ShareTopNode();
    void Beep() const;
    void Yield() const;

    ModelContext* pContext;
    BookSettings* book = nullptr;
    QString indexName;
    QList<qint32> pExpandedFolders;
    qint32 pScrollPosition = 0;
    qint32 pSelectedRow = 0;
    bool SaveError = false;
};
