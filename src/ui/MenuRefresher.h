#pragma once

// Keeps the menu items' enabled state and captions current while no menu is open, so that a
// screen reader reads them as they are. Installed on the application, it refreshes the menu bar
// of every shown window shortly after a key, a click, a focus change or a window activation;
// bursts of input share one refresh.

#include <QObject>
#include <QTimer>

class MenuRefresher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuRefresher)
public:
    explicit MenuRefresher(QObject* parent = nullptr);

    // Refreshes every shown window's menu bar now, unless a dialog, a menu or a long job is
    // running: the refresh after them brings the items up to date.
    static void RefreshAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer pTimer;
};
