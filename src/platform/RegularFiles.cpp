#include "platform/RegularFiles.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFiles {

namespace {

// An open descriptor on a regular file and what fstat said of it, or -1 with result saying why
// not. Opened without blocking, so that a FIFO is looked at rather than waited on.
int OpenRegular(const QString& path, Links links, ReadResult& result, struct stat& st)
{
    result = ReadResult::Missing;
    if (path.isEmpty())
        return -1;
    const QByteArray native = QFile::encodeName(path);
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(native.constData(), flags);
    if (fd < 0) {
        if (errno == ELOOP && links == Links::Refuse)
            result = ReadResult::NotRegular;
        else if (errno != ENOENT && errno != ENOTDIR)
            result = ReadResult::ReadError;
        return -1;
    }
    if (::fstat(fd, &st) != 0)
        result = ReadResult::ReadError;
    else if (!S_ISREG(st.st_mode))
        result = ReadResult::NotRegular;
    else
        result = ReadResult::Ok;
    if (result != ReadResult::Ok) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

ReadResult Read(const QString& path, QByteArray& bytes, qint64 maxBytes, Links links)
{
    bytes.clear();
    ReadResult result = ReadResult::Missing;
    struct stat st { };
    const int fd = OpenRegular(path, links, result, st);
    if (fd < 0)
        return result;
    if (qint64(st.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::TooLarge;
    }
    if (quint64(st.st_size) >= quint64(std::numeric_limits<qsizetype>::max() / 2)) {
        // More than a byte array can hold.
        ::close(fd);
        return ReadResult::ReadError;
    }
    // One byte more than the file holds, so that an unchanged file is read whole by the first
    // read and the second only confirms its end.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(qsizetype(qMin(qint64(bytes.size()) * 2, maxBytes + 1)));
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = ReadResult::ReadError;
            break;
        }
        if (n == 0)
            break;
        filled += n;
        // A file that grew while it was read is held to the same bound.
        if (filled > maxBytes) {
            result = ReadResult::TooLarge;
            break;
        }
    }
    ::close(fd);
    bytes.resize(result == ReadResult::Ok ? filled : 0);
    return result;
}

ReadResult Check(const QString& path, qint64 maxBytes, Links links)
{
    if (path.isEmpty())
        return ReadResult::Missing;
    struct stat st { };
    const QByteArray native = QFile::encodeName(path);
    const int found = links == Links::Refuse ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st);
    if (found != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::ReadError;
    if (!S_ISREG(st.st_mode))
        return ReadResult::NotRegular;
    return qint64(st.st_size) > maxBytes ? ReadResult::TooLarge : ReadResult::Ok;
}

QString SizeText(qint64 bytes)
{
    return bytes % kMB == 0 ? QString::number(bytes / kMB) + QStringLiteral(" MB")
                            : QString::number(bytes) + QStringLiteral(" bytes");
}

bool Open(QFile& file, const QString& path, Links links)
{
    ReadResult result = ReadResult::Missing;
    struct stat st { };
    const int fd = OpenRegular(path, links, result, st);
    if (fd < 0)
        return false;
    // Reads of a regular file never wait; the flag only kept the open from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool IsRegular(const QString& path, Links links)
{
    if (path.isEmpty())
        return false;
    struct stat st { };
    const QByteArray native = QFile::encodeName(path);
    const int found = links == Links::Refuse ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st);
    return found == 0 && S_ISREG(st.st_mode);
}

} // namespace RegularFiles
