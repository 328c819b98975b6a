#pragma once

// The names library items may carry. A double quote, "[[" or "]]" would break the markup that
// pages and set files wrap names in, so such names are refused wherever a name comes in.

#include <QString>

namespace LibraryItemNames {

inline bool IsRefused(const QString& name)
{
    return name.contains(u'"') || name.contains(QStringLiteral("[[")) || name.contains(QStringLiteral("]]"));
}

} // namespace LibraryItemNames
