// A window kept on the screens: put out of reach after it opened, it comes back when the screens
// change.

#include "ui/WinCheckWin.h"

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

} // namespace
