#pragma once

// The update window's download without the window: fetches the installer on the window's socket,
// checks it off the GUI thread (length, MD5, signature), saves it under a free name in the user's
// private update folder and hands it to the opener. Nothing is saved or opened unless every check
// passed, and once closed it reports nothing more.

#include "update/DownloadCheck.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class UpdateHTTPSocket;

class UpdateDownload final : public QObject {
    Q_OBJECT
public:
    // Opens the saved installer with the desktop: 0 when it was opened, else an error code.
    using Opener = std::function<int(const QString& file)>;

    // The socket is the window's and outlives this.
    explicit UpdateDownload(UpdateHTTPSocket& sock, QObject* parent = nullptr);
    ~UpdateDownload() override;
    Q_DISABLE_COPY_MOVE(UpdateDownload)

    // What Init gives: the installer's address, its size, its MD5 text (empty: not checked) and
    // its Base64 signature.
    void SetDownload(const QString& url, qint32 length, const QString& checksum, const QString& signature);
    void SetPublicKey(const QByteArray& pem) { pPublicKey = pem; }
    // Where the installer is saved; the user's private update folder unless set.
    void SetFolder(const QString& folder) { pFolder = folder; }
    void SetOpener(Opener opener) { pOpener = std::move(opener); }

    // Starts the download through the system's proxy.
    void Start();
    // Ends the download; nothing is reported, saved or opened afterwards.
    void Close();
    bool IsClosed() const { return pClosed; }

    // The texts, in the current language.
    static QString kFailedToDownloadFile();
    static QString kFailedToDownloadFile2();
    static QString kFailedToWriteUpdater();
    static QString kFailedToLaunchUpdater(int code);
    static QString kNetworkError(int code);

Q_SIGNALS:
    // Percent done, or -1 while the size is unknown.
    void Progress(int percent);
    void Failed(const QString& message);
    // The installer was saved and opened: the application may quit now.
    void Launched(const QString& file);

private:
    void SockPageReceived(int httpStatus, const QByteArray& content);
    void SockError(int code);
    void SockReceiveProgress(qint64 received, qint64 total);
    void Checked(DownloadCheck::Result result, const QString& file);
    void Fail(const QString& message);

    UpdateHTTPSocket& sock;
    QString DownloadURL;
    qint32 DownloadLength = 0;
    QString DownloadCheckSum;
    QString DownloadSignature;
    QByteArray pPublicKey;
    QString pFolder;
    Opener pOpener;
    bool pClosed = false;
    bool pChecking = false;
    // Tells the check under way that the window closed, so that it saves nothing.
    std::shared_ptr<std::atomic_bool> pCancelled = std::make_shared<std::atomic_bool>(false);
};
