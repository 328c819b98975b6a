#pragma once

// The about box: the product picture with the version and the rights line. Every About command
// opens another one; Close (Ctrl+W) closes it.

#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

class AppHost;
class QLabel;

class AboutWin final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    explicit AboutWin(AppHost& host, QWidget* parent = nullptr);

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    QLabel* vst = nullptr;
    QLabel* st = nullptr;

private:
    MenuHandlerTable pHandlers;
};
