#pragma once

// The dialog in which the user reads the whole bug report, says what they were doing, and hands
// the report to their mail program. Nothing is sent from here: the user sends it from there.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class UserPrompts;

class ZVS_winBugReporter final : public QDialog {
    Q_OBJECT
public:
    explicit ZVS_winBugReporter(UserPrompts& prompts, QWidget* parent = nullptr);

    QString sCompanyName;
    QString sProductName;
    QString sEmailAddress;
    // The application's name and version, for the mail's subject.
    QString sApplicationName = QStringLiteral("Quillory");
    int MajorVersion = 0;
    int MinorVersion = 0;
    int BugVersion = 0;

    // Shows the dialog modally and returns once it has closed.
    void askToSend(const QString& summary);
    void askToSend(const QString& summary, const QString& location, const QString& stack);
    void askToSend(const QString& summary, const QString& location, const QString& otherMessages, const QString& stack);

    QPlainTextEdit* UserDescription() const { return userDescription; }
    QPlainTextEdit* ReportText() const { return report; }
    QPushButton* OKButton() const { return ok; }
    QPushButton* CancelButton() const { return cancel; }
    QLabel* Message() const { return stMessage; }

private:
    void ok_Action();
    void cancel_Action();
    QString Body() const;
    void HandOver(const QString& recipient, const QString& subject);

    UserPrompts& pPrompts;
    QLabel* iconCanvas = nullptr;
    QLabel* stMessage = nullptr;
    QLabel* stNote = nullptr;
    QPlainTextEdit* userDescription = nullptr;
    QLabel* stReport = nullptr;
    QPlainTextEdit* report = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* ok = nullptr;
    bool okayToSend = false;
    QString pSummary;
    QString pLocation;
    QString pOtherMessages;
    QString pStack;
    QString pSystemInformation;
};
