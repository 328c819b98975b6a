#pragma once

// The files a build wrote into its destination, so that the next build deletes only those and
// moves anything else it would remove to the Trash. The record is kept in the application's
// support folder, one file per destination, so that no target's output holds it.

#include <QHash>
#include <QString>
#include <QStringList>

struct stat;

class BuildRecord {
public:
    // The state of one file, to tell whether it changed since it was recorded.
    struct FileState {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const FileState&) const = default;
    };

    BuildRecord() = default;

    // Every regular file below the folder now, links not followed.
    static BuildRecord Snapshot(const QString& destination);
    // For a walk of the destination made for another end (setting the output's permissions):
    // no file yet, each added as the walk finds it. A walk read to its end gives what Snapshot
    // gives.
    static BuildRecord ForWalk(const QString& destination);
    // A regular file the walk found, by its path below the destination ("/" between folders).
    void AddWalked(const QByteArray& path, const struct stat& status);
    // The record the last build into the destination left; empty when there is none.
    static BuildRecord Load(const QString& destination);
    // Keeps as the destination's record the files that are new or changed since before, and the
    // files of previous that are still unchanged. False when it could not be written.
    // now, when given, is a walk of the destination read to its end since anything last
    // changed there, which spares walking it again.
    static bool SaveAfterBuild(const QString& destination, const BuildRecord& before, const BuildRecord& previous,
        const BuildRecord* now = nullptr);
    // Where the record of a destination is kept: named by a hash of the folder's full path.
    static QString RecordFile(const QString& destination);

    // Whether the file (a full path) is one the record holds, unchanged since it was recorded.
    bool Holds(const QString& file) const;
    // The files the record names that are regular files there now, reached through no link,
    // whether changed since or not: full paths, in no particular order.
    QStringList Files() const;
    qsizetype Count() const { return pFiles.size(); }

private:
    // The file's path below the root, as the record names it; empty when it lies elsewhere.
    QString RelativeToRoot(const QString& file) const;

    QString pRoot;
    QHash<QString, FileState> pFiles;
};
