#pragma once

// Passes every prompt on to other prompts. A class that adds to a few of them derives from it
// and overrides only those.

#include "foundation/UserPrompts.h"

class ForwardingPrompts : public UserPrompts {
public:
    // The inner prompts must outlive this object.
    explicit ForwardingPrompts(UserPrompts& inner)
        : pInner(inner)
    {
    }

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

protected:
    UserPrompts& Inner() const { return pInner; }

private:
    UserPrompts& pInner;
};
