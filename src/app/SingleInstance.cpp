#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , pName(std::move(name))
{
}

QString SingleInstance::DefaultName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QDir::home().dirName();
    return QStringLiteral("quillory-") + user;
}

bool SingleInstance::HandOver(const QStringList& files, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(pName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    for (const QString& file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    // An empty line ends the message, so that a launch without books still reaches the window.
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SingleInstance::Listen()
{
    pServer = new QLocalServer(this);
    pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!pServer->listen(pName)) {
        // A name left behind by an instance that crashed: nobody answers on it.
        QLocalSocket probe;
        probe.connectToServer(pName);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(pName);
        if (!pServer->listen(pName))
            return false;
    }
    connect(pServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = pServer->nextPendingConnection())
            Receive(socket);
    });
    return true;
}

void SingleInstance::Receive(QLocalSocket* socket)
{
    auto* buffer = new QByteArray;
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer] {
        *buffer += socket->readAll();
        if (buffer->size() > kMaxBytes)
            socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        if (buffer->size() <= kMaxBytes && buffer->endsWith("\n\n"))
            Q_EMIT FilesReceived(ParseMessage(*buffer));
        delete buffer;
        socket->deleteLater();
    });
}

QStringList SingleInstance::ParseMessage(const QByteArray& message)
{
    QStringList files;
    for (const QByteArray& line : message.split('\n')) {
        const QString file = QString::fromUtf8(line);
        if (file.isEmpty() || !QDir::isAbsolutePath(file) || file.contains(QChar(0)))
            continue;
        files.append(QDir::cleanPath(file));
        if (files.size() == kMaxFiles)
            break;
    }
    return files;
}
