#pragma once

// The tests' one answer to the user prompts and the progress display: answers come from a
// script (queued answers first, then the standing answer), and everything asked or shown is
// recorded in order.

#include "foundation/Progress.h"
#include "foundation/UserPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TestPrompts final : public UserPrompts {
public:
    // The script. A queued answer is used once, in order; then the standing answer holds.
    QList<bool> queuedConfirms;
    bool confirmAnswer = true;
    QList<qint32> queuedChoices;
    qint32 choiceAnswer = -1;
    QStringList queuedSaveFiles;
    QString saveFileAnswer;
    QString dataIndexAnswer;
    QList<qint32> queuedButtons;
    qint32 buttonAnswer = kActionButton;
    // The texts typed into one-line questions; the empty text is a cancel.
    QStringList queuedTexts;
    QString textAnswer;
    QList<SaveChoice> queuedSaveChoices;
    SaveChoice saveChoice = SaveChoice::Cancel;

    // Runs as each message is shown or asked, before the answer, on the asking thread: a test
    // acts in the middle of a question with it.
    std::function<void(const QString& message)> onAsk;

    // The record. Every message shown or asked, of every kind, in order.
    QStringList asked;
    QStringList alerts;
    QList<bool> alertBeeps;
    // The Yes/No questions, plain and explained, in order, with their explanations (empty for a
    // plain one) and beeps.
    QStringList questions;
    QStringList explanations;
    QList<bool> questionBeeps;
    QStringList listPrompts;
    QList<QStringList> listItems;
    // Each save dialog as "prompt|suggested name".
    QStringList saveDialogs;
    // The save dialogs asked for with all they show, in order.
    QList<SaveFileRequest> saveRequests;
    // The files each data-index chooser offered.
    QList<QStringList> offeredIndexes;
    int beeps = 0;
    struct ButtonAlert {
        AlertTypes type = AlertTypes::None;
        QString message;
        QString explanation;
        // Action, cancel and alternate, as given.
        QStringList captions;
    };
    QList<ButtonAlert> buttonAlerts;
    struct TextQuestion {
        QString prompt;
        QString defaultText;
        QString refused;
        qint32 maxLength = 0;
        bool glossary = false;
    };
    QList<TextQuestion> textQuestions;
    QStringList saveQuestions;

    void myAlert(const QString& message, bool beep) override
    {
        Record(message);
        alerts.append(message);
        alertBeeps.append(beep);
    }
    bool MyConfirm(const QString& message, bool beep) override { return Confirm(message, QString(), beep); }
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) override
    {
        return Confirm(message, explanation, beep);
    }
    qint32 Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
        const QString& cancel, const QString& alternate) override
    {
        Record(message);
        buttonAlerts.append({ type, message, explanation, { action, cancel, alternate } });
        return queuedButtons.isEmpty() ? buttonAnswer : queuedButtons.takeFirst();
    }
    QString ask(const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength) override
    {
        return Text({ prompt, defaultText, refused, maxLength, false });
    }
    QString GlossaryAsk(
        const QString& prompt, const QString& defaultText, const QString& refused, qint32 maxLength) override
    {
        return Text({ prompt, defaultText, refused, maxLength, true });
    }
    SaveChoice AskSaveChanges(const QString& message) override
    {
        Record(message);
        saveQuestions.append(message);
        return queuedSaveChoices.isEmpty() ? saveChoice : queuedSaveChoices.takeFirst();
    }
    qint32 ChooseFromList(const QString& prompt, const QStringList& items) override
    {
        Record(prompt);
        listPrompts.append(prompt);
        listItems.append(items);
        return queuedChoices.isEmpty() ? choiceAnswer : queuedChoices.takeFirst();
    }
    QString ChooseSaveFile(const QString& prompt, const QString& suggestedName) override
    {
        Record(prompt);
        saveDialogs.append(prompt + u'|' + suggestedName);
        return queuedSaveFiles.isEmpty() ? saveFileAnswer : queuedSaveFiles.takeFirst();
    }
    QString ChooseSaveFileFor(const SaveFileRequest& request) override
    {
        saveRequests.append(request);
        return ChooseSaveFile(request.prompt, request.suggestedName);
    }
    QString DataIndexSearchInit(const QStringList& files) override
    {
        offeredIndexes.append(files);
        return dataIndexAnswer;
    }
    void Beep() override { ++beeps; }

private:
    void Record(const QString& message)
    {
        asked.append(message);
        if (onAsk)
            onAsk(message);
    }
    QString Text(const TextQuestion& question)
    {
        Record(question.prompt);
        textQuestions.append(question);
        return queuedTexts.isEmpty() ? textAnswer : queuedTexts.takeFirst();
    }
    bool Confirm(const QString& message, const QString& explanation, bool beep)
    {
        Record(message);
        questions.append(message);
        explanations.append(explanation);
        questionBeeps.append(beep);
        return queuedConfirms.isEmpty() ? confirmAnswer : queuedConfirms.takeFirst();
    }
};

class TestProgress final : public Progress {
public:
    struct Report {
        QString step;
        qint64 done = 0;
        qint64 total = 0;
        QString message;
    };
    QList<Report> reports;
    // Runs after each report is recorded, on the reporting thread: a test acts in the middle of a
    // job with it.
    std::function<void(const Report& report)> onReport;

    void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) override
    {
        reports.append({ step, done, total, message });
        if (onReport)
            onReport(reports.last());
    }

    // The steps shown, in order.
    QStringList Steps() const
    {
        QStringList steps;
        for (const Report& report : reports)
            steps.append(report.step);
        return steps;
    }
};
