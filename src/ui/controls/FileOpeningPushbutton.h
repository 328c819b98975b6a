#pragma once

// A push button that can open a file in an application given by name, and tells a failure with
// the message its host chose (or a beep when there is none). The click is the host's.

#include <QPushButton>

#include <functional>

class UserPrompts;

class FileOpeningPushbutton : public QPushButton {
    Q_OBJECT
public:
    explicit FileOpeningPushbutton(QWidget* parent = nullptr);
    explicit FileOpeningPushbutton(const QString& caption, QWidget* parent = nullptr);

    // Opens the file with the application of that name; true when it was started. A missing file
    // or a name that resolves to nothing is told; a start that fails is left to the host.
    bool LaunchDocWithAppName(const QString& file, const QString& name);

    // Told when the file cannot be opened; empty: a beep alone.
    QString CantlaunchAlert;

    // What starts the program, detached; QProcess::startDetached unless replaced.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
    void SetStarter(Starter starter) { pStarter = std::move(starter); }
    // Where failures are told; the dialogs unless replaced. Not owned.
    void SetPrompts(UserPrompts* prompts) { pPrompts = prompts; }

private:
    void ReportFailure();

    Starter pStarter;
    UserPrompts* pPrompts = nullptr;
};
