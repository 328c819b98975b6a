#pragma once

// The colour palette's file "ZOV Colors.xml" in the library folder: one "color" element per
// entry, each with the colour as hexadecimal digits in its "TextColor" attribute. Entries are
// read by the child's position under the root, so a comment in place of a child leaves that
// entry as it was rather than shifting the later ones.

#include "foundation/Color.h"

#include <QList>
#include <QString>

namespace ColorsFile {

inline const QString kFileName = QStringLiteral("ZOV Colors.xml");

enum class ReadStatus { Read, Missing, Unreadable };

// Overlays the first sixteen positions of the file in the folder onto colors; a child that is
// not a "color" element, or whose colour is not 6 or 8 hexadecimal digits, leaves its entry as
// it was. A file that is not a regular file or not XML changes nothing and reads as Unreadable.
ReadStatus ReadColors(const QString& folder, QList<Color>& colors);

// Writes every entry to the file in the folder, replacing it. A file that could not be read is
// set aside under another name first, never lost. The empty text when all went well; otherwise
// what the user is to be told. An empty folder name writes nothing.
QString WriteColors(const QString& folder, const QList<Color>& colors);

// The colour of a "TextColor" value: the last six of 6 or 8 hexadecimal digits; none otherwise.
bool ParseHexColor(const QString& text, Color& color);

} // namespace ColorsFile
