/*
 * Scans a page's text for complete placeholder tags and reports the names the library lacks.
 * FindTags makes the one scan, MissingNames filters its result and MissingLines turns that into
 * report lines. Positions are 1-based and 0 means not found.
 */
#include "model/PlaceholderCheck.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

namespace PlaceholderCheck {

namespace {

// With "[[placeholder]]Logo[[/placeholder]]" start is 1 and close 20: "]]" is found at 14, so the
// name runs from 16 up to 20, "Logo". The name is empty when no "]]" comes before the closing tag.
QString TagName(const QString& text, int start, int close)
{
    const int afterOpen = Text::InStr(start, text, PageMarkup::kTagEnd);
    if (afterOpen == 0 || afterOpen >= close)
        return QString();
    const int nameStart = afterOpen + int(PageMarkup::kTagEnd.size());
    const int next = Text::InStr(nameStart, text, QStringLiteral("[["));
    const int nameEnd = next == 0 || next > close ? close : next;
    return Text::Mid(text, nameStart, nameEnd - nameStart);
}

} // namespace

QList<Tag> FindTags(const QString& text)
{
    QList<Tag> tags;
    const QString& opening = PageMarkup::kPlaceholderStart;
    const QString& closing = PageMarkup::kPlaceholderClose;
    const int length = int(text.size());
    int p = Text::InStr(text, opening);
    while (p >= 1 && p < length) {
        const int n = Text::InStr(p + int(opening.size()), text, opening);
        const int c = Text::InStr(p, text, closing);
        // Resuming at the next opening tag lets an unclosed tag be skipped without losing a
        // complete one after it.
        if (c == 0 || (n >= 1 && n < c)) {
            // This opening tag has no closing tag of its own.
            if (n == 0)
                break;
            p = n;
            continue;
        }
        const int e = c + int(closing.size());
        tags.append({ p, e, TagName(text, p, c) });
        p = Text::InStr(e, text, opening);
    }
    return tags;
}

QStringList MissingNames(const QString& text, const LibraryStore::EntryDict& placeholders)
{
    QStringList names;
    for (const Tag& tag : FindTags(text)) {
        if (!placeholders.HasKey(tag.name))
            names.append(tag.name);
    }
    return names;
}

QStringList MissingLines(const QString& text, const LibraryStore::EntryDict& placeholders)
{
    QStringList lines;
    for (const QString& name : MissingNames(text, placeholders))
        lines.append(kMissingPrefix + name);
    return lines;
}

} // namespace PlaceholderCheck
