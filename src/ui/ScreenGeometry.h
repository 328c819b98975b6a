#pragma once

// The geometry of keeping windows on the screens, without a display: the stored bounds text and
// where a window must go so that all of it can be reached.

#include <QList>
#include <QRect>

#include <optional>

namespace ScreenGeometry {

// The stored "top;left;width;height" text as a rectangle; none unless there are exactly four
// fields. Fields that are not numbers read as 0; the top is at least twice the frame height.
std::optional<QRect> ParseBounds(const QString& text, int frameTop);
QString BoundsText(const QRect& rect);

// The rectangle moved (and, when larger than the screen, shrunk) so that every edge lies on one
// of the screens' available areas: the screen holding most of it, else the first.
QRect KeepOnScreens(const QRect& window, const QList<QRect>& screens);

// The screens that a moved window is tested against: their leftmost and topmost edges (never
// right of or below 0), their total width, and the lowest bottom edge of any of them.
struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Bottom = 0;
};
ScreenRect ScreenRectOf(const QList<QRect>& screens);

// The index of the screen on which a window at topLeft lies: screens side by side are told apart
// by the left edge, stacked ones by the top; 0 when none matches.
int GetMyScreen(const QPoint& topLeft, const QList<QRect>& screens);

// A screen's whole area and the left edge of the part that the desktop's own bars leave free.
struct ScreenArea {
    QRect geometry;
    int availableLeft = 0;
};
// Where a moved window's top-left goes: unchanged while it can be reached; back to its screen's
// free left edge once less than 10 pixels of it remain left of the screens or its left edge lies
// within 10 pixels of their far right; 60 pixels below its screen's top once its top lies above
// the screens or within 10 pixels of their lowest bottom.
QPoint WinCheck(const QRect& window, const ScreenArea& screen, const ScreenRect& rect);

} // namespace ScreenGeometry
