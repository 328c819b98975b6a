/*
 * Holds the rules for placeholder tags apart from any widget: TagAtCaret finds the tag around an
 * offset, KeyOnSelectedTag turns a key code into an outcome for the field to carry out, and
 * MenuItems lists what the menu offers. Nothing is remembered between calls, so the field has to
 * keep track of whether a tag is selected.
 */
#include "ui/fields/PlaceholderTags.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/GlossaryEntry.h"
#include "model/PageMarkup.h"
#include "ui/fields/KeyCodes.h"

#include <algorithm>

namespace PlaceholderTags {

namespace {
} // namespace

std::optional<Span> TagAtCaret(const QString& text, int caret)
{
    QList<int> positions;
    Globals::BuildTagArray(text, PageMarkup::kPlaceholderStart, positions);
    for (const int position : positions) {
        const int closing = Text::InStr(position, text, PageMarkup::kPlaceholderClose);
        if (closing == 0)
            continue;
        // Both positions are 1-based. An opening at 2 with its 16-character closing mark at 18
        // gives start 1 and end 33.
        const Span tag { position - 1, closing - 1 + int(PageMarkup::kPlaceholderClose.size()) };
        if (tag.start < caret && caret <= tag.end)
            return tag;
    }
    return std::nullopt;
}

KeyOutcome KeyOnSelectedTag(int selStart, int selLength, int code, bool command)
{
    KeyOutcome outcome;
    // One past the end, because TagAtCaret counts the end as inside. For start 5 and length 35
    // this is 41; a caret at 40 would select the same tag again.
    const int pastTag = selStart + selLength + 1;
    switch (code) {
    case KeyCodes::kLeft:
    case KeyCodes::kUp:
        outcome.consumed = true;
        outcome.caret = selStart;
        return outcome;
    case KeyCodes::kRight:
    case KeyCodes::kDown:
        outcome.consumed = true;
        outcome.caret = pastTag;
        return outcome;
    case KeyCodes::kBackspace:
        outcome.consumed = true;
        if (command) {
            outcome.remove = Span { selStart, selStart + selLength };
            outcome.caret = selStart;
        } else {
            outcome.beep = true;
        }
        return outcome;
    default:
        break;
    }
    if (code >= 32)
        outcome.caret = pastTag;
    return outcome;
}

std::optional<QStringList> MenuItems(const LibraryStore::EntryDict* placeholders, bool inPlaceholder)
{
    const bool empty = placeholders == nullptr || placeholders->IsEmpty();
    if (empty && !inPlaceholder)
        return std::nullopt;
    QStringList items;
    // These two must stay in front: PlaceholdersMenu::Choose takes index 0 for the removal while a
    // tag is selected.
    if (inPlaceholder)
        items << kRemovePlaceholder << QStringLiteral("-");
    QStringList names;
    if (!empty) {
        for (const auto& [key, entry] : *placeholders) {
            // A library with only the image-folder entry is not empty, so the result can be a list
            // without names.
            if (entry != nullptr && !Text::Equals(entry->KeyName(), kImageFolderPlaceholder))
                names.append(entry->abbrev());
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    return items + names;
}

} // namespace PlaceholderTags
