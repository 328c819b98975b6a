#pragma once

// Text and value helpers of the Globals module. The file, folder and encoding helpers of the
// same module live in the platform library.

#include "foundation/Color.h"

#include <QList>
#include <QString>

namespace Globals {

// Marks missing things: placeholders without a definition, links whose target is gone.
inline Color MissingColor = Color(0xFF0000);

QString Enquote(const QString& text);
QString ColorToHexString(Color color);
QString hexPad(const QString& text);
QString WinHex(qint32 value);

// Appends every 1-based position of tag in text (overlaps included, ignoring case) to positions.
void BuildTagArray(const QString& text, const QString& tag, QList<int>& positions);

} // namespace Globals
