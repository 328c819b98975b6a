#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace SafeFiles {

bool AtomicWrite(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    // Unbuffered: a buffered QSaveFile whose last flush comes up short (a full disk) would still
    // commit the cut file over the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        written += n;
    }
    return file.commit();
}

QString SafeChildPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')
        || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString child = QDir::cleanPath(base + u'/' + name);
    if (QFileInfo(child).absolutePath() != base)
        return {};
    // A link inside the folder must not lead out of it.
    const QFileInfo info(child);
    if (info.isSymLink()) {
        const QString target = QFileInfo(info.symLinkTarget()).absoluteFilePath();
        const QString canonicalBase = QFileInfo(base).canonicalFilePath();
        const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
        if (!canonicalTarget.isEmpty() && !canonicalTarget.startsWith(canonicalBase + u'/'))
            return {};
    }
    return child;
}

} // namespace SafeFiles
