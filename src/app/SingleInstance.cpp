/*
 * Passes file paths from a later launch to a running one through a local socket. HandOver is the
 * sending side and Listen the receiving side, and both must be given the same name. Paths travel
 * as UTF-8 text, one absolute path to a line. Receive collects the bytes of one connection and
 * acts on them when the sender disconnects, with ParseMessage turning them back into paths.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only the user can use: theirs, not a link, and closed to everyone else.
bool IsPrivateFolder(const QString& folder)
{
    // lstat looks at a symbolic link itself, so a link to a private folder fails the S_ISDIR test.
    // The mask 077 covers the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050
    // and fails.
    struct stat st { };
    return !folder.isEmpty() && ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The user id of the process at the other end of a connected local socket; -1 when unknown.
qint64 PeerUser(const QLocalSocket& socket)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    const auto fd = int(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return -1;
    // Widened to 64 bits, an unsigned user id can never equal the -1 that stands for unknown, so a
    // failed lookup matches no user.
    return qint64(credentials.uid);
}

} // namespace

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , pName(std::move(name))
{
}

QString SingleInstance::DefaultName()
{
    const QString name = QStringLiteral("quillory-instance");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        return QDir(runtime).filePath(name);
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("quillory-") + QString::number(::getuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // The result of mkdir is not looked at because it also fails when the folder exists from an
    // earlier launch. This check decides in both cases.
    return IsPrivateFolder(own) ? QDir(own).filePath(name) : QString();
}

bool SingleInstance::HandOver(const QStringList& files, int timeoutMs)
{
    pRefusal.clear();
    QLocalSocket socket;
    socket.connectToServer(pName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Another user's server would learn which books this user opens.
    if (PeerUser(socket) != qint64(::getuid())) {
        pRefusal = QStringLiteral("The single-instance socket ") + pName
            + QStringLiteral(" belongs to another user; Quillory runs on its own and sent it nothing.");
        socket.abort();
        return false;
    }
    QByteArray message;
    for (const QString& file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    // An empty line ends the message, so that a launch without books still reaches the window.
    message += '\n';
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The receiver handles the message at the disconnect, so the connection is closed here instead
    // of being left to the destructor. The close may finish at once, and waiting is only valid
    // while the socket is not yet unconnected.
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
        // On Unix the name is a socket file that outlives a crashed process and blocks listen. It
        // is removed only after the probe found nobody, since removing it under a live instance
        // would cut that one off from later launches.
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
    // Both handlers below share this buffer, which has to outlive this call; the disconnected
    // handler frees it.
    auto* buffer = new QByteArray;
    connect(socket, &QLocalSocket::readyRead, this, [socket, buffer] {
        *buffer += socket->readAll();
        // The abort can emit disconnected at once, and that handler deletes the buffer, so nothing
        // after it may touch the buffer.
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
    // Lines that are empty, relative or hold a null character are skipped and do not count towards
    // kMaxFiles. For example "/a/b/../c" comes out as "/a/c"; whether the file exists is not
    // asked.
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
