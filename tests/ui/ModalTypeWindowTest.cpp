// Minimising: a window hears of it, a modal-type window's subclasses never do.

#include "ui/dialogs/ModalTypeWindow.h"
#include "ui/WinCheckWin.h"

#include <gtest/gtest.h>

namespace {

class CountingWindow final : public WinCheckWin {
public:
    CountingWindow()
        : WinCheckWin(QStringLiteral("CountingWindow"))
    {
    }
    int minimized = 0;

protected:
    void Minimize() override { ++minimized; }
};

class Dialog final : public ModalTypeWindow {
public:
    Dialog()
        : ModalTypeWindow(nullptr)
    {
    }
};

TEST(ModalTypeWindow, OnlyAnOrdinaryWindowHearsOfBeingMinimised)
{
    CountingWindow window;
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(window.minimized, 1);
    // Staying minimised is no second minimise; restoring and minimising again is.
    window.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    EXPECT_EQ(window.minimized, 1);
    window.setWindowState(Qt::WindowNoState);
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(window.minimized, 2);

    Dialog dialog;
    dialog.show();
    dialog.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(dialog.isMinimized());
}

} // namespace
