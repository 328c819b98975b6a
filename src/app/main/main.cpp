#include "app/App.h"
#include "platform/Allocator.h"
#include "platform/Database.h"
#include "update/UpdaterEngine.h"

#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv)
{
    Database::LeaveOutMemoryStatistics();
    Allocator::KeepSpareHeap();
    // The help window's web engine shares its graphics contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // On Linux the web engine gives the accessibility tree of its pages (the text, links and
    // tables of a preview and of the help) to screen readers only when asked before it starts.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    UpdaterEngine updater;
    AppOptions options;
    options.updater = &updater;
    Application app(argc, argv, options);
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.append(QFileInfo(arguments.at(i)).absoluteFilePath());
    if (!app.Start(files))
        return 0;
    return QApplication::exec();
}
