#pragma once

// Shift+F10 opens the contextual menu of the focused control, as the Menu key does: installed on
// the application, it turns the key into the same keyboard context-menu event.

#include <QObject>

class ContextMenuKey final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContextMenuKey)
public:
    explicit ContextMenuKey(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
