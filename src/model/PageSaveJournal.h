#pragma once

// A page save writes two stores, the page file and the page's rows in the index database, which
// no single step can change together. The journal makes the database's commit the one step that
// decides: before the new file is put in place it keeps the old file under a hidden name and
// notes what the page's rows will read once the save is committed. A save that is stopped
// between the two is finished when the book is next opened: rows that read as noted keep the new
// file; otherwise the old file comes back. Either way the file and its rows belong together.

#include <QString>

class Database;

namespace PageSaveJournal {

// The hidden files beside the page file: the note, and the old file kept until the commit.
QString NoteFile(const QString& pageFile);
QString KeptFile(const QString& pageFile);

// A fingerprint of the page's link and anchor rows as the connection sees them now.
QByteArray RowsDigest(Database& db, qint32 pageId);

// One save of a page file whose rows are written in a transaction that is not committed yet.
class Save {
public:
    Save(Database& db, qint32 pageId, QString pageFile);
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    // Notes the rows as they now read and keeps the old file; false, with nothing left behind,
    // when that cannot be done.
    bool Begin();
    // After the commit: the kept file and the note go.
    void Finish();
    // The save did not happen (the file could not be written, or the commit failed): the old
    // file comes back when the new one was already in place.
    void Undo();

private:
    Database& pDb;
    qint32 pPageId;
    QString pPageFile;
    bool pBegun = false;
};

// Finishes a save of the page file that was stopped (see above); nothing when none was.
void FinishInterrupted(Database& db, const QString& pageFile);
// The same for every page file of the folder with a note.
void FinishInterruptedInFolder(Database& db, const QString& folder);

} // namespace PageSaveJournal
