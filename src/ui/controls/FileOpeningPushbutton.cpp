/*
 * Starts a file in an application given by name: the name is resolved to a command, which goes to
 * a replaceable starter, while a missing file or an unresolved name is told through replaceable
 * prompts.
 */
#include "ui/controls/FileOpeningPushbutton.h"

#include "ui/DialogPrompts.h"
#include "ui/controls/ApplicationResolver.h"

#include <QFileInfo>
#include <QProcess>

FileOpeningPushbutton::FileOpeningPushbutton(QWidget* parent)
    : FileOpeningPushbutton(QString(), parent)
{
}

FileOpeningPushbutton::FileOpeningPushbutton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
    , pStarter([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
{
}

bool FileOpeningPushbutton::LaunchDocWithAppName(const QString& file, const QString& name)
{
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        ReportFailure();
        return false;
    }
    // The absolute path keeps the command independent of the working directory.
    const std::optional<LaunchCommand> command = ApplicationResolver::Resolve(name, QFileInfo(file).absoluteFilePath());
    if (!command) {
        ReportFailure();
        return false;
    }
    return pStarter(command->program, command->arguments);
}

void FileOpeningPushbutton::ReportFailure()
{
    // Stands in while no prompts are set, and lives only for this call.
    DialogPrompts dialogs;
    UserPrompts& prompts = pPrompts != nullptr ? *pPrompts : dialogs;
    if (CantlaunchAlert.isEmpty())
        prompts.Beep();
    else
        prompts.myAlert(CantlaunchAlert, true);
}
