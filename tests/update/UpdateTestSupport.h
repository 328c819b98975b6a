#pragma once

#include "TestPrompts.h"
#include "platform/Preferences.h"
#include "update/UpdaterEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace UpdateTestSupport {

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for a while, for tests that check that nothing happens.
inline void Spin(int milliseconds)
{
    WaitFor([] { return false; }, milliseconds);
}

// Stored values in a preferences file of the test's own.
class TemporaryPreferences {
public:
    TemporaryPreferences() { Preferences::Load(File()); }
    QString File() const { return pFolder.filePath(QStringLiteral("prefs.ini")); }

private:
    QTemporaryDir pFolder;
};

class RecordingEngineHost final : public UpdaterEngineHost {
public:
    TestPrompts prompts;
    QString version = QStringLiteral("5.0");
    QList<UpdateOffer> offers;

    UserPrompts& Prompts() override { return prompts; }
    QString ShortVersion() const override { return version; }
    void ShowUpdateWindow(const UpdateOffer& offer) override { offers.append(offer); }
};

} // namespace UpdateTestSupport
