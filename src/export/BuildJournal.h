#pragma once

// The record of a build while it writes. Begun once the destination is emptied, it holds the
// files of the last record still there, when the build began, and each file the build puts in
// place: named before the rename that places it and with its state once it is there. A build
// killed part-way so leaves a record of its own files, and the next build deletes them as it
// deletes a finished build's. The record written when the build ends (BuildRecord) replaces it.

#include "export/BuildRecord.h"
#include "platform/PlacementWatch.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

class BuildJournal final : public SafeFiles::PlacementWatch {
public:
    // Writes the record's beginning and watches the writes below the destination. Nothing is
    // watched when the record could not be written (Active() is false): the last record then
    // stays as it was.
    BuildJournal(const QString& destination, const BuildRecord& previous);
    ~BuildJournal() override;
    BuildJournal(const BuildJournal&) = delete;
    BuildJournal& operator=(const BuildJournal&) = delete;

    bool Active() const { return pFd >= 0; }

    void Placing(const QString& path) override;
    void Placed(const QString& path) override;

private:
    // The path below the destination, or empty.
    QString Relative(const QString& path) const;
    // Appends the text, with the state lines still held back, to the record file.
    void Append(const QByteArray& text);

    QString pGivenPrefix;
    QString pRootPrefix;
    int pFd = -1;
    std::mutex pMutex;
    // State lines of placed files, written with the next placing: only a placing must reach
    // the file before its rename, and a state line lost to a kill leaves its placing line.
    QByteArray pHeldBack;
    std::unique_ptr<SafeFiles::WatchPlacements> pWatch;
};
