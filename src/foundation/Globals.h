#pragma once

// Text and value helpers of the Globals module. The file, folder and encoding helpers of the
// same module live in the platform library.

#include "foundation/Color.h"

#include <QList>
#include <QString>

class UserPrompts;

namespace Globals {

// Marks missing things: placeholders without a definition, links whose target is gone.
inline Color MissingColor = Color(0xFF0000);

// The colour of link text in the page editor, which recognises links by it; fixed.
constexpr Color LinkColor() { return Color(0x0000FF); }
// True when the colour is not the link colour; otherwise tells the user so and answers false.
bool CheckAgainstLinkColor(Color color, UserPrompts& prompts);
// True when the colour proposed for the link colour is none of the palette colours 1 to 15;
// otherwise tells the user so, once, and answers false.
bool CheckLinkColorEdit(Color color, const QList<Color>& palette, UserPrompts& prompts);

QString Enquote(const QString& text);
QString ColorToHexString(Color color);
QString hexPad(const QString& text);
QString WinHex(qint32 value);

// Appends every 1-based position of tag in text (overlaps included, ignoring case) to positions.
void BuildTagArray(const QString& text, const QString& tag, QList<int>& positions);

} // namespace Globals
