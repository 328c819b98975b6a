// The installer's way from the server to the desktop: the socket's limits, the checks, the
// private folder and its free names, and the download as the update window runs it.

#include "LocalHttpServer.h"
#include "TestSigningKey.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"

#include "update/DownloadCheck.h"
#include "update/InstallerFile.h"
#include "update/UpdateDownload.h"
#include "update/UpdateHTTPSocket.h"
#include "update/UpdaterEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace UpdateTestSupport;

namespace {

// Makes a repeatable body: byte i is (31 * i + 7) % 251, so it starts 7, 38, 69. The pattern
// repeats after 251 bytes, which fits no power of two, so a block of such a size that is lost or
// out of place changes the content.
QByteArray Installer(qsizetype size = 4096)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + 7) % 251);
    return bytes;
}

// The results also fix the order of the checks: length, then digest, then signature. A body one
// byte short fails all three and gives WrongLength; a flipped byte fails the last two and gives
// WrongChecksum. The digest may be left out, the signature may not.
TEST(DownloadCheck, EveryCheckMustPass)
{
    const TestSigningKey& key = TestSigningKey::Shared();
    const QByteArray body = Installer();
    const QString md5 = DownloadCheck::MD5String(body);
    const QString signature = key.Sign(body);
    QByteArray flipped = body;
    // Flipping the lowest bit changes the content and keeps the size, so the length check passes
    // and the later ones have to find it.
    flipped[100] = char(flipped[100] ^ 1);
    // A second key pair: the signature is sound in itself but was made with a key other than the
    // one checked against.
    const TestSigningKey otherKey;

    using R = DownloadCheck::Result;
    struct Case {
        const char* what;
        QByteArray body;
        qint64 length;
        QString checksum;
        QString signature;
        QByteArray key;
        R result;
    };
    // A length of 0 counts as a wrong length and not as "unknown", so the check cannot be skipped
    // by giving none.
    const Case cases[] = {
        { "all good", body, body.size(), md5, signature, key.PublicKeyPem(), R::Passed },
        { "digest in upper case", body, body.size(), md5.toUpper(), signature, key.PublicKeyPem(), R::Passed },
        { "no digest given", body, body.size(), QString(), signature, key.PublicKeyPem(), R::Passed },
        { "one byte short", body.left(body.size() - 1), body.size(), md5, signature, key.PublicKeyPem(),
            R::WrongLength },
        { "one byte over", body + 'x', body.size(), md5, signature, key.PublicKeyPem(), R::WrongLength },
        { "length 0", body, 0, md5, signature, key.PublicKeyPem(), R::WrongLength },
        { "a flipped byte", flipped, body.size(), md5, signature, key.PublicKeyPem(), R::WrongChecksum },
        { "a flipped byte, no digest", flipped, body.size(), QString(), signature, key.PublicKeyPem(),
            R::BadSignature },
        { "empty signature", body, body.size(), md5, QString(), key.PublicKeyPem(), R::BadSignature },
        { "signature not Base64", body, body.size(), md5, QStringLiteral("@@@"), key.PublicKeyPem(), R::BadSignature },
        { "no key", body, body.size(), md5, signature, QByteArray(), R::BadSignature },
        { "not a key", body, body.size(), md5, signature, QByteArray("-----BEGIN PUBLIC KEY-----\nAAAA\n"),
            R::BadSignature },
        { "another key", body, body.size(), md5, signature, otherKey.PublicKeyPem(), R::BadSignature },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadCheck::Verify(c.body, c.length, c.checksum, c.signature, c.key), c.result) << c.what;
}

TEST(DownloadCheck, TheShippedKeyIsADSAPublicKey)
{
    const QByteArray pem = DownloadCheck::ShippedPublicKey();
    EXPECT_TRUE(pem.startsWith("-----BEGIN PUBLIC KEY-----")) << "resources/dsa_pub.pem";
    // A PEM text can hold more than one block, so the right first line alone would not rule out a
    // private key further down.
    EXPECT_FALSE(pem.contains("PRIVATE"));
}

// lstat looks at a link itself and not at its target. The mask drops the file type and keeps the
// permission bits with setuid, setgid and sticky. For a path that does not exist the zeroed struct
// gives 0, which matches none of the modes expected here.
mode_t Mode(const QString& path)
{
    struct stat info { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

TEST(InstallerFile, FreeNamesAndPrivateModes)
{
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("updates"));
    ASSERT_TRUE(InstallerFile::AssurePrivateFolder(folder));
    EXPECT_EQ(Mode(folder), mode_t(0700));

    // FindTempFile only proposes a name and creates nothing, so the Save that follows still gets
    // install.exe.
    EXPECT_EQ(QFileInfo(InstallerFile::FindTempFile(folder)).fileName(), QStringLiteral("install.exe"));
    const QString first = InstallerFile::Save(folder, "one");
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("install.exe"));
    EXPECT_EQ(Mode(first), mode_t(0600));
    // A dangling link takes its name as well.
    ASSERT_TRUE(
        QFile::link(temp.filePath(QStringLiteral("nowhere")), QDir(folder).filePath(QStringLiteral("install1.exe"))));
    // install.exe is a file and install1.exe a link, so install2.exe is the first free name. A
    // check that follows links would take install1.exe for free, since the target does not exist.
    const QString second = InstallerFile::Save(folder, "two");
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("install2.exe"));
    EXPECT_EQ(TestSupport::ReadFile(second), QByteArray("two"));
    // Writing through the link would have created its target outside the folder.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("nowhere"))));

    EXPECT_FALSE(InstallerFile::WriteNew(first, "again")) << "an existing file is never written over";
    EXPECT_EQ(TestSupport::ReadFile(first), QByteArray("one"));
}

// Three things are refused: a folder with mode 0777, a link even though its target is a private
// folder, and a plain file. The modes are set with chmod because those that mkpath gives depend on
// the process's umask.
TEST(InstallerFile, AFolderOthersMayUseIsRefused)
{
    QTemporaryDir temp;
    const QString open = temp.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    EXPECT_FALSE(InstallerFile::AssurePrivateFolder(open));
    // Save makes the folder check itself and answers with an empty path, so a caller that has not
    // called AssurePrivateFolder is refused as well.
    EXPECT_TRUE(InstallerFile::Save(open, "x").isEmpty());
    EXPECT_TRUE(QDir(open).isEmpty());

    const QString link = temp.filePath(QStringLiteral("link"));
    const QString target = temp.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    ::chmod(QFile::encodeName(target).constData(), 0700);
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(InstallerFile::AssurePrivateFolder(link));

    const QString file = temp.filePath(QStringLiteral("file"));
    ASSERT_TRUE(TestSupport::WriteFile(file, "x"));
    EXPECT_FALSE(InstallerFile::AssurePrivateFolder(file));

    EXPECT_FALSE(InstallerFile::PrivateFolder().isEmpty());
    EXPECT_EQ(Mode(InstallerFile::PrivateFolder()), mode_t(0700));
}

class SocketTest : public ::testing::Test {
protected:
    struct Page {
        int status = 0;
        QByteArray content;
    };
    // Sends one request and waits until a page or an error has come. It connects the signals on
    // each call, so a second call in the same test would record each page twice. Limits and
    // timeouts have to be set on the socket before it.
    void Fetch(const QString& path)
    {
        QObject::connect(&socket, &UpdateHTTPSocket::PageReceived, &socket,
            [this](const QUrl&, int status, const UpdateHTTPSocket::Headers&, const QByteArray& content) {
                pages.append({ status, content });
            });
        QObject::connect(&socket, &UpdateHTTPSocket::Error, &socket, [this](int code) { errors.append(code); });
        ASSERT_TRUE(socket.Get(server.Url(path)));
        ASSERT_TRUE(WaitFor([this] { return !pages.isEmpty() || !errors.isEmpty(); }));
    }
    LocalHttpServer server;
    UpdateHTTPSocket socket;
    QList<Page> pages;
    QList<int> errors;
};

// An HTTP error still arrives as a page with its status and not through Error; it is for the
// receiver to judge the status.
TEST_F(SocketTest, AStatusComesWithItsPage)
{
    server.Serve(QStringLiteral("/x"), "missing", 404);
    Fetch(QStringLiteral("/x"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().status, 404);
    EXPECT_EQ(pages.first().content, QByteArray("missing"));
}

TEST_F(SocketTest, ABodyStopsOnceItPassesTheLimit)
{
    LocalHttpServer::Response huge;
    huge.body = QByteArray(4 * 1024 * 1024, 'x');
    server.Serve(QStringLiteral("/big"), huge);
    socket.SetMaxBytes(1000);
    Fetch(QStringLiteral("/big"));
    ASSERT_EQ(pages.size(), 1);
    // One byte more than the limit of 1000 is kept. With it the receiver can tell a body that is
    // too long from one that ends exactly at the limit, without holding all 4 MB.
    EXPECT_EQ(pages.first().content.size(), 1001);
}

TEST_F(SocketTest, AStalledTransferEndsAsANetworkError)
{
    LocalHttpServer::Response stalled;
    stalled.body = QByteArray(1000, 'x');
    stalled.stall = true;
    server.Serve(QStringLiteral("/stall"), stalled);
    // Milliseconds, kept short so that the test does not wait long for the transfer to be given
    // up.
    socket.SetTimeout(300);
    Fetch(QStringLiteral("/stall"));
    // The bytes that came before the stall are not passed on as a page.
    EXPECT_TRUE(pages.isEmpty());
    ASSERT_EQ(errors.size(), 1);
}

// Get refuses by its return value, before anything is sent. The last address has no scheme at all,
// and a refusal must not leave the socket busy.
TEST_F(SocketTest, OnlyWebAddressesAreFetched)
{
    for (const char* address : { "file:///etc/passwd", "ftp://127.0.0.1/x", "data:text/plain,hi", "/relative" })
        EXPECT_FALSE(socket.Get(QUrl(QString::fromLatin1(address)))) << address;
    EXPECT_FALSE(socket.IsBusy());
}

TEST_F(SocketTest, TheSystemProxyFromTheEnvironmentIsUsed)
{
    server.Serve(QStringLiteral("/zov/appcast.xml"), "through the proxy");
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(server.Port());
    // SetSocketProxy has to run while the variable is set. It stores the proxy in the socket, so
    // the variable can go again before the request is made.
    qputenv("http_proxy", proxy);
    // Names under .test are reserved and do not resolve in public DNS, so the page can come only
    // by way of the proxy.
    const QUrl url(QStringLiteral("http://updates.quillory.test/zov/appcast.xml"));
    UpdaterEngine::SetSocketProxy(socket, url);
    qunsetenv("http_proxy");
    EXPECT_EQ(socket.Proxy().type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(socket.Proxy().port(), server.Port());

    QObject::connect(&socket, &UpdateHTTPSocket::PageReceived, &socket,
        [this](const QUrl&, int status, const UpdateHTTPSocket::Headers&, const QByteArray& content) {
            pages.append({ status, content });
        });
    ASSERT_TRUE(socket.Get(url));
    ASSERT_TRUE(WaitFor([this] { return !pages.isEmpty(); }));
    // A client asks a proxy for the whole address, but a server for the path alone, so the
    // recorded target shows which way the request went.
    EXPECT_EQ(server.targets, QList<QByteArray> { "http://updates.quillory.test/zov/appcast.xml" });

    // The variable is gone by now; a new socket for the same address must not inherit the proxy of
    // the first.
    UpdateHTTPSocket direct;
    UpdaterEngine::SetSocketProxy(direct, url);
    EXPECT_EQ(direct.Proxy().type(), QNetworkProxy::NoProxy) << "without a proxy set, a direct connection";
}

// Runs a real download from a local server into a temporary folder and records what the download
// reports. The socket is declared before the download that is built on it. The constructor's body
// runs after all members exist, so the callbacks may use those declared further down.
class DownloadTest : public ::testing::Test {
protected:
    DownloadTest()
    {
        download.SetPublicKey(TestSigningKey::Shared().PublicKeyPem());
        download.SetFolder(folder.filePath(QStringLiteral("updates")));
        // Stands in for launching the installer. openerCode is read when the opener is called, so
        // a test can still change it after the fixture is built; 0 means that the launch
        // succeeded.
        download.SetOpener([this](const QString& file) {
            opened.append(file);
            return openerCode;
        });
        QObject::connect(&download, &UpdateDownload::Failed, &download,
            [this](const QString& message) { failures.append(message); });
        QObject::connect(
            &download, &UpdateDownload::Launched, &download, [this](const QString& file) { launched.append(file); });
        QObject::connect(
            &download, &UpdateDownload::Progress, &download, [this](int percent) { progress.append(percent); });
    }
    // Length, digest and signature are given apart from the body, so that a test can announce
    // something other than what the server sends.
    void Offer(const QByteArray& body, qint32 length, const QString& checksum, const QString& signature)
    {
        server.Serve(QStringLiteral("/install.bin"), body);
        download.SetDownload(server.Url(QStringLiteral("/install.bin")).toString(), length, checksum, signature);
    }
    // Looks at everything recorded so far, so a test that downloads more than once has to clear
    // the lists in between, or the wait ends at once.
    bool Ended()
    {
        return WaitFor([this] { return !failures.isEmpty() || !launched.isEmpty(); });
    }
    // Empty as well when the folder was never made, so it serves for downloads that stop before
    // saving.
    QStringList SavedFiles() const { return QDir(folder.filePath(QStringLiteral("updates"))).entryList(QDir::Files); }

    TemporaryPreferences prefs;
    QTemporaryDir folder;
    LocalHttpServer server;
    UpdateHTTPSocket sock;
    UpdateDownload download { sock };
    QStringList opened;
    QStringList failures;
    QStringList launched;
    QList<int> progress;
    int openerCode = 0;
};

TEST_F(DownloadTest, ACheckedInstallerIsSavedPrivatelyAndOpened)
{
    const QByteArray body = Installer(200000);
    // The digest is given in upper case, which must not matter on the whole way either.
    Offer(body, qint32(body.size()), DownloadCheck::MD5String(body).toUpper(), TestSigningKey::Shared().Sign(body));
    download.Start();
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    ASSERT_EQ(opened.size(), 1);
    // Launched must name the very path that the opener was given.
    EXPECT_EQ(launched, opened);
    EXPECT_EQ(QFileInfo(opened.first()).fileName(), QStringLiteral("install.exe"));
    EXPECT_EQ(TestSupport::ReadFile(opened.first()), body);
    EXPECT_EQ(Mode(opened.first()), mode_t(0600));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 100);
}

// A wrong length gives the first message, a wrong digest or signature the second. Each case goes
// through the same download object, which must be ready for another start after a failure.
TEST_F(DownloadTest, ABadBodyIsNeitherSavedNorOpened)
{
    const QByteArray body = Installer();
    const QString signature = TestSigningKey::Shared().Sign(body);
    QByteArray flipped = body;
    flipped[7] = char(flipped[7] ^ 0x40);
    struct Case {
        const char* what;
        QByteArray served;
        qint32 length;
        QString checksum;
        QString signature;
        QString message;
    };
    const Case cases[] = {
        { "short", body.left(100), qint32(body.size()), QString(), signature, UpdateDownload::kFailedToDownloadFile() },
        { "long", body + "x", qint32(body.size()), QString(), signature, UpdateDownload::kFailedToDownloadFile() },
        { "no length", body, 0, QString(), signature, UpdateDownload::kFailedToDownloadFile() },
        { "digest", body, qint32(body.size()), QStringLiteral("00112233445566778899aabbccddeeff"), signature,
            UpdateDownload::kFailedToDownloadFile2() },
        { "flipped", flipped, qint32(body.size()), QString(), signature, UpdateDownload::kFailedToDownloadFile2() },
        { "unsigned", body, qint32(body.size()), QString(), QString(), UpdateDownload::kFailedToDownloadFile2() },
    };
    for (const Case& c : cases) {
        // Ended would otherwise return at once on the failure of the case before.
        failures.clear();
        UpdaterEngine::SetLastUpdateVersion(QStringLiteral("6.0"));
        Offer(c.served, c.length, c.checksum, c.signature);
        download.Start();
        ASSERT_TRUE(Ended()) << c.what;
        EXPECT_EQ(failures, QStringList { c.message }) << c.what;
        EXPECT_TRUE(opened.isEmpty()) << c.what;
        EXPECT_TRUE(SavedFiles().isEmpty()) << c.what;
        // A body that fails the checks leaves the stored version alone, whereas a network error or
        // a folder that cannot be written clears it.
        EXPECT_EQ(UpdaterEngine::LastUpdateVersion(), QStringLiteral("6.0")) << c.what;
    }
}

TEST_F(DownloadTest, AnErrorStatusIsANetworkErrorAndTheVersionIsOfferedAgain)
{
    UpdaterEngine::SetLastUpdateVersion(QStringLiteral("6.0"));
    // Nothing is served under this path, so the request ends with status 404 before length or
    // signature come into play.
    download.SetDownload(server.Url(QStringLiteral("/missing.bin")).toString(), 9, QString(), QStringLiteral("c2ln"));
    download.Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(failures, QStringList { QStringLiteral("Download failed with a network error: 404") });
    // The stored version is cleared, so that it no longer counts as already offered.
    EXPECT_EQ(UpdaterEngine::LastUpdateVersion(), QString());
    EXPECT_TRUE(SavedFiles().isEmpty());
}

TEST_F(DownloadTest, AnOpenerThatFailsIsToldAndNothingQuits)
{
    const QByteArray body = Installer();
    Offer(body, qint32(body.size()), QString(), TestSigningKey::Shared().Sign(body));
    // Any code other than 0 would do; 2 is picked to find it again in the message.
    openerCode = 2;
    download.Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(failures, QStringList { QStringLiteral("Failed to launch the updater. Error 2") });
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(SavedFiles(), QStringList { QStringLiteral("install.exe") }) << "the saved file stays";
}

TEST_F(DownloadTest, AFolderThatCannotBeWrittenIsTold)
{
    const QByteArray body = Installer();
    Offer(body, qint32(body.size()), QString(), TestSigningKey::Shared().Sign(body));
    // A plain file stands where the folder should be, so the folder can be neither made nor used.
    // Unlike taking away permissions, this works for root too.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(TestSupport::WriteFile(blocked, "a file, not a folder"));
    download.SetFolder(blocked);
    UpdaterEngine::SetLastUpdateVersion(QStringLiteral("6.0"));
    download.Start();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(failures, QStringList { UpdateDownload::kFailedToWriteUpdater() });
    // The body passed its checks and only the saving failed, so the version is cleared as after a
    // network error.
    EXPECT_EQ(UpdaterEngine::LastUpdateVersion(), QString());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(DownloadTest, AfterCloseNothingIsReportedSavedOrOpened)
{
    const QByteArray body = Installer();
    LocalHttpServer::Response slow;
    slow.body = body;
    // The answer is held back so that Close surely comes first, while the request is still under
    // way.
    slow.delayMilliseconds = 200;
    server.Serve(QStringLiteral("/install.bin"), slow);
    download.SetDownload(server.Url(QStringLiteral("/install.bin")).toString(), qint32(body.size()), QString(),
        TestSigningKey::Shared().Sign(body));
    download.Start();
    download.Close();
    // Longer than the delay of 200 milliseconds, so the answer would have arrived and been handled
    // by now if Close had not ended the download. Without this wait the lists would be empty in
    // any case.
    Spin(500);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(SavedFiles().isEmpty());
}

} // namespace
