/*
 * Clears a view's current row when focus leaves and restores it from the selection when focus
 * returns. The selection itself stays untouched throughout, which is what makes the return
 * possible.
 */
#include "ui/CurrentRowFollowsFocus.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>

CurrentRowFollowsFocus::CurrentRowFollowsFocus(QAbstractItemView* view)
    : QObject(view)
    , pView(view)
{
}

void CurrentRowFollowsFocus::Install(QAbstractItemView* view)
{
    // The view is the filter's parent and deletes it.
    view->installEventFilter(new CurrentRowFollowsFocus(view));
}

bool CurrentRowFollowsFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Asked for at each event, since a view's selection model can be replaced.
    QItemSelectionModel* selection = pView->selectionModel();
    if (watched != pView || selection == nullptr)
        return false;
    // A menu of the list's own leaves its row current.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        selection->clearCurrentIndex();
    if (event->type() == QEvent::FocusIn && !selection->currentIndex().isValid()) {
        const QModelIndexList chosen = selection->selectedIndexes();
        if (!chosen.isEmpty())
            selection->setCurrentIndex(chosen.first(), QItemSelectionModel::NoUpdate);
    }
    // The view still handles the event itself, after the current row is set.
    return false;
}
