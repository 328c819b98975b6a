/*
 * Paints one stored colour and reports presses and colour choices through signals, with each
 * change of colour going through SetFillColor so that the picture and the accessible description
 * agree.
 */
#include "ui/controls/ColorRect.h"

#include "ui/AccessibleControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColorRect::ColorRect(QWidget* parent)
    : QWidget(parent)
{
    // Reached by Tab only; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    SetFillColor(Color());
}

void ColorRect::SetFillColor(Color color)
{
    pFill = color;
    setAccessibleDescription(AccessibleControls::ColorReading(color));
    update();
}

void ColorRect::HandleColorChoice(Color color)
{
    SetFillColor(color);
    // Raised after the fill is set, so a slot that reads FillColor gets the new colour.
    Q_EMIT SetColor(color);
}

void ColorRect::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QRgb(pFill.rgb)));
    painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(Qt::black));
    // A one-pixel outline reaches one pixel past the rectangle's size, so at 22 by 22 it needs a
    // 21 by 21 rectangle.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorRect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        Q_EMIT Pressed();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ColorRect::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT Pressed();
        return;
    }
    QWidget::keyPressEvent(event);
}
