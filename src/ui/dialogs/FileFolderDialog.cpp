/*
 * Holds one application-wide dialog object, which in turn owns the panel of its latest request.
 * Globals::OpenFile swaps in a fresh object each time, so starting a request ends the life of the
 * previous one and its panel.
 */
#include "ui/dialogs/FileFolderDialog.h"

#include <QCoreApplication>

namespace {

// The quit handler is connected once, on the first call, and needs the application object to exist
// by then. After quitting, the pointer is null again.
std::unique_ptr<FileFolderDialog>& TheFileDialog()
{
    static std::unique_ptr<FileFolderDialog> dialog;
    static const bool releasedAtQuit = [] {
        // A panel still on screen must go before the application does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { dialog.reset(); });
        return true;
    }();
    Q_UNUSED(releasedAtQuit)
    return dialog;
}

} // namespace

void FileFolderDialog::OpenFile(const QString& message, const QStringList& types, const QStringList& extensions,
    const QString& tag, const QString& startFolder, QWidget* window, bool flag, bool multiple)
{
    // The new panel is built, and already opened by its constructor, before the assignment
    // destroys the old one.
    pOpenDialog = std::make_unique<FileOpenPanel>(
        message, startFolder, QString(), types, extensions, tag, window, flag, multiple, false);
}

void FileFolderDialog::SelectOpenFolder(
    const QString& message, const QString& tag, const QString& startFolder, QWidget* window, bool flag, bool multiple)
{
    pOpenDialog = std::make_unique<FileOpenPanel>(message, startFolder, QString(), tag, window, flag, multiple);
}

namespace Globals {

FileFolderDialog* FileDialog() { return TheFileDialog().get(); }

void OpenFile(const QString& message, const QStringList& types, const QStringList& extensions, const QString& tag,
    const QString& startFolder, QWidget* window, bool flag, bool multiple)
{
    // Replacing the holder destroys the previous panel before the new one opens on the next line.
    TheFileDialog() = std::make_unique<FileFolderDialog>();
    TheFileDialog()->OpenFile(message, types, extensions, tag, startFolder, window, flag, multiple);
}

} // namespace Globals
