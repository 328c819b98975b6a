#pragma once

// What a file on disk looked like when it was read: its size and modification time. A writer
// compares it with the file as it is now before writing over it, so that a change another
// program made meanwhile is not lost without a word.

#include <QString>

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    // Nanoseconds since the epoch, as the file system keeps them.
    qint64 modifiedNs = 0;

    // The file as it is now; a missing or unreadable file gives a stamp that does not exist.
    static FileStamp Of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};

// Which file a path names: its device and inode. A file replaced by another (git, or any copy
// that writes a new file and renames it over the old one) is another file, whatever its size
// and time, while a program that keeps the old one open still reads and writes the old one.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;

    static FileIdentity Of(const QString& path);

    bool operator==(const FileIdentity&) const = default;
};
