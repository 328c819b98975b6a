/*
 * Collects the names in a page's opening quick-style tags and reports those the caller's lookup
 * rejects.
 */
#include "model/QuickStyleNames.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

namespace QuickStyleNames {

QStringList Names(const QString& text)
{
    QStringList names;
    int k = Text::InStr(text, PageMarkup::kQuickStyleStart);
    while (k >= 1) {
        const int equals = Text::InStr(k, text, QStringLiteral("="));
        if (equals == 0)
            break;
        const int end = Text::InStr(equals + 2, text, PageMarkup::kTagEnd);
        // The shortest tag accepted has a one-character name; an empty one puts "]]" at equals +
        // 3.
        if (end == 0 || end < equals + 4)
            break;
        // In "[[style="Note"]]" the "=" is at 8 and "]]" at 15, so 4 characters are taken from 10:
        // "Note".
        names.append(Text::Mid(text, equals + 2, end - equals - 3));
        k = Text::InStr(end, text, PageMarkup::kQuickStyleStart);
    }
    return names;
}

QStringList MissingLines(const QString& text, const std::function<bool(const QString& name)>& known)
{
    QStringList lines;
    for (const QString& name : Names(text)) {
        const QString line = kMissingPrefix + name;
        if (!known(name) && !lines.contains(line))
            lines.append(line);
    }
    return lines;
}

} // namespace QuickStyleNames
