#pragma once

// The Placeholders menu of the placeholder-aware fields: a single "Placeholders" item whose
// submenu removes the selected tag or puts in a placeholder of the library.

#include "model/LibraryStore.h"

#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

namespace PlaceholdersMenu {

// Shows the menu at the screen position over the window, with the library's placeholders (none
// when none are given). Answers the text to put in place of the selection: a placeholder's tag, or
// nothing at all (an empty text) to remove the selected tag; no answer when no menu was shown,
// nothing was chosen, or the chosen name is no longer in the library.
std::optional<QString> Choose(
    const LibraryStore::EntryDict* placeholders, bool inPlaceholder, const QPoint& globalPos, QWidget* window);

} // namespace PlaceholdersMenu
