/*
 * Lets code on a worker thread put questions to prompts that live on the relay's thread. The
 * overrides wrap their prompt call in a lambda and give it to Relay with the value that stands for
 * a refusal. Relay queues Show to the relay's thread and blocks the worker until Answer marks the
 * question done, whether the answer came from the dialog or from AnswerWaitingNo. pMutex guards
 * the waiting list and the two flags, while a question's own mutex guards its result. Beep needs
 * no result and skips the wait.
 */
#include "windows/project/PromptRelay.h"

#include <QApplication>
#include <QDialog>
#include <QThread>

// The worker waits on the question's own lock, so that it never touches the relay once answered.
struct PromptRelay::Pending {
    std::mutex mutex;
    std::condition_variable answered;
    // Set once, under mutex. The first answer wins and a later one is dropped.
    bool done = false;
    QVariant answer;
    // What the worker gets when the question is not shown.
    QVariant refusal;
};

PromptRelay::PromptRelay(UserPrompts& shown, QObject* parent)
    : QObject(parent)
    , pShown(shown)
{
}

PromptRelay::~PromptRelay()
{
    // Refusing has to be on before the waiting questions are answered. In the other order a worker
    // could add a question in between, and its queued Show would be discarded with this object,
    // leaving it waiting for good.
    SetRefusing(true);
    AnswerWaitingNo();
}

void PromptRelay::SetRefusing(bool refusing)
{
    const std::lock_guard lock(pMutex);
    pRefusing = refusing;
}

bool PromptRelay::Refusing() const
{
    const std::lock_guard lock(pMutex);
    return pRefusing;
}

bool PromptRelay::Waiting() const
{
    const std::lock_guard lock(pMutex);
    return !pPending.empty();
}

void PromptRelay::AnswerWaitingNo()
{
    std::vector<std::shared_ptr<Pending>> waiting;
    bool showing = false;
    {
        // The list is taken out under the lock and answered after it is released, because Answer
        // locks pMutex itself and a std::mutex cannot be locked twice by one thread.
        const std::lock_guard lock(pMutex);
        waiting.swap(pPending);
        showing = pShowing;
    }
    for (const std::shared_ptr<Pending>& pending : waiting)
        Answer(*pending, pending->refusal);
    // The dialog's own answer would come too late; it goes away unanswered.
    if (showing) {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }
}

// Callers hold a shared_ptr to the question, so it stays valid here after it leaves the list and
// even if the worker has already returned. The two locks are taken one after the other, not
// nested.
void PromptRelay::Answer(Pending& pending, const QVariant& answer)
{
    {
        const std::lock_guard lock(pMutex);
        std::erase_if(pPending, [&pending](const std::shared_ptr<Pending>& p) { return p.get() == &pending; });
    }
    const std::lock_guard lock(pending.mutex);
    if (pending.done)
        return;
    pending.done = true;
    pending.answer = answer;
    pending.answered.notify_all();
}

void PromptRelay::Show(const std::shared_ptr<Pending>& pending, const Ask& ask)
{
    {
        const std::lock_guard lock(pending->mutex);
        // Answered while the event was still queued: the worker has gone on, so nothing is shown.
        if (pending->done)
            return;
    }
    {
        const std::lock_guard lock(pMutex);
        pShowing = true;
    }
    Q_EMIT Asking();
    // No lock is held here. A modal dialog runs its own event loop, from which AnswerWaitingNo may
    // be called, and that needs pMutex.
    const QVariant answer = ask(pShown);
    {
        const std::lock_guard lock(pMutex);
        pShowing = false;
    }
    Answer(*pending, answer);
}

QVariant PromptRelay::Relay(const Ask& ask, const QVariant& refusal)
{
    // On the relay's own thread a wait would block the very event loop that has to run Show.
    if (QThread::currentThread() == thread())
        return Refusing() ? refusal : ask(pShown);

    auto pending = std::make_shared<Pending>();
    pending->refusal = refusal;
    {
        const std::lock_guard lock(pMutex);
        // The test and the push share one lock, so a question is either refused here or found in
        // the list by an AnswerWaitingNo that follows SetRefusing(true).
        if (pRefusing)
            return refusal;
        pPending.push_back(pending);
        // Queued to this object: should the relay go first, its destructor has answered already.
        QMetaObject::invokeMethod(
            this, [this, pending, ask] { Show(pending, ask); }, Qt::QueuedConnection);
    }
    std::unique_lock lock(pending->mutex);
    // The predicate covers both spurious wake-ups and an answer that came before the wait began.
    pending->answered.wait(lock, [&pending] { return pending->done; });
    return pending->answer;
}

void PromptRelay::myAlert(const QString& message, bool beep)
{
    Relay(
        [message, beep](UserPrompts& shown) {
            shown.myAlert(message, beep);
            return QVariant();
        },
        QVariant());
}

bool PromptRelay::MyConfirm(const QString& message, bool beep)
{
    return Relay(
        [message, beep](UserPrompts& shown) { return QVariant(shown.MyConfirm(message, beep)); }, QVariant(false))
        .toBool();
}

bool PromptRelay::MyConfirmExplained(const QString& message, const QString& explanation, bool beep)
{
    return Relay([message, explanation, beep](
                     UserPrompts& shown) { return QVariant(shown.MyConfirmExplained(message, explanation, beep)); },
        QVariant(false))
        .toBool();
}

qint32 PromptRelay::Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
    const QString& cancel, const QString& alternate)
{
    return Relay(
        [=](UserPrompts& shown) {
            return QVariant(shown.Alert(type, message, explanation, action, cancel, alternate));
        },
        QVariant(kNoButton))
        .toInt();
}

QString PromptRelay::ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
{
    return Relay([=](UserPrompts& shown) { return QVariant(shown.ask(prompt, defaultText, refused, maxLength)); },
        QVariant(QString()))
        .toString();
}

QString PromptRelay::GlossaryAsk(
    const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
{
    return Relay(
        [=](UserPrompts& shown) { return QVariant(shown.GlossaryAsk(prompt, defaultText, refused, maxLength)); },
        QVariant(QString()))
        .toString();
}

UserPrompts::SaveChoice PromptRelay::AskSaveChanges(const QString& message)
{
    return SaveChoice(Relay([message](UserPrompts& shown) { return QVariant(int(shown.AskSaveChanges(message))); },
        QVariant(int(SaveChoice::Cancel)))
                          .toInt());
}

qint32 PromptRelay::ChooseFromList(const QString& prompt, const QStringList& items)
{
    return Relay(
        [prompt, items](UserPrompts& shown) { return QVariant(shown.ChooseFromList(prompt, items)); }, QVariant(-1))
        .toInt();
}

QString PromptRelay::ChooseSaveFile(const QString& prompt, const QString& suggestedName)
{
    return Relay(
        [prompt, suggestedName](UserPrompts& shown) { return QVariant(shown.ChooseSaveFile(prompt, suggestedName)); },
        QVariant(QString()))
        .toString();
}

QString PromptRelay::ChooseSaveFileFor(const SaveFileRequest& request)
{
    return Relay(
        [request](UserPrompts& shown) { return QVariant(shown.ChooseSaveFileFor(request)); }, QVariant(QString()))
        .toString();
}

QString PromptRelay::DataIndexSearchInit(const QStringList& files)
{
    return Relay(
        [files](UserPrompts& shown) { return QVariant(shown.DataIndexSearchInit(files)); }, QVariant(QString()))
        .toString();
}

void PromptRelay::Beep()
{
    if (QThread::currentThread() == thread()) {
        pShown.Beep();
        return;
    }
    // Nothing to answer: the worker goes on.
    QMetaObject::invokeMethod(
        this, [this] { pShown.Beep(); }, Qt::QueuedConnection);
}
