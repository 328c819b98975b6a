/*
 * Brings a picture the writer picked into the book's images folder and reports the path to use,
 * its pixel size and whether to show the picked file. Handle drives the work: it gets the folder
 * from ImagesFolder, cleans the name, offers to trash the file being replaced, then copies
 * directly or through ReplaceWith. Questions go through the prompts object, and the Trash and
 * in-use checks through callbacks the caller sets before Handle runs.
 */
#include "windows/images/ImageFileSelection.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "platform/FilesAndFolders.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

const QString kCopyAlert = QStringLiteral("The picture could not be copied into your images folder.");

// Asks the image reader for the dimensions alone, without decoding the picture here. A file it
// cannot read gives an invalid size, which Handle answers with a beep.
QSize PictureSize(const QString& file)
{
    QImageReader reader(file);
    return reader.size();
}

} // namespace

QString ImageFileSelection::CleanFileName(const QString& name)
{
    QString clean = name;
    clean.replace(u' ', u'_');
    for (const QChar c : { QChar(u':'), QChar(u'/'), QChar(u'\\'), QChar(u'='), QChar(u';') })
        clean.replace(c, u'-');
    return clean;
}

QString ImageFileSelection::ExistingImagesFolder() const
{
    if (!pFolders || !Globals::HasMainSrcFolder(*pFolders))
        return {};
    const QString folder = Globals::GetImageFolder(*pFolders);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString ImageFileSelection::ImagesFolder() const
{
    const QString folder
        = pFolders && Globals::HasMainSrcFolder(*pFolders) ? Globals::GetImageFolder(*pFolders) : QString();
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        pPrompts.myAlert(kFolderAlert, true);
        return {};
    }
    return folder;
}

bool ImageFileSelection::ReplaceWith(const QString& file, const QString& target)
{
    // The copy first lands beside the target, "logo.png" as "logo.png.new", so a failed copy
    // leaves the old picture in place. A leftover of that name goes first, because QFile::copy
    // does not overwrite.
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(file, fresh))
        return false;
    // The order matters: QFile::rename does not overwrite either, so the old target must be gone
    // before the new file can take its name.
    if (!moveToTrash || !moveToTrash(target) || !QFile::rename(fresh, target)) {
        QFile::remove(fresh);
        return false;
    }
    return true;
}

ImageFileChoice ImageFileSelection::Handle(const QString& chosen, const QString& picName)
{
    ImageFileChoice choice;
    choice.imageFile = chosen;
    // Without project folders the result still names the picked file, uncopied and with an invalid
    // size.
    if (!pFolders)
        return choice;
    const QString folder = ImagesFolder();
    if (folder.isEmpty())
        return choice;

    const QString name = QFileInfo(chosen).fileName();
    const QString clean = CleanFileName(name);
    if (clean != name)
        pPrompts.myAlert(QStringLiteral("Quillory changed the file name to ") + clean, false);

    // The tests run left to right, so the question appears only when the name differs, the old
    // file exists in the folder and no other tag uses it.
    if (!picName.isEmpty() && !Text::Equals(picName, clean)) {
        const QString old = SafeFiles::SafeChildPath(folder, picName);
        if (!old.isEmpty() && QFileInfo(old).isFile() && !(fileInUse && fileInUse(picName))
            && pPrompts.MyConfirmExplained(QStringLiteral("Delete file?"),
                QStringLiteral("Would you like to delete the file \"") + picName
                    + QStringLiteral("\" (which is being replaced) from your Images folder? This action is not "
                                     "undoable, even if you cancel this dialog."),
                false)
            && moveToTrash)
            moveToTrash(old);
    }

    const QString target = SafeFiles::SafeChildPath(folder, clean);
    if (target.isEmpty()) {
        pPrompts.myAlert(kCopyAlert, true);
        choice.imageFile.clear();
        return choice;
    }
    // A picture picked from the images folder itself is already in place and is not copied onto
    // itself.
    if (!Globals::Equals(chosen, target)) {
        if (Globals::ItemExists(target)) {
            if (pPrompts.MyConfirmExplained(QStringLiteral("Replace file?"),
                    QStringLiteral("You already have a file named \"") + clean
                        + QStringLiteral("\" in your \"images\" folder. Would you like to replace it with this one?"),
                    false)) {
                if (!ReplaceWith(chosen, target)) {
                    pPrompts.myAlert(kCopyAlert, true);
                    choice.imageFile.clear();
                    return choice;
                }
            } else {
                // The writer kept the folder's own file: the result names that one, and the size
                // below is read from it.
                choice.showChosen = false;
            }
        } else if (!QFile::copy(chosen, target)) {
            pPrompts.myAlert(kCopyAlert, true);
            choice.imageFile.clear();
            return choice;
        }
    }
    choice.imageFile = target;
    choice.size = PictureSize(target);
    if (!choice.size.isValid())
        pPrompts.Beep();
    return choice;
}
