// The update-check hooks: what the engine is started with, at start and when the user asks, and
// the record of the user's last check.

#include "AppFixture.h"

#include "app/UpdateCheck.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/WindowMenuBar.h"
#include "update/UpdaterEngine.h"

#include <QAction>
#include <QRegularExpression>

namespace {

// Checks when the application starts its update engine and with which address and mode, using an
// engine that only records each call. The application holds a pointer to the fixture's engine, so
// the record outlives a restart: a test either counts on from the earlier calls or clears them.
// The checks then compare that record with the stored preferences.
class FakeEngine final : public UpdaterEngine {
public:
    void Init(const QUrl& appcast, CheckMode mode) override { calls.append({ appcast, mode }); }
    QList<std::pair<QUrl, CheckMode>> calls;
};

class UpdateCheckTest : public AppFixture {
protected:
    AppOptions WithEngine()
    {
        AppOptions options = NoInstance();
        options.updater = &engine;
        return options;
    }
    FakeEngine engine;
};

TEST(UpdateCheck, SQLDateTimeAndAppcast)
{
    // Single digits are padded with zeros, so 4 March at 5:06:07 gives "03-04 05:06:07" after the
    // year.
    EXPECT_EQ(
        UpdateCheck::SQLDateTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("2026-03-04 05:06:07"));
    EXPECT_EQ(UpdateCheck::AppcastURL().scheme(), QStringLiteral("https"));
    EXPECT_EQ(UpdateCheck::AppcastURL().path(), QStringLiteral("/zov/appcast.xml"));
}

TEST_F(UpdateCheckTest, EveryStartSearchesSilentlyWhateverTheStartUpCheckAndRecordsNothing)
{
    StartApp({}, WithEngine());
    ASSERT_EQ(engine.calls.size(), 1);
    EXPECT_EQ(engine.calls.at(0).first, UpdateCheck::AppcastURL());
    EXPECT_EQ(engine.calls.at(0).second, UpdaterEngine::CheckMode::Automatic) << "the start-up check is off";
    // The fallback passed in comes back, so the silent search stored no time.
    EXPECT_EQ(
        Preferences::StringValue(PreferenceKeys::kLastUpdateCheck, QStringLiteral("never")), QStringLiteral("never"));
    EXPECT_EQ(Preferences::StringValue(PreferenceKeys::kCheckUpdateAtStartup, QString()), QStringLiteral("false"))
        << "the getter stores its default";
    StopApp();

    Preferences::SetBooleanValue(PreferenceKeys::kCheckUpdateAtStartup, true);
    Preferences::SetStringValue(PreferenceKeys::kUpdateFeedURL, QStringLiteral("http://127.0.0.1:9/feed.xml"));
    // Saved before the restart so that the second start finds both preferences.
    Preferences::Save();
    StartApp({}, WithEngine());
    // The first start's call is still in the list, so the second start's is at index 1. It stays
    // Automatic although the start-up check is now on.
    ASSERT_EQ(engine.calls.size(), 2);
    EXPECT_EQ(engine.calls.at(1).second, UpdaterEngine::CheckMode::Automatic);
    EXPECT_EQ(engine.calls.at(1).first, QUrl(QStringLiteral("http://127.0.0.1:9/feed.xml")));
}

TEST_F(UpdateCheckTest, TheUsersCheckStartsAtOnceAndIsRecorded)
{
    StartApp({}, WithEngine());
    // The start has already made its own silent call; without clearing, index 0 would be that one
    // and not the user's.
    engine.calls.clear();
    // Connected before the command, since a spy misses signals sent earlier.
    QSignalSpy told(app.get(), &App::LastUpdateCheckChanged);
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    ASSERT_TRUE(bar->Action(QStringLiteral("HelpCheckforUpdate"))->isEnabled());

    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpCheckforUpdate"), -1));

    ASSERT_EQ(engine.calls.size(), 1);
    EXPECT_EQ(engine.calls.at(0).second, UpdaterEngine::CheckMode::Manual);
    const QString when = Preferences::StringValue(PreferenceKeys::kLastUpdateCheck, QString());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(when).hasMatch())
        << when.toStdString();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().first().toString(), when);
    // Any wait cursor set during the check has to be taken back by the time the command returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(UpdateCheckTest, WithoutAnEngineTheCommandIsOff)
{
    // No updater is passed in the options here, which is what turns the command off.
    StartApp();
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    EXPECT_FALSE(bar->Action(QStringLiteral("HelpCheckforUpdate"))->isEnabled());
}

} // namespace
