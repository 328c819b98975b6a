#pragma once

// What the update window needs of the application: the desktop's opening of the checked
// installer, and the quit that lets the installer do its work.

#include <QString>

class UpdateHost {
public:
    virtual ~UpdateHost() = default;
    // Hands the saved installer to the desktop: 0 when it was opened, else an error code.
    virtual int OpenInstaller(const QString& file) = 0;
    // The application's normal quit, which the user may still stop.
    virtual void QuitForUpdate() = 0;
};
