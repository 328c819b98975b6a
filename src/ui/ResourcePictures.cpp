/*
 * Loads named image files from the resources folder through a single cache that lasts for the run.
 */
#include "ui/ResourcePictures.h"

#include "platform/FilesAndFolders.h"

#include <QDir>
#include <QHash>

namespace {

QPixmap Picture(const QString& fileName)
{
    static QHash<QString, QPixmap> cache;
    // A new name gets a null entry, and loading through this reference fills the cache itself.
    QPixmap& picture = cache[fileName];
    if (picture.isNull()) {
        const QString folder = Globals::ResourcesFolder();
        if (!folder.isEmpty())
            picture.load(QDir(folder).filePath(fileName));
    }
    return picture;
}

} // namespace

namespace ResourcePictures {

QPixmap SmallStar() { return Picture(QStringLiteral("SmallStar.png")); }

QPixmap ZOVSplashPic() { return Picture(QStringLiteral("ZOVSplashPic.png")); }

} // namespace ResourcePictures
