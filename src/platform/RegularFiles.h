#pragma once

// Reading files that come from outside: a book's files, library files, style sheets. Only a
// regular file is read. A FIFO or a device would block the reader or never end, and a folder is
// no file; each is refused like a missing file, without waiting.

#include <QByteArray>
#include <QString>

class QFile;

namespace RegularFiles {

enum class ReadResult { Ok, Missing, NotRegular, ReadError };

// Whether a symbolic link in the last component of the path is followed. A book's own files
// refuse links, so that reading or repairing one never reaches a file outside the book.
enum class Links { Follow, Refuse };

// The whole file into bytes (left empty unless Ok). A link refused by links reads as NotRegular.
ReadResult Read(const QString& path, QByteArray& bytes, Links links = Links::Follow);

// Opens file on the path for reading when it names a regular file; false otherwise, and file
// stays closed. For readers that take a file in pieces.
bool Open(QFile& file, const QString& path, Links links = Links::Follow);

// Whether the path names a regular file; with Links::Refuse a link is not one.
bool IsRegular(const QString& path, Links links = Links::Follow);

} // namespace RegularFiles
