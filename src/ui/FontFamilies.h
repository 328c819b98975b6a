#pragma once

// The installed font families as a writer picks them: by their plain names. Qt adds the foundry
// in brackets ("C059 [UKWN]") where two foundries share a family, and that suffix must never reach
// a page's stored font name.

#include <QFont>
#include <QStringList>

namespace FontFamilies {

// Sorted, each name once, without foundry suffixes.
QStringList Installed();

// The family name without a trailing " [foundry]".
QString PlainName(const QString& family);

// The stored names of the system fonts, "System", "SmallSystem" and "Lucida Grande", drawn in the
// desktop's general font. The names stay in the text and its formats; only the drawing changes.
void InstallSubstitutions();
// The general font a few points smaller, for small labels and popups.
QFont SmallSystem();

} // namespace FontFamilies
