/*
 * Answers questions about the page tree, the menus and the place of a new editor from the
 * arguments alone; only PlaceUnder changes the tree. PasteParent picks a target and PlaceUnder
 * makes the move; both refuse, through Holds, a target inside the moved node, and both find a
 * node's present parent with ParentOf.
 */
#include "windows/project/PageTreeRules.h"

#include "ui/MenuCommands.h"

#include <algorithm>

namespace PageTreeRules {

namespace {

// Searches depth first and compares addresses, not ids: another object with the same id does not
// count as held. The subtree's own top node counts, so a node can't be put into itself.
bool Holds(const FolderRef& subtree, const FolderRef* node)
{
    if (&subtree == node)
        return true;
    return std::any_of(subtree.begin(), subtree.end(),
        [node](const auto& entry) { return entry.second && Holds(*entry.second, node); });
}

constexpr int kCascadeStep = 20;
constexpr int kLowestTop = 40;

} // namespace

// A null node gives an empty set. The ids are built from the filled node list, so both lists keep
// the same order and length.
DeletionSet CollectDeletion(const FolderRefPtr& node)
{
    DeletionSet set;
    if (!node)
        return set;
    node->HierarchyRefs(set.nodes);
    for (const FolderRefPtr& each : std::as_const(set.nodes))
        set.ids.append(QString::number(each->id));
    return set;
}

QString TrashQuestion(const DeletionSet& set)
{
    const QString s = set.nodes.size() > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("Would you like to move the source file") + s + QStringLiteral(" for the deleted page") + s
        + QStringLiteral(" to the trash?\n\nIf there are other Help books using this source folder, removing source "
                         "files could cause problems for them.");
}

// Looks among the root's own children first, then goes down into each chapter. The root itself has
// no parent here, so asking for its id gives null.
FolderRefPtr ParentOf(const FolderRefPtr& root, qint32 id)
{
    if (!root)
        return nullptr;
    // The key alone is not enough: the child under it must exist and carry the same id, and a node
    // with that id is not taken as its own parent.
    if (root->HasKey(id) && root->Value(id) && root->Value(id)->id == id && root->id != id)
        return root;
    for (const auto& entry : *root) {
        if (entry.second && entry.second->directory) {
            if (FolderRefPtr found = ParentOf(entry.second, id))
                return found;
        }
    }
    return nullptr;
}

std::optional<FolderRefPtr> PasteParent(const FolderRefPtr& root, const FolderRefPtr& selected, const FolderRefPtr& cut)
{
    if (!root || !selected || !cut)
        return std::nullopt;
    FolderRefPtr parent;
    // The root is also known by its id, so a selection that is another object for the same node
    // still yields the tree's own root.
    if (selected == root || selected->id == root->id || selected->directory)
        parent = selected->id == root->id ? root : selected;
    else
        parent = ParentOf(root, selected->id);
    // A selected page that is not in the tree has no parent, so there is no target. With a cut
    // chapter and one of its own pages selected, the parent is the cut chapter itself, which is
    // refused.
    if (!parent || Holds(*cut, parent.get()))
        return std::nullopt;
    return parent;
}

bool PlaceUnder(const FolderRefPtr& root, const FolderRefPtr& parent, const FolderRefPtr& node)
{
    if (!root || !parent || !node || Holds(*node, parent.get()))
        return false;
    // The node leaves its old parent before it joins the new one. When both are the same chapter,
    // a removal by id afterwards would take out the entry just set. A node not yet in the tree has
    // no old parent and is simply added.
    if (const FolderRefPtr old = ParentOf(root, node->id))
        old->Remove(node->id);
    node->sortOrder = parent->MaxSort();
    node->parent = parent->id;
    parent->SetValue(node->id, node);
    return true;
}

QList<std::pair<QString, bool>> MenuStates(const MenuInputs& in)
{
    QList<std::pair<QString, bool>> states;
    if (in.quitInited)
        return states;
    // Row 0 is left out as well as -1, which means no row: the edit items need a row below the
    // first.
    const bool pageRowPastIndex = in.pageListIndex > 0;
    const bool changeable = !in.building;
    states.append({ MenuCommands::kFileOpenHelpBook, true });
    states.append({ MenuCommands::kFileClose, in.booksListHasFocus && in.bookRowSelected && changeable });
    states.append({ MenuCommands::kFileImportXMLFolder, in.pageRowCount > 0 && changeable });
    states.append({ MenuCommands::kFileImportXMLPage, in.pageRowCount > 0 && changeable });
    states.append({ MenuCommands::kFileCreateAnchorsList, in.bookRowSelected && changeable });
    states.append({ MenuCommands::kFileTranslation, in.bookRowSelected && changeable });
    states.append({ MenuCommands::kFileEditHelpBookSettings, in.bookRowSelected && changeable });
    states.append({ MenuCommands::kEditCopy, pageRowPastIndex });
    states.append({ MenuCommands::kEditCut, pageRowPastIndex && changeable });
    states.append({ MenuCommands::kEditPaste, pageRowPastIndex && changeable });
    states.append({ MenuCommands::kEditDelete, pageRowPastIndex && changeable });
    states.append({ MenuCommands::kNewNewChapterItem, in.hasBook && changeable });
    states.append({ MenuCommands::kNewNewPageItem, in.hasBook && changeable });
    states.append({ MenuCommands::kFileExport, in.hasBook && changeable });
    states.append({ MenuCommands::kEditFind, in.hasBook });
    states.append({ MenuCommands::kEditFindAgain, in.findRequestHeld });
    states.append({ MenuCommands::kWindowShowAnchorsWindow, in.hasBook });
    states.append({ MenuCommands::kEditCopyInfoplistKeys,
        in.appleHelpTarget && !in.appleBundle && in.hasTitle && in.hasDestFolder });
    states.append({ MenuCommands::kViewExpandAll, in.pageRowCount > 0 && changeable });
    states.append({ MenuCommands::kViewCollapseAll, in.pageRowCount > 0 && changeable });
    return states;
}

// On a 1920 by 1080 area starting at 0, 0, a previous editor at 100, 500 and a new size of 800 by
// 600 give 120, 40: across, 100 + 800 + 20 fits, but down, 500 + 600 + 20 does not, so the top
// restarts at 0 and is then raised to kLowestTop.
std::optional<QPoint> CascadePosition(const std::optional<QRect>& previous, const QSize& size, const QRect& available)
{
    if (!previous)
        return std::nullopt;
    // Compared with the area's far edges, so that a screen that does not start at 0 cascades too.
    const int left = previous->left() + size.width() + kCascadeStep < available.left() + available.width()
        ? previous->left() + kCascadeStep
        : available.left();
    int top = previous->top() + size.height() + kCascadeStep < available.top() + available.height()
        ? previous->top() + kCascadeStep
        : available.top();
    top = std::max(top, kLowestTop);
    return QPoint(left, top);
}

} // namespace PageTreeRules
