/*
 * Checks the arithmetic that stores window bounds as text and keeps windows within reach on one or
 * more screens. The functions get the screen rectangles as arguments, so the tables can describe
 * any layout without real displays. KeepOnScreens brings a window wholly onto a screen, while
 * WinCheck leaves it alone as long as a small part can still be reached.
 */
#include "ui/ScreenGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenGeometry, StoredBoundsText)
{
    struct Case {
        const char* text;
        std::optional<QRect> bounds;
    };
    // The text runs top;left;width;height, whereas QRect takes left first. A field that is no
    // number counts as 0, and any count of fields other than four gives no bounds.
    const Case cases[] = {
        { "44;100;712;596", QRect(100, 44, 712, 596) },
        // The top is at least twice the frame height.
        { "10;200;500;400", QRect(200, 44, 500, 400) },
        { "-5;-300;500;400", QRect(-300, 44, 500, 400) },
        { "a;b;c;d", QRect(0, 44, 0, 0) },
        { "44;100;712", std::nullopt },
        { "", std::nullopt },
        { "1;2;3;4;5", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // With a frame height of 22 the lowest top allowed is 2 * 22 = 44, so a stored 10, -5 or
        // "a" comes back as 44.
        EXPECT_EQ(ScreenGeometry::ParseBounds(QString::fromLatin1(c.text), 22), c.bounds);
    }
    EXPECT_EQ(ScreenGeometry::BoundsText(QRect(100, 44, 712, 596)), QStringLiteral("44;100;712;596"));
}

TEST(ScreenGeometry, WindowsAreBroughtBackOntoTheScreens)
{
    const QList<QRect> screens { QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 1024) };
    struct Case {
        QRect window;
        QRect expected;
    };
    // A window that sticks out moves just far enough to fit: at x 2600 and 700 wide it would end
    // at 3300, so it goes to 2720 - 700 = 2020. The oversized one ends on the second screen, which
    // covers more of it (1310720 pixels against 1296000).
    const Case cases[] = {
        // Wholly on a screen: unchanged.
        { QRect(100, 50, 700, 500), QRect(100, 50, 700, 500) },
        { QRect(1500, 100, 700, 500), QRect(1500, 100, 700, 500) },
        // Off every edge.
        { QRect(-690, 50, 700, 500), QRect(0, 50, 700, 500) },
        { QRect(2600, 50, 700, 500), QRect(2020, 50, 700, 500) },
        { QRect(100, -200, 700, 500), QRect(100, 0, 700, 500) },
        { QRect(100, 850, 700, 500), QRect(100, 400, 700, 500) },
        // Far away from all screens: onto the first; larger than the screen: shrunk to it.
        { QRect(9000, 9000, 700, 500), QRect(740, 400, 700, 500) },
        { QRect(0, 0, 3000, 2000), QRect(1440, 0, 1280, 1024) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenGeometry::KeepOnScreens(c.window, screens), c.expected) << c.window.x() << "," << c.window.y();
}

TEST(ScreenGeometry, TheScreenAWindowLiesOn)
{
    struct Case {
        const char* what;
        QList<QRect> screens;
        QPoint window;
        int expected;
    };
    const QList<QRect> sideBySide { QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 1024) };
    const QList<QRect> leftOfMain { QRect(0, 0, 1440, 900), QRect(-1280, 0, 1280, 1024) };
    const QList<QRect> stacked { QRect(0, 0, 1440, 900), QRect(0, 900, 1280, 1024) };
    // The answer is an index into the list, and 0 when the point lies on no screen. Screens may
    // have negative coordinates.
    const Case cases[] = {
        { "one screen", { QRect(0, 0, 1440, 900) }, QPoint(5000, 5000), 0 },
        { "second screen to the right", sideBySide, QPoint(1500, 100), 1 },
        { "main screen", sideBySide, QPoint(100, 100), 0 },
        { "at the left edge", sideBySide, QPoint(0, 100), 0 },
        { "second screen to the left", leftOfMain, QPoint(-300, 100), 1 },
        { "beyond every screen", sideBySide, QPoint(9000, 100), 0 },
        { "lower of two stacked", stacked, QPoint(100, 1000), 1 },
        { "upper of two stacked", stacked, QPoint(100, 200), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenGeometry::GetMyScreen(c.window, c.screens), c.expected) << c.what;
}

TEST(ScreenGeometry, AMovedWindowComesBackOnlyWhenItCanNoLongerBeReached)
{
    const QList<QRect> screens { QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 1024) };
    // The rectangle spans all screens: 1440 + 1280 = 2720 wide, and its bottom is the lower of 900
    // and 1024.
    const ScreenGeometry::ScreenRect rect = ScreenGeometry::ScreenRectOf(screens);
    EXPECT_EQ(rect.Left, 0);
    EXPECT_EQ(rect.Top, 0);
    EXPECT_EQ(rect.Width, 2720);
    EXPECT_EQ(rect.Bottom, 1024);
    const ScreenGeometry::ScreenArea main { screens.first(), 70 };
    struct Case {
        const char* what;
        QRect window;
        QPoint expected;
    };
    // Ten pixels have to remain. On the left -690 + 700 = 10 stays but -691 leaves 9 and comes
    // back; on the right the limit is 2720 - 10 = 2710, and below it is 1024 - 10 = 1014. Only the
    // offending coordinate changes, x to 70 or y to 60.
    const Case cases[] = {
        { "on a screen", QRect(100, 50, 700, 500), QPoint(100, 50) },
        { "mostly off the left, 10 pixels still on", QRect(-690, 50, 700, 500), QPoint(-690, 50) },
        { "less than 10 pixels on the left", QRect(-691, 50, 700, 500), QPoint(70, 50) },
        { "left edge 10 pixels from the far right", QRect(2710, 50, 700, 500), QPoint(2710, 50) },
        { "left edge within the last 10 pixels", QRect(2711, 50, 700, 500), QPoint(70, 50) },
        { "above the screens", QRect(100, -1, 700, 500), QPoint(100, 60) },
        { "below every screen", QRect(100, 1015, 700, 500), QPoint(100, 60) },
        { "low, its title bar still on", QRect(100, 1014, 700, 500), QPoint(100, 1014) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenGeometry::WinCheck(c.window, main, rect), c.expected) << c.what;
}

} // namespace
