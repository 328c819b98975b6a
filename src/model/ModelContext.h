#pragma once

// What the headless book model needs of the application and the project window: the current
// book and tree, the window's node cache, the application's fonts, and a way to tell the user
// things. The project window fills it; tests fill it by hand.

#include "foundation/OrderedDict.h"
#include "foundation/UserPrompts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BookSettings;
class FolderRef;
class HierList;

// Owned by the project window for its book; tests and quillory-build own theirs. The page list
// and the hooks below refer to it where it stands, so it is never copied or moved, and it
// outlives the page list connected to it.
struct ModelContext {
    ModelContext() = default;
    Q_DISABLE_COPY_MOVE(ModelContext)

    // The book selected in the project window; null when none is.
    std::shared_ptr<BookSettings> CurrentBook;
    // The root of the page tree the project window shows; null when none is shown.
    std::shared_ptr<FolderRef> BookRef;
    // The project window's cache from node id to node, refilled at every tree load.
    OrderedDict<qint32, std::shared_ptr<FolderRef>> RefDict;
    // The application's base font and document fonts.
    QString baseFont;
    QStringList DocumentFonts;
    // Alerts, the beep and the data-index chooser; null: nothing is shown.
    UserPrompts* prompts = nullptr;
    // The project window's page list; null when the window has none.
    HierList* PageList = nullptr;
    // The project window's source folder; empty when none is set.
    QString SourceFolder;
    // The project window's reload of the page tree from the book's database; 1 on success.
    std::function<qint32(BookSettings& book)> readIndex;
    // Before the book's index database is read or written: when another program replaced its
    // file, the book is read again from the file now there. False when the book's database can
    // no longer be used (its file is gone, or the new one cannot be read).
    std::function<bool()> readAgainIfReplaced;
    // Record and restore the page list's expanded rows, selection and scroll position.
    std::function<void()> saveListState;
    std::function<void()> restoreListState;
    // What the last load of the page tree skipped, one line per row; a build puts these lines in
    // its error log.
    QStringList TreeProblems;
    // Whether the last load of the page tree found the book's index page; a build needs it.
    bool TreeIndexFound = true;
    // Whether the last load of the page tree was refused for nesting deeper than a book may;
    // the tree was then not replaced, and a build refuses.
    bool TreeTooDeep = false;
    // Why the last load could not read the page tree from the index database (the file and
    // the database's words); empty when it was read. Nothing may act on the tree then.
    QString TreeReadProblem;
    // Set by a reader that must leave the book as it is (a build): its index database is opened
    // for reading only, and nothing is created, raised or finished in it.
    bool readOnlyBook = false;
    // Expands placeholder tags in a name for a book (set once the library exists).
    std::function<QString(const QString& text, const BookSettings& book)> expandPlaceholders;

    void Alert(const QString& message, bool withBeep = false) const
    {
        if (prompts != nullptr)
            prompts->myAlert(message, withBeep);
    }
    void Beep() const
    {
        if (prompts != nullptr)
            prompts->Beep();
    }
};
