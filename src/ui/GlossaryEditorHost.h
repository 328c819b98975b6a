#pragma once

// The glossary entry editor, as the page editor opens it to turn selected text into an entry.

#include <memory>

class GlossaryEntry;

class GlossaryEditorHost {
public:
    virtual ~GlossaryEditorHost() = default;
    // Opens the editor on the entry as an edit (its key may be empty, so any key the glossary
    // already holds is refused); the new entry after OK, which the editor has stored in the
    // glossary already, or null after Cancel.
    virtual std::shared_ptr<GlossaryEntry> EditGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry) = 0;
};
