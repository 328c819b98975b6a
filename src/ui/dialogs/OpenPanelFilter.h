#pragma once

// Which items a file-open panel lists. Name extensions decide, ignoring case; folders are always
// listed so that the user can reach the files inside; this system has no type codes, so a type
// list only matters through its catch-all entry "'****'".

#include <QStringList>

class QFileInfo;

struct OpenPanelFilter {
    QStringList SavedFileTypes;
    // Without the dot; "*" accepts everything.
    QStringList FileExtensions;
    // Both lists were empty: every item is listed.
    bool AllTypes = false;

    bool shouldShowFilename(const QFileInfo& item) const;
};
