#pragma once

// The sixteen chips of the shared colour list, two rows of eight 20-pixel squares. A click on a
// coloured chip chooses its colour; a double-click gives the chip a new colour (never black, chip
// 0, and never the link colour). White chips are empty and choose nothing.

#include "foundation/Color.h"

#include <QWidget>

#include <functional>
#include <optional>

class UserPrompts;

class ColorPaletteCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ColorPaletteCanvas(UserPrompts& prompts, QWidget* parent = nullptr);

    static constexpr int kChipSize = 20;
    // The chip under a point: the column, plus 8 below y = 20; the line y = 20 is the top row's.
    static int ClickChip(int x, int y);

    // Highlights the first of chips 1 to 15 holding the colour (none for black) and turns the
    // highlight on.
    void init(Color color);

    int inColorNum = -1;
    bool showSelectionHilite = false;

    // The colour dialog a chip edit opens; none when the writer cancels. Tests put their own.
    std::function<std::optional<Color>(Color current, QWidget* parent)> SelectColor;

    QSize sizeHint() const override { return { 8 * kChipSize, 2 * kChipSize }; }

    // What a screen reader reads of a chip: its colour, its place, and whether it is current.
    QString ChipReading(int index) const;
    int FocusChip() const { return pFocusChip; }

    // A chip by keyboard: choose and edit.
    void ChooseChip(int index);
    void EditChip(int index);

Q_SIGNALS:
    void ColorChoice(Color color);
    // A chip took a new colour.
    void ChipEdited(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateReading();

    UserPrompts& pPrompts;
    // The chip the keyboard stands on.
    int pFocusChip = 0;
};
