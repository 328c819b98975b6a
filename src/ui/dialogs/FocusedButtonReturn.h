#pragma once

// On this desktop Return and Enter press the push button that has the keyboard focus. A push
// button that is not auto-default ignores both keys and they travel up to its window; this
// filter on the window presses the focused button there, before the window's default button
// could take the key.

#include <QObject>

class QWidget;

class FocusedButtonReturn final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FocusedButtonReturn)
public:
    // Filters the keys that reach window; the filter lives as long as the window.
    static void Install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusedButtonReturn(QWidget* window);
};
