#pragma once

// The project window's long jobs, one at a time: the book build and the whole-book RTF export,
// each on a worker thread. The worker's questions are shown on this thread by the window's
// prompts while the worker waits (PromptRelay), its progress arrives here by queued calls, and
// the end comes back here when the worker has finished. This thread never waits for the worker,
// except for a runner destroyed while a job still runs.
//
// While a job runs, the window leaves its book, tree and node cache alone (it turns the commands
// that change them off): the build reads the window's own tree and shares the book's database
// connection, on which it holds read transactions.

#include "export/BookBuild.h"
#include "rtf/SaveRTFThread.h"
#include "translation/TranslationMarkup.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class BusyScope;
class MenuState;
class Progress;
class PromptRelay;
class QThread;
class EditorsHost;
class ReportsHost;
class UserPrompts;
struct ModelContext;

class BuildRunner final : public QObject, private SaveAllToRTFHost {
    Q_OBJECT
public:
    // prompts: the window's own, shown on this thread; progress: the window's display. Both must
    // outlive the runner.
    BuildRunner(UserPrompts& prompts, Progress& progress, QObject* parent = nullptr);
    // A job still running is stopped and waited for.
    ~BuildRunner() override;
    Q_DISABLE_COPY_MOVE(BuildRunner)

    // Starts the build of params.book on a worker thread. The runner supplies the prompts, the
    // progress, the cancel flag and the report display; while the job runs, params.model's prompts
    // are the relay. held keeps what the params point to (the book, the libraries) alive until the
    // worker has finished. False, and nothing started, when a job runs already anywhere in the
    // process.
    bool StartBuild(BuildBookParams params, std::vector<std::shared_ptr<const void>> held = {});
    // Asks for the file and starts the whole-book RTF export of the context's book. The context
    // must outlive the job. False when nothing was started.
    bool StartSaveAllToRTF(const ModelContext& context, RTFPlaceholderTable placeholders);
    // Runs another long job of the window (the book-wide font update, the translation runs) on a
    // worker thread, as a build runs: work gets the relay's prompts, the queued progress and the
    // cancel flag, and while it runs model's prompts are the relay; done runs on this thread once
    // the worker has finished. False, and nothing started, without work or when a job runs already.
    using Job = std::function<void(UserPrompts& prompts, Progress& progress, const std::atomic_bool& cancel)>;
    bool StartJob(const QString& name, Job work, ModelContext* model = nullptr, std::function<void()> done = {});

    // Where a build's reports open; without it each report is shown as a message.
    void SetReports(ReportsHost* reports) { pReports = reports; }

    bool Running() const { return pRunning; }
    // Stops the running job at its next step; a question waiting for an answer gets No.
    void Cancel();
    // For a quit: stops the running job, answers every question No from now on, and runs quit on
    // this thread once the worker has finished; at once when nothing runs.
    void QuitWhenDone(std::function<void()> quit);
    bool Quitting() const { return bool(pQuit); }
    PromptRelay& Relay() const { return *pRelay; }

    // Before a build: the unsaved page editors' saves. With any, asks whether to save them all;
    // tries every one, and tells a failure. True when the build may go on.
    static bool SaveDirtyEditors(const std::vector<std::function<bool()>>& saves, UserPrompts& prompts);
    // The saves of the open editors with unsaved changes, the frontmost first.
    static std::vector<std::function<bool()>> DirtySaves(const EditorsHost& editors);
    // The menus while a job runs: only what leaves the book alone stays on (Quit and Help).
    static void EnableMenuItemsWhileRunning(MenuState& state);

Q_SIGNALS:
    void RunningChanged(bool running);
    // The build's result, once its worker has finished and its messages have been shown.
    void BuildFinished(const ExportToHTMLResult& result);

private:
    bool Begin();
    void End();
    void BuildEnded();
    void JobEnded();

    const ModelContext* MainWin() override { return pRTFContext; }
    RTFPlaceholderTable Placeholders() override { return pPlaceholders; }
    void SetWaitCursor(bool wait) override;
    std::function<QString(const QString& text, bool strip)> TranslationTags() const override
    {
        return Globals::ZOVConvertTranslationTags;
    }
    void JobThread(QThread* thread) override { pThread = thread; }
    // The arrow comes back once the whole-book RTF export has ended.
    void RestoreCursor();

    UserPrompts& pPrompts;
    Progress& pProgress;
    ReportsHost* pReports = nullptr;
    std::unique_ptr<PromptRelay> pRelay;
    std::unique_ptr<Progress> pProgressRelay;
    std::unique_ptr<BusyScope> pBusy;
    std::atomic_bool pCancel { false };
    bool pRunning = false;
    bool pWaitCursor = false;
    // The running build has opened a report window.
    bool pReported = false;
    std::function<void()> pQuit;

    QThread* pThread = nullptr;
    ModelContext* pModel = nullptr;
    UserPrompts* pModelPrompts = nullptr;
    std::shared_ptr<ExportToHTMLResult> pResult;
    std::shared_ptr<SaveRTFThread> pRTFJob;
    const ModelContext* pRTFContext = nullptr;
    RTFPlaceholderTable pPlaceholders;
    std::function<void()> pJobDone;
};
