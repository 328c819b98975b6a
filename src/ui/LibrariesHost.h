#pragma once

// The application's libraries (glossary, placeholders, quick styles), as windows reach them.

#include <memory>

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
};
