/*
 * Fetches one web page at a time and reports it with a single closing signal, PageReceived or
 * Error. Read gathers the body as it arrives, and Finish ends the transfer. pReply marks the
 * transfer under way: Close and Finish set it to null before they abort, so late calls return at
 * once. Close itself emits nothing.
 */
#include "update/UpdateHTTPSocket.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

UpdateHTTPSocket::UpdateHTTPSocket(QObject* parent)
    : QObject(parent)
    , pManager(new QNetworkAccessManager(this))
    , pDeadlineTimer(new QTimer(this))
{
    pDeadlineTimer->setSingleShot(true);
    // Bounds the whole transfer. Close comes first because it is silent, so the receiver gets just
    // this one error and may call Get from its handler.
    connect(pDeadlineTimer, &QTimer::timeout, this, [this] {
        if (pReply == nullptr)
            return;
        // A server that sends a byte now and then never stalls, so the transfer's own timeout
        // never comes.
        Close();
        Q_EMIT Error(int(QNetworkReply::TimeoutError));
    });
}

UpdateHTTPSocket::~UpdateHTTPSocket() { Close(); }

bool UpdateHTTPSocket::IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// A running transfer is dropped without a signal, even when the new address is then refused. False
// means that no signal will follow.
bool UpdateHTTPSocket::Get(const QUrl& url)
{
    Close();
    if (!IsWebAddress(url))
        return false;
    QNetworkRequest request(url);
    request.setTransferTimeout(pTimeout);
    // A redirect may not leave https for http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    pManager->setProxy(pProxy);
    pBody.clear();
    pOverLimit = false;
    pReply = pManager->get(request);
    connect(pReply, &QIODevice::readyRead, this, &UpdateHTTPSocket::Read);
    connect(pReply, &QNetworkReply::downloadProgress, this, &UpdateHTTPSocket::ReceiveProgress);
    connect(pReply, &QNetworkReply::finished, this, &UpdateHTTPSocket::Finish);
    if (pDeadline >= 0)
        pDeadlineTimer->start(pDeadline);
    return true;
}

// abort emits finished at once, so the reply is disconnected before it; otherwise Finish would
// run. deleteLater is needed because this may run inside one of the reply's own signals.
void UpdateHTTPSocket::Close()
{
    pDeadlineTimer->stop();
    if (pReply == nullptr)
        return;
    QNetworkReply* reply = pReply;
    pReply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    pBody.clear();
}

void UpdateHTTPSocket::Read()
{
    if (pReply == nullptr)
        return;
    // Reads at most one byte past the limit, enough to prove the excess: with a limit of 1000 and
    // 990 bytes held, room is 11. The body then has 1001 bytes, which an exact length check
    // refuses.
    const qint64 room = pMaxBytes >= 0 ? pMaxBytes + 1 - pBody.size() : -1;
    pBody += room >= 0 ? pReply->read(room) : pReply->readAll();
    if (pMaxBytes >= 0 && pBody.size() > pMaxBytes) {
        // Finish reports what came; abort would report it as cancelled.
        pOverLimit = true;
        Finish();
    }
}

void UpdateHTTPSocket::Finish()
{
    if (pReply == nullptr)
        return;
    pDeadlineTimer->stop();
    QNetworkReply* reply = pReply;
    pReply = nullptr;
    reply->disconnect(this);
    if (!pOverLimit)
        pBody += reply->readAll();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QUrl url = reply->url();
    const Headers headers = reply->rawHeaderPairs();
    // The error is read before abort, which would replace it with a cancellation.
    const QNetworkReply::NetworkError error = reply->error();
    reply->abort();
    reply->deleteLater();
    // Empties pBody before the signal, so a handler that starts a new Get does not mix two bodies.
    const QByteArray body = std::exchange(pBody, QByteArray());
    // A transfer that broke off after the status counts as a network error; an HTTP error status
    // is a page like any other.
    const bool brokenOff = error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    // Qt numbers connection and proxy errors below ContentAccessDenied (201). A 404 is error 203
    // and arrives as a page; a connection closed after status 200 is error 2 and goes to Error. An
    // oversized body still counts as a page.
    if (status.isValid() && (pOverLimit || !brokenOff))
        Q_EMIT PageReceived(url, status.toInt(), headers, body);
    else
        Q_EMIT Error(error != QNetworkReply::NoError ? int(error) : kNoPage);
}
