/*
 * Puts modal questions and messages on the screen and turns what the user does into a plain return
 * value. Alerts and the simple Yes/No questions go through one routine, which reports a button by
 * its position in a caption list; the callers map that position to a bool or to a number counted
 * from 1. Text questions set up a local Asker with its limits first and then run its init, which
 * returns the text. The code here keeps no state between calls.
 */
#include "ui/AlertAskConfirmMethods.h"

#include "ui/dialogs/Asker.h"
#include "ui/dialogs/ConfirmDlg.h"
#include "ui/dialogs/ConfirmDlgSheet.h"
#include "ui/dialogs/LoadSetWin.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace {

QMessageBox::Icon IconFor(Globals::AlertTypes type)
{
    switch (type) {
    case Globals::AlertTypes::Stop:
        return QMessageBox::Critical;
    case Globals::AlertTypes::Note:
        return QMessageBox::Information;
    case Globals::AlertTypes::Caution:
        return QMessageBox::Warning;
    case Globals::AlertTypes::None:
        return QMessageBox::NoIcon;
    case Globals::AlertTypes::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value that is none of the enumerators. With no default label, a compiler
    // can still warn when a new alert type is not handled above.
    return QMessageBox::NoIcon;
}

// Shows a message box with the buttons of the captions, the first the default, the second the
// escape; a button whose caption is empty stays hidden. The position of the button pressed in
// captions; -1 for none.
int ShowDialog(const QString& message, const QString& explanation, const QStringList& captions, QMessageBox::Icon icon,
    QWidget* parent)
{
    QMessageBox box(parent);
    // Over a window the question blocks that window alone.
    if (parent != nullptr)
        box.setWindowModality(Qt::WindowModal);
    box.setIcon(icon);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(message);
    box.setInformativeText(explanation);
    // One slot for each caption, left null for a hidden button, so that a slot's index stays the
    // caption's position. With captions "OK", "", "More", slots 0 and 2 are filled and pressing
    // "More" returns 2, not 1.
    std::vector<QAbstractButton*> buttons(size_t(captions.size()), nullptr);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (captions.at(i).isEmpty())
            continue;
        const auto role = i == 0 ? QMessageBox::AcceptRole
            : i == 1             ? QMessageBox::RejectRole
                                 : QMessageBox::DestructiveRole;
        buttons.at(size_t(i)) = box.addButton(captions.at(i), role);
    }
    if (!buttons.empty() && buttons.front() != nullptr)
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    // Without a second caption Qt picks the escape button itself. A lone button becomes it, so
    // Escape in a box with just "OK" returns 0 and not -1.
    if (buttons.size() > 1 && buttons.at(1) != nullptr)
        box.setEscapeButton(buttons.at(1));
    // A box of no window still belongs to the window in front: it stays above that window, and
    // that window takes the focus back when the box has closed.
    const QPointer<QWidget> front = parent == nullptr ? QApplication::activeWindow() : nullptr;
    if (front != nullptr && front->windowHandle() != nullptr) {
        // Asking for the id creates the native window; until then windowHandle() is null and the
        // next line would dereference it.
        box.winId();
        box.windowHandle()->setTransientParent(front->windowHandle());
    }
    box.exec();
    // The window may be closed or destroyed while exec runs its event loop. The QPointer turns
    // null in that case, and a window hidden meanwhile is not brought back.
    if (front != nullptr && front->isVisible()) {
        front->raise();
        front->activateWindow();
        QApplication::setActiveWindow(front);
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The null test matters when no button was pressed: clickedButton() is then null too and
        // would match the slot of a hidden button.
        if (buttons.at(i) != nullptr && box.clickedButton() == buttons.at(i))
            return int(i);
    }
    return -1;
}

// Yes must stay first: callers compare the position with 0, so No, Escape and no answer at all
// count as No.
const QStringList kYesNo { QStringLiteral("Yes"), QStringLiteral("&No") };

void LimitAndCenter(Asker& asker, const QString& refused, qint32 maxLength, QWidget* parent)
{
    asker.SetDontAllow(refused);
    asker.SetLimitText(maxLength);
    AlertAskConfirmMethods::CenterInWindow(parent, &asker);
}

} // namespace

namespace AlertAskConfirmMethods {

void myAlert(const QString& message, bool beep)
{
    if (beep)
        QApplication::beep();
    ShowDialog(message, QString(), QStringList { QStringLiteral("OK") }, QMessageBox::NoIcon, nullptr);
}

bool MyConfirm(const QString& message, const QString& explanation, bool beep, QWidget* parent)
{
    if (beep)
        QApplication::beep();
    return ShowDialog(message, explanation, kYesNo, QMessageBox::Question, parent) == 0;
}

bool MyConfirm(const QString& message, bool beep) { return MyConfirm(message, beep, nullptr, false); }

bool MyConfirm(const QString& message, bool beep, QWidget* parent, bool custom)
{
    if (beep)
        QApplication::beep();
    // This form shows its one text as the explanation, under an empty message.
    if (!custom)
        return ShowDialog(QString(), message, kYesNo, QMessageBox::Question, parent) == 0;
    if (parent != nullptr) {
        ConfirmDlgSheet sheet(parent);
        // Anything other than kYes counts as No.
        return sheet.init(message, true) == ConfirmDlgSheet::kYes;
    }
    ConfirmDlg dialog;
    return dialog.init(message, true) == ConfirmDlg::kYes;
}

int ChooseFromList(const QString& prompt, const QStringList& items)
{
    // The import chooser: each row's id is its place counted from 1, so that 0 stays Cancel.
    QStringList numbered;
    numbered.reserve(items.size());
    // For items "A" and "B" the rows are "1-A" and "2-B"; choosing B gives 2 and returns index 1,
    // while Cancel gives 0 and returns -1.
    for (qsizetype i = 0; i < items.size(); ++i)
        numbered.append(QString::number(i + 1) + u'-' + items.at(i));
    LoadSetWin chooser;
    return chooser.ImportInit(prompt, numbered) - 1;
}

QString ChooseSaveFile(const QString& prompt, const QString& suggestedName)
{
    return QFileDialog::getSaveFileName(nullptr, prompt, suggestedName);
}

QString ChooseSaveFile(const SaveFileRequest& request)
{
    // Folder "/a" with name "b.txt" starts at "/a/b.txt"; filePath leaves a name that is already
    // absolute as it is.
    const QString start
        = request.folder.isEmpty() ? request.suggestedName : QDir(request.folder).filePath(request.suggestedName);
    return QFileDialog::getSaveFileName(
        nullptr, request.title.isEmpty() ? request.prompt : request.title, start, request.filter);
}

QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength,
    bool /*unused*/, QWidget* parent)
{
    Asker asker(parent);
    LimitAndCenter(asker, refused, maxLength, parent);
    return asker.init(defaultText, prompt, false);
}

QString GlossaryAsk(const LibraryStore::EntryDict& glossary, const LibraryStore::EntryDict* placeholders,
    const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength, QWidget* parent)
{
    Asker asker(parent);
    LimitAndCenter(asker, refused, maxLength, parent);
    return asker.GlossaryInit(defaultText, prompt, glossary, placeholders);
}

void CenterInWindow(QWidget* parent, QWidget* child)
{
    if (parent == nullptr || child == nullptr)
        return;
    // A parent at x 100, 800 wide, and a child 301 wide give 100 + int(249.5) = 349. A child wider
    // than its parent gets a negative offset and sticks out equally on both sides.
    const int left = parent->x() + int((parent->width() - child->width()) / 2.0);
    const int top = parent->y() + int((parent->height() - child->height()) / 2.0);
    child->move(left, top);
}

} // namespace AlertAskConfirmMethods

namespace Globals {

int Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
    const QString& cancel, const QString& alternate, QWidget* parent)
{
    // An action button without a caption would be a blank button that still answers.
    const QStringList captions { action.isEmpty() ? QStringLiteral("OK") : action, cancel, alternate };
    const int chosen = ShowDialog(message, explanation, captions, IconFor(type), parent);
    // Positions 0, 1 and 2 become 1, 2 and 3. A hidden cancel button does not shift the alternate
    // one, which still answers 3.
    return chosen < 0 ? 0 : chosen + 1;
}

QString AskID(const QString& prompt, const QString& defaultText)
{
    Asker asker;
    asker.SetFilter(QStringLiteral("0123456789-"));
    return asker.init(defaultText, prompt, false);
}

} // namespace Globals
