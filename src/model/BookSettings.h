#pragma once

// Every setting of one help book, its settings file and its index database connection.

#include "model/FolderRef.h"
#include "platform/Database.h"

#include <QString>

#include <memory>

class BookSettings {
public:
    // Files and folders are absolute paths; the empty text is "none".
    QString ImageFolder;
    QString DBFileName;
    qint32 IndexFileID = 0;
    QString IndexFileName;
    FolderRefPtr IndexRef;

    QString SrcFolder() const { return pSrcFolder; }
    void SrcFolder(const QString& value) { pSrcFolder = value; }
    QString Title() const { return pTitle; }
    void Title(const QString& value) { pTitle = value; }
    QString Target() const { return pTarget; }
    void Target(const QString& value) { pTarget = value; }
    QString DBFile() const { return pDBFile; }
    // The open connection of the book's index database; null when none is open.
    Database* DB() const { return pDB.get(); }

private:
    QString pSrcFolder;
    QString pTitle;
    QString pTarget;
    QString pDBFile;
    std::unique_ptr<Database> pDB;
};
