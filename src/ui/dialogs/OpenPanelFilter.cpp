#include "ui/dialogs/OpenPanelFilter.h"

#include <QFileInfo>

bool OpenPanelFilter::shouldShowFilename(const QFileInfo& item) const
{
    if (AllTypes || SavedFileTypes.contains(QStringLiteral("'****'"), Qt::CaseInsensitive)
        || FileExtensions.contains(QStringLiteral("*")))
        return true;
    if (item.filePath().isEmpty())
        return false;
    if (item.isDir())
        return true;
    const QString name = item.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && FileExtensions.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}
