/*
 * Runs one installer download from request to launch. Start sends the request, the socket's
 * signals come back to the Sock methods, and a page with a 2xx status goes to a worker thread that
 * verifies and saves it. Checked then runs on this object's thread and ends in Launched or Failed.
 * SetDownload and the other setters must come before Start, and Close silences every later step
 * through pClosed and pCancelled.
 */
#include "update/UpdateDownload.h"

#include "update/InstallerFile.h"
#include "update/Logging.h"
#include "update/UpdateHTTPSocket.h"
#include "update/UpdaterEngine.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

struct CheckOutcome {
    DownloadCheck::Result result = DownloadCheck::Result::BadSignature;
    // The saved file; empty when it could not be written.
    QString file;
};

} // namespace

UpdateDownload::UpdateDownload(UpdateHTTPSocket& socket, QObject* parent)
    : QObject(parent)
    , sock(socket)
{
    // The lambda drops the address and the headers, which the download does not use.
    connect(&sock, &UpdateHTTPSocket::PageReceived, this,
        [this](const QUrl&, int status, const UpdateHTTPSocket::Headers&, const QByteArray& content) {
            SockPageReceived(status, content);
        });
    connect(&sock, &UpdateHTTPSocket::Error, this, &UpdateDownload::SockError);
    connect(&sock, &UpdateHTTPSocket::ReceiveProgress, this, &UpdateDownload::SockReceiveProgress);
}

UpdateDownload::~UpdateDownload() { Close(); }

// The texts are looked up under the context "UpdateWindow" with the constant's name as the
// disambiguation. Changing the context, the source text or that name loses the existing
// translations.
QString UpdateDownload::kFailedToDownloadFile()
{
    return QCoreApplication::translate(
        "UpdateWindow", "Failed to download file. We got less bytes than we should.", "kFailedToDownloadFile");
}

QString UpdateDownload::kFailedToDownloadFile2()
{
    return QCoreApplication::translate(
        "UpdateWindow", "Failed to download file. The file does not match the checksum.", "kFailedToDownloadFile2");
}

QString UpdateDownload::kFailedToWriteUpdater()
{
    return QCoreApplication::translate(
        "UpdateWindow", "Failed to write the updater to disc. No update was installed. ", "kFailedToWriteUpdater");
}

// The number goes in after translation, so each translation must keep the "%": code 5 gives "Error
// 5".
QString UpdateDownload::kFailedToLaunchUpdater(int code)
{
    return QCoreApplication::translate(
        "UpdateWindow", "Failed to launch the updater. Error %", "kFailedToLaunchUpdater")
        .replace(u'%', QString::number(code));
}

QString UpdateDownload::kNetworkError(int code)
{
    return QCoreApplication::translate("UpdateWindow", "Download failed with a network error: %", "kNetworkError")
        .replace(u'%', QString::number(code));
}

void UpdateDownload::SetDownload(const QString& url, qint32 length, const QString& checksum, const QString& signature)
{
    DownloadURL = url;
    DownloadLength = length;
    DownloadCheckSum = checksum;
    DownloadSignature = signature;
}

// The proxy, timeout and size limit are set before Get, which starts the transfer. A negative
// length becomes 0, because the socket takes a negative limit as none. A malformed address is
// refused by Get without a signal, so the error is reported here, before Start returns.
void UpdateDownload::Start()
{
    const QUrl url(DownloadURL, QUrl::StrictMode);
    UpdaterEngine::SetSocketProxy(sock, url);
    sock.SetTimeout(UpdaterEngine::kTimeoutMilliseconds);
    // The transfer stops as soon as it is longer than the installer should be.
    sock.SetMaxBytes(std::max<qint64>(DownloadLength, 0));
    if (!sock.Get(url))
        SockError(UpdateHTTPSocket::kNoPage);
}

// pClosed is for the handlers on this thread, while the atomic flag is for the worker. Neither is
// set back, so a closed object stays silent for good.
void UpdateDownload::Close()
{
    pClosed = true;
    *pCancelled = true;
    sock.Close();
}

void UpdateDownload::SockReceiveProgress(qint64 received, qint64 total)
{
    if (pClosed)
        return;
    // 50 of 200 bytes gives 25. The clamp keeps the result within 0 to 100 when more arrives than
    // was announced.
    Q_EMIT Progress(
        total <= 0 ? -1 : int(std::lround(std::clamp(double(received) * 100.0 / double(total), 0.0, 100.0))));
}

// The code may be a Qt network error, kNoPage or an HTTP status, so a missing page reads as
// network error 404.
void UpdateDownload::SockError(int code)
{
    if (pClosed)
        return;
    UpdaterEngine::SetLastUpdateVersion(QString());
    Fail(kNetworkError(code));
}

void UpdateDownload::SockPageReceived(int httpStatus, const QByteArray& content)
{
    // While one page is being checked, another is ignored, so two checks never run at once.
    if (pClosed || pChecking)
        return;
    if (httpStatus < 200 || httpStatus > 299) {
        SockError(httpStatus);
        return;
    }
    pChecking = true;
    QString folder = pFolder.isEmpty() ? InstallerFile::PrivateFolder() : pFolder;
    // The watcher is a child of this object: if the object is destroyed first, the finished
    // handler never runs on a dead pointer.
    auto* watcher = new QFutureWatcher<CheckOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        pChecking = false;
        const CheckOutcome outcome = watcher->result();
        Checked(outcome.result, outcome.file);
    });
    // The worker gets copies of everything and never touches this object, which may be gone before
    // it ends. The flag is shared for the same reason.
    watcher->setFuture(
        QtConcurrent::run([content, length = DownloadLength, checksum = DownloadCheckSum, signature = DownloadSignature,
                              key = pPublicKey, folder = std::move(folder), cancelled = pCancelled] {
            CheckOutcome outcome;
            outcome.result = DownloadCheck::Verify(content, length, checksum, signature, key);
            // The flag is read after the checks, just before saving, so closing during a long
            // verification still prevents the file.
            if (outcome.result == DownloadCheck::Result::Passed && !folder.isEmpty() && !*cancelled)
                outcome.file = InstallerFile::Save(folder, content);
            return outcome;
        }));
}

void UpdateDownload::Checked(DownloadCheck::Result result, const QString& file)
{
    // A window closed while the checks ran: the file, if written, stays unopened.
    if (pClosed)
        return;
    // A wrong checksum and a bad signature show the same text.
    switch (result) {
    case DownloadCheck::Result::WrongLength:
        Fail(kFailedToDownloadFile());
        return;
    case DownloadCheck::Result::WrongChecksum:
    case DownloadCheck::Result::BadSignature:
        Fail(kFailedToDownloadFile2());
        return;
    case DownloadCheck::Result::Passed:
        break;
    }
    // The checks passed but nothing was saved: no usable folder, or a failed write. As after a
    // network error, the last update version is emptied; failed checks leave it alone.
    if (file.isEmpty()) {
        UpdaterEngine::SetLastUpdateVersion(QString());
        Fail(kFailedToWriteUpdater());
        return;
    }
    // Without an opener the code is -1, so Launched is never emitted for a file that nobody
    // opened.
    const int code = pOpener ? pOpener(file) : -1;
    if (code != 0) {
        Fail(kFailedToLaunchUpdater(code));
        return;
    }
    Q_EMIT Launched(file);
}

void UpdateDownload::Fail(const QString& message)
{
    qCWarning(lcUpdate).noquote() << message;
    Q_EMIT Failed(message);
}
