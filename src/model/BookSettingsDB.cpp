// The database members of BookSettings: the file, its connection and the file's name.

#include "model/BookDatabaseFile.h"
#include "model/BookSettings.h"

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
    return SafeFiles::SafeChildPath(pSrcFolder, name);
}

void BookSettings::initDBFileName()
{
    if (DBFileName.isEmpty())
        DBFileName = pTitle;
}
