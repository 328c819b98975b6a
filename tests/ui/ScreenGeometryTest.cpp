#include "ui/ScreenGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenGeometry, StoredBoundsText)
{
    struct Case {
        const char* text;
        std::optional<QRect> bounds;
    };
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

} // namespace
