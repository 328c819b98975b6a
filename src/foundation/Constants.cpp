/*
 * Replaces the whole palette, so a second call discards changes made to it; eight colours are
 * listed and white fills entries 8 to 15.
 */
#include "foundation/Constants.h"

namespace Constants {

void InitColors()
{
    gColors = {
        Color::FromRGB(0, 0, 0),
        Color::FromRGB(255, 0, 0),
        Color::FromRGB(0, 150, 17),
        Color::FromRGB(38, 38, 255),
        Color::FromRGB(216, 222, 7),
        Color::FromRGB(158, 8, 224),
        Color::FromRGB(130, 59, 13),
        Color::FromRGB(255, 150, 0),
    };
    while (gColors.size() < 16)
        gColors.append(Color::FromRGB(255, 255, 255));
}

} // namespace Constants
