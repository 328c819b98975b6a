/*
 * Saves an installer's bytes as a new file in a folder closed to other users. Save checks the
 * folder, picks a free name and writes; because another process can take the name in between,
 * WriteNew creates the file exclusively and Save searches again.
 */
#include "update/InstallerFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InstallerFile {

namespace {

// Names tried before the search gives up: far more than anyone keeps.
constexpr int kMaxCandidates = 10000;

// Counter 0 gives install.exe, 1 gives install1.exe, and the last one tried is install9999.exe.
QString Candidate(const QString& folder, int counter)
{
    const QString name = counter == 0 ? QStringLiteral("install.exe")
                                      : QStringLiteral("install") + QString::number(counter) + QStringLiteral(".exe");
    return QDir(folder).filePath(name);
}

// lstat does not follow links, so a dangling link also counts as taken. So does a name that cannot
// be examined: only ENOENT means free.
bool Taken(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 || errno != ENOENT;
}

} // namespace

// An existing folder is accepted at first, then the same tests apply to it as to a new one. Mode
// 0750 fails, since 0750 & 077 leaves 050. Missing parent folders are not made.
bool AssurePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (folder.isEmpty() || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST))
        return false;
    struct stat info { };
    // Someone else's folder, a link or a folder others may use could hand the file to them.
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

QString PrivateFolder()
{
    const QString temp = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (temp.isEmpty())
        return {};
    // The user id in the name keeps users who share a temporary folder apart.
    const QString folder = QDir(temp).filePath(QStringLiteral("quillory-update-") + QString::number(::getuid()));
    return AssurePrivateFolder(folder) ? folder : QString();
}

QString FindTempFile(const QString& folder)
{
    for (int counter = 0; counter < kMaxCandidates; ++counter) {
        const QString path = Candidate(folder, counter);
        if (!Taken(path))
            return path;
    }
    return {};
}

bool WriteNew(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qint64 written = 0;
    // write may take only part of the bytes, so the loop goes on from where it stopped; a signal
    // before any byte was written just repeats the call.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    // close can report a write error that came late, so its failure also removes the file.
    const bool closed = ::close(fd) == 0;
    if (written != bytes.size() || !closed) {
        ::unlink(name.constData());
        return false;
    }
    return true;
}

QString Save(const QString& folder, const QByteArray& bytes)
{
    if (!AssurePrivateFolder(folder))
        return {};
    // A name taken between the search and the write moves on to the next free one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString path = FindTempFile(folder);
        if (path.isEmpty())
            return {};
        if (WriteNew(path, bytes))
            return path;
        // The name is still free, so the write itself failed, for example on a full disk, and
        // another name would not help. A taken name goes round again, three attempts in all.
        if (!Taken(path))
            return {};
    }
    return {};
}

} // namespace InstallerFile
