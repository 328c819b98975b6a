#include "export/BuildRecord.h"

#include "platform/FilesAndFolders.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeader = "Quillory build record 1\n";

QString Canonical(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

BuildRecord::FileState StateOf(const struct stat& status)
{
    return BuildRecord::FileState { qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec), quint64(status.st_ino) };
}

std::optional<BuildRecord::FileState> StateOf(const QByteArray& path)
{
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return StateOf(status);
}

// Adds the regular files below the open folder, which it closes, under their paths from the
// top (prefix ends in "/" below the top); links are not followed and a folder that may not be
// read is left out. Names are looked up in their own folder, not through the whole path. False
// when the walk must stop.
bool AddFilesBelow(int folderFd, const QByteArray& prefix, QHash<QString, BuildRecord::FileState>& files)
{
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return false;
    }
    bool whole = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            whole = errno == 0;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        // An item gone since the folder was read is simply not there.
        struct stat status { };
        if (::fstatat(::dirfd(dir), name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode)) {
            files.insert(QFile::decodeName(prefix + name), StateOf(status));
        } else if (S_ISDIR(status.st_mode)) {
            const int child = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0 && errno == EACCES)
                continue;
            if (child < 0 || !AddFilesBelow(child, prefix + name + '/', files)) {
                whole = false;
                break;
            }
        }
    }
    ::closedir(dir);
    return whole;
}

} // namespace

BuildRecord BuildRecord::Snapshot(const QString& destination)
{
    BuildRecord snapshot;
    snapshot.pRoot = Canonical(destination);
    const int top = ::open(QFile::encodeName(snapshot.pRoot).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top >= 0)
        AddFilesBelow(top, QByteArray(), snapshot.pFiles);
    return snapshot;
}

QString BuildRecord::RecordFile(const QString& destination)
{
    const QString support = Globals::GetSupportFolder();
    if (support.isEmpty() || destination.isEmpty())
        return {};
    const QByteArray key
        = QCryptographicHash::hash(QFile::encodeName(Canonical(destination)), QCryptographicHash::Sha1);
    return support + QStringLiteral("/Build Records/") + QString::fromLatin1(key.toHex());
}

BuildRecord BuildRecord::Load(const QString& destination)
{
    BuildRecord record;
    record.pRoot = Canonical(destination);
    const QString recordFile = RecordFile(destination);
    QFile file;
    if (RegularFiles::Check(recordFile, RegularFiles::kMaxBuildRecordBytes) != RegularFiles::ReadResult::Ok
        || !RegularFiles::Open(file, recordFile))
        return record;
    if (file.readLine() != kHeader || QFile::decodeName(file.readLine().chopped(1)) != record.pRoot)
        return record;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // The record is not synced: after a crash it may end in a cut line or hold zeros where
        // its blocks never reached the disk. Such lines are left out, and what they named goes
        // to the Trash rather than being deleted.
        if (!line.endsWith('\n') || line.contains('\0'))
            continue;
        const QList<QByteArray> fields = line.chopped(1).split('\t');
        if (fields.size() != 4)
            continue;
        bool sizeOk = false;
        bool timeOk = false;
        bool inodeOk = false;
        const FileState state { fields[0].toLongLong(&sizeOk), fields[1].toLongLong(&timeOk),
            fields[2].toULongLong(&inodeOk) };
        if (sizeOk && timeOk && inodeOk && !fields[3].isEmpty())
            record.pFiles.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[3])), state);
    }
    return record;
}

bool BuildRecord::SaveAfterBuild(const QString& destination, const BuildRecord& before, const BuildRecord& previous)
{
    const QString recordFile = RecordFile(destination);
    if (recordFile.isEmpty() || !QDir().mkpath(QFileInfo(recordFile).absolutePath()))
        return false;
    const BuildRecord now = Snapshot(destination);
    QByteArray text = kHeader + QFile::encodeName(now.pRoot) + '\n';
    for (auto it = now.pFiles.cbegin(); it != now.pFiles.cend(); ++it) {
        const auto old = before.pFiles.constFind(it.key());
        const bool written = old == before.pFiles.cend() || *old != it.value();
        const auto recorded = previous.pFiles.constFind(it.key());
        const bool stillOurs = recorded != previous.pFiles.cend() && *recorded == it.value();
        if (!written && !stillOurs)
            continue;
        // Names may hold tabs and line ends: the path is percent-encoded.
        text += QByteArray::number(it->size) + '\t' + QByteArray::number(it->modifiedNs) + '\t'
            + QByteArray::number(it->inode) + '\t' + it.key().toUtf8().toPercentEncoding("/") + '\n';
    }
    // Not synced: a record the disk lost or cut only sends the next build's deletions to the
    // Trash (Load), and an old one holds only files unchanged since it was written.
    return SafeFiles::AtomicWrite(recordFile, text, SafeFiles::Sync::Deferred);
}

bool BuildRecord::Holds(const QString& file) const
{
    if (pRoot.isEmpty() || pFiles.isEmpty())
        return false;
    const QString folder = Canonical(QFileInfo(file).absolutePath());
    const QString relative = QDir(pRoot).relativeFilePath(folder + u'/' + QFileInfo(file).fileName());
    if (relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative))
        return false;
    const auto recorded = pFiles.constFind(relative);
    if (recorded == pFiles.cend())
        return false;
    const std::optional<FileState> state = StateOf(QFile::encodeName(file));
    return state && *state == *recorded;
}
