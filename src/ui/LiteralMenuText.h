#pragma once

// Menus read "&" as the mark of a shortcut letter. The names of the user's own things (styles,
// placeholders, files, page titles) show every "&" as it is written.

#include <QString>

inline QString LiteralMenuText(const QString& text) { return QString(text).replace(u'&', QStringLiteral("&&")); }
