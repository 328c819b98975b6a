#pragma once

// The project window's decisions about its page tree that need no window: what a deletion
// takes, where a paste goes, which menu items are on, and where a new page editor opens.

#include "model/FolderRef.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <optional>

namespace PageTreeRules {

// The node and everything below it, each node before its children, and their ids as text.
struct DeletionSet {
    QList<FolderRefPtr> nodes;
    QStringList ids;
};
DeletionSet CollectDeletion(const FolderRefPtr& node);
// The question after a deletion, in the plural when the set holds more than one node.
QString TrashQuestion(const DeletionSet& set);

// Where a paste puts the cut node: the selected chapter, else the selected page's parent (the
// root for a top-level page). None when the node would go into itself or below itself.
std::optional<FolderRefPtr> PasteParent(
    const FolderRefPtr& root, const FolderRefPtr& selected, const FolderRefPtr& cut);
// Moves the node under the new parent at its end (the parent's MaxSort), leaving its old
// parent wherever in the tree that is. False, changing nothing, when the move would make a
// cycle.
bool PlaceUnder(const FolderRefPtr& root, const FolderRefPtr& parent, const FolderRefPtr& node);
// The node of the tree that holds the id among its children; null when none does.
FolderRefPtr ParentOf(const FolderRefPtr& root, qint32 id);

// What the project window's menu rules read.
struct MenuInputs {
    bool quitInited = false;
    bool booksListHasFocus = false;
    bool bookRowSelected = false;
    int pageRowCount = 0;
    int pageListIndex = -1;
    bool hasBook = false;
    bool findRequestHeld = false;
    // The current book's Apple Help settings.
    bool appleHelpTarget = false;
    bool appleBundle = false;
    bool hasTitle = false;
    bool hasDestFolder = false;
    // A build runs: nothing that changes the tree, the book or the libraries.
    bool building = false;
};
// Item name and state, in the order the rules set them; empty while the window quits.
QList<std::pair<QString, bool>> MenuStates(const MenuInputs& in);

// The position of a new page editor one step down and right of the previous one; the start of
// the available area on an axis where it would not fit. None for the first editor.
std::optional<QPoint> CascadePosition(const std::optional<QRect>& previous, const QSize& size, const QRect& available);

} // namespace PageTreeRules
