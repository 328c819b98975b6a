#pragma once

// The core's questions answered by the application's dialogs (or by the answerer that tests
// install in their place).

#include "foundation/UserPrompts.h"

class DialogPrompts final : public UserPrompts {
public:
    void myAlert(const QString& message, bool beep) override;
    bool MyConfirm(const QString& message, bool beep) override;
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) override;
    qint32 ChooseFromList(const QString& prompt, const QStringList& items) override;
    QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) override;
    QString DataIndexSearchInit(const QStringList& files) override;
    void Beep() override;
};
