/*
 * Asks the desktop's file manager over the session bus to show an item, and falls back to xdg-open
 * when no normal reply comes back. An empty or nonexistent path does nothing.
 */
#include "platform/desktop/RevealFolder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace Globals {

void RevealFolder(const QString& item)
{
    if (item.isEmpty() || !QFileInfo::exists(item))
        return;
    const QString absolute = QFileInfo(item).absoluteFilePath();
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(absolute).toString() } << QString();
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Blocks the caller for up to 3000 ms; an error reply or a timeout goes on to the fallback.
    if (bus.isConnected() && bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage)
        return;
    const QFileInfo info(absolute);
    // xdg-open cannot select an item, so for "/a/b.txt" it gets "/a".
    QProcess::startDetached(QStringLiteral("xdg-open"), { info.isDir() ? absolute : info.absolutePath() });
}

} // namespace Globals
