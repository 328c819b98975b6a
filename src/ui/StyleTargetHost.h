#pragma once

// The page editor in front, as the style editors and the colour palette reach it: the style of
// its selection for the camera button, and the colour a palette chip gives its selection.

#include "foundation/Color.h"

#include <memory>

class StyleDef;

class StyleTargetHost {
public:
    virtual ~StyleTargetHost() = default;
    // Whether a page editor is open.
    virtual bool HasPageEditor() const = 0;
    // A new style describing the front editor's selection; null without one.
    virtual std::shared_ptr<StyleDef> FrontSelectionStyle() = 0;
    // Colours the front editor's selection, as one step to undo; false without an editor.
    virtual bool ColorFrontSelection(Color color) = 0;
};
