#pragma once

// Where a checked installer is saved: a folder of the user's own (mode 0700) in the system's
// temporary folder, under the first free name of install.exe, install1.exe, install2.exe and so
// on. The file is made new (never an existing file or link), readable and writable by the user
// only, never executable.

#include <QByteArray>
#include <QString>

namespace InstallerFile {

// The user's update folder in the temporary folder, made when missing; empty when it cannot be
// made, or when what has its name is not a folder of the user's own that only the user may use.
QString PrivateFolder();
// The same checks and making for a given folder.
bool AssurePrivateFolder(const QString& folder);

// The first name in the folder that nothing takes: install.exe, then install1.exe and so on; empty
// when the names run out.
QString FindTempFile(const QString& folder);

// Writes the bytes into a new file at path (mode 0600); false, with no file left, when it exists
// already or cannot be written whole.
bool WriteNew(const QString& path, const QByteArray& bytes);

// Saves the bytes under the folder's first free name: the path, or empty.
QString Save(const QString& folder, const QByteArray& bytes);

} // namespace InstallerFile
