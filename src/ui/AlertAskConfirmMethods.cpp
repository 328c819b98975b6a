#include "ui/AlertAskConfirmMethods.h"

#include "ui/dialogs/Asker.h"
#include "ui/dialogs/ConfirmDlg.h"
#include "ui/dialogs/ConfirmDlgSheet.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

PromptAnswerer* gAnswerer = nullptr;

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
    return QMessageBox::NoIcon;
}

// Shows the prompt in a message box; the first button is the default, the second the escape.
// A button whose caption is empty stays hidden. The position of the button pressed in
// prompt.buttons; -1 for none.
int ShowDialog(const Prompt& prompt, QMessageBox::Icon icon, QWidget* parent)
{
    QMessageBox box(parent);
    // Over a window the question blocks that window alone.
    if (parent != nullptr)
        box.setWindowModality(Qt::WindowModal);
    box.setIcon(icon);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(prompt.message);
    box.setInformativeText(prompt.explanation);
    std::vector<QAbstractButton*> buttons(size_t(prompt.buttons.size()), nullptr);
    for (qsizetype i = 0; i < prompt.buttons.size(); ++i) {
        if (prompt.buttons.at(i).isEmpty())
            continue;
        const auto role = i == 0 ? QMessageBox::AcceptRole
            : i == 1             ? QMessageBox::RejectRole
                                 : QMessageBox::DestructiveRole;
        buttons.at(size_t(i)) = box.addButton(prompt.buttons.at(i), role);
    }
    if (!buttons.empty() && buttons.front() != nullptr)
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    if (buttons.size() > 1 && buttons.at(1) != nullptr)
        box.setEscapeButton(buttons.at(1));
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i) != nullptr && box.clickedButton() == buttons.at(i))
            return int(i);
    }
    return -1;
}

int Ask(const Prompt& prompt, QMessageBox::Icon icon, QWidget* parent)
{
    if (prompt.beep)
        QApplication::beep();
    if (gAnswerer != nullptr)
        return gAnswerer->Answer(prompt);
    return ShowDialog(prompt, icon, parent);
}

} // namespace

PromptAnswerer* SetPromptAnswerer(PromptAnswerer* answerer)
{
    PromptAnswerer* previous = gAnswerer;
    gAnswerer = answerer;
    return previous;
}

PromptAnswerer* CurrentPromptAnswerer() { return gAnswerer; }

namespace AlertAskConfirmMethods {

void myAlert(const QString& message, bool beep)
{
    Prompt prompt;
    prompt.message = message;
    prompt.buttons = QStringList { QStringLiteral("OK") };
    prompt.beep = beep;
    Ask(prompt, QMessageBox::NoIcon, nullptr);
}

bool MyConfirm(const QString& message, const QString& explanation, bool beep, QWidget* parent)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Confirm;
    prompt.message = message;
    prompt.explanation = explanation;
    prompt.buttons = QStringList { QStringLiteral("Yes"), QStringLiteral("&No") };
    prompt.beep = beep;
    return Ask(prompt, QMessageBox::Question, parent) == 0;
}

bool MyConfirm(const QString& message, bool beep) { return MyConfirm(message, beep, nullptr, false); }

bool MyConfirm(const QString& message, bool beep, QWidget* parent, bool custom)
{
    if (beep)
        QApplication::beep();
    Prompt prompt;
    prompt.kind = Prompt::Kind::Confirm;
    prompt.message = message;
    prompt.buttons = QStringList { QStringLiteral("Yes"), QStringLiteral("&No") };
    if (gAnswerer != nullptr)
        return gAnswerer->Answer(prompt) == 0;
    if (!custom) {
        // This form shows its one text as the explanation, under an empty message.
        prompt.explanation = prompt.message;
        prompt.message.clear();
        return ShowDialog(prompt, QMessageBox::Question, parent) == 0;
    }
    if (parent != nullptr) {
        ConfirmDlgSheet sheet(parent);
        return sheet.init(message, true) == ConfirmDlgSheet::kYes;
    }
    ConfirmDlg dialog;
    return dialog.init(message, true) == ConfirmDlg::kYes;
}

int ChooseFromList(const QString& prompt, const QStringList& items)
{
    Prompt question;
    question.kind = Prompt::Kind::ChooseFromList;
    question.message = prompt;
    question.buttons = items;
    if (gAnswerer != nullptr)
        return gAnswerer->Answer(question);
    bool ok = false;
    const QString chosen
        = QInputDialog::getItem(nullptr, QCoreApplication::applicationName(), prompt, items, 0, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}

QString ChooseSaveFile(const QString& prompt, const QString& suggestedName)
{
    Prompt question;
    question.kind = Prompt::Kind::ChooseSaveFile;
    question.message = prompt;
    question.buttons = QStringList { suggestedName };
    if (gAnswerer != nullptr)
        return gAnswerer->AnswerSaveFile(question);
    return QFileDialog::getSaveFileName(nullptr, prompt, suggestedName);
}

static Prompt TextPrompt(const QString& prompt, const QString& defaultText)
{
    Prompt question;
    question.kind = Prompt::Kind::Text;
    question.message = prompt;
    question.defaultText = defaultText;
    return question;
}

static void LimitAndCenter(Asker& asker, const QString& refused, qint32 maxLength, QWidget* parent)
{
    asker.SetDontAllow(refused);
    asker.SetLimitText(maxLength);
    CenterInWindow(parent, &asker);
}

QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength,
    bool /*unused*/, QWidget* parent)
{
    if (gAnswerer != nullptr)
        return gAnswerer->AnswerText(TextPrompt(prompt, defaultText));
    Asker asker(parent);
    LimitAndCenter(asker, refused, maxLength, parent);
    return asker.init(defaultText, prompt, false);
}

QString GlossaryAsk(const LibraryStore::EntryDict& glossary, const QString& prompt, const QString& defaultText,
    const QString& refused, qint32 maxLength, QWidget* parent)
{
    if (gAnswerer != nullptr)
        return gAnswerer->AnswerText(TextPrompt(prompt, defaultText));
    Asker asker(parent);
    LimitAndCenter(asker, refused, maxLength, parent);
    return asker.GlossaryInit(defaultText, prompt, glossary);
}

void CenterInWindow(QWidget* parent, QWidget* child)
{
    if (parent == nullptr || child == nullptr)
        return;
    const int left = parent->x() + int((parent->width() - child->width()) / 2.0);
    const int top = parent->y() + int((parent->height() - child->height()) / 2.0);
    child->move(left, top);
}

} // namespace AlertAskConfirmMethods

namespace Globals {

int Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
    const QString& cancel, const QString& alternate, QWidget* parent)
{
    Prompt prompt;
    prompt.kind = Prompt::Kind::Buttons;
    prompt.message = message;
    prompt.explanation = explanation;
    // An action button without a caption would be a blank button that still answers.
    prompt.buttons = QStringList { action.isEmpty() ? QStringLiteral("OK") : action, cancel, alternate };
    const int chosen = Ask(prompt, IconFor(type), parent);
    return chosen < 0 ? 0 : chosen + 1;
}

QString AskID(const QString& prompt, const QString& defaultText)
{
    if (gAnswerer != nullptr)
        return gAnswerer->AnswerText(AlertAskConfirmMethods::TextPrompt(prompt, defaultText));
    Asker asker;
    asker.SetFilter(QStringLiteral("0123456789-"));
    return asker.init(defaultText, prompt, false);
}

} // namespace Globals
