#include "windows/links/RoundRectPopArrow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RoundRectPopArrow::RoundRectPopArrow(QWidget* parent)
    : QAbstractButton(parent)
{
    // A click control: Tab passes it by.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("More"));
    connect(this, &QAbstractButton::pressed, this, &RoundRectPopArrow::Pressed);
}

void RoundRectPopArrow::mousePressEvent(QMouseEvent* event)
{
    pMousePress = true;
    QAbstractButton::mousePressEvent(event);
    pMousePress = false;
}

void RoundRectPopArrow::Pressed()
{
    repaint();
    if (!pMousePress) {
        // A reader's press hears back before the host's menu opens and runs its own loop.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT MouseDown();
                setDown(false);
            },
            Qt::QueuedConnection);
        return;
    }
    Q_EMIT MouseDown();
    // A menu the host popped up ran its own loop and took the release.
    if (!QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
        setDown(false);
}

void RoundRectPopArrow::showEvent(QShowEvent* event)
{
    const int side = Diameter > 0 ? Diameter : 15;
    setFixedSize(side, side);
    QAbstractButton::showEvent(event);
}

void RoundRectPopArrow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The arrow: a small triangle pointing down, grey while pressed.
    const qreal side = width();
    QPainterPath arrow;
    arrow.moveTo(side * 0.27, side * 0.38);
    arrow.lineTo(side * 0.73, side * 0.38);
    arrow.lineTo(side * 0.5, side * 0.68);
    arrow.closeSubpath();
    painter.fillPath(arrow, isDown() ? QColor(150, 150, 150) : QColor(40, 40, 40));
    painter.setPen(QColor(119, 119, 119));
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, height() - 1), 1.5, 1.5);
}
