#include "export/BuildRecord.h"

#include "platform/FilesAndFolders.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>

#include <sys/stat.h>

namespace {

const QByteArray kHeader = "Quillory build record 1\n";

QString Canonical(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

std::optional<BuildRecord::FileState> StateOf(const QByteArray& path)
{
    struct stat status { };
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return BuildRecord::FileState { qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec), quint64(status.st_ino) };
}

} // namespace

BuildRecord BuildRecord::Snapshot(const QString& destination)
{
    namespace fs = std::filesystem;
    BuildRecord snapshot;
    snapshot.pRoot = Canonical(destination);
    const fs::path top(QFile::encodeName(snapshot.pRoot).toStdString());
    std::error_code error;
    for (fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const QByteArray path = QByteArray::fromStdString(it->path().native());
        if (const std::optional<FileState> state = StateOf(path)) {
            const QString relative = QFile::decodeName(path.mid(qsizetype(top.native().size()) + 1));
            snapshot.pFiles.insert(relative, *state);
        }
    }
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
        const QList<QByteArray> fields = line.left(line.size() - (line.endsWith('\n') ? 1 : 0)).split('\t');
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
    return SafeFiles::AtomicWrite(recordFile, text);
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
