#pragma once

// The modal "Colors" dialog: the chips of the shared colour list, with the current colour's chip
// highlighted. Every click on a coloured chip hands that colour to the control at once; Done or
// the close box ends the dialog.

#include "ui/dialogs/ModalTypeWindow.h"

#include "foundation/Color.h"

class ColorPaletteCanvas;
class ColorPaletteHost;
class ColorSettableControl;
class UserPrompts;

class ColorPickerDlg final : public ModalTypeWindow {
    Q_OBJECT
public:
    // The palette, when given, repaints after each colour handed on.
    ColorPickerDlg(UserPrompts& prompts, ColorPaletteHost* palette, QWidget* parent = nullptr);

    // Shows the dialog for the control's current colour; returns when it has closed.
    void init(Color color, ColorSettableControl* control);

    ColorPaletteCanvas* cPalette() const { return pPalette; }
    // Keeps the dialog's place for its next use.
    void done(int result) override;

private:
    void cPalette_ColorChoice(Color color);

    ColorPaletteCanvas* pPalette = nullptr;
    ColorPaletteHost* pHost = nullptr;
    ColorSettableControl* cntl = nullptr;
};
