#pragma once

// An asynchronous HTTP GET for the update check: the appcast and the installer. Only http and
// https addresses are fetched, TLS is checked, a request that stalls ends as a network error, and
// a body is never held beyond its limit.

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;

class UpdateHTTPSocket final : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QNetworkReply::RawHeaderPair>;
    // The error a request ends with when no page arrives and the network names no reason.
    static constexpr int kNoPage = -1;

    explicit UpdateHTTPSocket(QObject* parent = nullptr);
    ~UpdateHTTPSocket() override;
    Q_DISABLE_COPY_MOVE(UpdateHTTPSocket)

    // The proxy the next request goes through; without one it connects directly.
    void SetProxy(const QNetworkProxy& proxy) { pProxy = proxy; }
    QNetworkProxy Proxy() const { return pProxy; }
    // A body larger than this stops at once; the page then reports what came, one byte over it.
    // Below 0: no limit.
    void SetMaxBytes(qint64 bytes) { pMaxBytes = bytes; }
    // How long the transfer may stall, in milliseconds.
    void SetTimeout(int milliseconds) { pTimeout = milliseconds; }
    // How long the whole request may take, in milliseconds, however steadily its bytes come; it
    // then ends as a timed-out network error. Below 0: no deadline.
    void SetDeadline(int milliseconds) { pDeadline = milliseconds; }

    // Starts the GET, ending a request under way without a sign; false, with nothing started,
    // for an address that is not http or https.
    bool Get(const QUrl& url);
    // Ends the request under way; nothing more is reported of it.
    void Close();
    bool IsBusy() const { return pReply != nullptr; }

    static bool IsWebAddress(const QUrl& url);

Q_SIGNALS:
    // A response arrived, of any status; content is its whole body.
    void PageReceived(
        const QUrl& url, int httpStatus, const UpdateHTTPSocket::Headers& headers, const QByteArray& content);
    // No response: the network's error code (QNetworkReply::NetworkError), or kNoPage.
    void Error(int code);
    // total is 0 or less while the size is unknown.
    void ReceiveProgress(qint64 received, qint64 total);

private:
    void Read();
    void Finish();

    QNetworkAccessManager* pManager = nullptr;
    QPointer<QNetworkReply> pReply;
    QNetworkProxy pProxy = QNetworkProxy(QNetworkProxy::NoProxy);
    QByteArray pBody;
    qint64 pMaxBytes = -1;
    int pTimeout = 30000;
    int pDeadline = -1;
    QTimer* pDeadlineTimer = nullptr;
    bool pOverLimit = false;
};
