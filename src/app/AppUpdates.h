#pragma once

// The application's side of the update check and the bug reporter: it opens the update window
// for an offer, the bug report window for a report, hands a checked installer to the desktop and
// quits for it.

#include "ui/UpdateHost.h"
#include "update/UpdaterEngine.h"
#include "update/ZVS_clsBugReporter.h"

#include <QPointer>

#include <functional>

class UpdateWindow;
class UserPrompts;

class AppUpdates final : public UpdaterEngineHost, public BugReportWindows, public UpdateHost {
public:
    // quit: the application's normal quit; openInstaller: the desktop's opening of a file, unless
    // given.
    AppUpdates(UserPrompts& prompts, std::function<void()> quit, bool webViewer,
        std::function<int(const QString& file)> openInstaller = {});
    ~AppUpdates() override;
    AppUpdates(const AppUpdates&) = delete;
    AppUpdates& operator=(const AppUpdates&) = delete;

    // The update window while it is open.
    UpdateWindow* Window() const;

    // UpdaterEngineHost.
    UserPrompts& Prompts() override { return pPrompts; }
    QString ShortVersion() const override;
    void ShowUpdateWindow(const UpdateOffer& offer) override;
    // BugReportWindows.
    void askToSend(const Names& names, const QString& summary, const QString& location, const QString& otherMessages,
        const QString& stack) override;
    // UpdateHost.
    int OpenInstaller(const QString& file) override;
    void QuitForUpdate() override;

private:
    UserPrompts& pPrompts;
    std::function<void()> pQuit;
    bool pWebViewer = false;
    std::function<int(const QString& file)> pOpenInstaller;
    QPointer<UpdateWindow> pWindow;
};
