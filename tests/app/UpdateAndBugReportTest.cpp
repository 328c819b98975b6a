// The running application's update check and bug report: Help > Check for Update against a
// server the test runs, the installer handed over and the quit asked for; an exception in a slot
// ending in a mail the user has read.

#include "AppFixture.h"
#include "LocalHttpServer.h"
#include "TestSigningKey.h"
#include "TestSupport.h"

#include "app/AppUpdates.h"
#include "foundation/UnhandledExceptions.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "update/DownloadCheck.h"
#include "update/UpdaterEngine.h"
#include "windows/update/UpdateWindow.h"
#include "windows/update/ZVS_winBugReporter.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

#include <optional>
#include <stdexcept>
#include <thread>
#include <typeinfo>

namespace {

// Checks the update path from the menu command to the installer being opened, against a feed
// served by the test itself, and the path from an uncaught exception to an alert and a mail. The
// server, timers and forwarded exceptions all depend on the event loop, so waiting is done by this
// polling helper, which keeps the loop turning. It tests the condition before the deadline, so one
// that already holds succeeds at once, and a timeout returns false for the caller to assert. In
// the update tests StartApp comes first, then UseFeed, then the command.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

class UpdateAndBugReportTest : public AppFixture {
protected:
    // The application gets a pointer to the fixture's engine, so the fixture has to outlive it.
    // The installer callback records the file and returns 0 in place of launching anything.
    AppOptions WithEngine()
    {
        AppOptions options = NoInstance();
        options.updater = &engine;
        options.openInstaller = [this](const QString& file) {
            opened.append(file);
            return 0;
        };
        return options;
    }
    // The server and its feed, once the application runs: sockets need its event loop.
    void UseFeed(const QByteArray& version, const QByteArray& body)
    {
        // Created before the feed is built, because Feed asks the server for the addresses it
        // writes.
        server.emplace();
        const QByteArray feed = Feed(version, body);
        server->Serve(QStringLiteral("/install.bin"), body);
        server->Serve(QStringLiteral("/zov/appcast.xml"), feed);
        // The preference makes the check read this server's feed, so it has to be set before the
        // check is asked for.
        Preferences::SetStringValue(
            PreferenceKeys::kUpdateFeedURL, server->Url(QStringLiteral("/zov/appcast.xml")).toString());
    }
    // Length, MD5 and signature are all computed from the body that is served, so they agree with
    // the download: a body of 100000 bytes gives lengthWin32="100000". The signature is made with
    // the test key, so a test that installs must also give the window that key's public half.
    QByteArray Feed(const QByteArray& version, const QByteArray& body)
    {
        return "<rss><channel><language>?</language><item><description>"
            + server->Url(QStringLiteral("/notes.html")).toEncoded() + "</description><enclosure sparkle:version=\""
            + version + "\" urlWin32=\"" + server->Url(QStringLiteral("/install.bin")).toEncoded() + "\" lengthWin32=\""
            + QByteArray::number(body.size()) + "\" MD5Win32=\"" + DownloadCheck::MD5String(body).toLatin1()
            + "\" sparkle:dsaSignature=\"" + TestSigningKey::Shared().Sign(body).toLatin1()
            + "\"/></item></channel></rss>";
    }

    UpdaterEngine engine;
    // Optional because the server can be built only once the application is running, which is
    // after the fixture is constructed.
    std::optional<LocalHttpServer> server;
    QStringList opened;
};

TEST_F(UpdateAndBugReportTest, CheckForUpdateOffersInstallsAndQuits)
{
    QUILLORY_WEB_ENGINE_TEST();
    StartApp({}, WithEngine());
    EXPECT_EQ(Preferences::StringValue(PreferenceKeys::kSecondLaunchFlag, QString()), QStringLiteral("true"));
    const QByteArray body(100000, 'i');
    UseFeed("99.0", body);

    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpCheckforUpdate"), -1));
    // The window appears only after the feed has been fetched and read, so the test waits for it.
    ASSERT_TRUE(WaitFor([this] { return app->Updates().Window() != nullptr; }));
    UpdateWindow* window = app->Updates().Window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->StaticText1()->text(), QStringLiteral("An Update was found: 99.0"));
    // Key and folder are set before the click that starts the download: the feed is signed with
    // the test key, and the file should land under the fixture's own folder.
    window->Download().SetPublicKey(TestSigningKey::Shared().PublicKeyPem());
    window->Download().SetFolder(QDir(dir.path()).filePath(QStringLiteral("updates")));
    QTest::mouseClick(window->InstallButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([this] { return !opened.isEmpty(); }));
    EXPECT_EQ(TestSupport::ReadFile(opened.first()), body);
    EXPECT_TRUE(app->isQuitting) << "the quit was asked for";
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'\n').toStdString();
}

TEST_F(UpdateAndBugReportTest, TheUsersCheckTellsWhenThereIsNothingNewer)
{
    StartApp({}, WithEngine());
    // Version 0.0.1 is older than the running one, so the user's check ends in an alert and opens
    // no window.
    UseFeed("0.0.1", QByteArray(10, 'i'));
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpCheckforUpdate"), -1));
    ASSERT_TRUE(WaitFor([this] { return !appPrompts.alerts.isEmpty(); }));
    EXPECT_EQ(appPrompts.alerts.first(), QStringLiteral("Failed to find an update."));
    EXPECT_EQ(app->Updates().Window(), nullptr);
}

// Stands in for the mail program: while an object lives, Qt passes mailto links opened through
// QDesktopServices to its Mail slot. Qt finds the slot by name, so renaming it means changing the
// string as well. The destructor takes the handler away so that Qt does not keep a receiver that
// is gone.
class MailCatcher final : public QObject {
    Q_OBJECT
public:
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Mail"); }
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> links;
public Q_SLOTS:
    void Mail(const QUrl& link) { links.append(link); }
};

TEST_F(UpdateAndBugReportTest, AnExceptionInASlotEndsInAMailTheUserHasRead)
{
    MailCatcher mail;
    StartApp();
    // This answer to the alert is the one that leads on to the report window.
    appPrompts.buttonAnswer = UserPrompts::kAlternateButton;
    bool described = false;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, &watcher, [&] {
        auto* window = qobject_cast<ZVS_winBugReporter*>(QApplication::activeModalWidget());
        // The watcher goes on firing every 20 ms while the window is up, so the flag keeps it from
        // typing and clicking twice.
        if (window == nullptr || described)
            return;
        described = true;
        EXPECT_EQ(window->Message()->text(),
            QStringLiteral("Quillory has encountered a serious error.  Please e-mail Zelvane Software Inc. with "
                           "details of how and where this problem occurred, so that it can be fixed in a future "
                           "release."));
        EXPECT_TRUE(
            window->ReportText()->toPlainText().contains(u"OutOfBoundsException occurred in App.UnhandledException"));
        QTest::keyClicks(window->UserDescription(), QStringLiteral("Pressed a button"));
        QTest::mouseClick(window->OKButton(), Qt::LeftButton);
    });
    watcher.start();

    // Thrown from a timer callback inside the event loop that WaitFor turns, since an exception
    // thrown in the test body would go to the test framework instead. The C++ out_of_range is
    // reported as OutOfBoundsException.
    QTimer::singleShot(0, app.get(), [] { throw std::out_of_range("a row that is not there"); });
    ASSERT_TRUE(WaitFor([&] { return !mail.links.isEmpty(); }));
    ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
    EXPECT_EQ(appPrompts.buttonAlerts.first().explanation,
        QStringLiteral("OutOfBoundsException occurred in App.UnhandledException"));
    const QUrl& link = mail.links.first();
    EXPECT_EQ(link.path(), QStringLiteral("support@quillory.org"));
    // Full decoding turns escaped spaces and line breaks back into plain characters, so the checks
    // below can compare readable text.
    const QString body = QUrlQuery(link).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(u"RuntimeException: OutOfBoundsException\n")) << body.toStdString();
    EXPECT_TRUE(body.contains(u"User description: Pressed a button\n"));

    // Once a run: a second exception is only logged, and the run goes on.
    QTimer::singleShot(0, app.get(), [] { throw std::bad_alloc(); });
    // There is no event to wait for when nothing should happen, so a fixed time is given for a
    // second alert to appear.
    QTest::qWait(100);
    EXPECT_EQ(appPrompts.buttonAlerts.size(), 1);
    EXPECT_TRUE(Main().isVisible());
}

TEST_F(UpdateAndBugReportTest, AWorkersExceptionIsReportedOnTheMainThread)
{
    StartApp();
    appPrompts.buttonAnswer = UserPrompts::kActionButton;
    // An exception that leaves a thread's function ends the process, so the worker catches it and
    // hands it over as an exception_ptr.
    std::thread worker([] {
        try {
            throw std::bad_cast();
        } catch (...) {
            UnhandledExceptions::Forward(std::current_exception());
        }
    });
    // The event loop does not turn during the join, so Forward must return without waiting for the
    // main thread. The alert comes up later, inside WaitFor.
    worker.join();
    ASSERT_TRUE(WaitFor([this] { return !appPrompts.buttonAlerts.isEmpty(); }));
    EXPECT_EQ(appPrompts.buttonAlerts.first().explanation,
        QStringLiteral("IllegalCastException occurred in App.UnhandledException"));
}

} // namespace

#include "UpdateAndBugReportTest.moc"
