/*
 * Runs one long job at a time on a worker thread and brings its questions, progress and end back
 * to the runner's thread. Builds and generic jobs share a path: Begin claims the process-wide busy
 * scope, the model's prompts are swapped for the relay, the thread starts, and its finished signal
 * leads to BuildEnded or JobEnded, which undo the swap and call End. The RTF export reports
 * through the SaveAllToRTFHost overrides instead, with SetWaitCursor marking its start and its
 * end. Cancel, QuitWhenDone and the destructor stop whichever job is running.
 */
#include "windows/project/BuildRunner.h"

#include "foundation/BusyScope.h"
#include "foundation/Progress.h"
#include "model/ModelContext.h"
#include "platform/FilesAndFolders.h"
#include "platform/desktop/RevealFolder.h"
#include "ui/EditorsHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"
#include "ui/ReportsHost.h"
#include "windows/project/PromptRelay.h"

#include <QGuiApplication>
#include <QThread>
#include <QTimer>

namespace {

// A worker's reports, carried to the display on the runner's thread in the order they were made.
class QueuedProgress final : public Progress {
public:
    QueuedProgress(QObject* receiver, Progress& target)
        : pReceiver(receiver)
        , pTarget(target)
    {
    }
    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override
    {
        // The closure takes the target's address and copies of the strings, so it depends on
        // neither this object nor the worker's stack when it runs. Calls still queued are dropped
        // if the receiver is destroyed.
        Progress* target = &pTarget;
        QMetaObject::invokeMethod(
            pReceiver, [target, step, done, total, message] { target->ShowProgress(step, done, total, message); },
            Qt::QueuedConnection);
    }

private:
    QObject* pReceiver;
    Progress& pTarget;
};

// Turns off every command of the items and their submenus but Quit.
void DisableItems(MenuState& state, const std::vector<MenuItemDesc>& items)
{
    // Submenus are handled by recursion and are not disabled themselves, so a Quit nested inside
    // one stays reachable.
    for (const MenuItemDesc& item : items) {
        if (item.IsMenu()) {
            DisableItems(state, item.children);
            continue;
        }
        MenuItemState* itemState = state.Item(item.name, item.index);
        if (itemState != nullptr && item.name.compare(MenuCommands::kFileQuit, Qt::CaseInsensitive) != 0)
            itemState->enabled = false;
    }
}

} // namespace

BuildRunner::BuildRunner(UserPrompts& prompts, Progress& progress, QObject* parent)
    : QObject(parent)
    , pPrompts(prompts)
    , pProgress(progress)
    , pRelay(std::make_unique<PromptRelay>(prompts))
    , pProgressRelay(std::make_unique<QueuedProgress>(this, progress))
{
}

// Override cursors stack, so each one set needs exactly one restore. The exchange makes a second
// call do nothing.
void BuildRunner::RestoreCursor()
{
    if (std::exchange(pWaitCursor, false))
        QGuiApplication::restoreOverrideCursor();
}

BuildRunner::~BuildRunner()
{
    RestoreCursor();
    if (pThread == nullptr)
        return;
    // The worker reads what its owner is about to free: stop it and let it end first.
    pRelay->SetRefusing(true);
    // Refusing is switched on before the cancel, so a question raised afterwards is not left
    // waiting for this thread, which is about to block in wait().
    Cancel();
    pThread->wait();
    // Its end, already queued, must not reach a runner that is gone.
    delete pThread;
    if (pModel != nullptr)
        pModel->prompts = pModelPrompts;
}

bool BuildRunner::Begin()
{
    if (pRunning)
        return false;
    // One job at a time in the process; the worker yields to nothing.
    auto busy = std::make_unique<BusyScope>();
    if (!busy->Entered())
        return false;
    // The scope is kept only once it was entered; on failure the local one goes away with the
    // return. The cancel flag and the refusal left by an earlier job are cleared before a new
    // worker can see them.
    pBusy = std::move(busy);
    pCancel.store(false);
    pRelay->SetRefusing(false);
    return true;
}

// The busy scope and pRunning are released before the signal, so a slot of RunningChanged may
// start the next job. pQuit is emptied here, so callers that need Quitting() must read it first.
void BuildRunner::End()
{
    pThread = nullptr;
    pBusy.reset();
    pRunning = false;
    Q_EMIT RunningChanged(false);
    if (pQuit) {
        // After the worker's own end has unwound.
        QTimer::singleShot(0, this, [quit = std::exchange(pQuit, {})] { quit(); });
    }
}

bool BuildRunner::StartBuild(BuildBookParams params, std::vector<std::shared_ptr<const void>> held)
{
    if (!Begin())
        return false;
    PromptRelay* relay = pRelay.get();
    params.prompts = relay;
    params.progress = pProgressRelay.get();
    params.cancel = &pCancel;
    // Each report opens its own log window on this thread; the worker does not wait for it.
    if (ReportsHost* reports = pReports) {
        // The worker calls these two hooks, so each hops to the runner's thread before it touches
        // the reports host.
        params.closeStatus = [this, reports] {
            QMetaObject::invokeMethod(
                this, [reports] { reports->CloseStatus(); }, Qt::QueuedConnection);
        };
        params.showReport = [this, reports](const QStringList& lines, const QString& title) {
            QMetaObject::invokeMethod(
                this,
                [this, reports, lines, title] {
                    // Set on the runner's thread. Queued calls to one object keep their order, so
                    // the flag is in place before BuildEnded reads it.
                    pReported = true;
                    reports->ShowLog(lines, title);
                },
                Qt::QueuedConnection);
        };
    } else {
        params.showReport = [relay](const QStringList& lines, const QString& title) {
            relay->myAlert(title + QStringLiteral("\n\n") + lines.join(u'\n'), false);
        };
    }
    pModel = params.model;
    if (pModel != nullptr) {
        // Swapped before the thread starts, so that questions asked through the model also go to
        // the relay. BuildEnded or the destructor puts the old prompts back.
        pModelPrompts = pModel->prompts;
        pModel->prompts = relay;
    }
    pResult = std::make_shared<ExportToHTMLResult>();
    // held is not used in the body; capturing it keeps those objects alive as long as the thread's
    // function. The result is shared: the worker fills it and the runner reads it after the
    // finished signal.
    pThread = QThread::create(
        [params, result = pResult, held = std::move(held)] { *result = BookBuild::BuildBook(params); });
    pThread->setObjectName(QStringLiteral("BookBuild"));
    // Connected before the start, so that even a very short build is not missed. The signal comes
    // from the worker while the runner lives on this thread, so BuildEnded is queued to run here.
    connect(pThread, &QThread::finished, this, &BuildRunner::BuildEnded);
    pRunning = true;
    Q_EMIT RunningChanged(true);
    pThread->start();
    return true;
}

void BuildRunner::BuildEnded()
{
    delete pThread;
    if (pModel != nullptr)
        pModel->prompts = pModelPrompts;
    pModel = nullptr;
    // Result and quit state are taken out before End, which clears pQuit and may let a slot start
    // a new build that sets pResult again. A quit skips all the messages below.
    const ExportToHTMLResult result = *std::exchange(pResult, {});
    const bool quitting = Quitting();
    End();
    if (quitting)
        return;
    // A stop has been told by the build; steps that went on without their files are told here,
    // and so is what a cancel left in the emptied destination.
    if (result.status == ExportToHTMLResult::Status::Cancelled && result.partlyWritten)
        pPrompts.myAlert(result.reason, false);
    if (result.status == ExportToHTMLResult::Status::Built && !result.failures.isEmpty())
        pPrompts.myAlert(
            QStringLiteral("The book was built, but not everything could be written:\n") + result.failures.join(u'\n'),
            true);
    if (!result.revealItem.isEmpty())
        Globals::RevealFolder(result.revealItem);
    // The build's end question has closed: the report opened behind it comes in front.
    if (std::exchange(pReported, false) && pReports != nullptr)
        pReports->FrontLatestLog();
    Q_EMIT BuildFinished(result);
}

bool BuildRunner::StartJob(const QString& name, Job work, ModelContext* model, std::function<void()> done)
{
    // Empty work is turned away before Begin, so the busy scope is not claimed for nothing.
    if (!work || !Begin())
        return false;
    PromptRelay* relay = pRelay.get();
    Progress* progress = pProgressRelay.get();
    const std::atomic_bool* cancel = &pCancel;
    pModel = model;
    if (pModel != nullptr) {
        pModelPrompts = pModel->prompts;
        pModel->prompts = relay;
    }
    pJobDone = std::move(done);
    pThread = QThread::create([work = std::move(work), relay, progress, cancel] { work(*relay, *progress, *cancel); });
    pThread->setObjectName(name);
    connect(pThread, &QThread::finished, this, &BuildRunner::JobEnded);
    pRunning = true;
    Q_EMIT RunningChanged(true);
    pThread->start();
    return true;
}

void BuildRunner::JobEnded()
{
    delete pThread;
    if (pModel != nullptr)
        pModel->prompts = pModelPrompts;
    pModel = nullptr;
    // Moved out first and called after End, so done may itself start another job.
    std::function<void()> done = std::exchange(pJobDone, {});
    const bool quitting = Quitting();
    End();
    if (!quitting && done)
        done();
}

bool BuildRunner::StartSaveAllToRTF(const ModelContext& context, RTFPlaceholderTable placeholders)
{
    if (!Begin())
        return false;
    // SaveAllToRTF gets this runner as its host and can ask for the context and placeholders
    // through MainWin and Placeholders, so both are set before the call.
    pRTFContext = &context;
    pPlaceholders = std::move(placeholders);
    pRTFJob = SaveAllToRTF(*this, *pRelay, pProgress);
    pPlaceholders = {};
    if (pRTFJob == nullptr) {
        // No job was created, so the scope is released directly; End would also send
        // RunningChanged(false).
        pBusy.reset();
        pRTFContext = nullptr;
        return false;
    }
    return true;
}

// For the RTF export this callback is also the job's start and end: true marks the runner as
// running, false drops the job and its context and then calls End. Repeated calls with true set
// the cursor once.
void BuildRunner::SetWaitCursor(bool wait)
{
    if (wait) {
        if (!pWaitCursor)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        pWaitCursor = true;
        pRunning = true;
        Q_EMIT RunningChanged(true);
        return;
    }
    RestoreCursor();
    // Its thread deletes itself.
    pRTFJob.reset();
    pRTFContext = nullptr;
    End();
}

// The flag stops builds and generic jobs, while the RTF job has its own Cancel. Waiting questions
// are answered last, so a worker that wakes up finds the cancel already set.
void BuildRunner::Cancel()
{
    pCancel.store(true);
    if (pRTFJob != nullptr)
        pRTFJob->Cancel();
    pRelay->AnswerWaitingNo();
}

void BuildRunner::QuitWhenDone(std::function<void()> quit)
{
    if (!pRunning) {
        quit();
        return;
    }
    // Stored before the cancel, so that BuildEnded and JobEnded see Quitting() and skip their
    // messages and the done callback. End then runs quit from the event loop.
    pQuit = std::move(quit);
    pRelay->SetRefusing(true);
    Cancel();
}

bool BuildRunner::SaveDirtyEditors(const std::vector<std::function<bool()>>& saves, UserPrompts& prompts)
{
    if (saves.empty())
        return true;
    if (!prompts.MyConfirm(QStringLiteral("Quillory needs to save changes to all open text editing windows before "
                                          "exporting. Would you like to continue?"),
            true))
        return false;
    bool failed = false;
    // A failed save does not end the loop, so the other editors still get theirs. The yield
    // between saves lets pending events run.
    for (const std::function<bool()>& save : saves) {
        if (!save())
            failed = true;
        BusyScope::Yield();
    }
    if (failed) {
        prompts.myAlert(QStringLiteral("There was a problem saving changes to a page. Please save changes manually "
                                       "and try exporting again."),
            true);
        return false;
    }
    return true;
}

std::vector<std::function<bool()>> BuildRunner::DirtySaves(const EditorsHost& editors)
{
    std::vector<std::function<bool()>> saves;
    // The editor pointer is looked up among the open editors before it is used, and one that has
    // closed counts as saved. The closures hold the host by reference, so it must outlive the
    // list.
    for (PageEditorWindow* editor : editors.EditorsFrontToBack()) {
        // A save may run the event loop: an editor that closed meanwhile is passed over.
        if (editor->IsDirty())
            saves.emplace_back(
                [&editors, editor] { return !editors.OpenEditors().contains(editor) || editor->SaveFile(); });
    }
    return saves;
}

// This only turns items off; it does not turn them on again after the job. The Help menu is passed
// over whole, while Quit is spared inside DisableItems.
void BuildRunner::EnableMenuItemsWhileRunning(MenuState& state)
{
    for (const MenuItemDesc& menu : state.Bar().menus) {
        if (menu.name.compare(MenuCommands::kHelpMenu, Qt::CaseInsensitive) != 0)
            DisableItems(state, menu.children);
    }
}
