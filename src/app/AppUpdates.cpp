/*
 * Carries update offers, bug reports and installer launches from the update code to windows and
 * the desktop. The update window is kept and refilled by later offers while it is open, whereas a
 * report window lasts for one call. Quitting and, optionally, opening the installer are done
 * through functions given at construction.
 */
#include "app/AppUpdates.h"

#include "app/AppVersion.h"
#include "windows/update/UpdateWindow.h"
#include "windows/update/ZVS_winBugReporter.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

AppUpdates::AppUpdates(UserPrompts& prompts, std::function<void()> quit, bool webViewer,
    std::function<int(const QString& file)> openInstaller)
    : pPrompts(prompts)
    , pQuit(std::move(quit))
    , pWebViewer(webViewer)
    , pOpenInstaller(std::move(openInstaller))
{
}

// The window has no parent and holds a reference to this object, so it must go first. If it was
// already closed and deleted, the pointer is null and the delete does nothing.
AppUpdates::~AppUpdates() { delete pWindow.data(); }

UpdateWindow* AppUpdates::Window() const { return pWindow; }

QString AppUpdates::ShortVersion() const { return Globals::VersionString(); }

void AppUpdates::ShowUpdateWindow(const UpdateOffer& offer)
{
    if (pWindow == nullptr)
        pWindow = new UpdateWindow(pPrompts, *this, pWebViewer);
    pWindow->Init(offer.version, offer.notes, offer.downloadURL, offer.length, offer.checksum, offer.signature);
}

void AppUpdates::askToSend(const Names& names, const QString& summary, const QString& location,
    const QString& otherMessages, const QString& stack)
{
    ZVS_winBugReporter window(pPrompts);
    window.sCompanyName = names.sCompanyName;
    window.sProductName = names.sProductName;
    window.sEmailAddress = names.sEmailAddress;
    const AppVersion version = AppVersion::Current();
    window.sApplicationName = QCoreApplication::applicationName();
    window.MajorVersion = version.MajorVersion;
    window.MinorVersion = version.MinorVersion;
    window.BugVersion = version.BugVersion;
    window.askToSend(summary, location, otherMessages, stack);
}

// Without a given opener, the desktop's yes or no becomes 0 for success and 1 for failure.
int AppUpdates::OpenInstaller(const QString& file)
{
    if (pOpenInstaller)
        return pOpenInstaller(file);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file)) ? 0 : 1;
}

void AppUpdates::QuitForUpdate()
{
    if (pQuit)
        pQuit();
}
