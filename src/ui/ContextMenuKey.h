#pragma once

// Shift+F10 opens the contextual menu of the focused control, as the Menu key does: installed on
// the application, it turns the key into the same keyboard context-menu event. A menu opened
// from the keyboard shows with its first item current, as a menu bar's menus do, so that a
// screen reader reads an item at once.

#include <QObject>

class ContextMenuKey final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContextMenuKey)
public:
    explicit ContextMenuKey(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A keyboard context-menu event is being handled: the menu it shows starts on its first item.
    bool pFromKeyboard = false;
};
