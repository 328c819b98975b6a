#pragma once

// What the application passes to the update engine, and the record of the user's last check.

#include <QDateTime>
#include <QString>
#include <QUrl>

// Checks the appcast for a newer version and tells the user what it found.
class UpdaterEngine {
public:
    virtual ~UpdaterEngine() = default;
    // Starts a check: at once, its result shown, when checkNow; otherwise in the background.
    virtual void Init(const QUrl& appcast, bool checkNow) = 0;
};

namespace UpdateCheck {

// Preferences: whether the start-up check shows its result, and when the user last asked.
inline const QString kCheckUpdateAtStartup = QStringLiteral("CheckUpdateAtStartup");
inline const QString kLastUpdateCheck = QStringLiteral("Last Update Check");

// The appcast, always over https.
QUrl AppcastURL();

// SQL date-time text: "yyyy-MM-dd HH:mm:ss", every field two digits but the year's four. The
// form "Last Update Check" is stored and shown in.
QString SQLDateTime(const QDateTime& time);

} // namespace UpdateCheck
