#pragma once

// The palettes float above the document windows: whenever a document window (the project
// window, a page editor, a preview) comes to the front, the open palettes are raised above it,
// so that neither the project window nor an editor covers them. A palette is a tool window of
// its own, which the window manager stacks as it stacks any other. Installed on the application.

#include <QObject>

class QWidget;

class FloatingWindows final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingWindows)
public:
    explicit FloatingWindows(QObject* parent = nullptr);

    // A tool window without an owner, which nothing else keeps above the document windows.
    static bool Floats(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
