#pragma once

// Lets a writer that must know which files it put in place (a build's record of its output) hear
// of each file the atomic writes of this process give its final name below a folder: just before
// the rename or link that does it, and just after. What a kill between the two stops is then
// known as a file about to be placed.

#include <QString>

namespace SafeFiles {

class PlacementWatch {
public:
    virtual ~PlacementWatch() = default;
    // The file at path (absolute, below the watched folder) is about to get its name.
    virtual void Placing(const QString& path) = 0;
    // The file at path has its name now.
    virtual void Placed(const QString& path) = 0;
};

// Passes the writes below folder to the watch while it lives. The folder is taken both as given
// and with its links resolved, so that a path through either form is heard.
class WatchPlacements {
public:
    WatchPlacements(const QString& folder, PlacementWatch& watch);
    ~WatchPlacements();
    WatchPlacements(const WatchPlacements&) = delete;
    WatchPlacements& operator=(const WatchPlacements&) = delete;

private:
    PlacementWatch& pWatch;
};

// Called by the writers around the rename or link that names a file.
void NotePlacing(const QString& path);
void NotePlaced(const QString& path);

} // namespace SafeFiles
