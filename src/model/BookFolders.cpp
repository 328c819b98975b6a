#include "model/BookFolders.h"

#include "platform/SafeFiles.h"

#include <QFileInfo>

namespace Globals {

QString GetImageFolder(const BookFolderState& state) { return state.hasCurrentBook ? state.imageFolder : QString(); }

QString GetExtrasFolder(const BookFolderState& state)
{
    if (!HasMainSrcFolder(state))
        return {};
    const QString extras = SafeFiles::SafeChildPath(state.sourceFolder, QStringLiteral("extras"));
    if (extras.isEmpty() || !QFileInfo::exists(extras))
        return {};
    return extras;
}

bool HasMainSrcFolder(const BookFolderState& state)
{
    if (state.sourceFolderThere)
        return *state.sourceFolderThere;
    return !state.sourceFolder.isEmpty() && QFileInfo::exists(state.sourceFolder);
}

bool ImageFolderIsDir(const BookFolderState& state)
{
    if (state.imageFolderIsDir)
        return *state.imageFolderIsDir;
    const QString folder = GetImageFolder(state);
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace Globals

namespace BookFolders {

BookFolderState ForBuild(BookFolderState state)
{
    state.sourceFolderThere.reset();
    state.imageFolderIsDir.reset();
    const bool sourceThere = Globals::HasMainSrcFolder(state);
    const bool imagesAreDir = Globals::ImageFolderIsDir(state);
    state.sourceFolderThere = sourceThere;
    state.imageFolderIsDir = imagesAreDir;
    return state;
}

QString ImageFilePath(const BookFolderState& state, const QString& name)
{
    const QString folder = Globals::GetImageFolder(state);
    return folder.isEmpty() ? QString() : SafeFiles::SafeChildPath(folder, name);
}

QString ExtrasFilePath(const BookFolderState& state, const QString& name)
{
    const QString folder = Globals::GetExtrasFolder(state);
    return folder.isEmpty() ? QString() : SafeFiles::SafeChildPath(folder, name);
}

} // namespace BookFolders
