/*
 * Compares a book's folder paths with one another, and sets or takes back the defaults proposed
 * for them. No state is kept here: changes go to the BookSettings, the MadeInSource record or the
 * disk. CheckFolders and CheckImageFolderLocation just read and hand a Refusal back for the caller
 * to show, whereas CheckImageFolderName raises its own alerts and may rename a folder.
 * TakeBackMadeInSource works from the record its caller keeps.
 */
#include "windows/settings/FolderRules.h"

#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "platform/Database.h"
#include "platform/FilesAndFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FolderRules {

std::optional<Refusal> CheckFolders(const BookSettings& book)
{
    const QString source = book.SrcFolder();
    const QString dest = book.DestFolder();
    if (source.isEmpty() || dest.isEmpty())
        return std::nullopt;
    // Equal folders are tested before nesting, so they get their own message, without a beep.
    if (Globals::Equals(source, dest))
        return Refusal { QStringLiteral("The source and destination folders cannot be the same."), false };
    const QString file = book.File();
    // A book with no settings file yet skips this part. isWithinFolder takes the outer folder
    // first: source /book with destination /book/out is refused by the last test of the condition
    // below.
    const bool fileInside
        = !file.isEmpty() && (Globals::isWithinFolder(dest, file) || Globals::isWithinFolder(source, file));
    if (fileInside || Globals::isWithinFolder(dest, source) || Globals::isWithinFolder(source, dest))
        return Refusal { QStringLiteral("The settings file cannot be saved within the source or destination folder, "
                                        "and the source and destination folders cannot be saved within one or the "
                                        "other."),
            true };
    return std::nullopt;
}

std::optional<Refusal> CheckImageFolderLocation(const BookSettings& book, const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    if (Globals::Equals(folder, book.DestFolder()) || Globals::Equals(folder, book.SrcFolder()))
        return Refusal {
            QStringLiteral("You cannot select the Source folder or the Destination folder as the image folder."), true
        };
    // Nesting is tested against the destination alone: an image folder inside the source folder
    // passes, which is where SetDefaultImageFolder puts it.
    const QString dest = book.DestFolder();
    if (!dest.isEmpty() && (Globals::isWithinFolder(dest, folder) || Globals::isWithinFolder(folder, dest)))
        return Refusal { QStringLiteral("The image folder cannot be located with the destination folder, and the "
                                        "destination folder cannot be located with the image folder."),
            true };
    return std::nullopt;
}

std::optional<QString> CheckImageFolderName(const QString& folder, UserPrompts& prompts)
{
    const QFileInfo info(folder);
    // Just the last part of the path counts: /My Books/images passes unchanged, as does a path
    // that is no existing folder.
    if (folder.isEmpty() || !info.isDir() || !info.fileName().contains(u' '))
        return folder;
    // Trimming comes first, so outer spaces vanish instead of turning into underscores: " My Pics
    // " becomes "My_Pics".
    const QString name = info.fileName().trimmed().replace(u' ', u'_');
    QDir parent = info.dir();
    const QString renamed = parent.filePath(name);
    if (Globals::ItemExists(renamed)) {
        prompts.myAlert(QStringLiteral("Quillory cannot work with image folder names with spaces, and needs to change "
                                       "your image folder name to \"")
                + name
                + QStringLiteral("\", but there is already one by that name. Pick a different folder with no spaces "
                                 "in its name, or remove the conflicting folder."),
            true);
        return QString();
    }
    if (!parent.rename(info.fileName(), name)) {
        prompts.myAlert(QStringLiteral("Quillory cannot work with image folder names with spaces, and could not "
                                       "change your image folder name to \"")
                + name + QStringLiteral("\". Pick a different folder with no spaces in its name."),
            true);
        return std::nullopt;
    }
    prompts.myAlert(QStringLiteral("Quillory cannot work with image folder names with spaces. Your image folder name "
                                   "was changed to \"")
            + name + QStringLiteral("\"."),
        true);
    return renamed;
}

bool SetDefaultImageFolder(BookSettings& book)
{
    if (!book.ImageFolder.isEmpty() || book.SrcFolder().isEmpty() || !QFileInfo(book.SrcFolder()).isDir())
        return false;
    book.ImageFolder = QDir(book.SrcFolder()).filePath(QStringLiteral("images"));
    Globals::GetAssuredFolder(book.ImageFolder);
    return true;
}

bool FindIndexFile(BookSettings& book, const ModelContext& context)
{
    if (book.DBFile().isEmpty() || !QFileInfo::exists(book.DBFile()) || book.IndexFileName.isEmpty())
        return false;
    if (!DBManager::OpenDatabase(&book, context) || book.DB() == nullptr)
        return false;
    // If several rows have the name, the lowest id wins: ids 4 and 9 give 4.
    const auto rs = book.DB()->SQLSelect(
        QStringLiteral("SELECT id FROM FolderRefs WHERE name = ? ORDER BY id"), { book.IndexFileName });
    if (rs == nullptr || rs->AtEnd())
        return false;
    book.IndexFileID = qint32(rs->IntegerField(QStringLiteral("id")));
    return true;
}

void TakeBackMadeInSource(BookSettings& book, MadeInSource& made, const QString& folder)
{
    if (made.folder.isEmpty() || Globals::Equals(made.folder, folder))
        return;
    // The book's name for the database is cleared, or a connection left on the old file closed,
    // before the files are deleted: Windows normally refuses to delete an open file.
    if (!made.database.isEmpty()) {
        if (Globals::Equals(book.DBFile(), made.database))
            book.DBFile(QString());
        else if (book.DB() != nullptr && Globals::Equals(book.DB()->ConnectedFile(), made.database))
            book.DB()->Close();
        // SQLite keeps its journal, write-ahead log and shared memory beside the database under
        // these endings. Removing one that does not exist merely returns false.
        for (const char* ending : { "", "-journal", "-wal", "-shm" })
            QFile::remove(made.database + QLatin1String(ending));
    }
    if (!made.homePage.isEmpty()) {
        // The page file is named after its id, so id 12 gives 12.xml. The book's id is reset if it
        // still leads to the made page; the file goes in either case.
        const QString page = QDir(made.folder).filePath(QString::number(book.IndexFileID) + QStringLiteral(".xml"));
        if (Globals::Equals(page, made.homePage))
            book.IndexFileID = 0;
        QFile::remove(made.homePage);
    }
    // The tests run left to right, so rmdir is reached just for an empty folder that is still the
    // book's. Hidden and system files count as content, and a failed rmdir leaves the book's
    // folder set.
    if (!made.imageFolder.isEmpty() && Globals::Equals(book.ImageFolder, made.imageFolder)
        && QDir(made.imageFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
        && QDir().rmdir(made.imageFolder))
        book.ImageFolder.clear();
    // The emptied record makes a further call return at once until the caller fills it again.
    made = {};
}

} // namespace FolderRules
