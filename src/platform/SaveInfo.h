#pragma once

// The saved-location data of a file or folder, the one form every writer and reader shares: the
// UTF-8 text of the item's absolute path, then, where the data is kept in a file, a line feed and
// the item's path relative to that file's folder.

#include <QByteArray>
#include <QString>

namespace SaveInfo {

// The data of an item; with an empty base folder only the absolute path is written.
QByteArray Make(const QString& item, const QString& baseFolder = QString());
// The item that the data names: the relative path taken against the base folder when that item
// exists, so that a copied or moved book folder works on its own items and never on the
// original's; else the absolute path when it exists, unless the data was stored elsewhere and
// the relative path's folder exists here (then the absolute path is the original's item, and
// the answer is empty); empty when neither exists. Data of one relative path is that relative
// path.
QString Resolve(const QByteArray& data, const QString& baseFolder = QString());

} // namespace SaveInfo
