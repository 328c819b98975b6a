// A window kept on the screens: put out of reach after it opened, it comes back when the screens
// change and when it was moved there (a dialog too); a window its own opening placed stays where it was put.

#include "ui/WinCheckWin.h"
#include "ui/dialogs/ModalTypeWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(WinCheckWin, AWindowOffTheScreensComesBackWhenTheScreensChange)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    const auto onScreen = [available](const QWidget& window) { return available.contains(window.geometry()); };

    WinCheckWin window(QStringLiteral("WinCheckWinTest"));
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(onScreen(window));

    // A screen added, and the available area of one that changed.
    const std::function<void()> changes[] = {
        [screen] { Q_EMIT qGuiApp->screenAdded(screen); },
        [screen, available] { Q_EMIT screen->availableGeometryChanged(available); },
    };
    for (const auto& change : changes) {
        window.move(available.right() + 2000, available.bottom() + 2000);
        QCoreApplication::processEvents();
        ASSERT_FALSE(onScreen(window)) << "the window must start out of reach";
        change();
        QTRY_VERIFY(onScreen(window));
    }
}

TEST(WinCheckWin, AWindowOrDialogMovedOutOfReachComesBack)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect whole = screen->geometry();
    WinCheckWin window(QStringLiteral("WinCheckWinTest"));
    ModalTypeWindow dialog;
    const QPoint outOfReach[] = {
        { whole.left() - 1000, whole.top() + 40 },
        { whole.right() + 1000, whole.top() + 40 },
        { whole.left() + 40, whole.top() - 1000 },
        { whole.left() + 40, whole.bottom() + 1000 },
    };
    for (QWidget* shown : { static_cast<QWidget*>(&window), static_cast<QWidget*>(&dialog) }) {
        SCOPED_TRACE(shown->metaObject()->className());
        shown->resize(300, 200);
        shown->show();
        for (const QPoint& place : outOfReach) {
            SCOPED_TRACE(place.x());
            SCOPED_TRACE(place.y());
            shown->move(place);
            QTRY_VERIFY(whole.intersects(shown->geometry()));
        }
    }
}

// A window whose own opening placed it keeps that place, though it has no stored bounds.
class PlacedWindow final : public WinCheckWin {
public:
    PlacedWindow()
        : WinCheckWin(QStringLiteral("PlacedWindowTest"))
    {
        AutoSizePosition = true;
    }

protected:
    void Open() override { setGeometry(60, 80, 300, 200); }
};

TEST(WinCheckWin, AWindowItsOpeningPlacedIsNotCentred)
{
    PlacedWindow placed;
    placed.show();
    EXPECT_EQ(placed.geometry().topLeft(), QPoint(60, 80));

    WinCheckWin unplaced(QStringLiteral("UnplacedWindowTest"));
    unplaced.resize(300, 200);
    unplaced.show();
    EXPECT_EQ(unplaced.geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
}

} // namespace
