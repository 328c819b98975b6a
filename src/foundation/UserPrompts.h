#pragma once

// The one way the headless core asks the user something or tells them something. The
// application answers with its dialogs, quillory-build on the console, the tests from a script.
// Whoever starts a job passes one in; the core never opens a dialog of its own.

#include <QString>
#include <QStringList>

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A message the user acknowledges; beep sounds the system beep first.
    virtual void myAlert(const QString& message, bool beep) = 0;
    // A Yes/No question; true for Yes.
    virtual bool MyConfirm(const QString& message, bool beep) = 0;
    // A Yes/No question with an explanation under the message; true for Yes.
    virtual bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) = 0;
    // One of the items, by its 0-based index; -1 when the user chooses none.
    virtual qint32 ChooseFromList(const QString& prompt, const QStringList& items) = 0;
    // A save dialog: the chosen path, or the empty text when the user cancels.
    virtual QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) = 0;
    // One of the book's index database files; the empty text when none is chosen.
    virtual QString DataIndexSearchInit(const QStringList& files) = 0;
    // The system beep.
    virtual void Beep() = 0;
};
