// The project core's part in opening and closing rows: the expand arrow, the arrow keys, and
// finding a node's row.

#include "windows/project/ProjectCore.h"

#include "model/HierList.h"
#include "model/ModelContext.h"
#include "windows/project/ProjectCorePrompts.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// How often a long walk over the rows lets the window paint.
constexpr qint64 kYieldMilliseconds = 30;

QElapsedTimer& Clock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

} // namespace

bool ProjectCore::YieldNow()
{
    const qint64 now = Clock().elapsed();
    if (now - pLastYield < kYieldMilliseconds)
        return true;
    pLastYield = now;
    const std::weak_ptr<int> alive = pAlive;
    pView.Paint();
    return !alive.expired();
}

void ProjectCore::FindInList(const FolderRefPtr& node, bool /*flag*/)
{
    if (!node) {
        pPrompts->Beep();
        return;
    }
    FolderRefPtr parent = GetRefFromID(node->parent);
    if (!parent || node->isIndex) {
        SelectRow(0);
        return;
    }
    QList<FolderRefPtr> chain { parent };
    // A loop of parents in a damaged book ends the walk at the first repeat.
    while (!chain.constLast()->isIndex && chain.size() <= pContext.RefDict.Count()) {
        const FolderRefPtr above = GetRefFromID(chain.constLast()->parent);
        if (!above)
            break;
        chain.append(above);
    }
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        const int row = pList.FindRowByID((*it)->id);
        if (row < 0) {
            pPrompts->Beep();
            return;
        }
        pList.SetExpanded(row, true);
    }
    const int row = pList.FindRowByID(node->id);
    if (row < 0)
        return;
    SelectRow(row);
    CheckExpandBtn();
    pView.BringToFront();
}

void ProjectCore::ExpandButtonChange(bool open)
{
    if (open)
        ExpandRowsFrom(0);
    else
        CollapseRowsDownTo(1);
}

void ProjectCore::CollapseKey(bool all)
{
    if (all)
        CollapseRowsDownTo(1);
    else
        pList.SetExpanded(pList.ListIndex(), false);
    pView.ShowSelection();
    CheckExpandBtn();
}

void ProjectCore::ExpandKey(bool all)
{
    if (all)
        ExpandRowsFrom(0);
    else if (!TreeLocked())
        pList.SetExpanded(pList.ListIndex(), true);
    CheckExpandBtn();
}

void ProjectCore::ExpandRowsFrom(int first)
{
    // Expanding adds rows: the count is read anew at every step. A second walk started from an
    // event handled in between is refused.
    if (pWalking || TreeLocked())
        return;
    pWalking = true;
    HoldArrowCheck();
    for (int row = first; row < pList.ListCount(); ++row) {
        pList.SetExpanded(row, true);
        if (!YieldNow())
            return;
    }
    pWalking = false;
    ReleaseArrowCheck(false);
}

void ProjectCore::CollapseRowsDownTo(int last)
{
    if (pWalking || TreeLocked())
        return;
    pWalking = true;
    HoldArrowCheck();
    for (int row = pList.ListCount() - 1; row >= last; --row) {
        pList.SetExpanded(std::min(row, pList.ListCount() - 1), false);
        if (!YieldNow())
            return;
    }
    pWalking = false;
    ReleaseArrowCheck(false);
    pView.ShowSelection();
}

void ProjectCore::RowExpansionChanged()
{
    // Checking the arrow reads every row: a batch of rows has it done once, at its end.
    if (pArrowCheckHolds > 0)
        pArrowCheckDue = true;
    else
        CheckExpandBtn();
}

void ProjectCore::HoldArrowCheck() { ++pArrowCheckHolds; }

void ProjectCore::ReleaseArrowCheck(bool check)
{
    pArrowCheckDue = pArrowCheckDue || check;
    if (--pArrowCheckHolds == 0 && std::exchange(pArrowCheckDue, false))
        CheckExpandBtn();
}

void ProjectCore::CheckExpandBtn()
{
    const int count = pList.ListCount();
    bool allOpen = count > 0;
    for (int row = 0; row < count && allOpen; ++row) {
        const FolderRefPtr node = pList.RowTag(row);
        if (node && node->directory && !pList.Expanded(row))
            allOpen = false;
    }
    pView.ShowExpandArrow(count > 0, allOpen);
}

void ProjectCore::ExpandAll(bool value)
{
    if (pList.ListCount() == 0)
        return;
    if (pView.ExpandArrowOpen() == value) {
        // The arrow already shows the state; the rows may not all follow it.
        ExpandButtonChange(value);
        CheckExpandBtn();
        return;
    }
    pView.TurnExpandArrow(value);
}
