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
    bool ok = false;
    const int value = text.left(end).toInt(&ok);
    return ok ? value : 0;
}

qint64 Area(const QRect& rect) { return rect.isValid() ? qint64(rect.width()) * rect.height() : 0; }

} // namespace

namespace ScreenGeometry {

std::optional<QRect> ParseBounds(const QString& text, int frameTop)
{
    const QStringList fields = text.split(u';');
    if (fields.size() != 4)
        return std::nullopt;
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
        if (shared > best) {
            best = shared;
            screen = candidate;
        }
    }
    QRect placed = window;
    placed.setWidth(std::clamp(window.width(), 1, screen.width()));
    placed.setHeight(std::clamp(window.height(), 1, screen.height()));
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}

} // namespace ScreenGeometry
