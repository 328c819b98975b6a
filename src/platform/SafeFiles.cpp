#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace SafeFiles {

namespace {

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// A temporary file beside the target, renamed over it; no sync.
bool WriteDeferred(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QByteArray final = QFile::encodeName(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = u'.' + target.fileName() + u'.'
            + QString::number(QRandomGenerator::global()->generate(), 36);
        const QByteArray temp = QFile::encodeName(target.dir().filePath(name));
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = WriteAll(fd, bytes);
        const bool closed = ::close(fd) == 0;
        if (written && closed && ::rename(temp.constData(), final.constData()) == 0)
            return true;
        ::unlink(temp.constData());
        return false;
    }
    return false;
}

} // namespace

bool AtomicWrite(const QString& path, const QByteArray& bytes, Sync sync)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    if (sync == Sync::Deferred)
        return WriteDeferred(path, bytes);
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
    // A clean absolute folder is its own absolute path; a build asks here for every page and
    // image, and making a QDir to learn that cost more than the rest.
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString base = folder.startsWith(u'/') && cleanFolder == folder
        ? folder
        : QDir::cleanPath(QDir(folder).absolutePath());
    const QString joined = base + u'/' + name;
    const QString child = QDir::cleanPath(joined);
    const QFileInfo info(child);
    // A name joined to a clean absolute folder lies in it; only what cleaning changed needs the
    // full check.
    if (child != joined && info.absolutePath() != base)
        return {};
    // A link inside the folder must not lead out of it.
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
