#pragma once

// What windows ask of the application. The application implements it and registers itself, so
// that windows never include the application's headers.

#include "ui/BooksHost.h"
#include "ui/LibrariesHost.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct MenuBarDesc;
class MenuState;
class QWidget;

using WindowId = quint64;

// A window that the application lists in its registry and its Window menu.
class RegisteredWindow {
public:
    virtual ~RegisteredWindow() = default;
    virtual QWidget* Widget() = 0;
    // The text of its Window menu item, taken when the item is added.
    virtual QString WindowMenuText() const = 0;
    // A page editor with unsaved changes.
    virtual bool IsDirtyEditor() const { return false; }
};

// One item of the Window menu's list of open windows.
struct WindowMenuEntry {
    WindowId window = 0;
    QString text;
    bool dirty = false;
};

class AppHost : public BooksHost, public LibrariesHost {
public:
    virtual ~AppHost() = default;

    // Menus: the shared state of a bar, its refresh for the window whose bar is used, and the
    // routing of a chosen item.
    virtual MenuState& StateOf(const MenuBarDesc& bar) = 0;
    virtual void RefreshMenus(QWidget* window, MenuState& state) = 0;
    virtual bool RouteCommand(QWidget* window, const QString& name, int index) = 0;
    // The open windows of the Window menu and bringing one to the front.
    virtual std::vector<WindowMenuEntry> WindowMenuEntries() const = 0;
    virtual void ShowWindow(WindowId window) = 0;

    // The registry: a window gets a serial id that is never used again. Windows in the
    // open-window dictionary count for the unsaved-editor count.
    virtual WindowId RegisterWindow(RegisteredWindow* window, bool inWinDict) = 0;
    virtual void UnregisterWindow(WindowId window) = 0;
    virtual void AddToWindowMenu(WindowId window) = 0;
    virtual void RemoveFromWindowMenu(WindowId window) = 0;
    virtual void WindowActivated(WindowId window) = 0;

    // Start-up and quit state.
    virtual bool HasQuitInited() const = 0;
    virtual bool IsQuitting() const = 0;
    virtual bool HasWinDict() const = 0;
    virtual void SetAbort() = 0;
    // The project window records itself while it is open.
    virtual void SetMainWin(QWidget* window) = 0;
    // The application's quit sequence, as when the project window closes.
    virtual void QuitApplication() = 0;

    // Closes every page editor; false when one stays open.
    virtual bool CloseAllTextWins() = 0;
    virtual void ShowAppHelp(const QString& pageID, const QString& anchor, const QString& third) = 0;
    // The user's update check (the Help menu's and the preferences window's).
    virtual void HandleCheckForUpdates(bool checkNow) = 0;
};

// The application's host; null before the application has registered.
AppHost* App();
void SetAppHost(AppHost* host);
