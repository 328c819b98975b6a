/*
 * Computes where a splitter bar and the panes on both sides of it stand, with one set of formulas
 * for upright and flat bars. Init places the bar and the right pane. A drag starts with Press,
 * which records the sizes through Setup; Drag then shifts the bar, and HandleMove resizes both
 * panes and enforces the minimums. AdjustObjects measures from the recorded state, so Setup must
 * run before a move.
 */
#include "ui/controls/DraggerGeometry.h"

#include <cstdlib>

void DraggerGeometry::SetStart(QRect& r, qint32 start) const
{
    if (Vertical)
        r.moveLeft(start);
    else
        r.moveTop(start);
}

void DraggerGeometry::SetLength(QRect& r, qint32 length) const
{
    if (Vertical)
        r.setWidth(length);
    else
        r.setHeight(length);
}

void DraggerGeometry::SetCross(QRect& r, qint32 start, qint32 length) const
{
    if (Vertical) {
        r.moveTop(start);
        r.setHeight(length);
    } else {
        r.moveLeft(start);
        r.setWidth(length);
    }
}

void DraggerGeometry::Init(qint32 leftMin, qint32 rightMin)
{
    // Set first, because the calls below do nothing while it is false.
    bound = true;
    LeftMin = leftMin;
    RightMin = rightMin;
    SetLength(bar, kThickness);
    SetStart(bar, Start(left) + Length(left) + kLeftGap);
    // The far edge must be recorded before SetROWidth moves the right pane's start. With an
    // upright bar, a left pane from 0 to 100 and a far edge of 300, the bar starts at 104 and the
    // right pane at 116, 184 wide.
    SetROExtent();
    SetROWidth();
    ResetHeight();
}

bool DraggerGeometry::Press()
{
    // A zero minimum on either side switches dragging off altogether.
    if (!bound || LeftMin == 0 || RightMin == 0)
        return false;
    AllowDragging = true;
    Setup();
    return true;
}

void DraggerGeometry::Drag(qint32 offset)
{
    SetStart(bar, Position() + offset);
    HandleMove();
}

qint32 DraggerGeometry::HandleMove()
{
    AllowDragging = false;
    const qint32 farEdge = OldRight + RightStartWidth;
    // The tests below need the resized panes. With LeftMin 100, a left pane at 0 of length 150 and
    // the bar at 154, a drag by -60 leaves 90, under 112, so the bar goes to 112 and the pane ends
    // at 108.
    AdjustObjects(Position());
    // When the panes are too short for both minimums the left pane keeps its own: the bar would
    // otherwise be pushed past the left pane's start.
    if (Length(left) < LeftMin + 12)
        Move(Start(left) + LeftMin + 12);
    else if (farEdge - Position() - Thickness() < RightMin)
        Move(farEdge - RightMin - Thickness() + 2);
    return Position();
}

void DraggerGeometry::Move(qint32 position)
{
    // Must precede SetStart: recorded afterwards, the distance moved would be 0.
    Setup();
    SetStart(bar, position);
    AdjustObjects(Position());
}

void DraggerGeometry::Setup()
{
    if (!bound)
        return;
    DragStart = Position();
    OldLeft = Length(left);
    OldRight = Start(right);
    RightStartWidth = Length(right);
    SetCross(bar, CrossStart(left), CrossLength(left));
}

void DraggerGeometry::AdjustObjects(qint32 position)
{
    if (!bound)
        return;
    // Start and length of the right pane change by opposite amounts, so its far edge stays put.
    const qint32 d = position - DragStart;
    SetLength(left, OldLeft + d);
    SetStart(right, OldRight + d);
    SetLength(right, RightStartWidth - d);
}

void DraggerGeometry::ResetHeight()
{
    if (bound)
        SetCross(bar, CrossStart(left), CrossLength(left));
}

void DraggerGeometry::SetROExtent()
{
    if (bound)
        ROExtent = Start(right) + Length(right);
}

void DraggerGeometry::SetROWidth()
{
    if (!bound)
        return;
    SetStart(right, Position() + Thickness() + RightGap());
    SetLength(right, ROExtent - Start(right));
}

qint32 DraggerGeometry::GetCenter() const { return (Vertical ? bar.height() : bar.width()) / 2; }

bool DraggerGeometry::NearGrip(qint32 offsetAlongBar) const
{
    // For a bar 100 long the middle is 50, and offsets 41 to 59 are near.
    return std::abs(offsetAlongBar - GetCenter()) < kGripReach;
}
