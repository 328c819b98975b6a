#pragma once

// Placeholder tags ("[[placeholder]]" + name + "[[/placeholder]]") as the placeholder-aware
// field treats them: a caret inside a tag selects the whole tag, and a selected tag moves and
// deletes as one unit. Offsets are 0-based.

#include "model/LibraryStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace PlaceholderTags {

inline const QString kImageFolderPlaceholder = QStringLiteral("ZOV-Image-Folder-Placeholder");
inline const QString kRemovePlaceholder = QStringLiteral("Remove Placeholder");

struct Span {
    int start = 0;
    // Just past the tag's last "]".
    int end = 0;
    int Length() const { return end - start; }
};

// The first tag that holds the caret: one that begins where "[[placeholder" occurs and ends
// after the first "[[/placeholder]]" from there on, with start < caret <= end. A caret right
// before a tag is not in it; an unclosed "[[placeholder" holds no caret.
std::optional<Span> TagAtCaret(const QString& text, int caret);

// What a key does to a selected tag.
struct KeyOutcome {
    // The key goes no further.
    bool consumed = false;
    bool beep = false;
    // The new caret, with nothing selected.
    std::optional<int> caret;
    // The range to delete before the caret is placed.
    std::optional<Span> remove;
};
// The left and up arrows leave the caret before the tag; the right and down arrows one
// character past its end, as does a typed character, which then goes on; Backspace deletes the
// tag with Command held and beeps without; other keys go on with the tag still selected.
KeyOutcome KeyOnSelectedTag(int selStart, int selLength, int code, bool command);

// The items of the Placeholders submenu: "Remove Placeholder" and a separator while a tag is
// selected, then the library's names in ascending order without the image-folder placeholder.
// Nothing when the library is empty (or absent) and no tag is selected: no menu is shown.
std::optional<QStringList> MenuItems(const LibraryStore::EntryDict* placeholders, bool inPlaceholder);

} // namespace PlaceholderTags
