#pragma once

// The names library items may carry. A double quote, "[[" or "]]" would break the markup that
// pages and set files wrap names in, so such names are refused wherever a name comes in that
// such markup holds (an HTML snippet's name is in none).

#include <QString>

namespace LibraryItemNames {

inline bool IsRefused(const QString& name)
{
    return name.contains(u'"') || name.contains(QStringLiteral("[[")) || name.contains(QStringLiteral("]]"));
}

// Whether a CSS definition may not carry the name: a name refused above, or one holding what
// the CSS editor refuses because it would end the rule, the style element or an attribute early
// ("{", "}", ";", "<", ">", "&", quotes, a backslash, line breaks), or a character XML cannot hold.
inline bool IsRefusedCSSName(const QString& name)
{
    if (IsRefused(name))
        return true;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'{' || u == u'}' || u == u';' || u == u'<' || u == u'>' || u == u'&'
            || u == u'\'' || u == u'\\' || u == 0x2028 || u == 0x2029 || u == 0xFFFE || u == 0xFFFF)
            return true;
    }
    return false;
}

} // namespace LibraryItemNames
