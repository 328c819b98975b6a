#pragma once

// A report as plain lines under a title, which the user saves as a text file or prints. Each
// build report opens its own; the translation run shows its errors in the shared one.

#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

#include <QStringList>

class AppHost;
class OKCancelCC;
class QPagedPaintDevice;
class QPlainTextEdit;
class UserPrompts;

class LogWindow final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
public:
    LogWindow(AppHost& host, UserPrompts& prompts, QWidget* parent = nullptr);

    // Shows the lines, joined by line ends, under the title, and brings the window to the front.
    void DisplayContentsWithTitle(const QStringList& lines, const QString& title);
    // Draws the report on the device's pages, each numbered at its foot.
    void PrintOn(QPagedPaintDevice& device) const;

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

    QPlainTextEdit* logFld = nullptr;
    OKCancelCC* btns = nullptr;

protected:
    void Open() override;

private:
    void SaveLog();
    void PrintLog();

    UserPrompts& pPrompts;
    MenuHandlerTable pHandlers;
};
