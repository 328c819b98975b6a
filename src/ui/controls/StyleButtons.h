#pragma once

// What the style strips share: the bold, italic and underline toggle buttons, "B", "I" and "U"
// drawn in their own look and named for screen readers, and the chips of their colour menus.

#include "foundation/Color.h"

#include <QIcon>
#include <QToolButton>

namespace StyleButtons {

// The button of index 0 (bold), 1 (italic) or 2 (underline).
QToolButton* Make(int index, QWidget* parent);

// A colour menu's chip: 16 x 16 pixels of the colour in a black frame.
QIcon MakeColorMenuIcon(Color color);

} // namespace StyleButtons
