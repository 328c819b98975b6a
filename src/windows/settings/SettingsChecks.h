#pragma once

// The settings window's checks on the book it edits: whether Save may be pressed, whether the
// Apple bundle values are complete, whether the index page exists or can be made, the index page
// name of a book whose page file is gone, the folder warnings, and the saved library sets a book
// may take as its defaults.

#include <QString>
#include <QStringList>

#include <optional>

class BookSettings;
struct ModelContext;

namespace SettingsChecks {

// False only for an Apple Help bundle without its name or identifier; true without a book.
bool CheckBundleValues(const BookSettings* book);
// Whether Save is on: a book with source and destination folders and a title, changes to save,
// a destination that is neither the settings file's folder nor the source folder's parent, and
// complete bundle values.
bool SaveEnabled(const BookSettings* book, bool dirty);
// Why Save is off for a changed book, in the writer's words; empty when it is on or when nothing
// has changed.
QString SaveRefusal(const BookSettings* book, bool dirty);
// The index page is there, or an id for a new one can be had; nothing is made.
bool AssureIndexFile(const ModelContext& context, BookSettings* book);
// A book whose index page file is gone loses its index page name (its id stays); true when the
// name was cleared.
bool CheckIndexFile(BookSettings* book);

// The warning about invalid folders, each told once while the window stays open: the flags
// record what was told. Empty when there is nothing (new) to tell.
QString FolderWarning(const BookSettings* book, bool& sourceTold, bool& destinationTold);

// The names of the saved sets of one library kind in the library folder, in the folder's order;
// none when the kind's folder cannot be had.
std::optional<QStringList> GetSetFiles(const QString& libraryFolder, const QString& kind);

} // namespace SettingsChecks
