/*
 * Converts between stored preference values and what the window shows or takes back, without
 * reading or writing the store itself.
 */
#include "windows/prefs/PrefsRules.h"

#include "foundation/Utilities.h"

#include <QDateTime>
#include <QRegularExpression>

namespace PrefsRules {

// 0 and 13 both give "2", while 1 to 12 come out unchanged.
QString TabSpacesText(qint32 stored) { return Utilities::FormatAsInteger(stored == 0 || stored > 12 ? 2 : stored); }

qint32 TypedInteger(const QString& text) { return Utilities::IntegerVal(text); }

Color TranslationColor(const QString& stored)
{
    return Utilities::StringToColor(stored.isEmpty() ? kDefaultTranslationColor : stored);
}

// A text without a TAB is all section 0, so "viewer" comes back whole.
QString ViewerAppShown(const QString& stored) { return stored.section(u'\t', 0, 0); }

QString LastCheckedText(const QString& stored, const QLocale& locale)
{
    // Only the exact form the update check writes; QDateTime alone would take "2026-1-5 1:2:3".
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    // The pattern checks the shape and fromString the values: "2026-13-01 00:00:00" matches, but
    // month 13 makes an invalid date and so "Not checked."
    const QDateTime when = form.match(stored).hasMatch()
        ? QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        : QDateTime();
    if (!when.isValid())
        return QStringLiteral("Not checked.");
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + locale.toString(when.time(), QLocale::ShortFormat);
}

} // namespace PrefsRules
