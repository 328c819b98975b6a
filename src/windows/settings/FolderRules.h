#pragma once

// The Folders page's rules on a book's folders: source and destination apart and not nested,
// the settings file in neither, the image folder neither of them and not nested with the
// destination, image folder names without spaces, and the defaults it proposes (an "images"
// folder in the source folder, the index page found by name).

#include <QString>

#include <optional>

class BookSettings;
class UserPrompts;
struct ModelContext;

namespace FolderRules {

// A refused folder: the alert to show.
struct Refusal {
    QString message;
    bool beep = true;
};

// The source and destination rules on the book's folders; none when they hold (or a folder is
// not set).
std::optional<Refusal> CheckFolders(const BookSettings& book);
// Whether folder may be the book's image folder; none when it may (or no folder is given).
std::optional<Refusal> CheckImageFolderLocation(const BookSettings& book, const QString& folder);

// The image folder to use: a name with spaces is renamed on disk, with an alert. The empty text
// when a folder of the new name is in the way (the image folder is cleared); none when the
// rename failed (nothing changes).
std::optional<QString> CheckImageFolderName(const QString& folder, UserPrompts& prompts);

// A book without an image folder whose source folder exists gets "images" in it, made on disk;
// true when it did.
bool SetDefaultImageFolder(BookSettings& book);

// Finds the page named like the book's index page in the database and makes its id the book's
// index page id; false when there is none (or no database).
bool FindIndexFile(BookSettings& book, const ModelContext& context);

// What the Folders page made on disk in the book's source folder before the book was saved:
// the default image folder, the index database and the default home page file, each empty when
// it was there before.
struct MadeInSource {
    QString folder;
    QString imageFolder;
    QString database;
    QString homePage;
};

// Another source folder was chosen: what was made in the earlier one is removed and the book no
// longer names it, so that the defaults are made again in the new folder. An image folder the
// writer has put something into stays the book's, where it is.
void TakeBackMadeInSource(BookSettings& book, MadeInSource& made, const QString& folder);

} // namespace FolderRules
