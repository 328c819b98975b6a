#pragma once

// An application host for tests: it routes nothing, lists no recent items, windows or editors,
// never quits and shows no help. A test's host derives from it and overrides what the test watches; each one
// says how it keeps menu states.

#include "ui/AppHost.h"

class QuietAppHost : public AppHost {
public:
    void RefreshMenus(QWidget* /*window*/, MenuState& /*state*/) override { }
    bool RouteCommand(QWidget* /*window*/, const QString& /*name*/, int /*index*/) override { return false; }
    QStringList RecentItemsNewestFirst() const override { return {}; }
    void HandleCheckForUpdates(bool /*checkNow*/) override { }
    void OpenRecentItem(const QString& /*file*/) override { }
    std::vector<WindowMenuEntry> WindowMenuEntries() const override { return {}; }
    void ShowWindow(WindowId /*window*/) override { }
    WindowId RegisterWindow(RegisteredWindow* /*window*/, bool /*inWinDict*/) override { return 0; }
    void UnregisterWindow(WindowId /*window*/) override { }
    void AddToWindowMenu(WindowId /*window*/) override { }
    void RemoveFromWindowMenu(WindowId /*window*/) override { }
    void WindowActivated(WindowId /*window*/) override { }
    bool HasQuitInited() const override { return false; }
    bool IsQuitting() const override { return false; }
    bool HasWinDict() const override { return true; }
    void SetAbort() override { }
    void SetMainWin(QWidget* /*window*/) override { }
    void QuitApplication() override { }
    PageEditorWindow* OpenPage(const FolderRefPtr& /*node*/, std::shared_ptr<BookSettings> /*book*/) override
    {
        return nullptr;
    }
    PageEditorWindow* FrontEditor() const override { return nullptr; }
    QList<PageEditorWindow*> OpenEditors() const override { return {}; }
    QList<PageEditorWindow*> EditorsFrontToBack() const override { return {}; }
    bool CloseEditor(PageEditorWindow* /*editor*/) override { return true; }
    bool CloseAllTextWins() override { return true; }
    void AddToRecentItems(const QString& /*file*/) override { }
    void ShowAppHelp(const QString& /*pageID*/, const QString& /*anchor*/, const QString& /*third*/) override { }
    std::shared_ptr<const LibraryStore> Library() const override { return nullptr; }
};
