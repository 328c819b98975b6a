/*
 * Turns stored text into window rectangles and back, and corrects positions that would leave a
 * window out of reach. All of it is plain arithmetic on rectangles passed in, with no state kept
 * between calls. Stored bounds are parsed without regard to the screens, so fitting them is a
 * separate step. The check for a moved window works on the combined extent of the screens, which
 * has to be computed first.
 */
#include "ui/ScreenGeometry.h"

#include <QStringList>

#include <algorithm>

namespace {

int LenientInt(const QString& text)
{
    // Reads a leading number as far as it goes; anything else is 0.
    qsizetype end = 0;
    if (end < text.size() && (text.at(end) == u'-' || text.at(end) == u'+'))
        ++end;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    // A lone sign, an empty text or a number too large for int fails here and gives 0; "12px"
    // gives 12.
    bool ok = false;
    const int value = text.left(end).toInt(&ok);
    return ok ? value : 0;
}

// 64-bit, so that large sides cannot overflow; rectangles that do not meet intersect to an invalid
// one, which counts as 0.
qint64 Area(const QRect& rect) { return rect.isValid() ? qint64(rect.width()) * rect.height() : 0; }

} // namespace

namespace ScreenGeometry {

std::optional<QRect> ParseBounds(const QString& text, int frameTop)
{
    const QStringList fields = text.split(u';');
    if (fields.size() != 4)
        return std::nullopt;
    // With a frameTop of 20, "10;50;800;600" gives top 40, left 50: the stored 10 is raised to 2 *
    // 20.
    const int top = std::max(LenientInt(fields.at(0).trimmed()), 2 * frameTop);
    return QRect(LenientInt(fields.at(1).trimmed()), top, LenientInt(fields.at(2).trimmed()),
        LenientInt(fields.at(3).trimmed()));
}

QString BoundsText(const QRect& rect)
{
    return QStringLiteral("%1;%2;%3;%4").arg(rect.top()).arg(rect.left()).arg(rect.width()).arg(rect.height());
}

QRect KeepOnScreens(const QRect& window, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return window;
    QRect screen = screens.first();
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        const qint64 shared = Area(candidate.intersected(window));
        // Strictly greater, so a tie keeps the earlier screen and a window on none of them keeps
        // the first.
        if (shared > best) {
            best = shared;
            screen = candidate;
        }
    }
    QRect placed = window;
    // The size is limited before the position: a window wider than the screen would otherwise give
    // the clamp below an upper bound under its lower one.
    placed.setWidth(std::clamp(window.width(), 1, screen.width()));
    placed.setHeight(std::clamp(window.height(), 1, screen.height()));
    // QRect's right() is left + width - 1, hence the + 1: on a screen 0 to 1919, a window 800 wide
    // may start at 1120 at most.
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}

ScreenRect ScreenRectOf(const QList<QRect>& screens)
{
    ScreenRect rect;
    for (const QRect& screen : screens) {
        rect.Left = std::min(rect.Left, screen.left());
        rect.Top = std::min(rect.Top, screen.top());
        rect.Width += screen.width();
        // Top plus height is one past the last row, unlike QRect's bottom().
        rect.Bottom = std::max(rect.Bottom, screen.top() + screen.height());
    }
    return rect;
}

int GetMyScreen(const QPoint& topLeft, const QList<QRect>& screens)
{
    if (screens.size() <= 1)
        return 0;
    bool sideBySide = false;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect& screen = screens.at(i);
        if ((i > 0 && screen.left() == screens.at(i - 1).width()) || std::abs(screen.left()) == screen.width())
            sideBySide = true;
    }
    const int position = sideBySide ? topLeft.x() : topLeft.y();
    int passed = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const int extent = sideBySide ? screens.at(i).width() : screens.at(i).height();
        // With screens 1920 and 1280 wide side by side, x 2000 is past the first and below 1920 +
        // 1280, so the index is 1.
        if ((position < 0 && position >= -passed) || (position > 0 && position < passed + extent))
            return int(i);
        passed += extent;
    }
    return 0;
}

QPoint WinCheck(const QRect& window, const ScreenArea& screen, const ScreenRect& rect)
{
    QPoint placed = window.topLeft();
    if (placed.x() + window.width() < rect.Left + 10)
        placed.setX(screen.availableLeft);
    if (rect.Left + rect.Width - 10 < placed.x())
        placed.setX(screen.availableLeft);
    // Below the lowest screen the title bar cannot be reached either.
    if (placed.y() < rect.Top || placed.y() > rect.Bottom - 10)
        placed.setY(screen.geometry.top() + 60);
    return placed;
}

} // namespace ScreenGeometry
