#pragma once

// How a screen reader reads the controls whose Qt interface reads them by what they hold rather
// than what they are for: a combo box with a label is named by its label (Qt names it by its
// value on this platform), and a colour well is a push button named for what it colours.

#include <QString>

class QAccessibleInterface;
class QObject;

namespace AccessibleControls {

void Install();
QAccessibleInterface* Factory(const QString& className, QObject* object);

} // namespace AccessibleControls
