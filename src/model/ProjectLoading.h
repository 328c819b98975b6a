#pragma once

// The project window's opening of a book's index database and loading of its page tree and
// document fonts, and the application's saving of the document fonts. The window's state (its
// current book, page list, node cache and the application's font list) is reached through the
// context.

#include "model/FolderRef.h"

class BookSettings;
class Database;
class HierList;
struct ModelContext;

namespace ProjectLoading {

// What ReadIndex answers.
inline constexpr qint32 kReadIndexDone = 1;
inline constexpr qint32 kReadIndexOpenFailed = 0;
inline constexpr qint32 kReadIndexNoBook = -3;

// Makes the list the context's page list and answers its events the way the project window
// does: announced nodes go into the node cache; the context's reload and list-state hooks run
// on this list.
void ConnectPageList(ModelContext& context, HierList& list);
// The window's handling of a node announced by a load: kept in the cache under its id.
void HandleNewRef(ModelContext& context, const FolderRefPtr& node);

// The connection of the current book; null when no book is selected.
Database* GetDB(const ModelContext& context);
// Opens the book's database for the page list; null when the book, its source folder or its
// database file name is missing, or the opening fails (the page list then has no book). First
// removes the temporary files that stopped saves left beside the settings file and in the
// source folder (SafeFiles::RemoveStaleWriteTemporaries).
Database* OpenDB(ModelContext& context, BookSettings* book);
// Opens the database and loads the page tree and the document fonts: kReadIndexDone,
// kReadIndexOpenFailed (after telling the user) or kReadIndexNoBook.
qint32 ReadIndex(ModelContext& context, BookSettings* book);
// What ReadAgainIfReplaced found of the current book's index database.
enum class DatabaseOnDisk { Same, ReadAgain, Gone };
// The connection still reading a file that another program replaced (git writes a new file and
// removes the old) would write where no reader looks: the writer is told, the connection is
// closed, and the book's tree and fonts are read again from the file now at the book's path.
// Nothing is created when no file is there any more (Gone).
DatabaseOnDisk ReadAgainIfReplaced(ModelContext& context);
// Refills the context's document fonts from the DocumentFonts table; a failed query leaves them.
void ReadDocumentFonts(ModelContext& context, Database* db);
// Sorts the context's document fonts and rewrites the current book's DocumentFonts table from
// them in one transaction; false when nothing was stored.
bool SaveDocumentFonts(ModelContext& context);

} // namespace ProjectLoading
