/*
 * Answers the prompt interface by passing each question to the shared alert functions or to a
 * dialog built for that one call. The object's own state is just the source of the libraries,
 * which the glossary question asks afresh each time, so a store that is read or replaced later is
 * picked up without a new object.
 */
#include "ui/DialogPrompts.h"

#include "ui/AlertAskConfirmMethods.h"
#include "ui/dialogs/LoadSetWin.h"
#include "ui/dialogs/SaveConfirm.h"

#include <QApplication>

DialogPrompts::DialogPrompts(LibrarySource library)
    : pLibrary(std::move(library))
{
}

void DialogPrompts::myAlert(const QString& message, bool beep) { AlertAskConfirmMethods::myAlert(message, beep); }

bool DialogPrompts::MyConfirm(const QString& message, bool beep)
{
    return AlertAskConfirmMethods::MyConfirm(message, beep);
}

bool DialogPrompts::MyConfirmExplained(const QString& message, const QString& explanation, bool beep)
{
    // The same confirmation as the plain one, through the overload that takes an explanation.
    return AlertAskConfirmMethods::MyConfirm(message, explanation, beep);
}

qint32 DialogPrompts::Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
    const QString& cancel, const QString& alternate)
{
    return Globals::Alert(type, message, explanation, action, cancel, alternate, QApplication::activeWindow());
}

QString DialogPrompts::ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
{
    return AlertAskConfirmMethods::ask(prompt, defaultText, refused, maxLength);
}

QString DialogPrompts::GlossaryAsk(
    const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
{
    // Stands in for the glossary when there is no source or the source gives null, so the question
    // can still be asked, with an empty glossary.
    static const LibraryStore::EntryDict kNone;
    // The local shared pointer keeps the store alive until the answer is in, because a pointer to
    // its placeholder dictionary is handed on.
    const std::shared_ptr<const LibraryStore> library = pLibrary ? pLibrary() : nullptr;
    return AlertAskConfirmMethods::GlossaryAsk(library ? library->GlossaryDict : kNone,
        library ? &library->PlaceholderDict : nullptr, prompt, defaultText, refused, maxLength);
}

UserPrompts::SaveChoice DialogPrompts::AskSaveChanges(const QString& message)
{
    SaveConfirm dialog(QApplication::activeWindow());
    switch (dialog.init(message)) {
    case SaveConfirm::kSave:
        return SaveChoice::Save;
    case SaveConfirm::kDontSave:
        return SaveChoice::DontSave;
    // Any result other than the two save answers counts as Cancel, so an unexpected one neither
    // saves nor discards changes.
    default:
        return SaveChoice::Cancel;
    }
}

qint32 DialogPrompts::ChooseFromList(const QString& prompt, const QStringList& items)
{
    return AlertAskConfirmMethods::ChooseFromList(prompt, items);
}

QString DialogPrompts::ChooseSaveFile(const QString& prompt, const QString& suggestedName)
{
    return AlertAskConfirmMethods::ChooseSaveFile(prompt, suggestedName);
}

QString DialogPrompts::ChooseSaveFileFor(const SaveFileRequest& request)
{
    return AlertAskConfirmMethods::ChooseSaveFile(request);
}

QString DialogPrompts::DataIndexSearchInit(const QStringList& files)
{
    // The chooser lives for this one question, and its answer is returned by value.
    LoadSetWin chooser;
    return chooser.DataIndexSearchInit(files);
}

void DialogPrompts::Beep() { QApplication::beep(); }
