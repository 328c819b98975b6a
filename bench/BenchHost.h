#pragma once

// The application host of the window benchmarks: only what the project window and a page
// editor ask while a book opens, expands and a page is edited.

#include "model/LibraryStore.h"
#include "ui/AppHost.h"
#include "ui/MenuState.h"

#include <map>
#include <memory>

// Only what the project window asks while a book opens and expands.
class BenchHost final : public AppHost {
public:
    MenuState& StateOf(const MenuBarDesc& bar) override
    {
        auto found = pStates.find(&bar);
        if (found == pStates.end())
            found = pStates.emplace(&bar, std::make_unique<MenuState>(bar)).first;
        return *found->second;
    }
    void RefreshMenus(QWidget*, MenuState&) override { }
    bool RouteCommand(QWidget*, const QString&, int) override { return false; }
    QStringList RecentItemsNewestFirst() const override { return {}; }
    void OpenRecentItem(const QString&) override { }
    std::vector<WindowMenuEntry> WindowMenuEntries() const override { return {}; }
    void ShowWindow(WindowId) override { }
    WindowId RegisterWindow(RegisteredWindow*, bool) override { return ++pLastId; }
    void UnregisterWindow(WindowId) override { }
    void AddToWindowMenu(WindowId) override { }
    void RemoveFromWindowMenu(WindowId) override { }
    void WindowActivated(WindowId) override { }
    bool HasQuitInited() const override { return false; }
    bool IsQuitting() const override { return false; }
    bool HasWinDict() const override { return true; }
    void SetAbort() override { }
    void SetMainWin(QWidget*) override { }
    void QuitApplication() override { }
    bool CloseAllTextWins() override { return true; }
    void AddToRecentItems(const QString&) override { }
    void ShowAppHelp(const QString&, const QString&, const QString&) override { }
    std::shared_ptr<const LibraryStore> Library() const override { return pLibrary; }
    void HandleCheckForUpdates(bool) override { }

private:
    std::map<const MenuBarDesc*, std::unique_ptr<MenuState>> pStates;
    std::shared_ptr<const LibraryStore> pLibrary = std::make_shared<LibraryStore>();
    WindowId pLastId = 0;
};
