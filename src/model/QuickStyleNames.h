#pragma once

// The quick-style runs of a page's text ("[[style="name"]]" ... "[[/style]]") whose style the
// library lacks; a build writes their text without the style, and the batch page check lists them.

#include <QString>
#include <QStringList>

#include <functional>

namespace QuickStyleNames {

inline const QString kMissingPrefix = QStringLiteral("Missing quick style: ");

// The name of each opening tag, in text order, as the build reads it: between the first "=" after
// "[[style" and the next "]]", one quote character left off at each end. A tag without a name or
// without "]]" ends the scan, as it ends the build's pass.
QStringList Names(const QString& text);
// "Missing quick style: " and the name of each style named whose lookup gives false, once each.
QStringList MissingLines(const QString& text, const std::function<bool(const QString& name)>& known);

} // namespace QuickStyleNames
