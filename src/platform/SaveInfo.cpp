#include "platform/SaveInfo.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace SaveInfo {

QByteArray Make(const QString& item, const QString& baseFolder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(item).absoluteFilePath());
    if (baseFolder.isEmpty())
        return absolute.toUtf8();
    const QString relative = QDir(baseFolder).relativeFilePath(absolute);
    return absolute.toUtf8() + '\n' + relative.toUtf8();
}

QString Resolve(const QByteArray& data, const QString& baseFolder)
{
    const qsizetype lineEnd = data.indexOf('\n');
    QString absolute = QString::fromUtf8(lineEnd < 0 ? data : data.left(lineEnd));
    QString relative = lineEnd < 0 ? QString() : QString::fromUtf8(data.mid(lineEnd + 1));
    // A relative path alone ("." for the base folder itself) is the relative half.
    if (lineEnd < 0 && !absolute.isEmpty() && QDir::isRelativePath(absolute))
        relative = std::exchange(absolute, QString());
    QString candidate;
    if (!relative.isEmpty() && !baseFolder.isEmpty()) {
        candidate = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(relative));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    if (absolute.isEmpty() || !QDir::isAbsolutePath(absolute) || !QFileInfo::exists(absolute))
        return {};
    absolute = QDir::cleanPath(absolute);
    // The storing file was copied or moved, and the item's own place beside it is there: the
    // absolute path names the original's item (a clone's destination would be the first
    // writer's), which this copy must never work on.
    if (!candidate.isEmpty() && candidate != absolute && QFileInfo(QFileInfo(candidate).absolutePath()).isDir())
        return {};
    return absolute;
}

} // namespace SaveInfo
