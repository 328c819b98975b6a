#include "platform/SafeFiles.h"

#include "platform/PlacementWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace SafeFiles {

namespace {

thread_local QString tLastWriteError;

// Keeps the system's reason for the failure that errno holds; false, for the caller to return.
bool Failed(int error)
{
    tLastWriteError = QString::fromStdString(std::generic_category().message(error));
    return false;
}

bool Failed(const QString& reason)
{
    tLastWriteError = reason;
    return false;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failed(errno);
        // No byte taken and no error: the disk had no room for one.
        if (n == 0)
            return Failed(ENOSPC);
        written += n;
    }
    return true;
}

// A temporary file's name: our prefix, the target's name, a dot and a random part of a fixed
// width. A user's hidden file such as ".env.example" could end like one, so only the prefix
// tells ours apart.
constexpr QStringView kTemporaryPrefix = u".quillory-tmp-";
constexpr int kTemporarySuffixLength = 7;

QString TemporarySuffix()
{
    return QString::number(QRandomGenerator::global()->generate(), 36).rightJustified(kTemporarySuffixLength, u'0');
}

// The target's name as its temporary name holds it: cut at a character's end, when it must be,
// so that the whole temporary name stays within the 255 bytes a file name may have.
QString TemporaryNamePart(const QString& fileName)
{
    constexpr qsizetype kRoom = 255 - kTemporaryPrefix.size() - 1 - kTemporarySuffixLength;
    QString part = fileName;
    while (!part.isEmpty() && QFile::encodeName(part).size() > kRoom)
        part.chop(part.size() >= 2 && part.back().isLowSurrogate() ? 2 : 1);
    return part;
}

// The target's permissions given to the file that replaces it, as an editor keeps them.
void KeepMode(int fd, const QString& path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);
}

// A free temporary name beside the target linked to the open file without a name.
QByteArray LinkTemporary(int fd, const QFileInfo& target)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = kTemporaryPrefix + TemporaryNamePart(target.fileName()) + u'.' + TemporarySuffix();
        const QByteArray temp = QFile::encodeName(target.dir().filePath(name));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) == 0)
            return temp;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// WriteTemporary on a file without a name, which nobody sees and a kill cannot leave behind;
// it gets its temporary name only once it is whole, just before the rename. Null when the file
// system cannot make such a file (the caller then writes a named one); empty on failure.
std::optional<QByteArray> WriteUnnamedTemporary(
    const QString& path, const std::function<bool(int fd)>& write, bool sync)
{
    const QFileInfo target(path);
    const int fd = ::open(QFile::encodeName(target.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return std::nullopt;
        Failed(errno);
        return QByteArray();
    }
    KeepMode(fd, path);
    QByteArray temp;
    if (write(fd) && (!sync || ::fsync(fd) == 0 || Failed(errno))) {
        temp = LinkTemporary(fd, target);
        if (temp.isEmpty())
            Failed(errno);
    }
    // A full disk may show only when the written pages are put on it, at the close.
    if (::close(fd) != 0 && !temp.isEmpty()) {
        Failed(errno);
        ::unlink(temp.constData());
        temp.clear();
    }
    return temp;
}

// A new temporary file beside the target that write filled, synced only when asked; its path,
// or empty when it could not be written (nothing is left behind then).
QByteArray WriteTemporary(const QString& path, const std::function<bool(int fd)>& write, bool sync)
{
    if (std::optional<QByteArray> unnamed = WriteUnnamedTemporary(path, write, sync))
        return *unnamed;
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString name = kTemporaryPrefix + TemporaryNamePart(target.fileName()) + u'.' + TemporarySuffix();
        const QByteArray temp = QFile::encodeName(target.dir().filePath(name));
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            Failed(errno);
            return {};
        }
        KeepMode(fd, path);
        const bool written = write(fd) && (!sync || ::fsync(fd) == 0 || Failed(errno));
        // A full disk may show only when the written pages are put on it, at the close.
        const bool closed = ::close(fd) == 0 || Failed(errno);
        if (written && closed)
            return temp;
        ::unlink(temp.constData());
        return {};
    }
    return {};
}

QByteArray WriteTemporary(const QString& path, const QByteArray& bytes, bool sync)
{
    return WriteTemporary(
        path, [&bytes](int fd) { return WriteAll(fd, bytes); }, sync);
}

// The temporary file renamed over the target; removed when that fails.
bool RenameOver(const QByteArray& temp, const QString& path)
{
    if (temp.isEmpty())
        return false;
    NotePlacing(path);
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) == 0) {
        NotePlaced(path);
        return true;
    }
    Failed(errno);
    ::unlink(temp.constData());
    return false;
}

// A temporary file beside the target, renamed over it; synced only when asked.
bool WriteDeferred(const QString& path, const QByteArray& bytes, bool sync = false)
{
    return RenameOver(WriteTemporary(path, bytes, sync), path);
}

// When this process began: a temporary file older than that is no write of this process.
const std::chrono::system_clock::time_point kProcessStarted = std::chrono::system_clock::now();

qint64 Nanoseconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Removes from the folder the regular files of our temporary name form last written before the
// time; how many went.
int RemoveTemporariesOlderThan(const QString& folder, qint64 ns)
{
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st { };
        if (IsWriteTemporaryName(QFile::decodeName(entry->d_name))
            && ::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec) < ns
            && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Removes, once per folder and process, the temporary files of our own name form that a write
// killed between its link and its rename left there before this process began. A write still
// running in another process is younger; nothing else is touched.
void RemoveStaleTemporaries(const QString& path)
{
    static std::mutex mutex;
    static QSet<QString> looked;
    const QString folder = QFileInfo(path).absolutePath();
    {
        std::lock_guard lock(mutex);
        if (looked.contains(folder))
            return;
        looked.insert(folder);
    }
    RemoveTemporariesOlderThan(folder, Nanoseconds(kProcessStarted));
}

// SafeChildPath by the names alone, without looking at the child; base is the folder's
// absolute path.
QString JoinedChildPath(const QString& folder, const QString& name, QString& base)
{
    if (folder.isEmpty() || name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')
        || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    // A clean absolute folder is its own absolute path; a build asks here for every page and
    // image, and making a QDir to learn that cost more than the rest.
    const QString cleanFolder = QDir::cleanPath(folder);
    base = folder.startsWith(u'/') && cleanFolder == folder ? folder : QDir::cleanPath(QDir(folder).absolutePath());
    const QString joined = base + u'/' + name;
    const QString child = QDir::cleanPath(joined);
    // A name joined to a clean absolute folder lies in it; only what cleaning changed needs the
    // full check.
    if (child != joined && QFileInfo(child).absolutePath() != base)
        return {};
    return child;
}

// SafeChildPath, which gives what its one look at the child (not following a link) found in
// mode: 0 when nothing is there.
QString CheckedChildPath(const QString& folder, const QString& name, mode_t& mode)
{
    QString base;
    const QString child = JoinedChildPath(folder, name, base);
    if (child.isEmpty())
        return {};
    struct stat st { };
    if (::lstat(QFile::encodeName(child).constData(), &st) == 0)
        mode = st.st_mode;
    // A link inside the folder must not lead out of it.
    if (S_ISLNK(mode)) {
        const QFileInfo info(child);
        const QString target = QFileInfo(info.symLinkTarget()).absoluteFilePath();
        const QString canonicalBase = QFileInfo(base).canonicalFilePath();
        const QString canonicalTarget = QFileInfo(target).canonicalFilePath();
        if (!canonicalTarget.isEmpty() && !canonicalTarget.startsWith(canonicalBase + u'/'))
            return {};
    }
    return child;
}

// AtomicWrite once the target is known not to be a folder. Synced or not, the file is written
// without a name first (WriteUnnamedTemporary), so that a save killed while it writes leaves
// nothing beside the target; a kill between the temporary's link and its rename leaves it under
// its temporary name, which the next synced write into the folder takes away.
bool WriteChecked(const QString& path, const QByteArray& bytes, Sync sync)
{
    if (sync == Sync::Deferred)
        return WriteDeferred(path, bytes);
    // A file the writer keeps that is a link stays one: its target is written.
    const QString target = QFileInfo(path).isSymLink() ? ResolvedPath(path) : path;
    if (target.isEmpty())
        return Failed(QStringLiteral("The file is a link that leads nowhere."));
    RemoveStaleTemporaries(target);
    return WriteDeferred(target, bytes, true);
}

} // namespace

QString LastWriteError() { return tLastWriteError; }

bool AtomicWrite(const QString& path, const QByteArray& bytes, Sync sync)
{
    if (path.isEmpty())
        return Failed(QStringLiteral("No file name was given."));
    if (QFileInfo(path).isDir())
        return Failed(EISDIR);
    return WriteChecked(path, bytes, sync);
}

bool AtomicCopy(QIODevice& source, const QString& path, Sync sync)
{
    if (!source.isReadable() || path.isEmpty())
        return Failed(QStringLiteral("the file could not be read"));
    if (QFileInfo(path).isDir())
        return Failed(EISDIR);
    const auto copy = [&source](int fd) {
        // In pieces: a copy may be a movie.
        while (!source.atEnd()) {
            const QByteArray piece = source.read(1 << 20);
            if (piece.isEmpty())
                return Failed(QStringLiteral("the file could not be read"));
            if (!WriteAll(fd, piece))
                return false;
        }
        return true;
    };
    return RenameOver(WriteTemporary(path, copy, sync == Sync::ToDisk), path);
}

bool SyncFileSystem(const QString& path)
{
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    return ::close(fd) == 0 && synced;
}

bool IsWriteTemporaryName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (!fileName.startsWith(kTemporaryPrefix) || dot <= kTemporaryPrefix.size()
        || fileName.size() - dot - 1 != kTemporarySuffixLength)
        return false;
    for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

int RemoveStaleWriteTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    // A write under way writes its temporary file, whatever process it runs in, moments before
    // it renames it; a temporary untouched for this long is one whose writer was stopped.
    constexpr std::chrono::seconds kStale(10);
    const auto before = std::max(kProcessStarted, std::chrono::system_clock::now() - kStale);
    return RemoveTemporariesOlderThan(folder, Nanoseconds(before));
}

int RemoveWriteTemporaries(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0)
        return 0;
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return 0;
    }
    QList<QByteArray> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsWriteTemporaryName(QFile::decodeName(entry->d_name)))
            found.append(QByteArray(entry->d_name));
    }
    int removed = 0;
    // Each is looked at again, through the open folder and without following a link, just
    // before it goes.
    for (const QByteArray& name : found) {
        struct stat st { };
        if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && ::unlinkat(folderFd, name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

QString ResolvedPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Links may name links; the kernel gives up after 40 as well.
    constexpr int kMaxLinks = 40;
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    QStringList pending = absolute.split(u'/', Qt::SkipEmptyParts);
    // What is resolved so far, without links; empty for the top folder.
    QString done;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == u".")
            continue;
        if (part == u"..") {
            done.truncate(qMax<qsizetype>(0, done.lastIndexOf(u'/')));
            continue;
        }
        const QString next = done + u'/' + part;
        const QByteArray native = QFile::encodeName(next);
        struct stat st { };
        if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks)
                return {};
            QByteArray target(qMax<qsizetype>(qsizetype(st.st_size), 255) + 1, Qt::Uninitialized);
            const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
            if (n < 0 || n >= target.size())
                return {};
            target.truncate(qsizetype(n));
            const QString text = QFile::decodeName(target);
            if (text.startsWith(u'/'))
                done.clear();
            pending = text.split(u'/', Qt::SkipEmptyParts) + pending;
            continue;
        }
        done = next;
    }
    return done.isEmpty() ? QStringLiteral("/") : done;
}

bool AtomicWriteResolved(const QString& resolvedPath, const QByteArray& bytes)
{
    if (resolvedPath.isEmpty() || QFileInfo(resolvedPath).isDir())
        return false;
    return WriteDeferred(resolvedPath, bytes, true);
}

QString SafeChildPath(const QString& folder, const QString& name)
{
    mode_t mode = 0;
    return CheckedChildPath(folder, name, mode);
}

bool AtomicWriteChild(const QString& folder, const QString& name, const QByteArray& bytes, Sync sync)
{
    mode_t mode = 0;
    const QString path = CheckedChildPath(folder, name, mode);
    if (path.isEmpty())
        return Failed(QStringLiteral("The name is not that of a file inside the folder."));
    // The safety check's look at the child already says whether it is a folder, unless it is
    // a link, whose target is looked at as AtomicWrite does.
    const bool folderThere = S_ISLNK(mode) ? QFileInfo(path).isDir() : S_ISDIR(mode);
    if (folderThere)
        return Failed(EISDIR);
    return WriteChecked(path, bytes, sync);
}

QString WriteTemporaryChild(const QString& folder, const QString& name, const QByteArray& bytes)
{
    mode_t mode = 0;
    const QString path = CheckedChildPath(folder, name, mode);
    if (path.isEmpty())
        return {};
    const bool folderThere = S_ISLNK(mode) ? QFileInfo(path).isDir() : S_ISDIR(mode);
    return folderThere ? QString() : QFile::decodeName(WriteTemporary(path, bytes, false));
}

QString WriteNewChild(const QString& folder, const QString& name, const QByteArray& bytes)
{
    // The link below neither follows nor replaces what has the name, so the child needs no look
    // of its own.
    QString base;
    const QString path = JoinedChildPath(folder, name, base);
    if (path.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(QFile::encodeName(base).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return {};
    bool linked = false;
    if (WriteAll(fd, bytes)) {
        // The descriptor's own link, which needs no privilege (AT_EMPTY_PATH would).
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        NotePlacing(path);
        linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native.constData(), AT_SYMLINK_FOLLOW) == 0;
    }
    // A file that was not linked goes with its descriptor; one whose close fails is taken back.
    if (::close(fd) != 0 && linked) {
        ::unlink(native.constData());
        return {};
    }
    if (linked)
        NotePlaced(path);
    return linked ? path : QString();
}

bool CommitTemporary(const QString& temporary, const QString& folder, const QString& name)
{
    mode_t mode = 0;
    const QString path = temporary.isEmpty() ? QString() : CheckedChildPath(folder, name, mode);
    const bool folderThere = !path.isEmpty() && (S_ISLNK(mode) ? QFileInfo(path).isDir() : S_ISDIR(mode));
    if (!path.isEmpty() && !folderThere) {
        NotePlacing(path);
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0) {
            NotePlaced(path);
            return true;
        }
    }
    Failed(folderThere ? EISDIR : errno);
    DiscardTemporary(temporary);
    return false;
}

void DiscardTemporary(const QString& temporary)
{
    if (!temporary.isEmpty())
        ::unlink(QFile::encodeName(temporary).constData());
}

} // namespace SafeFiles
