#pragma once

// The files a build wrote into its destination, so that the next build deletes only those and
// moves anything else it would remove to the Trash. The record is kept in the application's
// support folder, one file per destination, so that no target's output holds it.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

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
    // The lines a record file holds: its start, and one file's state.
    static QByteArray HeaderLines(const QString& root);
    static QByteArray FileLine(const QString& relative, const FileState& state);
    // A record written as a build goes (BuildJournal) also names when the build began and the
    // files it was about to put in place.
    static QByteArray StartedLine(qint64 startedNs);
    static QByteArray PlacingLine(const QString& relative);
    // The canonical form of the destination that the record's paths are relative to.
    static QString Root(const QString& destination);
    // The state of the regular file at path now, links not followed.
    static std::optional<FileState> StateNow(const QString& path);

    // Whether the file (a full path) is one the record holds, unchanged since it was recorded.
    bool Holds(const QString& file) const;
    // The files the record names that are regular files there now, reached through no link,
    // whether changed since or not: full paths, in no particular order.
    QStringList Files() const;
    qsizetype Count() const { return pFiles.size() + pPlacing.size(); }

    // The files the record holds, by their paths below the root, with their states now: what a
    // record of the same destination begun afresh carries over.
    QHash<QString, FileState> HeldFiles() const;

private:
    // The file's path below the root, as the record names it; empty when it lies elsewhere.
    QString RelativeToRoot(const QString& file) const;
    // Whether the file below the root, now in the state given, is one the record holds.
    bool HoldsRelative(const QString& relative, const FileState& now) const;

    QString pRoot;
    QHash<QString, FileState> pFiles;
    // Files a build that never ended was about to put in place, and when it began: such a file
    // is the build's when it changed since then.
    QSet<QString> pPlacing;
    qint64 pStartedNs = 0;
};
