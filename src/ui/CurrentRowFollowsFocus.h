#pragma once

// A screen reader reads the current row of a list as focused, whether the list has the keys or
// not: a list that shows a current row while another control has the keys seems to share them.
// Installed on a list, it keeps a current row only while the list has the keys; they come back
// onto the selected row, not the first.

#include <QObject>

class QAbstractItemView;

class CurrentRowFollowsFocus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrentRowFollowsFocus)
public:
    static void Install(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CurrentRowFollowsFocus(QAbstractItemView* view);

    QAbstractItemView* pView;
};
