/*
 * Each override hands its arguments unchanged to the same method of the inner prompts and returns
 * the answer as it came. The call leaves this object for good: what the inner prompts call on
 * themselves does not come back to an override in a derived class.
 */
#include "foundation/ForwardingPrompts.h"

void ForwardingPrompts::myAlert(const QString& message, bool beep) { pInner.myAlert(message, beep); }

bool ForwardingPrompts::MyConfirm(const QString& message, bool beep) { return pInner.MyConfirm(message, beep); }

bool ForwardingPrompts::MyConfirmExplained(const QString& message, const QString& explanation, bool beep)
{
    // Does not pass through MyConfirm here, so a class that overrides only MyConfirm does not see
    // these questions.
    return pInner.MyConfirmExplained(message, explanation, beep);
}

qint32 ForwardingPrompts::Alert(AlertTypes type, const QString& message, const QString& explanation,
    const QString& action, const QString& cancel, const QString& alternate)
{
    return pInner.Alert(type, message, explanation, action, cancel, alternate);
}

QString ForwardingPrompts::ask(
    const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
{
    return pInner.ask(prompt, defaultText, refused, maxLength);
}

QString ForwardingPrompts::GlossaryAsk(
    const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
{
    return pInner.GlossaryAsk(prompt, defaultText, refused, maxLength);
}

UserPrompts::SaveChoice ForwardingPrompts::AskSaveChanges(const QString& message)
{
    return pInner.AskSaveChanges(message);
}

qint32 ForwardingPrompts::ChooseFromList(const QString& prompt, const QStringList& items)
{
    return pInner.ChooseFromList(prompt, items);
}

QString ForwardingPrompts::ChooseSaveFile(const QString& prompt, const QString& suggestedName)
{
    return pInner.ChooseSaveFile(prompt, suggestedName);
}

QString ForwardingPrompts::ChooseSaveFileFor(const SaveFileRequest& request)
{
    // Likewise independent of ChooseSaveFile: a class that adds to every save question must
    // override both.
    return pInner.ChooseSaveFileFor(request);
}

QString ForwardingPrompts::DataIndexSearchInit(const QStringList& files) { return pInner.DataIndexSearchInit(files); }

void ForwardingPrompts::Beep() { pInner.Beep(); }
