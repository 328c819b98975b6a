#pragma once

// The index page commands of the Folders page: the book's index pages (page files 1-99999 whose
// root says they are index pages), making a new one, choosing another, deleting a spare one, and
// the default index page of a book that has none. A new or chosen index page goes out as posts of
// its id and name and reaches the database and the page files only when the settings are saved
// (Apply), and so does a deletion (Delete), so that a cancelled window leaves the book as it was.

#include "model/FolderRef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class BookSettings;
class UserPrompts;
struct ModelContext;

class IndexPages {
public:
    // An index page of the menu: its row's id and name.
    struct Entry {
        qint32 id = 0;
        QString name;
    };
    // An index page chosen in the menu and not yet made the book's: a new page is only named,
    // with the id it is expected to take.
    struct Choice {
        qint32 id = 0;
        QString name;
        bool isNew = false;
    };
    // What the window holds until Save: the index page chosen, the index pages deleted.
    struct Pending {
        std::optional<Choice> chosen;
        QList<Entry> deleted;
    };
    using Post = std::function<void(const QString& key, const QVariant& value)>;
    // The row of a name chosen among the names; -1 when none is.
    using Chooser = std::function<qint32(const QStringList& names)>;

    // The book whose database and source folder the commands use, with the model that reloads
    // its tree; the settings are the window's working book, which the posts change.
    IndexPages(BookSettings* databaseBook, const ModelContext& context, UserPrompts& prompts);

    // The index pages of the source folder, by file order; a file is never repaired here.
    QList<Entry> ExistingIndexFiles() const;
    // Those the menu offers: all but the ones deleted in the window.
    QList<Entry> Offered(const Pending& pending) const;
    // The title of an index page file; empty for any other file.
    static QString CheckZOVIndexFile(const QString& file);

    // The menu's commands. Each posts "indexfileid" and "indexfilename" for the page that is to
    // become the index page and gives it back for Apply; none when nothing was chosen. A name the
    // build keeps for its own files (toc, styles...) is refused with the build's alert.
    std::optional<Choice> CreateNew(BookSettings& settings, const Post& post);
    std::optional<Choice> UseExisting(const Entry& entry, BookSettings& settings, const Post& post);
    // Makes the choice the book's index page: a new page gets its row and page file; the
    // settings (and the database book) take its id and name. False after an alert.
    bool Apply(const Choice& choice, BookSettings& settings);
    // The spare index page the writer picks to delete and confirms; none when none is. The
    // book's index page, the one chosen in the window and those already deleted are not offered.
    std::optional<Entry> ChooseToDelete(const BookSettings& settings, const Pending& pending, const Chooser& choose);
    // Deletes an index page picked before: its row, and its page file to the Trash. The book's
    // index page (also one the settings name) is never deleted.
    void Delete(const Entry& entry, const BookSettings& settings);

    // A book without an index page gets one named after its title; nothing is posted.
    void MakeDefaultIndex(BookSettings& settings);

    // The page file of an id in the source folder of the database book; empty without one.
    QString PageFile(qint32 id) const;

private:
    static Choice MakeIndex(const Choice& choice, BookSettings& settings, const Post& post);
    std::optional<Choice> NewIndexFile(BookSettings& settings, const Post& post);
    // Writes an empty index page file titled after the settings' title; false on failure.
    bool CreateNewIndexFile(const BookSettings& settings, qint32 id) const;
    QString NameForIndexID(qint32 id) const;

    BookSettings* pBook;
    const ModelContext& pContext;
    UserPrompts& pPrompts;
};
