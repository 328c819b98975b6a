/*
 * Starts the destination's record afresh from the files the previous record still holds, then
 * appends to it through one open descriptor. Placing writes its line at once, while Placed queues
 * a state line until the next placing, a full queue or the destructor flushes it. Both share the
 * queue and descriptor under one mutex and ignore paths outside the destination.
 */
#include "export/BuildJournal.h"

#include "platform/SafeFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// State lines held back are written at once past this size.
constexpr qsizetype kHeldBackBytes = 64 * 1024;

} // namespace

BuildJournal::BuildJournal(const QString& destination, const BuildRecord& previous)
{
    const QString recordFile = BuildRecord::RecordFile(destination);
    if (recordFile.isEmpty() || !QDir().mkpath(QFileInfo(recordFile).absolutePath()))
        return;
    const QString root = BuildRecord::Root(destination);
    pRootPrefix = root + u'/';
    pGivenPrefix = QDir::cleanPath(QFileInfo(destination).absoluteFilePath()) + u'/';
    // A file changed in the same clock tick as this counts as changed since.
    QByteArray text = BuildRecord::HeaderLines(root)
        + BuildRecord::StartedLine(QDateTime::currentMSecsSinceEpoch() * 1000000 - 1000000);
    const QHash<QString, BuildRecord::FileState> held = previous.HeldFiles();
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        text += BuildRecord::FileLine(it.key(), it.value());
    if (!SafeFiles::AtomicWrite(recordFile, text, SafeFiles::Sync::Deferred))
        return;
    pFd = ::open(QFile::encodeName(recordFile).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (pFd >= 0)
        pWatch = std::make_unique<SafeFiles::WatchPlacements>(destination, *this);
}

BuildJournal::~BuildJournal()
{
    // The watch goes first, as the flush and close below take no lock.
    pWatch.reset();
    if (pFd < 0)
        return;
    Append(QByteArray());
    ::close(pFd);
}

QString BuildJournal::Relative(const QString& path) const
{
    // With a destination /link/out that resolves to /data/out, both /link/out/html/3.htm and
    // /data/out/html/3.htm give html/3.htm; the folder itself gives nothing.
    for (const QString& prefix : { pRootPrefix, pGivenPrefix }) {
        if (!prefix.isEmpty() && path.startsWith(prefix) && path.size() > prefix.size())
            return path.mid(prefix.size());
    }
    return {};
}

void BuildJournal::Append(const QByteArray& text)
{
    const QByteArray bytes = pHeldBack + text;
    // Cleared before writing, so lines a failed write loses are not tried again.
    pHeldBack.clear();
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(pFd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A record that cannot grow only sends the next build's deletions to the Trash.
        if (n <= 0)
            return;
        written += n;
    }
}

void BuildJournal::Placing(const QString& path)
{
    const QString relative = Relative(path);
    if (relative.isEmpty())
        return;
    std::lock_guard lock(pMutex);
    // Held-back states land ahead of this line. Load lets the later line win, so an older state of
    // the same file written after it would undo the placing.
    Append(BuildRecord::PlacingLine(relative));
}

void BuildJournal::Placed(const QString& path)
{
    const QString relative = Relative(path);
    if (relative.isEmpty())
        return;
    const std::optional<BuildRecord::FileState> state = BuildRecord::StateNow(path);
    if (!state)
        return;
    std::lock_guard lock(pMutex);
    pHeldBack += BuildRecord::FileLine(relative, *state);
    if (pHeldBack.size() >= kHeldBackBytes)
        Append(QByteArray());
}
