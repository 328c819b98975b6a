#include "export/BuildRecord.h"

#include "platform/FilesAndFolders.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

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

// Whether the regular file at path was changed (written, renamed, its mode set) at or after the
// time; a rename into place counts.
bool ChangedSince(const QByteArray& path, qint64 ns)
{
    struct stat status { };
    return ::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode)
        && qint64(status.st_ctim.tv_sec) * 1000000000 + qint64(status.st_ctim.tv_nsec) >= ns;
}

const QByteArray kStarted = "started\t";
const QByteArray kPlacing = "placing\t";

QString DecodedPath(QByteArrayView encoded)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toByteArray()));
}

// Adds the regular files below the open folder, which it closes, under their paths from the
// top (prefix ends in "/" below the top); links are not followed and a folder that may not be
// read is left out. Names are looked up in their own folder, not through the whole path. False
// when the walk must stop.
bool AddFilesBelow(int folderFd, const QByteArray& prefix, QHash<QString, BuildRecord::FileState>& files)
{
    return Globals::ReadFolderAt(folderFd, [&](int folder, const char* name, const struct stat* status) {
        // An item gone since the folder was read is simply not there.
        if (status == nullptr)
            return true;
        if (S_ISREG(status->st_mode)) {
            files.insert(QFile::decodeName(prefix + name), StateOf(*status));
        } else if (S_ISDIR(status->st_mode)) {
            const int child = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0 && errno == EACCES)
                return true;
            return child >= 0 && AddFilesBelow(child, prefix + name + '/', files);
        }
        return true;
    });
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

BuildRecord BuildRecord::ForWalk(const QString& destination)
{
    BuildRecord walked;
    walked.pRoot = Canonical(destination);
    return walked;
}

void BuildRecord::AddWalked(const QByteArray& path, const struct stat& status)
{
    pFiles.insert(QFile::decodeName(path), StateOf(status));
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

QString BuildRecord::Root(const QString& destination) { return Canonical(destination); }

std::optional<BuildRecord::FileState> BuildRecord::StateNow(const QString& path)
{
    return StateOf(QFile::encodeName(path));
}

QByteArray BuildRecord::HeaderLines(const QString& root) { return kHeader + QFile::encodeName(root) + '\n'; }

QByteArray BuildRecord::FileLine(const QString& relative, const FileState& state)
{
    // Names may hold tabs and line ends: the path is percent-encoded.
    return QByteArray::number(state.size) + '\t' + QByteArray::number(state.modifiedNs) + '\t'
        + QByteArray::number(state.inode) + '\t' + relative.toUtf8().toPercentEncoding("/") + '\n';
}

QByteArray BuildRecord::StartedLine(qint64 startedNs) { return kStarted + QByteArray::number(startedNs) + '\n'; }

QByteArray BuildRecord::PlacingLine(const QString& relative)
{
    return kPlacing + relative.toUtf8().toPercentEncoding("/") + '\n';
}

BuildRecord BuildRecord::Load(const QString& destination)
{
    BuildRecord record;
    record.pRoot = Canonical(destination);
    QByteArray bytes;
    if (RegularFiles::Read(RecordFile(destination), bytes, RegularFiles::kMaxBuildRecordBytes)
        != RegularFiles::ReadResult::Ok)
        return record;
    const QByteArrayView text(bytes);
    qsizetype at = 0;
    // The next line without its end, or false when the text ends without one: the record is not
    // synced, so after a crash it may end in a cut line, which is left out.
    const auto nextLine = [&text, &at](QByteArrayView& line) {
        const qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            return false;
        line = text.sliced(at, end - at);
        at = end + 1;
        return true;
    };
    QByteArrayView line;
    if (!nextLine(line) || line != QByteArrayView(kHeader).chopped(1) || !nextLine(line)
        || QFile::decodeName(line.toByteArray()) != record.pRoot)
        return record;
    while (nextLine(line)) {
        // Zeros stand where blocks of an unsynced record never reached the disk.
        if (line.contains('\0'))
            continue;
        // A record of a build under way: when it began, and each file before it is placed, which
        // its state line follows once it is there (and a later placing of the same file undoes).
        if (line.startsWith(kStarted)) {
            bool ok = false;
            const qint64 started = line.sliced(kStarted.size()).toLongLong(&ok);
            if (ok)
                record.pStartedNs = started;
            continue;
        }
        if (line.startsWith(kPlacing)) {
            if (line.size() > kPlacing.size()) {
                const QString path = DecodedPath(line.sliced(kPlacing.size()));
                record.pFiles.remove(path);
                record.pPlacing.insert(path);
            }
            continue;
        }
        const qsizetype sizeEnd = line.indexOf('\t');
        const qsizetype timeEnd = sizeEnd < 0 ? -1 : line.indexOf('\t', sizeEnd + 1);
        const qsizetype inodeEnd = timeEnd < 0 ? -1 : line.indexOf('\t', timeEnd + 1);
        // The path is percent-encoded, so a tab in it is not one of ours either.
        if (inodeEnd < 0 || inodeEnd + 1 == line.size() || line.indexOf('\t', inodeEnd + 1) >= 0)
            continue;
        bool sizeOk = false;
        bool timeOk = false;
        bool inodeOk = false;
        const FileState state { line.sliced(0, sizeEnd).toLongLong(&sizeOk),
            line.sliced(sizeEnd + 1, timeEnd - sizeEnd - 1).toLongLong(&timeOk),
            line.sliced(timeEnd + 1, inodeEnd - timeEnd - 1).toULongLong(&inodeOk) };
        if (sizeOk && timeOk && inodeOk) {
            const QString path = DecodedPath(line.sliced(inodeEnd + 1));
            record.pPlacing.remove(path);
            record.pFiles.insert(path, state);
        }
    }
    // Without the time its build began, a file about to be placed cannot be told from another.
    if (record.pStartedNs == 0)
        record.pPlacing.clear();
    return record;
}

bool BuildRecord::SaveAfterBuild(
    const QString& destination, const BuildRecord& before, const BuildRecord& previous, const BuildRecord* walked)
{
    const QString recordFile = RecordFile(destination);
    if (recordFile.isEmpty() || !QDir().mkpath(QFileInfo(recordFile).absolutePath()))
        return false;
    std::optional<BuildRecord> snapshot;
    if (walked == nullptr)
        snapshot = Snapshot(destination);
    const BuildRecord& now = walked != nullptr ? *walked : *snapshot;
    QByteArray text = HeaderLines(now.pRoot);
    for (auto it = now.pFiles.cbegin(); it != now.pFiles.cend(); ++it) {
        const auto old = before.pFiles.constFind(it.key());
        const bool written = old == before.pFiles.cend() || *old != it.value();
        if (!written && !previous.HoldsRelative(it.key(), it.value()))
            continue;
        text += FileLine(it.key(), it.value());
    }
    // Not synced: a record the disk lost or cut only sends the next build's deletions to the
    // Trash (Load), and an old one holds only files unchanged since it was written.
    return SafeFiles::AtomicWrite(recordFile, text, SafeFiles::Sync::Deferred);
}

QString BuildRecord::RelativeToRoot(const QString& file) const
{
    // A path below the root by its name is there in fact when no folder on the way is a link:
    // the root is canonical. Asked for every file an emptying removes, this spares resolving
    // the whole path each time.
    const QString absolute = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    const QString prefix = pRoot + u'/';
    if (absolute.startsWith(prefix) && absolute.size() > prefix.size()) {
        const QString relative = absolute.mid(prefix.size());
        bool plain = true;
        for (qsizetype slash = relative.indexOf(u'/'); plain && slash >= 0; slash = relative.indexOf(u'/', slash + 1)) {
            struct stat status { };
            plain = ::lstat(QFile::encodeName(prefix + relative.left(slash)).constData(), &status) == 0
                && S_ISDIR(status.st_mode);
        }
        if (plain)
            return relative;
    }
    const QString folder = Canonical(QFileInfo(file).absolutePath());
    const QString relative = QDir(pRoot).relativeFilePath(folder + u'/' + QFileInfo(file).fileName());
    if (relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative))
        return {};
    return relative;
}

bool BuildRecord::HoldsRelative(const QString& relative, const FileState& now) const
{
    const auto recorded = pFiles.constFind(relative);
    if (recorded != pFiles.cend())
        return *recorded == now;
    return pPlacing.contains(relative) && ChangedSince(QFile::encodeName(pRoot + u'/' + relative), pStartedNs);
}

bool BuildRecord::Holds(const QString& file) const
{
    if (pRoot.isEmpty() || (pFiles.isEmpty() && pPlacing.isEmpty()))
        return false;
    const QString relative = RelativeToRoot(file);
    if (relative.isEmpty())
        return false;
    const std::optional<FileState> state = StateOf(QFile::encodeName(file));
    return state && HoldsRelative(relative, *state);
}

QHash<QString, BuildRecord::FileState> BuildRecord::HeldFiles() const
{
    QHash<QString, FileState> held;
    if (pRoot.isEmpty())
        return held;
    QStringList relatives = pFiles.keys();
    relatives.append(pPlacing.values());
    for (const QString& relative : std::as_const(relatives)) {
        const QString file = pRoot + u'/' + relative;
        if (RelativeToRoot(file) != relative)
            continue;
        if (const std::optional<FileState> state = StateOf(QFile::encodeName(file));
            state && HoldsRelative(relative, *state))
            held.insert(relative, *state);
    }
    return held;
}

QStringList BuildRecord::Files() const
{
    QStringList files;
    if (pRoot.isEmpty())
        return files;
    for (auto it = pFiles.cbegin(); it != pFiles.cend(); ++it) {
        const QString file = pRoot + u'/' + it.key();
        // A name that climbs out, or a folder on the way that is a link now, is not the file
        // the build wrote.
        if (RelativeToRoot(file) == it.key() && StateOf(QFile::encodeName(file)))
            files.append(file);
    }
    // A file about to be placed when its build stopped counts only once it is the build's: what
    // was there before the build began is judged by the cleaning's rules.
    for (const QString& relative : pPlacing) {
        const QString file = pRoot + u'/' + relative;
        if (RelativeToRoot(file) == relative && ChangedSince(QFile::encodeName(file), pStartedNs))
            files.append(file);
    }
    return files;
}
