#pragma once

// Reading files that come from outside: a book's files, library files, style sheets. Only a
// regular file is read. A FIFO or a device would block the reader or never end, and a folder is
// no file; each is refused like a missing file, without waiting. A file larger than its kind's
// bound is refused before a byte of it is read: a sparse file costs nothing on disk but its
// whole size in memory.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

namespace RegularFiles {

enum class ReadResult { Ok, Missing, NotRegular, ReadError, TooLarge };

// Whether a symbolic link in the last component of the path is followed. A book's own files
// refuse links, so that reading or repairing one never reaches a file outside the book.
enum class Links { Follow, Refuse };

// The largest file of each kind that is read, far above any real one.
constexpr qint64 kMB = 1024 * 1024;
constexpr qint64 kMaxPageFileBytes = 64 * kMB;
constexpr qint64 kMaxSettingsFileBytes = 16 * kMB;
constexpr qint64 kMaxLibraryFileBytes = 64 * kMB;
constexpr qint64 kMaxStyleSheetBytes = 16 * kMB;
// Word lists, recent items, tables among the resources.
constexpr qint64 kMaxListFileBytes = 16 * kMB;
constexpr qint64 kMaxBuildRecordBytes = 256 * kMB;
constexpr qint64 kMaxPreferencesFileBytes = 16 * kMB;

// The whole file into bytes (left empty unless Ok). A link refused by links reads as NotRegular;
// a file of more than maxBytes as TooLarge.
ReadResult Read(const QString& path, QByteArray& bytes, qint64 maxBytes, Links links = Links::Follow);

// What Read would say of the file, without reading it.
ReadResult Check(const QString& path, qint64 maxBytes, Links links = Links::Follow);

// A bound as a message names it: "64 MB".
QString SizeText(qint64 bytes);

// Opens file on the path for reading when it names a regular file; false otherwise, and file
// stays closed. For readers that take a file in pieces.
bool Open(QFile& file, const QString& path, Links links = Links::Follow);

// Whether the path names a regular file; with Links::Refuse a link is not one.
bool IsRegular(const QString& path, Links links = Links::Follow);

} // namespace RegularFiles
