// The database members of BookSettings: the file, its connection and the file's name.

#include "model/BookDatabaseFile.h"
#include "model/BookSettings.h"

#include "foundation/TextHelpers.h"
#include "platform/SafeFiles.h"

#include <QFileInfo>

void BookSettings::DBFile(const QString& file)
{
    if (file.isEmpty()) {
        pDB.reset();
    } else {
        if (!pDB)
            pDB = std::make_unique<Database>();
        pDB->DatabaseFile(file);
    }
    pDBFile = file;
}

QString BookSettings::GetDBFile() const
{
    if (pSrcFolder.isEmpty() || !QFileInfo(pSrcFolder).isDir())
        return {};
    const QString name = BookDatabaseFile::DataIndexFileName(this);
    if (name.isEmpty())
        return {};
    const QString file = SafeFiles::SafeChildPath(pSrcFolder, name);
    if (file.isEmpty() || QFileInfo::exists(file))
        return file;
    // A book from a system whose file names ignore letter case may hold its database under
    // another spelling of the name; that file is the book's, as the adoption of a data file says.
    for (const QString& found : BookDatabaseFile::GetDataFilesForFolder(pSrcFolder)) {
        if (Text::Equals(QFileInfo(found).fileName(), name) && QFileInfo(found).isFile())
            return found;
    }
    return file;
}

void BookSettings::initDBFileName()
{
    if (DBFileName.isEmpty())
        DBFileName = pTitle;
}
