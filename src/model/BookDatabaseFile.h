#pragma once

// The name of a book's index database file and the adoption of a database file already in the
// source folder for a book whose own file is missing.

#include <QString>
#include <QStringList>

class BookSettings;
struct ModelContext;

namespace BookDatabaseFile {

// The extension of index database files.
inline constexpr char16_t kExtension[] = u".zodb";

// DBFileName with every blank made "_", plus ".zodb"; empty for no book, and empty when the
// result would not be one plain file name (a separator, "..", NUL), so that the file always lies
// directly in the source folder.
QString DataIndexFileName(const BookSettings* book);
// The folder's items (files or folders) whose names end in ".zodb" ignoring case, in name order.
QStringList GetDataFilesForFolder(const QString& folder);
// Finds or adopts a database file for a book whose own file is missing from the source folder:
// one of the rule's name, else a copy of the only data file, else a copy of the one the user
// picks. False when nothing can be used or the copy fails (which is told).
bool CheckSourceFolderForDBFile(const QString& sourceFolder, BookSettings* book, const ModelContext& context);

} // namespace BookDatabaseFile
