#pragma once

// The core's questions answered by the application's dialogs. Tests answer with their own
// prompts instead.

#include "foundation/UserPrompts.h"
#include "model/LibraryStore.h"

#include <functional>
#include <memory>

class DialogPrompts final : public UserPrompts {
public:
    // Where GlossaryAsk takes its glossary from; null while the libraries are not read.
    using LibrarySource = std::function<std::shared_ptr<const LibraryStore>()>;

    explicit DialogPrompts(LibrarySource library = {});

    void myAlert(const QString& message, bool beep) override;
    bool MyConfirm(const QString& message, bool beep) override;
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) override;
    // Shown over the active window, which it blocks alone.
    qint32 Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
        const QString& cancel, const QString& alternate) override;
    QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength) override;
    QString GlossaryAsk(
        const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength) override;
    // The SaveConfirm dialog, over the active window.
    SaveChoice AskSaveChanges(const QString& message) override;
    qint32 ChooseFromList(const QString& prompt, const QStringList& items) override;
    QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) override;
    QString ChooseSaveFileFor(const SaveFileRequest& request) override;
    QString DataIndexSearchInit(const QStringList& files) override;
    void Beep() override;

private:
    LibrarySource pLibrary;
};
