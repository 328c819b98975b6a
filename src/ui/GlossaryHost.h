#pragma once

// The application glossary as the glossary entry editor changes it: an accepted entry is stored,
// the current book's glossary set is written again and the library palette shows the change.

#include <QString>

#include <memory>

class GlossaryEntry;

class GlossaryHost {
public:
    virtual ~GlossaryHost() = default;
    // Stores the entry under its key, after removing oldKey (empty for none), so that a changed
    // abbreviation leaves nothing under the old one; then writes the whole glossary into the
    // current book's glossary set when the book names one, and refreshes the palette's glossary
    // list. False only when the set file could not be written; the entry is stored all the same.
    virtual bool StoreGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey) = 0;
};
