#pragma once

#include "foundation/Color.h"

#include <QList>

namespace Constants {

// The predefined colours of the colour palette; one black entry until InitColors runs.
inline QList<Color> gColors { Color(0x000000) };

// Fills gColors with the sixteen predefined colours the application starts with.
void InitColors();

} // namespace Constants
