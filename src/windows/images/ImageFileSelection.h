#pragma once

// What becomes of a picture the writer chose in the image information dialog: it is copied into
// the book's images folder under a cleaned name (the chosen file itself is never renamed), after
// asking before a file of that name is replaced, and the file the image was opened with may go
// to the Trash when nothing else names it. Headless: the dialog shows what comes back.

#include "model/BookFolders.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class UserPrompts;

struct ImageFileChoice {
    // The file the image uses from now on; empty when the copy failed.
    QString imageFile;
    // Whether the path box shows the chosen file (false after the writer kept the folder's own).
    bool showChosen = true;
    // The picture's size in pixels, read from the file used; invalid when it cannot be read.
    QSize size;
};

class ImageFileSelection {
public:
    // folders: the selected book's folders; nullopt when there is no project window.
    ImageFileSelection(UserPrompts& prompts, std::optional<BookFolderState> folders)
        : pPrompts(prompts)
        , pFolders(std::move(folders))
    {
    }

    // Whether a tag other than the edited one, on this page or another, names a file of the
    // images folder; unset, none does.
    std::function<bool(const QString& name)> fileInUse;
    // Moves an item to the Trash; true when it went. Unset, nothing is moved.
    std::function<bool(const QString& path)> moveToTrash;

    static inline const QString kFolderAlert = QStringLiteral(
        "There is a problem creating an \"images\" folder in your Help folder. Please check the images folder "
        "setting in the Settings window.");

    // The name a picture takes in the images folder: blanks become "_"; ":", "/", "\", "=" and
    // ";" become "-" (the last two would end the name's value in the page's tag).
    static QString CleanFileName(const QString& name);
    // The book's images folder, made when missing; empty (after the alert) when there is none
    // or it is not a folder.
    QString ImagesFolder() const;
    // The images folder as it stands, without making or telling anything; empty without one.
    QString ExistingImagesFolder() const;

    // The chosen picture: picName is the file the dialog was opened with (empty for none).
    ImageFileChoice Handle(const QString& chosen, const QString& picName);

private:
    // Copies the file in over target; the old target goes to the Trash only once the copy is
    // there. False when nothing changed.
    bool ReplaceWith(const QString& file, const QString& target);

    UserPrompts& pPrompts;
    std::optional<BookFolderState> pFolders;
};
