#pragma once

// The application as a screen reader sees it: its windows and the context menu that shows,
// without the hidden windows in which Qt Quick widgets (the help window's web view among them)
// draw. Those never show, yet Qt lists them among the application's windows under the name
// "Offscreen". Every window reads as a window or a dialog, by its title, also one built on a
// plain widget; every control keeps the role of its kind.

#include <QAccessibleApplication>
#include <QObjectList>

class AccessibleApplication final : public QAccessibleApplication {
public:
    // Must run before anything asks for the application's accessible interface.
    static void Install();

    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* child(int index) const override;

private:
    static QAccessibleInterface* Factory(const QString& className, QObject* object);
    // The objects that stand for the application's windows.
    static QObjectList Windows();
};
