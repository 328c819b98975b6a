#pragma once

// An HTTP server on the loopback address for tests that fetch: each path answers with a chosen
// status, body, announced length and delay, or stalls after part of its body. Every request's
// target is recorded, so that a test also sees what went through it as a proxy. Nothing leaves
// the machine.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

class LocalHttpServer final : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        // The Content-Length sent; below 0, the body's own length.
        qint64 announcedLength = -1;
        int delayMilliseconds = 0;
        // Sends the head and half the body, then nothing more.
        bool stall = false;
        // Above 0: sends the body one byte at a time, one each this many milliseconds.
        int dripMilliseconds = 0;
    };

    LocalHttpServer()
    {
        pServer.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&pServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = pServer.nextPendingConnection())
                Accept(socket);
        });
    }

    void Serve(const QString& path, const Response& response) { pResponses.insert(path, response); }
    void Serve(const QString& path, const QByteArray& body, int status = 200)
    {
        Response response;
        response.body = body;
        response.status = status;
        Serve(path, response);
    }

    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(pServer.serverPort()) + path);
    }
    quint16 Port() const { return pServer.serverPort(); }

    // Each request's target as sent: a path, or a whole address when it came as to a proxy.
    QList<QByteArray> targets;

private:
    void Accept(QTcpSocket* socket)
    {
        socket->setParent(this);
        auto* buffer = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            if (!buffer->contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray target = requestLine.value(1);
            targets.append(target);
            const QString path = QUrl(QString::fromLatin1(target)).path();
            const auto found = pResponses.constFind(path);
            Response response;
            if (found != pResponses.cend())
                response = *found;
            else {
                response.status = 404;
                response.body = "Not Found";
            }
            QTimer::singleShot(response.delayMilliseconds, socket, [socket, response] { Answer(socket, response); });
        });
    }

    static void Answer(QTcpSocket* socket, const Response& response)
    {
        const qint64 length = response.announcedLength >= 0 ? response.announcedLength : response.body.size();
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Answer\r\n";
        head += "Content-Type: application/octet-stream\r\n";
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.stall) {
            socket->write(response.body.left(response.body.size() / 2));
            return;
        }
        if (response.dripMilliseconds > 0) {
            auto* drip = new QTimer(socket);
            QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, body = response.body]() mutable {
                if (body.isEmpty()) {
                    drip->stop();
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.left(1));
                body.remove(0, 1);
            });
            drip->start(response.dripMilliseconds);
            return;
        }
        socket->write(response.body);
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
    }

    QTcpServer pServer;
    QMap<QString, Response> pResponses;
};
