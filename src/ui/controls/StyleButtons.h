#pragma once

// The bold, italic and underline toggle buttons the style strips share: "B", "I" and "U" drawn
// in their own look, each named for screen readers.

#include <QToolButton>

namespace StyleButtons {

// The button of index 0 (bold), 1 (italic) or 2 (underline).
QToolButton* Make(int index, QWidget* parent);

} // namespace StyleButtons
