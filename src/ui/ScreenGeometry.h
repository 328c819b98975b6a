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

} // namespace ScreenGeometry
