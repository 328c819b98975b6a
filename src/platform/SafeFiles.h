#pragma once

// The safety rules for files: every write is atomic, and a name taken from data becomes at most
// one path component inside the folder it was meant for.

#include <QByteArray>
#include <QString>

namespace SafeFiles {

// Writes the bytes to the file through a temporary file and a rename. On failure the old file is
// left as it was and the result is false.
bool AtomicWrite(const QString& path, const QByteArray& bytes);

// The path of the child called name inside folder, or the empty text when name is not one plain
// path component (empty, ".", "..", a separator or NUL) or the result would lie outside folder.
QString SafeChildPath(const QString& folder, const QString& name);

} // namespace SafeFiles
