#pragma once

// The readable text defaults: what a new preferences store starts with, and what a build writes
// where neither the book nor the preferences give a text size, a font list or a frame width. A
// size or width of 0, or a font list of no name, hides the text in a browser.

#include <QString>
#include <QtGlobal>

namespace TextDefaults {

// Points of the body text (the preference "defaultTextSize").
inline constexpr qint32 kTextSize = 12;
// The body text's font list (the preference "defaultTextFont"), as a new book's Text page shows it.
inline const QString kTextFont = QStringLiteral("Helvetica, Arial, sans-serif");
// Pixels of the fixed frame of a frames site.
inline constexpr qint32 kFramePanelWidth = 200;

} // namespace TextDefaults
