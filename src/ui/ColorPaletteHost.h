#pragma once

// The floating colour palette, as the colour picker reaches it: after the picker hands a colour
// on, the palette repaints, so a chip edited in the picker shows there too.

class ColorPaletteHost {
public:
    virtual ~ColorPaletteHost() = default;
    // Repaints the open palette; nothing when none is open.
    virtual void ReloadColorPalette() = 0;
};
