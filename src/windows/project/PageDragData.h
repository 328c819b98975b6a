#pragma once

// What a page tree row carries when it leaves the tree: a page link ("id: name") dragged onto a
// page editor's link field, and the id of a cut node on the clipboard. Readers refuse anything
// that is not exactly their form.

#include <QByteArray>
#include <QString>

#include <optional>

namespace PageDragData {

// A page link: the id in decimal digits, ": " and the row's name, as UTF-8.
inline constexpr char kLinkType[] = "application/x-quillory-lnkd";
// A cut node: its id in decimal digits; further tabbed fields are allowed and ignored.
inline constexpr char kCutType[] = "application/x-quillory-refr";
// A row moved inside the tree; the data is not read.
inline constexpr char kRowType[] = "application/x-quillory-row";

struct PageLink {
    qint32 id = 0;
    QString name;
};

QByteArray LinkData(qint32 id, const QString& name);
// The link of "digits: text"; none for anything else.
std::optional<PageLink> ParseLinkData(const QByteArray& data);
QByteArray CutData(qint32 id);
// The id before the first tab; none when that is not a positive decimal number.
std::optional<qint32> ParseCutData(const QByteArray& data);
// The cut node's id on the system clipboard, in place of what it held; and read back from it.
void PutCutOnClipboard(qint32 id);
std::optional<qint32> CutOnClipboard();

} // namespace PageDragData
