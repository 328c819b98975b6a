/*
 * Turns mouse events and host calls into moves of the bar and its two panes, leaving the
 * arithmetic to pGeometry. Each operation reads the widgets' present bounds, lets pGeometry change
 * them and writes them back, so layout changes made in between are taken in. Drags and HandleMove
 * end in Finish, which tells the host; Move, ResetHeight and SetROWidth emit none of the bar's own
 * signals.
 */
#include "ui/controls/ObjectDragger.h"

#include <QMouseEvent>
#include <QPainter>

ObjectDragger::ObjectDragger(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Splitter"));
}

void ObjectDragger::setVisible(bool visible)
{
    if (visible && !pOpened) {
        // Set before Open is emitted, so a handler that shows the bar again does not open it
        // twice. Vertical gets its default first, which lets the handler override it.
        pOpened = true;
        Vertical = true;
        grey = QColor(120, 120, 120);
        Q_EMIT Open();
    }
    QWidget::setVisible(visible);
}

bool ObjectDragger::Init(QObject* left, QObject* right, qint32 leftMin, qint32 rightMin)
{
    auto* leftWidget = qobject_cast<QWidget*>(left);
    auto* rightWidget = qobject_cast<QWidget*>(right);
    if (leftWidget == nullptr || rightWidget == nullptr)
        return false;
    LeftObj = leftWidget;
    RightObj = rightWidget;
    Read();
    pGeometry.Init(leftMin, rightMin);
    Write();
    return true;
}

void ObjectDragger::Read()
{
    pGeometry.Vertical = Vertical;
    pGeometry.bar = geometry();
    // The pane pointers turn null when their widgets are destroyed, and the binding then drops.
    // Read can clear bound but never sets it.
    pGeometry.bound = pGeometry.bound && LeftObj && RightObj;
    if (LeftObj)
        pGeometry.left = LeftObj->geometry();
    if (RightObj)
        pGeometry.right = RightObj->geometry();
}

void ObjectDragger::Write()
{
    setGeometry(pGeometry.bar);
    if (LeftObj)
        LeftObj->setGeometry(pGeometry.left);
    if (RightObj)
        RightObj->setGeometry(pGeometry.right);
}

void ObjectDragger::Move(qint32 position)
{
    Read();
    pGeometry.Move(position);
    Write();
}

void ObjectDragger::HandleMove()
{
    Read();
    pGeometry.HandleMove();
    Write();
    Finish();
}

void ObjectDragger::Finish()
{
    Q_EMIT GetLeft(Position());
    Q_EMIT Resized();
    update();
    Q_EMIT MouseUp();
}

void ObjectDragger::ResetHeight()
{
    Read();
    pGeometry.ResetHeight();
    Write();
}

void ObjectDragger::SetROWidth()
{
    Read();
    pGeometry.SetROWidth();
    Write();
}

void ObjectDragger::mousePressEvent(QMouseEvent* event)
{
    Read();
    // Press is asked only for the left button. A refused press is ignored, so that it can pass on
    // to the parent widget.
    if (event->button() != Qt::LeftButton || !pGeometry.Press()) {
        event->ignore();
        return;
    }
    Write();
    pPressed = true;
    update();
    event->accept();
}

void ObjectDragger::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!pPressed) {
        Read();
        // The grip test takes the coordinate along the bar's length, y for an upright bar, while
        // Drag takes the one across it, x.
        Q_EMIT ShowDraggable(pGeometry.NearGrip(Vertical ? at.y() : at.x()));
        return;
    }
    Read();
    // The position is relative to the bar, which itself moves with each Write, so it is not a
    // distance from the place of the press.
    pGeometry.Drag(Vertical ? at.x() : at.y());
    Write();
    Finish();
}

void ObjectDragger::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pPressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pPressed = false;
    HandleMove();
}

void ObjectDragger::enterEvent(QEnterEvent* /*event*/) { Q_EMIT MouseEnter(); }

void ObjectDragger::leaveEvent(QEvent* /*event*/)
{
    // The host sets the resize cursor on the bar; leaving gives the standard one back.
    unsetCursor();
    Q_EMIT MouseExit();
}

void ObjectDragger::paintEvent(QPaintEvent* /*event*/)
{
    QPainter g(this);
    const int w = width();
    const int h = height();
    if (ShowOval) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x66, 0x66, 0x66));
        // Centres a dot 6 pixels wide: in a bar 10 wide it starts at 2.
        g.drawEllipse(QRect((w - 6) / 2, (h - 6) / 2, 6, 6));
        return;
    }
    QColor lines = black;
    if (pGeometry.AllowDragging) {
        g.setPen(grey);
        g.drawRect(0, 0, w - 1, h - 1);
        lines = grey;
    }
    g.setPen(lines);
    const int cx = w / 2;
    const int cy = h / 2;
    if (Vertical) {
        // Two lines, one on each side of the centre; with cy at 50 they run from 44 to 56.
        g.drawLine(cx - 1, cy - 6, cx - 1, cy + 6);
        g.drawLine(cx + 1, cy - 6, cx + 1, cy + 6);
    } else {
        g.drawLine(cx - 6, cy - 1, cx + 6, cy - 1);
        g.drawLine(cx - 6, cy + 1, cx + 6, cy + 1);
    }
}
