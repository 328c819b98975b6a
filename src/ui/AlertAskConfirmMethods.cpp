#include "ui/AlertAskConfirmMethods.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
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
int ShowDialog(const Prompt& prompt, QMessageBox::Icon icon, QWidget* parent)
{
    QMessageBox box(parent);
    box.setIcon(icon);
    box.setWindowTitle(QCoreApplication::applicationName());
    box.setText(prompt.message);
    box.setInformativeText(prompt.explanation);
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < prompt.buttons.size(); ++i) {
        const auto role = i == 0 ? QMessageBox::AcceptRole
            : i == 1             ? QMessageBox::RejectRole
                                 : QMessageBox::DestructiveRole;
        buttons.push_back(box.addButton(prompt.buttons.at(i), role));
    }
    if (!buttons.empty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    if (buttons.size() > 1)
        box.setEscapeButton(buttons.at(1));
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons.at(i))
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

bool MyConfirm(const QString& message, bool beep) { return MyConfirm(message, QString(), beep); }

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

static QString AskText(const QString& prompt, const QString& defaultText, QWidget* parent)
{
    Prompt question;
    question.kind = Prompt::Kind::Text;
    question.message = prompt;
    question.defaultText = defaultText;
    if (gAnswerer != nullptr)
        return gAnswerer->AnswerText(question);
    return QInputDialog::getText(parent, QCoreApplication::applicationName(), prompt, QLineEdit::Normal, defaultText);
}

QString ask(const QString& prompt, const QString& defaultText, const QString& /*refused*/, qint32 /*maxLength*/,
    bool /*unused*/, QWidget* parent)
{
    return AskText(prompt, defaultText, parent);
}

QString GlossaryAsk(const LibraryStore::EntryDict& /*glossary*/, const QString& prompt, const QString& defaultText,
    const QString& /*refused*/, qint32 /*maxLength*/, QWidget* parent)
{
    return AskText(prompt, defaultText, parent);
}

void CenterInWindow(QWidget* parent, QWidget* child)
{
    if (parent == nullptr || child == nullptr)
        return;
    QRect frame = child->frameGeometry();
    frame.moveCenter(parent->frameGeometry().center());
    child->move(frame.topLeft());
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
    prompt.buttons.append(action.isEmpty() ? QStringLiteral("OK") : action);
    if (!cancel.isEmpty() || !alternate.isEmpty())
        prompt.buttons.append(cancel);
    if (!alternate.isEmpty())
        prompt.buttons.append(alternate);
    const int chosen = Ask(prompt, IconFor(type), parent);
    return chosen < 0 ? 0 : chosen + 1;
}

QString AskID(const QString& prompt, const QString& defaultText)
{
    return AlertAskConfirmMethods::ask(prompt, defaultText, QString(), 0);
}

} // namespace Globals
