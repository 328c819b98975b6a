#pragma once

// The project window's page list as a headless model: HierList fills a ListBoxModel from a
// book's page tree, reorders it by dragging, deletes from it and writes the tree back. A Qt
// view shows the rows and feeds the user's clicks and drops in.

#include "model/FolderRef.h"
#include "model/ListBoxModel.h"

#include <QList>
#include <QString>

#include <functional>

class BookSettings;
class Database;
struct ModelContext;

class HierList : public ListBoxModel {
public:
    explicit HierList(ModelContext* context = nullptr);
    // Leaves the context it is the page list of, so that nothing reaches it afterwards.
    ~HierList() override;

    // Events raised to the host.
    std::function<void(int row)> onCollapseRow;
    std::function<void(int row)> onExpandRow;
    std::function<void(const FolderRefPtr& node)> onNewFolderRef;
    std::function<void()> onOpen;
    // The tree was read again: its nodes are new ones.
    std::function<void()> onHierarchyLoaded;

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
    // True when the database is as the tree was read from it. When another program changed it,
    // the rows changed here are written unless the other program changed them too, which is
    // asked about, and the tree is read again (false, LastSaveStop). A replaced database file
    // has the book read again. Run by every tree save, and before any other write of its rows.
    // Without ask, rows changed both here and there are not asked about: nothing is written.
    bool MayWriteTree(bool ask = true);
    // Whether another program changed the database since the tree was read from it.
    bool ChangedElsewhere();
    // Whether a row of the tree holds a change not yet written.
    bool ChangedHere();
    // Why the last tree save wrote nothing itself although nothing failed: the database was
    // changed by another program, and this window's changes were written and the tree read
    // again (Merged), the tree was read again dropping the changes the other program made too
    // (Reloaded), or the user chose to save nothing (Cancelled).
    enum class SaveStop { None, Merged, Reloaded, Cancelled };
    SaveStop LastSaveStop() const { return pSaveStop; }
    // The row of the chapter that receives nodes for the id: the chapter's own row, the row of
    // the chapter that holds it, or 0.
    int FindParentRow(qint32 id);
    int FindRowByID(qint32 id) const;
    void LoadHierarchy(BookSettings* book);
    void NewRef(const FolderRefPtr& node);
    void ResetListSavedValues();
    void RestoreListState();
    void SaveAndRestore();
    bool SaveList(bool askAboutConflicts = true);
    void SaveListState();
    void ShowHierarchy(const FolderRefPtr& ref = nullptr);

    // The rows the row occupies together with its visible descendants.
    int CollapsedRowCount(int row) const;
    // Whether the view draws every cell text of the row in italics: the display name differs
    // from the stored name.
    bool CellTextPaint(int row, int column) const;
    // A mouse-down in the list; the modifier decides whether the drag that follows reorders.
    bool MouseDown(bool optionKey);

    // The count column of a chapter: "0 items", "1 items", "2 items".
    static QString ItemCount(const FolderRef& node);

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
    // Writes the rows changed here, then reads the tree again; false when the write failed.
    bool TakeInOutsideChange(const QList<FolderRefPtr>& changed);
    // The nodes' rows in one transaction; false, with nothing written, when one failed.
    bool WriteRows(const QList<FolderRefPtr>& nodes);
    void ReadTreeAgain();
    // What the tree was read from: the connection, its opening and its data version.
    const Database* pReadFrom = nullptr;
    quint64 pReadOpening = 0;
    qint64 pReadVersion = -1;
    // After a tree save: forgets what a save that failed inside its transaction wrote.
    void EndSave(bool rolledBackOnError);
    QString DisplayName(const FolderRef& node) const;
    // The row showing this very node; -1 when it has none.
    int RowOf(const FolderRefPtr& node) const;
    void RefreshItemCount(const FolderRefPtr& node);
    void ShareTopNode();
    void Beep() const;

    ModelContext* pContext;
    // The nodes the running tree save wrote.
    QList<FolderRefPtr> pWritten;
    SaveStop pSaveStop = SaveStop::None;
    BookSettings* book = nullptr;
    QString indexName;
    QList<qint32> pExpandedFolders;
    qint32 pScrollPosition = 0;
    qint32 pSelectedRow = 0;
    bool SaveError = false;
};
