#pragma once

// The one way the headless core asks the user something or tells them something. The
// application answers with its dialogs, quillory-build on the console, the tests from a script.
// Whoever starts a job passes one in; the core never opens a dialog of its own.

#include <QDir>
#include <QString>
#include <QStringList>

// A save dialog with all it shows: its prompt, its title, the folder it starts in, the name it
// suggests and the file types it offers ("Name (*.ext)"; empty: every file).
struct SaveFileRequest {
    QString prompt;
    QString title;
    QString folder;
    QString suggestedName;
    QString filter;
};

class UserPrompts {
public:
    // The icon of an alert with buttons.
    enum class AlertTypes { Stop = 0, Note = 1, Caution = 2, None = 3, Question = 4 };
    // What Alert returns: the button pressed, or none.
    static constexpr qint32 kNoButton = 0;
    static constexpr qint32 kActionButton = 1;
    static constexpr qint32 kCancelButton = 2;
    static constexpr qint32 kAlternateButton = 3;
    // The answer to the question asked before changes are closed away.
    enum class SaveChoice { Save, DontSave, Cancel };

    virtual ~UserPrompts() = default;

    // A message the user acknowledges; beep sounds the system beep first.
    virtual void myAlert(const QString& message, bool beep) = 0;
    // A Yes/No question; true for Yes.
    virtual bool MyConfirm(const QString& message, bool beep) = 0;
    // A Yes/No question with an explanation under the message; true for Yes.
    virtual bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) = 0;
    // An alert with up to three buttons of any caption; an empty cancel or alternate caption
    // leaves that button out. One of the k...Button values.
    virtual qint32 Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
        const QString& cancel, const QString& alternate)
        = 0;
    // One line of text, starting as defaultText; the empty text when the user cancels. The
    // refused characters cannot be typed, nor more than maxLength of them (0 for no limit).
    virtual QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
        = 0;
    // As ask, in a field that expands the abbreviations of the application's glossary.
    virtual QString GlossaryAsk(
        const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength)
        = 0;
    // Save, Don't Save or Cancel, before something changed is closed.
    virtual SaveChoice AskSaveChanges(const QString& message) = 0;
    // One of the items, by its 0-based index; -1 when the user chooses none.
    virtual qint32 ChooseFromList(const QString& prompt, const QStringList& items) = 0;
    // A save dialog: the chosen path, or the empty text when the user cancels.
    virtual QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) = 0;
    // A save dialog as the request gives it; where nothing shows more, the one above with the
    // suggested name in the folder.
    virtual QString ChooseSaveFileFor(const SaveFileRequest& request)
    {
        return ChooseSaveFile(request.prompt,
            request.folder.isEmpty() ? request.suggestedName : QDir(request.folder).filePath(request.suggestedName));
    }
    // One of the book's index database files; the empty text when none is chosen.
    virtual QString DataIndexSearchInit(const QStringList& files) = 0;
    // The system beep.
    virtual void Beep() = 0;
};
