#pragma once

// The floating "Color Palette": the chips of the shared colour list. A click on a chip colours
// the selection of the front page editor; a double-click gives the chip a new colour; Reset puts
// the built-in colours back and writes the colours file at once.

#include "ui/WinCheckWin.h"

class ColorPaletteCanvas;
class QPushButton;
class StyleTargetHost;
class UserPrompts;

class ColorPaletteWin final : public WinCheckWin {
    Q_OBJECT
public:
    ColorPaletteWin(UserPrompts& prompts, StyleTargetHost& target, QWidget* parent = nullptr);

    // Repaints the chips from the list.
    void reload();
    // In front and active, with the keys on the colours.
    void TakeFocus();
    void ResetBtn_Action();

    ColorPaletteCanvas* ColorCanvas() const { return pCanvas; }
    QPushButton* ResetBtn() const { return pReset; }

Q_SIGNALS:
    void Closed();

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;

private:
    UserPrompts& pPrompts;
    StyleTargetHost& pTarget;
    ColorPaletteCanvas* pCanvas = nullptr;
    QPushButton* pReset = nullptr;
};
