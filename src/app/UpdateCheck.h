#pragma once

// The appcast's default address, and the form the user's last check is recorded in.

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace UpdateCheck {

// The appcast unless the preferences name another, over https.
QUrl AppcastURL();

// SQL date-time text: "yyyy-MM-dd HH:mm:ss", every field two digits but the year's four. The
// form "Last Update Check" is stored and shown in.
QString SQLDateTime(const QDateTime& time);

} // namespace UpdateCheck
