#pragma once

// The project window: the list of open help books above the selected book's page tree, the main
// buttons, and a status strip. It owns the model context of the open book. Closing it quits the
// application.

#include "foundation/Progress.h"
#include "model/ModelContext.h"
#include "ui/AppHost.h"
#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AppHost;
class BookSettings;
class BuildRunner;
class FilesListContainer;
class HierList;
class ProgressDisplay;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeView;
class WindowMenuBar;

class winMain final : public WinCheckWin, public CommandTarget, public RegisteredWindow, public Progress {
    Q_OBJECT
public:
    explicit winMain(AppHost& host, QWidget* parent = nullptr);
    ~winMain() override;

    // Opens a book settings file, or selects it when it is listed already; with reload the
    // listed book's settings are replaced and the book is selected again.
    void HandleOpenFile(const QString& file, bool reload);
    // Loads the book of the selected row; false when the selection must go back.
    bool HandleFilesListChange();
    // Closes the selected book; with keepLastFile the next start reopens it. False when an
    // editor stayed open.
    bool CloseSrcFolder(bool keepLastFile);
    // Asks for a settings file and opens it.
    void OpenFile();
    // Saves the unsaved page editors, then builds the selected book for its target on a worker
    // thread; returns once the build has started. quiet skips the build's closing messages.
    void ExportFolder(bool quiet);
    // Writes the whole book into one RTF file on a worker thread.
    void SaveAllToRTF();
    // Whether a build or an export runs; the commands that change the book are off meanwhile.
    bool Building() const;
    BuildRunner& Builder() const { return *pBuild; }
    ProgressDisplay* progressDisplay() const { return pProgress; }

    std::shared_ptr<BookSettings> CurrentBook() const;
    bool HasBook() const;
    QString SelectedFileListing() const;
    // A book's row text: the settings file's name, then its source folder or that it is missing.
    static QString BookFileListing(const BookSettings& book);

    FilesListContainer* filesCont() const { return pFilesCont; }
    ModelContext& Context() { return pContext; }
    WindowId Id() const { return pId; }

    // The selected book's source folder; empty when none.
    QString SourceFolder;
    bool QuitInited = false;
    bool FolderClosing = false;
    bool Ignore = false;

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;
    // The progress display shows a long job's step and how far it has come; the empty step hides it.
    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override;

    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override { return windowTitle(); }

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Prompts;

    void BuildControls();
    void BindMenuHandlers();
    void ConnectControls();
    bool CancelClose();
    void CloseCurrentBook();
    void ShowProxyIcon(const QString& file);
    void SetTitle(const QString& title);
    void HandleListChange(int previousRow);
    void SetBookButtons(bool enabled);
    bool LoadPageTree(const std::shared_ptr<BookSettings>& book);
    // The saves of the page editors with unsaved changes, front window first.
    std::vector<std::function<bool()>> DirtyEditorSaves() const;
    void SetBuilding(bool building);

    AppHost& pHost;
    std::unique_ptr<Prompts> pPrompts;
    ModelContext pContext;
    // The selected book's page tree; shown once the page side of the window exists.
    std::unique_ptr<HierList> pPageList;
    // After the context and tree a job reads, so that it goes first: a running job is stopped and
    // waited for when the window goes.
    std::unique_ptr<BuildRunner> pBuild;
    // What was enabled before a job turned it off.
    std::vector<std::pair<QWidget*, bool>> pEnabledBeforeBuild;
    // The user agreed to quit while a build ran; the quit goes on once it has ended.
    bool pQuitConfirmed = false;
    MenuHandlerTable pHandlers;
    WindowId pId = 0;
    QString CurrentSource;

    FilesListContainer* pFilesCont = nullptr;
    QTreeView* pPageCont = nullptr;
    QPushButton* pNewBtn = nullptr;
    QPushButton* pOpenBtn = nullptr;
    QPushButton* pCloseBtn = nullptr;
    QPushButton* pExportBtn = nullptr;
    QPushButton* pSettingsBtn = nullptr;
    QToolButton* pHelpBtn = nullptr;
    QLabel* pInfo = nullptr;
    ProgressDisplay* pProgress = nullptr;
    WindowMenuBar* pMenuBar = nullptr;
};
