#pragma once

// The rules the editors of glossary entries, placeholders and HTML snippets follow: what a typed
// key does in their fields, and why OK must not store what was entered. A refusal carries the
// message the editor shows and whether it beeps.

#include "model/LibraryStore.h"
#include "windows/library/StyleNameRules.h"

#include <QString>

#include <optional>

namespace LibraryEntryRules {

using Refusal = StyleNameRules::Refusal;

enum class Kind { Glossary, Placeholder, Snippet };

// The word that names the kind in messages: "glossary", "placeholder" or "HTML snippet".
QString KindWord(Kind kind);

// What a typed key does in an editor's fields.
enum class KeyAction {
    Pass,
    // Beep and drop the key.
    Refuse,
    // Press OK (nothing while it is disabled) and drop the key.
    PressOK,
};
// "[" and "]" are refused in every field and Enter (code 3) presses OK; a blank is refused where
// refuseBlank is set (the glossary editor's key field).
KeyAction FilterKey(const QString& key, bool refuseBlank);

// Why OK must not store the key, as typed (not trimmed), in the order the checks run: a new
// item's key that the library already holds (ignoring case); for placeholders, a built-in name;
// an edited item's key changed to one that another item holds (a change of case alone is
// accepted); then a key with a double quote, "[[" or "]]", which would break the page markup
// and the set files. library is the kind's dictionary, null for none.
std::optional<Refusal> OKRefusal(
    Kind kind, const QString& key, bool isEditing, const QString& originalKey, const LibraryStore::EntryDict* library);

} // namespace LibraryEntryRules
