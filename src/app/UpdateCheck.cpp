/*
 * Gives a fixed feed address and formats times as they stand, without converting their zone.
 */
#include "app/UpdateCheck.h"

namespace UpdateCheck {

QUrl AppcastURL() { return QUrl(QStringLiteral("https://quillory.org/zov/appcast.xml")); }

QString SQLDateTime(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace UpdateCheck
