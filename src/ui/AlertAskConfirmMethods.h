#pragma once

// The dialogs that tell the user something or ask yes or no. Each call is modal and returns the
// answer. Only DialogPrompts calls them; everything else asks through UserPrompts.

#include "foundation/UserPrompts.h"
#include "model/LibraryStore.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace AlertAskConfirmMethods {

void myAlert(const QString& message, bool beep);
// A "Yes" / "&No" question with an explanation; true for Yes.
bool MyConfirm(const QString& message, const QString& explanation, bool beep, QWidget* parent = nullptr);
// The form below with no parent and custom false.
bool MyConfirm(const QString& message, bool beep);
// With custom true, the kit's own Yes/No dialog: window-modal over the parent, answering No by
// itself after 5000 ms; application-modal without a parent. With custom false, a "Yes" / "&No"
// question that shows the message as its explanation, under an empty message.
bool MyConfirm(const QString& message, bool beep, QWidget* parent, bool custom);
// One of the items by its index, in the import chooser titled by the prompt; -1 when none is chosen.
int ChooseFromList(const QString& prompt, const QStringList& items);
// The path of a file to save; empty when the user cancels.
QString ChooseSaveFile(const QString& prompt, const QString& suggestedName);
// The save dialog with its title, starting folder and file types; the prompt is its title when
// it has none.
QString ChooseSaveFile(const SaveFileRequest& request);
// One line of text; empty when the user cancels. A typed character among the refused ones is
// refused, and so is one past maxLength (0 for no limit). The flag is accepted and ignored.
QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength,
    bool unused = false, QWidget* parent = nullptr);
// As ask, in a field that expands the glossary's abbreviations and offers the placeholders.
QString GlossaryAsk(const LibraryStore::EntryDict& glossary, const LibraryStore::EntryDict* placeholders,
    const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength,
    QWidget* parent = nullptr);
// Moves the child so that it is centred on the parent; nothing when either is null.
void CenterInWindow(QWidget* parent, QWidget* child);

} // namespace AlertAskConfirmMethods

namespace Globals {

// The icon of an alert.
using AlertTypes = UserPrompts::AlertTypes;

// An alert with up to three buttons; an empty caption hides the cancel or alternate button, and
// an empty action caption shows "OK".
// 1 for the action button, 2 for cancel, 3 for the alternate button, 0 for none.
int Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
    const QString& cancel, const QString& alternate, QWidget* parent = nullptr);

// A page id: only digits and the minus sign can be typed. Empty on cancel.
QString AskID(const QString& prompt, const QString& defaultText);

} // namespace Globals
