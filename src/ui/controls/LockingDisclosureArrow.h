#pragma once

// A disclosure triangle that code can set with a flag raised, so that the host's handler of
// Action can tell the program's change from the user's click.

#include <QToolButton>

class LockingDisclosureArrow : public QToolButton {
    Q_OBJECT
public:
    explicit LockingDisclosureArrow(QWidget* parent = nullptr);

    // Sets the triangle with locked raised for the while.
    void LockAndSet(bool value);
    // true: open.
    bool Value() const { return isChecked(); }
    void SetValue(bool value) { setChecked(value); }

    // True only while LockAndSet sets the triangle.
    bool locked = false;

Q_SIGNALS:
    // The triangle opened or closed, by a click or from code.
    void Action();

private:
    void ShowState(bool open);
};
