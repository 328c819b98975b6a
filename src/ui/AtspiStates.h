#pragma once

// The state changes that Qt's bridge to the desktop's accessibility bus leaves out. The bridge
// sends a change of the checked, active, enabled and focused states only; a tree row's expanded
// state is sent here, on the bridge's own connection and under the row's own path, so that a
// screen reader hears it as it hears the others. Nothing is sent while no reader listens.

class QAccessibleInterface;

namespace AtspiStates {

// The row item was expanded or collapsed.
void Expanded(QAccessibleInterface* item, bool expanded);

} // namespace AtspiStates
