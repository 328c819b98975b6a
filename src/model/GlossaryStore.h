#pragma once

// An accepted glossary entry going into the application glossary, and the glossary written again
// into the book's default glossary set, so that the set keeps what the writer added.

#include <QString>

#include <memory>

class GlossaryEntry;
class LibraryStore;

namespace GlossaryStore {

// Stores the entry under its key after removing oldKey (empty for none): an entry whose
// abbreviation changed leaves nothing under the old one.
void StoreEntry(LibraryStore& library, const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey);

// The file of the named glossary set in the library folder's glossary sets folder (made when
// missing); empty without a name, without a library folder, or for a name that is no plain file
// name, which counts as no set.
QString BookSetFile(const QString& libraryFolder, const QString& setName);

// StoreEntry, then the whole glossary written into the named set when there is one, beside the
// entries the set already held. False when the set file could not be read or written; the entry
// is stored all the same.
bool StoreAndWriteSet(LibraryStore& library, const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey,
    const QString& libraryFolder, const QString& setName);

} // namespace GlossaryStore
