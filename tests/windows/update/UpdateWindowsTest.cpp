// The update window and the bug report window, driven as a user drives them, against a server
// the test runs and with the test's prompts.

#include "../../ui/DialogTestSupport.h"
#include "LocalHttpServer.h"
#include "TestPrompts.h"
#include "TestSigningKey.h"
#include "TestSupport.h"

#include "platform/Preferences.h"
#include "ui/UpdateHost.h"
#include "update/DownloadCheck.h"
#include "update/UpdaterEngine.h"
#include "windows/update/UpdateWindow.h"
#include "windows/update/ZVS_winBugReporter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineView>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000)
{
    // The condition is tested before the clock, so one that already holds returns at once, and it
    // gets a last look after the final wait.
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // qWait runs the event loop while it waits; timers, network replies and deferred deletes
        // get their turn here.
        QTest::qWait(10);
    }
    return true;
}

using DialogTestSupport::SavePicture;

// Stands in for the host that would open the installer and quit: it notes each file and counts the
// quit requests, so a test can check the hand-over without leaving the process.
class RecordingUpdateHost final : public UpdateHost {
public:
    QStringList opened;
    int quits = 0;
    // The result OpenInstaller gives the caller; it stays 0 in these tests.
    int openCode = 0;
    int OpenInstaller(const QString& file) override
    {
        opened.append(file);
        return openCode;
    }
    void QuitForUpdate() override { ++quits; }
};

class UpdateWindowTest : public ::testing::Test {
protected:
    UpdateWindowTest()
    {
        // Settings go to a file in the temporary folder, and are loaded before the window is
        // built.
        Preferences::Load(folder.filePath(QStringLiteral("prefs.ini")));
        // The web engine runs as root only without its sandbox; the application never turns it off.
        if (::geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Made on the heap because the window destroys itself when cancelled; the QPointer then
        // turns null.
        window = new UpdateWindow(prompts, host, true);
        // The test's own public key, so that signatures made by TestSigningKey can pass the check.
        // Key and folder must be set before Install is pressed.
        window->Download().SetPublicKey(TestSigningKey::Shared().PublicKeyPem());
        window->Download().SetFolder(folder.filePath(QStringLiteral("updates")));
        body = QByteArray(300000, 'q');
        server.Serve(QStringLiteral("/notes.html"),
            "<html><head><title>Quillory 6.0</title></head><body><h1>Quillory 6.0</h1><p>What is "
            "new.</p></body></html>");
    }
    // The window was given prompts and host, so it is deleted here, before those members go. After
    // a cancel the pointer is null and the delete does nothing.
    ~UpdateWindowTest() override { delete window.data(); }

    // Size (300000) and MD5 are taken from body whatever the signature, so a test that passes a
    // signature of other bytes makes that the only mismatch.
    void Offer(const QString& signature)
    {
        window->Init(QStringLiteral("6.0"), server.Url(QStringLiteral("/notes.html")).toString(),
            server.Url(QStringLiteral("/install.bin")).toString(), qint32(body.size()), DownloadCheck::MD5String(body),
            signature);
    }

    QTemporaryDir folder;
    TestPrompts prompts;
    RecordingUpdateHost host;
    LocalHttpServer server;
    QByteArray body;
    QPointer<UpdateWindow> window;
};

TEST_F(UpdateWindowTest, InstallDownloadsChecksHandsOverAndAsksToQuit)
{
    server.Serve(QStringLiteral("/install.bin"), body);
    Offer(TestSigningKey::Shared().Sign(body));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update found"));
    EXPECT_EQ(window->StaticText1()->text(), QStringLiteral("An Update was found: 6.0"));
    EXPECT_EQ(window->NotesAddress(), server.Url(QStringLiteral("/notes.html")));
    EXPECT_FALSE(window->Bar()->isVisible());
    EXPECT_TRUE(window->InstallButton()->isDefault());
    // The notes' page, where the web engine runs here.
    WaitFor(
        [this] {
            // Without a web view the condition holds at once. The result of the wait is ignored,
            // so a page that does not load within three seconds fails nothing.
            return window->findChild<QWebEngineView*>() == nullptr
                || window->findChild<QWebEngineView*>()->title() == QStringLiteral("Quillory 6.0");
        },
        3000);
    SavePicture(window, QStringLiteral("UpdateWindow"));

    QTest::mouseClick(window->InstallButton(), Qt::LeftButton);
    // Checked straight after the click, before the event loop has run, so the button and bar must
    // change in the click itself.
    EXPECT_FALSE(window->InstallButton()->isEnabled());
    EXPECT_EQ(window->InstallButton()->text(), QStringLiteral("Downloading..."));
    EXPECT_TRUE(window->Bar()->isVisible());
    // Quitting is the last step of the install, so once it is counted the opened file and the full
    // bar can be checked.
    ASSERT_TRUE(WaitFor([this] { return host.quits == 1; }));
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(TestSupport::ReadFile(host.opened.first()), body);
    EXPECT_EQ(window->Bar()->value(), 100);
    EXPECT_TRUE(prompts.asked.isEmpty());
    SavePicture(window, QStringLiteral("UpdateWindow-downloaded"));
}

TEST_F(UpdateWindowTest, ReturnPressesInstallWhereverTheKeysAreAndEscapeCancels)
{
    LocalHttpServer::Response slow;
    slow.body = body;
    // The answer is held back for 400 ms, which keeps the download running while the keys are
    // pressed.
    slow.delayMilliseconds = 400;
    server.Serve(QStringLiteral("/install.bin"), slow);
    Offer(TestSigningKey::Shared().Sign(body));
    // An ASSERT that fails in here leaves only the lambda; the test itself goes on.
    const auto pressOnCancel = [this](Qt::Key key) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The keys go to Cancel on purpose: a focused button could take Return for itself, yet
        // Return has to start the install.
        window->CancelButton()->setFocus();
        QTest::keyClick(window->CancelButton(), key);
    };
    pressOnCancel(Qt::Key_Return);
    EXPECT_FALSE(window->InstallButton()->isEnabled()) << "Return started the download";
    EXPECT_EQ(window->InstallButton()->text(), QStringLiteral("Downloading..."));
    EXPECT_FALSE(window.isNull()) << "Return did not press Cancel";
    pressOnCancel(Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([this] { return window.isNull(); }));
    // Twice the server's delay, so that an answer arriving after the cancel would have had time to
    // open something.
    QTest::qWait(800);
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(UpdateWindowTest, ABadSignatureIsToldAndNothingIsOpened)
{
    server.Serve(QStringLiteral("/install.bin"), body);
    // A genuine signature, but of other bytes. Size and MD5 still match the download, so only the
    // signature check can refuse it, and it is reported with the checksum message.
    Offer(TestSigningKey::Shared().Sign("another body"));
    QTest::mouseClick(window->InstallButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([this] { return prompts.alerts.size() == 1; }));
    EXPECT_EQ(prompts.alerts.first(), QStringLiteral("Failed to download file. The file does not match the checksum."));
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(host.quits, 0);
    EXPECT_FALSE(window->InstallButton()->isEnabled()) << "nothing enables Install again";
    // The refused download must not stay on disk. A folder that was never made also lists as
    // empty.
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("updates"))).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateWindowTest, CancelDuringTheDownloadEndsItQuietly)
{
    LocalHttpServer::Response slow;
    slow.body = body;
    slow.delayMilliseconds = 400;
    server.Serve(QStringLiteral("/install.bin"), slow);
    Offer(TestSigningKey::Shared().Sign(body));
    QTest::mouseClick(window->InstallButton(), Qt::LeftButton);
    // Follows the first click directly, while the 400 ms answer is still outstanding.
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    // The window goes away in a later turn of the event loop, hence the wait rather than a plain
    // check.
    ASSERT_TRUE(WaitFor([this] { return window.isNull(); }));
    QTest::qWait(800);
    EXPECT_TRUE(prompts.asked.isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(host.quits, 0);
}

TEST_F(UpdateWindowTest, OnlyWebNotesAreShownAndAnUnknownSizeGivesABusyBar)
{
    // Neither a file nor a javascript address may reach the notes view, so NotesAddress() stays
    // empty for both.
    window->Init(QStringLiteral("6.0"), QStringLiteral("file:///etc/passwd"), QString(), 0, QString(), QString());
    EXPECT_TRUE(window->NotesAddress().isEmpty());
    window->Init(QStringLiteral("6.0"), QStringLiteral("javascript:alert(1)"), QString(), 0, QString(), QString());
    EXPECT_TRUE(window->NotesAddress().isEmpty());

    // The signal is emitted by hand, so no server is needed. A progress of -1 sets the maximum to
    // 0, which Qt draws as a busy bar; a real value such as 40 must bring the maximum back to 100.
    Q_EMIT window->Download().Progress(-1);
    EXPECT_EQ(window->Bar()->maximum(), 0);
    Q_EMIT window->Download().Progress(40);
    EXPECT_EQ(window->Bar()->maximum(), 100);
    EXPECT_EQ(window->Bar()->value(), 40);
}

// Catches the mail link the bug report window hands to the desktop.
class MailCatcher final : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, so the string must match Mail and the method must remain a
    // slot.
    MailCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Mail"); }
    // The handler is registered for the whole application, so it is removed before the next test.
    ~MailCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> links;
public Q_SLOTS:
    void Mail(const QUrl& link) { links.append(link); }
};

// Acts on the bug report window once it shows modally.
void WhenTheReportShows(const std::function<void(ZVS_winBugReporter&)>& act)
{
    // On the heap, since this function returns before the timer first fires. Call it before
    // askToSend, which does not return until the window is done; the timer then fires inside the
    // window's own event loop.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // act is captured by copy, because the caller's temporary is gone by the time the timer fires.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* window = qobject_cast<ZVS_winBugReporter*>(QApplication::activeModalWidget());
        // Another modal window gives null from the cast, and the timer simply tries again 20 ms
        // later.
        if (window == nullptr || !window->isVisible())
            return;
        // The timer is running this very lambda, so it can't be deleted on the spot. Stopping it
        // keeps act from being started twice if act runs the event loop.
        timer->deleteLater();
        timer->stop();
        act(*window);
    });
    timer->start();
}

QString QueryValue(const QUrl& link, const QString& key)
{
    const QUrlQuery query(link);
    // Full decoding turns %26 back into & and %25 into %, so the tests compare the text as the
    // user typed it.
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

TEST(ZVS_winBugReporter, TheUsersDescriptionGoesIntoTheMailTheyRead)
{
    MailCatcher mail;
    TestPrompts prompts;
    ZVS_winBugReporter window(prompts);
    window.sCompanyName = QStringLiteral("the Quillory team");
    window.sProductName = QStringLiteral("Quillory");
    window.sEmailAddress = QStringLiteral("support@quillory.org");
    window.sApplicationName = QStringLiteral("Quillory Pro");
    // Only the major number is set; the other parts of the version show as 0 in the subject,
    // v6.0.0.
    window.MajorVersion = 6;
    WhenTheReportShows([](ZVS_winBugReporter& shown) {
        EXPECT_TRUE(shown.ReportText()->isReadOnly());
        EXPECT_TRUE(shown.ReportText()->toPlainText().contains(u"Stack: \nApp::notify(QObject*, QEvent*)"));
        EXPECT_TRUE(shown.Message()->text().startsWith(u"Quillory has encountered a serious error.  Please e-mail "
                                                       u"the Quillory team"));
        // The & and the % have a meaning in a link: unescaped, the & would end the body at "Saved
        // a page ".
        QTest::keyClicks(shown.UserDescription(), QStringLiteral("Saved a page & then 100% crashed"));
        // The report is rebuilt as the user types, so what they read is what will be mailed.
        EXPECT_TRUE(shown.ReportText()->toPlainText().contains(u"User description: Saved a page & then 100% crashed"));
        SavePicture(&shown, QStringLiteral("ZVS_winBugReporter"));
        QTest::mouseClick(shown.OKButton(), Qt::LeftButton);
    });
    // In the mail the first text opens the body, the second follows Location, the third lands
    // under Other Messages and the fourth under Stack.
    window.askToSend(QStringLiteral("RuntimeException: OutOfBoundsException"), QStringLiteral("App.UnhandledException"),
        QStringLiteral("OutOfBoundsException occurred in App.UnhandledException"),
        QStringLiteral("App::notify(QObject*, QEvent*)"));

    ASSERT_EQ(mail.links.size(), 1);
    const QUrl& link = mail.links.first();
    EXPECT_EQ(link.path(), QStringLiteral("support@quillory.org"));
    // The blank in "Quillory Pro" is dropped from the subject.
    EXPECT_EQ(QueryValue(link, QStringLiteral("subject")), QStringLiteral("QuilloryPro:v6.0.0Bug_Report"));
    const QString body = QueryValue(link, QStringLiteral("body"));
    // The comparison stops at the OS version, which depends on the machine; the rest is checked
    // separately below.
    EXPECT_TRUE(
        body.startsWith(u"RuntimeException: OutOfBoundsException\nLocation: App.UnhandledException\n\nOS version: "))
        << body.toStdString();
    EXPECT_TRUE(body.contains(u"\n\nUser description: Saved a page & then 100% crashed\n\nStack: \n"
                              u"App::notify(QObject*, QEvent*)\n\n\nOther Messages: OutOfBoundsException occurred"));
    EXPECT_TRUE(prompts.asked.isEmpty());
}

TEST(ZVS_winBugReporter, AnEmptyDescriptionIsQuestionedFirst)
{
    MailCatcher mail;
    TestPrompts prompts;
    // Cancel keeps the window open with the text; Submit sends it as it is.
    prompts.queuedButtons = { UserPrompts::kActionButton, UserPrompts::kCancelButton };
    ZVS_winBugReporter window(prompts);
    window.sEmailAddress = QStringLiteral("support@quillory.org");
    WhenTheReportShows([&prompts](ZVS_winBugReporter& shown) {
        // Blanks alone count as no description, but they are kept as typed.
        QTest::keyClicks(shown.UserDescription(), QStringLiteral("  "));
        QTest::mouseClick(shown.OKButton(), Qt::LeftButton);
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.UserDescription()->toPlainText(), QStringLiteral("  "));
        // The second click takes the second queued answer, which sends the report and ends the
        // window.
        QTest::mouseClick(shown.OKButton(), Qt::LeftButton);
        EXPECT_EQ(prompts.buttonAlerts.size(), 2);
    });
    window.askToSend(QStringLiteral("Lost"));
    // Stops the test here if no question was asked, since first() needs a non-empty list.
    ASSERT_EQ(prompts.buttonAlerts.size(), 2);
    const TestPrompts::ButtonAlert& alert = prompts.buttonAlerts.first();
    EXPECT_EQ(alert.message, QStringLiteral("No Description."));
    EXPECT_EQ(alert.type, UserPrompts::AlertTypes::Caution);
    // The action button carries the caption Cancel and the cancel button carries Submit, so the
    // queued kActionButton keeps the window open and kCancelButton sends.
    EXPECT_EQ(alert.captions, (QStringList { QStringLiteral("Cancel"), QStringLiteral("Submit"), QString() }));
    ASSERT_EQ(mail.links.size(), 1);
    // Three blanks after the colon: one from the label and the two typed.
    EXPECT_TRUE(QueryValue(mail.links.first(), QStringLiteral("body")).contains(u"\n\nUser description:   \n\n"));
}

TEST(ZVS_winBugReporter, CancelComposesNothing)
{
    MailCatcher mail;
    TestPrompts prompts;
    ZVS_winBugReporter window(prompts);
    WhenTheReportShows([](ZVS_winBugReporter& shown) {
        // With a description typed, an empty field can't be what holds the mail back; only Cancel
        // can.
        QTest::keyClicks(shown.UserDescription(), QStringLiteral("typed"));
        QTest::mouseClick(shown.CancelButton(), Qt::LeftButton);
    });
    window.askToSend(QStringLiteral("Lost"));
    // askToSend has returned by now, so a link would already have been caught.
    EXPECT_TRUE(mail.links.isEmpty());
    EXPECT_TRUE(prompts.asked.isEmpty());
}

} // namespace

#include "UpdateWindowsTest.moc"
