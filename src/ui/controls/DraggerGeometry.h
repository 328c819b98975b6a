#pragma once

// The arithmetic of the splitter bar, over plain rectangles: where the bar and its two panes
// stand after binding, after a drag step and after the minimums are enforced. The bar widget
// reads its panes' bounds into it before each step and writes them back afterwards.

#include <QRect>

class DraggerGeometry {
public:
    // The three bounds, in one coordinate space.
    QRect bar;
    QRect left;
    QRect right;

    // true: the bar stands upright and moves left and right; false: it lies flat.
    bool Vertical = true;
    bool AllowDragging = false;
    qint32 LeftMin = 0;
    qint32 RightMin = 0;
    qint32 DragStart = 0;
    qint32 OldLeft = 0;
    qint32 OldRight = 0;
    qint32 RightStartWidth = 0;
    qint32 ROExtent = 0;
    bool bound = false;

    static constexpr qint32 kThickness = 8;
    // Distance between the left pane and the bar.
    static constexpr qint32 kLeftGap = 4;
    // Pointer distance from the middle of the bar within which the grip counts as near.
    static constexpr qint32 kGripReach = 10;

    // Binds the bar and places it after the left pane, the right pane after the bar.
    void Init(qint32 leftMin, qint32 rightMin);
    // Whether a press starts a drag; when it does, the drag start is recorded.
    bool Press();
    // A drag report with the pointer's offset along the drag axis from the bar's leading edge.
    void Drag(qint32 offset);
    // Finishes a move: resizes, enforces the minimums. Gives the bar's final position.
    qint32 HandleMove();
    // Moves the bar to a position; both panes change by the distance moved.
    void Move(qint32 position);
    void Setup();
    void AdjustObjects(qint32 position);
    void ResetHeight();
    void SetROExtent();
    void SetROWidth();

    // Half the bar's length, rounded down.
    qint32 GetCenter() const;
    // Whether a pointer at this offset along the bar is near the grip.
    bool NearGrip(qint32 offsetAlongBar) const;

    qint32 Position() const { return Start(bar); }
    qint32 Thickness() const { return Length(bar); }
    // Space after the bar before the right pane starts.
    qint32 RightGap() const { return Vertical ? 4 : 2; }

    qint32 Start(const QRect& r) const { return Vertical ? r.left() : r.top(); }
    qint32 Length(const QRect& r) const { return Vertical ? r.width() : r.height(); }
    qint32 CrossStart(const QRect& r) const { return Vertical ? r.top() : r.left(); }
    qint32 CrossLength(const QRect& r) const { return Vertical ? r.height() : r.width(); }
    // Moves the rectangle so that it starts there, keeping its length.
    void SetStart(QRect& r, qint32 start) const;
    // Keeps the start, changes the length.
    void SetLength(QRect& r, qint32 length) const;
    void SetCross(QRect& r, qint32 start, qint32 length) const;
};
