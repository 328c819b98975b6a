#pragma once

// What a page editor needs of the project window: where a new editor goes, the page's row in the
// tree, and the saves of the tree and of every changed editor.

#include "model/FolderRef.h"

#include <QPoint>

#include <optional>

class PageEditorWindow;

class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // Where a new editor's window goes, one step from the editor opened before it, or none for
    // the first.
    virtual std::optional<QPoint> EditorOpened(PageEditorWindow* editor) = 0;
    // The editor opened or came to the front.
    virtual void EditorActivated(PageEditorWindow* editor) = 0;
    // Selects the page's row in the tree.
    virtual void FindInList(const FolderRefPtr& node) = 0;
    // Saves every changed editor, then the page tree.
    virtual void SaveAll() = 0;
    // A page was saved: marks the book changed, which saves the page tree at once.
    virtual void TreeChanged() = 0;
    // A page was saved: as TreeChanged, but the tree save asks nothing about other pages' rows.
    virtual void PageSaved() { TreeChanged(); }
    // A page was saved and its row put (back) into the book: as PageSaved, and the tree shows it.
    virtual void PageAddedToBook() { PageSaved(); }
    // A book is open: the tree shows its root.
    virtual bool HasBookRoot() const = 0;
    // A build reads the book's pages and tree: nothing may write them.
    virtual bool BookLocked() const = 0;
    // Saves the page tree and the book's document fonts; false when the tree was not saved.
    virtual bool SaveTree() = 0;
};
