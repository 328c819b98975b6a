#pragma once

// A small filled rectangle that shows one colour, the colour of the style or setting its host
// edits. The colour picker hands it a colour through ColorSettableControl. A press (mouse, or
// Space and Return from the keyboard) is reported to the host, which decides what it opens.

#include "foundation/Color.h"

#include <QWidget>

// A control that takes a colour a colour dialog hands it.
class ColorSettableControl {
public:
    virtual ~ColorSettableControl() = default;
    virtual void HandleColorChoice(Color color) = 0;
};

class ColorRect : public QWidget, public ColorSettableControl {
    Q_OBJECT
public:
    explicit ColorRect(QWidget* parent = nullptr);

    Color FillColor() const { return pFill; }
    // Shows the colour; no event.
    void SetFillColor(Color color);

    // As a click: reports the press to the host.
    void Press() { Q_EMIT Pressed(); }
    // Takes any colour, the link colour included, then raises SetColor.
    void HandleColorChoice(Color color) override;

    QSize sizeHint() const override { return { 22, 22 }; }

Q_SIGNALS:
    void SetColor(Color color);
    void Pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Color pFill;
};
