#pragma once

// The application's open windows: each gets a serial id that is never given out again, so a
// closed window's id can never name a new one. The registry keeps the order in which windows
// were activated (Qt has no window z-order to ask), which windows are in the open-window
// dictionary, and the Window menu's list of window items.

#include "ui/AppHost.h"

#include <vector>

class WindowRegistry {
public:
    WindowId Register(RegisteredWindow* window, bool inWinDict);
    // Forgets the window: its registry entry, its place in the activation order and its Window
    // menu items.
    void Unregister(WindowId id);
    RegisteredWindow* Find(WindowId id) const;
    // Every registered window, in the order they were registered.
    std::vector<RegisteredWindow*> Windows() const;
    WindowId IdOf(const QWidget* widget) const;

    // The window came to the front.
    void Activated(WindowId id);
    // Registered windows, the most recently activated last.
    std::vector<WindowId> ActivationOrder() const { return pActivation; }

    // The page editors, in the order they were registered.
    std::vector<PageEditorWindow*> Editors() const;
    // The page editors, the most recently activated first.
    std::vector<PageEditorWindow*> EditorsFrontToBack() const;
    // The editor activated last, while it is open: once it closes there is none until another
    // editor is activated.
    PageEditorWindow* FrontEditor() const;

    // Page editors in the open-window dictionary with unsaved changes.
    int DirtyCount() const;

    // A new item at the end of the Window menu, its text taken now; a window added twice has
    // two items.
    void AddToWindowMenu(WindowId id);
    // Removes the window's first item; nothing when it has none.
    void RemoveFromWindowMenu(WindowId id);
    std::vector<WindowMenuEntry> WindowMenuEntries() const;

private:
    struct Entry {
        WindowId id = 0;
        RegisteredWindow* window = nullptr;
        bool inWinDict = false;
    };
    const Entry* EntryOf(WindowId id) const;

    WindowId pNextId = 1;
    std::vector<Entry> pEntries;
    std::vector<WindowId> pActivation;
    std::vector<WindowMenuEntry> pMenuItems;
    WindowId pFrontEditor = 0;
};
