#include "model/BookDatabaseFile.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BookDatabaseFile {

namespace {

QString Extension() { return QString::fromUtf16(kExtension); }

} // namespace

QString DataIndexFileName(const BookSettings* book)
{
    if (book == nullptr)
        return {};
    QString name = book->DBFileName;
    name.replace(u' ', u'_');
    name += Extension();
    // Any folder will do for the check: only the name's shape matters here.
    if (SafeFiles::SafeChildPath(QStringLiteral("/"), name).isEmpty())
        return {};
    return name;
}

QStringList GetDataFilesForFolder(const QString& folder)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    const QFileInfoList items
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& item : items) {
        if (Text::EndsWith(item.fileName(), Extension()))
            files.append(item.absoluteFilePath());
    }
    return files;
}

bool CheckSourceFolderForDBFile(const QString& sourceFolder, BookSettings* book, const ModelContext& context)
{
    if (book == nullptr || sourceFolder.isEmpty())
        return false;
    if (book->DBFileName.isEmpty())
        book->initDBFileName();
    const QString name = DataIndexFileName(book);
    if (name.isEmpty()) {
        context.Alert(QStringLiteral("The data index file name \"") + book->DBFileName
                + QStringLiteral("\" cannot be used as a file name in the Source folder."),
            true);
        return false;
    }
    if (Text::Equals(name, Extension()))
        return false;

    const QStringList files = GetDataFilesForFolder(sourceFolder);
    for (const QString& file : files) {
        if (Text::Equals(QFileInfo(file).fileName(), name)) {
            book->DBFile(file);
            return true;
        }
    }
    if (files.isEmpty())
        return true;

    QString chosen;
    if (files.size() == 1) {
        chosen = files.first();
    } else {
        context.Alert(QStringLiteral("There are already data index files in this Source folder whose content "
                                     "hierarchy you could use for this Help book. Select which you would "
                                     "like to use."),
            true);
        if (context.prompts != nullptr)
            chosen = context.prompts->DataIndexSearchInit(files);
    }
    if (chosen.isEmpty())
        return false;

    const QString target = SafeFiles::SafeChildPath(sourceFolder, name);
    // QFile::copy writes a temporary file beside the target and renames it, so a failed copy
    // leaves no partial database behind; it also refuses to overwrite an existing file.
    if (target.isEmpty() || !QFileInfo(chosen).isFile() || !QFile::copy(chosen, target)) {
        context.Alert(QStringLiteral("The data index file \"") + QFileInfo(chosen).fileName()
                + QStringLiteral("\" could not be copied to \"") + name + QStringLiteral("\"."),
            true);
        return false;
    }
    book->DBFile(target);
    return true;
}

} // namespace BookDatabaseFile
