#pragma once

// A small square button drawn as a pop-up arrow in a thin grey frame with rounded corners. It
// tells its host when it is pressed, by the mouse or by a screen reader's press; while the mouse
// button is held the arrow is grey. It takes no keyboard focus.

#include <QAbstractButton>

class RoundRectPopArrow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit RoundRectPopArrow(QWidget* parent = nullptr);

    // The side of the square; 15 when 0 or less. Applied as the control opens.
    int Diameter = 0;
    bool MouseIsDown() const { return isDown(); }

Q_SIGNALS:
    void MouseDown();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Pressed();

    bool pMousePress = false;
};
