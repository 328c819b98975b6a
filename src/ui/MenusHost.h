#pragma once

// The application's menus, its Window menu with the registry of open windows, and its help, as
// windows reach them.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

struct MenuBarDesc;
class MenuState;
class PageEditorWindow;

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
    // The window as a page editor; null for every other window.
    virtual PageEditorWindow* AsPageEditor() { return nullptr; }
};

// One item of the Window menu's list of open windows: a registered window by its id, or another
// open window of the application (a palette, a report) by itself.
struct WindowMenuEntry {
    WindowId window = 0;
    QString text;
    bool dirty = false;
    QPointer<QWidget> widget;
};

class MenusHost {
public:
    virtual ~MenusHost() = default;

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

    // The application's help at a page and anchor.
    virtual void ShowAppHelp(const QString& pageID, const QString& anchor, const QString& third) = 0;
    // The user's update check (the Help menu's and the preferences window's).
    virtual void HandleCheckForUpdates(bool checkNow) = 0;
};
