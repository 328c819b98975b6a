#pragma once

// One running application per user: a later launch hands the books it was given to the running
// instance over a local socket and ends. Two instances would overwrite each other's library
// files.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // Limits on what a later launch may send.
    static constexpr qsizetype kMaxBytes = 64 * 1024;
    static constexpr qsizetype kMaxFiles = 256;

    explicit SingleInstance(QString name, QObject* parent = nullptr);
    // The socket of the user's instance: in $XDG_RUNTIME_DIR when that is the user's own private
    // folder, otherwise in a folder of the user's own (mode 0700) in the temporary folder, so that
    // no other user can take the name first. Empty when no such folder can be had.
    static QString DefaultName();

    // Sends the files (made absolute) to a running instance; true when one took them. Nothing is
    // sent to a server of another user: Refusal() then says so.
    bool HandOver(const QStringList& files, int timeoutMs = 3000);
    // Why the last HandOver sent nothing to the server it reached; empty otherwise.
    const QString& Refusal() const { return pRefusal; }
    // Becomes the running instance; false when the name cannot be taken.
    bool Listen();

    // The absolute paths of a later launch's message, at most kMaxFiles.
    static QStringList ParseMessage(const QByteArray& message);

Q_SIGNALS:
    // A later launch's books; empty when it was started without any.
    void FilesReceived(const QStringList& files);

private:
    void Receive(QLocalSocket* socket);

    QString pName;
    QString pRefusal;
    QLocalServer* pServer = nullptr;
};
