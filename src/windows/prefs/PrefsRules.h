#pragma once

// How the preferences window shows stored values that may not fit their form, and how it reads
// what the user typed. Kept apart from the window so that the rules are tested without one.

#include "foundation/Color.h"

#include <QLocale>
#include <QString>

namespace PrefsRules {

// The colour a translation tag has while nothing is stored.
inline const QString kDefaultTranslationColor = QStringLiteral("EDC89C");

// The tab field's text for a stored count: 0 and anything above 12 show 2.
QString TabSpacesText(qint32 stored);
// The number at the start of the typed text, 0 when it starts with none; never clamped.
qint32 TypedInteger(const QString& text);
// The stored colour text, the default for an empty one.
Color TranslationColor(const QString& stored);
// The application's name as shown: the stored text up to its first TAB.
QString ViewerAppShown(const QString& stored);
// The line under the last check: the stored SQL date-time in the locale's short date and time,
// else "Not checked.".
QString LastCheckedText(const QString& stored, const QLocale& locale = QLocale());

} // namespace PrefsRules
