#pragma once

// The rows of the settings pages' size popups: the page's list, with a stored size that the list
// lacks added in its place, so that opening a page never changes a size.

#include <QString>

namespace SizeRows {

// The comma-separated list with size added in numeric order when it is above 0 and not listed.
QString ListWith(qint32 size, const QString& list);

} // namespace SizeRows
