#pragma once

// The folders of the book selected in the project window: its images folder, its "extras"
// folder and whether its source folder is there. The caller passes what the project window
// knows; nothing here keeps state. Paths are absolute; the empty text is "none".

#include <QString>

#include <optional>

// What the project window knows about the selected book.
struct BookFolderState {
    // Whether a book is selected (false before there is a project window, and after the
    // selected book was closed).
    bool hasCurrentBook = false;
    // The current book's images folder setting, as stored.
    QString imageFolder;
    // The source folder of the book selected last; kept when that book is closed.
    QString sourceFolder;
    // Whether the source folder is there and the images folder is a folder, as a build found
    // them at its start: the build neither makes nor removes them, and its every image would
    // ask again. Unset (outside a build): asked at every use.
    std::optional<bool> sourceFolderThere {};
    std::optional<bool> imageFolderIsDir {};
};

namespace Globals {

// The current book's images folder, unchanged (whether it exists is not tested); empty when
// no book is selected.
QString GetImageFolder(const BookFolderState& state);
// The "extras" child of the source folder when both exist; it is never created here.
QString GetExtrasFolder(const BookFolderState& state);
// Whether the source folder is set and exists.
bool HasMainSrcFolder(const BookFolderState& state);
// Whether the images folder (GetImageFolder) is set and is a folder.
bool ImageFolderIsDir(const BookFolderState& state);

} // namespace Globals

namespace BookFolders {

// The state with HasMainSrcFolder and ImageFolderIsDir answered now, for the length of a build.
BookFolderState ForBuild(BookFolderState state);

// The file called name (a name taken from page text) inside the images or the extras folder;
// empty when there is no such folder or the name is not one plain file name in it.
QString ImageFilePath(const BookFolderState& state, const QString& name);
QString ExtrasFilePath(const BookFolderState& state, const QString& name);

} // namespace BookFolders
