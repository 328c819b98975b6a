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
    if (!relative.isEmpty() && !baseFolder.isEmpty()) {
        const QString candidate = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(relative));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    if (!absolute.isEmpty() && QDir::isAbsolutePath(absolute) && QFileInfo::exists(absolute))
        return QDir::cleanPath(absolute);
    return {};
}

} // namespace SaveInfo
