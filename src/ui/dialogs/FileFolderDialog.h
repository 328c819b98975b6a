#pragma once

// Starts file-open panels and keeps the latest alive until its answer has been posted; a new
// request replaces (and closes) the previous panel.

#include "ui/dialogs/FileOpenPanel.h"

#include <memory>

class FileFolderDialog {
public:
    void OpenFile(const QString& message, const QStringList& types, const QStringList& extensions, const QString& tag,
        const QString& startFolder, QWidget* window, bool flag, bool multiple);
    void SelectOpenFolder(const QString& message, const QString& tag, const QString& startFolder, QWidget* window,
        bool flag, bool multiple);

    FileOpenPanel* OpenDialog() const { return pOpenDialog.get(); }

private:
    std::unique_ptr<FileOpenPanel> pOpenDialog;
};

namespace Globals {

// The dialog of the latest OpenFile request; null before the first.
FileFolderDialog* FileDialog();
// Asks for files without blocking; the answer goes to the window when it is a Receiver.
void OpenFile(const QString& message, const QStringList& types, const QStringList& extensions, const QString& tag,
    const QString& startFolder, QWidget* window, bool flag, bool multiple);

} // namespace Globals
