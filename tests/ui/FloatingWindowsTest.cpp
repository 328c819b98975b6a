// The palettes float above the document windows, but never above a question the application asks.

#include "DialogTestSupport.h"

#include "ui/AlertAskConfirmMethods.h"
#include "ui/FloatingWindows.h"
#include "ui/dialogs/Asker.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using DialogTestSupport::WhenShown;

namespace {

// The flag is read from the native window, not from the widget, so it shows what the window system
// was told. A palette that has no native window yet counts as not kept above.
bool KeptAbove(const QWidget& palette)
{
    return palette.windowHandle() != nullptr && palette.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(FloatingWindows, APaletteGivesWayToAModalQuestionAndFloatsAgainAfterIt)
{
    FloatingWindows floating;
    // Installed on the application object, the filter sees the events of the palette and of the
    // questions, though both are made after it.
    qApp->installEventFilter(&floating);
    QWidget front;
    front.setWindowTitle(QStringLiteral("Project"));
    front.show();
    front.activateWindow();
    // Activation is granted by the window system some time after the request, so the test polls
    // for it.
    QTRY_VERIFY(front.isActiveWindow());
    QWidget palette(nullptr, Qt::Tool);
    palette.setWindowTitle(QStringLiteral("Library Palette"));
    palette.show();
    QTRY_VERIFY(KeptAbove(palette));

    // Starts out true, so a question that never appears, and so never runs the check, fails the
    // test.
    bool aboveWhileAsked = true;
    const auto whileAsked = [&aboveWhileAsked, &palette] { aboveWhileAsked = KeptAbove(palette); };
    const std::function<void()> questions[] = {
        [&whileAsked] {
            // Set up before the question opens, because this handler is also what answers it:
            // without the click the question would stay open.
            WhenShown<Asker>([&whileAsked](Asker* shown) {
                whileAsked();
                shown->btns()->CancelBtn()->click();
            });
            Asker asker;
            asker.init(QString(), QStringLiteral("Page name?"), false);
        },
        [&whileAsked] {
            WhenShown<QMessageBox>([&whileAsked](QMessageBox* shown) {
                whileAsked();
                shown->buttons().constLast()->click();
            });
            AlertAskConfirmMethods::MyConfirm(QStringLiteral("Are you sure you want to delete this page?"), false);
        },
    };
    for (const std::function<void()>& ask : questions) {
        aboveWhileAsked = true;
        ask();
        EXPECT_FALSE(aboveWhileAsked);
        // Polled, since the palette may get its flag back only in a later turn of the event loop.
        QTRY_VERIFY(KeptAbove(palette));
    }
    qApp->removeEventFilter(&floating);
}

} // namespace

namespace {

// The splash window of the start-up floats above everything: a palette reopened meanwhile does
// not cover it, and floats once the splash has gone.
TEST(FloatingWindows, APaletteShownUnderTheSplashFloatsOnceTheSplashHasGone)
{
    FloatingWindows floating;
    qApp->installEventFilter(&floating);
    QWidget front;
    front.show();
    front.activateWindow();
    QTRY_VERIFY(front.isActiveWindow());
    auto* splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Closing the splash deletes it, so the pointer must not be used after close().
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    QWidget palette(nullptr, Qt::Tool);
    palette.show();
    // A fixed wait, because polling cannot show that something does not happen: the filter gets 50
    // ms in which it could wrongly raise the palette.
    QTest::qWait(50);
    EXPECT_FALSE(KeptAbove(palette));
    splash->close();
    QTRY_VERIFY(KeptAbove(palette));
    qApp->removeEventFilter(&floating);
}

} // namespace
