/*
 * Paints the status text and mirrors it to accessibility tools; SetText stores a changed text and
 * schedules the repaint that paintEvent carries out.
 */
#include "windows/preview/StatusCanvas.h"

#include <QPainter>

StatusCanvas::StatusCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Status"));
}

void StatusCanvas::SetText(const QString& value)
{
    if (value == pText)
        return;
    pText = value;
    // A screen reader reads the strip's text as its description.
    setAccessibleDescription(value);
    update();
}

void StatusCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawLine(0, 0, width(), 0);
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    // The y value is the text's baseline: 17 in a strip 23 high.
    painter.drawText(20, height() - 6, pText);
}
