#pragma once

// The application's libraries (glossary, placeholders, quick styles), as windows reach them.

#include <memory>

class BookSettings;
class LibraryStore;

class LibrariesHost {
public:
    virtual ~LibrariesHost() = default;

    // The libraries read at start; null before they are read.
    virtual std::shared_ptr<const LibraryStore> Library() const = 0;
    // The same libraries to change in place: only the library palette and the library item
    // editors take it. Null before they are read, and where the host lets nothing change them.
    virtual std::shared_ptr<LibraryStore> WritableLibrary() { return nullptr; }
    // A library item was accepted: page previews made before now are made again.
    virtual void StampStyleSave() { }

    // The project window's book as the libraries follow it. A book became the selected one and
    // its folders passed their checks: its default library sets are loaded.
    virtual void OpenSettingsFiles(const std::shared_ptr<BookSettings>& /*book*/) { }
    // A book was opened and added to the books list.
    virtual void BookOpened() { }
    // A book was selected in the books list.
    virtual void BookSelected() { }
    // The selected book was closed.
    virtual void BookClosed() { }
    // No book is selected any more, or the selected one is dropped unread.
    virtual void BookDeselected() { }
    // The selected book's tree was saved: the windows that list what its pages hold list it again.
    virtual void TreeSaved() { }
};
