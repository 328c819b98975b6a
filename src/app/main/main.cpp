#include "app/App.h"
#include "platform/Database.h"
#include "update/UpdaterEngine.h"

#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv)
{
    Database::LeaveOutMemoryStatistics();
    // The help window's web engine shares its graphics contexts; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
