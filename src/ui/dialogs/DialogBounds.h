#pragma once

// The bounds of a dialog kept from one use to the next, under "<class>.<class>" in the window
// preferences as the windows keep theirs.

#include <QString>

class QWidget;

namespace DialogBounds {

// Puts the stored bounds back, kept on the screens; false when none are stored.
bool Restore(QWidget* dialog, const QString& className);
void Store(const QWidget* dialog, const QString& className);

} // namespace DialogBounds
