#pragma once

// The questions and alerts of a job on a worker thread, shown on the thread that made the relay
// by that thread's own prompts, while the worker waits for the answer. The showing thread never
// waits for the worker: when a job must stop (a quit), what is waiting is answered No at once and
// nothing more is shown. Called on the showing thread itself, the relay asks its prompts directly.

#include "foundation/UserPrompts.h"

#include <QObject>
#include <QVariant>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class PromptRelay final : public QObject, public UserPrompts {
    Q_OBJECT
public:
    // The prompts must outlive the relay; they are only called on the relay's thread. The relay
    // must outlive the calls made to it; a worker waiting in one when it goes is answered No.
    explicit PromptRelay(UserPrompts& shown, QObject* parent = nullptr);
    // Answers every question still waiting, so that no worker waits on a relay that is gone.
    ~PromptRelay() override;
    Q_DISABLE_COPY_MOVE(PromptRelay)

    // Answers every question waiting now with No, none chosen, no button, the empty text or
    // Cancel, and closes the dialog that shows one.
    void AnswerWaitingNo();
    // While refusing, questions are answered No without being shown and alerts are dropped.
    void SetRefusing(bool refusing);
    bool Refusing() const;
    // Whether a worker waits for an answer now.
    bool Waiting() const;

    void myAlert(const QString& message, bool beep) override;
    bool MyConfirm(const QString& message, bool beep) override;
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) override;
    qint32 Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
        const QString& cancel, const QString& alternate) override;
    QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength) override;
    QString GlossaryAsk(
        const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength) override;
    SaveChoice AskSaveChanges(const QString& message) override;
    qint32 ChooseFromList(const QString& prompt, const QStringList& items) override;
    QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) override;
    QString ChooseSaveFileFor(const SaveFileRequest& request) override;
    QString DataIndexSearchInit(const QStringList& files) override;
    void Beep() override;

Q_SIGNALS:
    // A worker's question has reached this thread and is about to be shown.
    void Asking();

private:
    struct Pending;
    using Ask = std::function<QVariant(UserPrompts& shown)>;

    // The answer of ask on the showing thread, or refusal when it is not shown.
    QVariant Relay(const Ask& ask, const QVariant& refusal);
    void Show(const std::shared_ptr<Pending>& pending, const Ask& ask);
    void Answer(Pending& pending, const QVariant& answer);

    UserPrompts& pShown;
    mutable std::mutex pMutex;
    std::vector<std::shared_ptr<Pending>> pPending;
    bool pRefusing = false;
    // The question on screen now, closed when it is answered No from here.
    bool pShowing = false;
};
