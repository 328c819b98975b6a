#pragma once

// The application's libraries (glossary, placeholders, quick styles), as windows reach them.

#include <memory>

class LibraryStore;

class LibrariesHost {
public:
    virtual ~LibrariesHost() = default;

    // The libraries read at start; null before they are read.
    virtual std::shared_ptr<const LibraryStore> Library() const = 0;
    // A library item was accepted: page previews made before now are made again.
    virtual void StampStyleSave() { }
};
