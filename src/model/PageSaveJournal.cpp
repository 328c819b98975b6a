/*
 * Ties the replacing of a page file to the commit of its link and anchor rows through two hidden
 * files beside it. Begin runs with the new rows written but uncommitted and the old file still in
 * place; the caller then writes the file, commits and calls Finish, or Undo on failure. The note
 * alone marks a save as open, so Finish, Undo and FinishInterrupted remove it after the kept file.
 */
#include "model/PageSaveJournal.h"

#include "platform/Database.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <unistd.h>

namespace PageSaveJournal {

namespace {

// FinishInterruptedInFolder spells this prefix out again in its pattern; both must change
// together.
const QString kPrefix = QStringLiteral(".quillory-save-");

// "12.xml" with ".note" gives ".quillory-save-12.xml.note" in the same folder, so link and rename
// stay within one file system.
QString Beside(const QString& pageFile, const QString& suffix)
{
    const QFileInfo info(pageFile);
    return info.dir().filePath(kPrefix + info.fileName() + suffix);
}

// The separator bytes keep fields, rows and tables apart: "ab", "c" and "a", "bc" would otherwise
// hash alike. Ordering by id keeps the digest of unchanged rows the same.
void AddRows(QCryptographicHash& hash, Database& db, const QString& table, qint32 pageId)
{
    const auto rs = db.SQLSelect(
        QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PageID = ? ORDER BY id"), { pageId });
    for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext()) {
        for (int i = 1; i <= rs->FieldCount(); ++i) {
            hash.addData(rs->TextField(i).toUtf8());
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    }
    hash.addData(QByteArrayView("\x1d", 1));
}

// The old file comes back over the page file, when it was kept.
void PutBack(const QString& pageFile)
{
    const QString kept = KeptFile(pageFile);
    // When the new file was never put in place, both names are one file and rename does nothing,
    // so callers still remove the kept name afterwards.
    if (QFileInfo(kept).isFile())
        ::rename(QFile::encodeName(kept).constData(), QFile::encodeName(pageFile).constData());
}

} // namespace

QString NoteFile(const QString& pageFile) { return Beside(pageFile, QStringLiteral(".note")); }
QString KeptFile(const QString& pageFile) { return Beside(pageFile, QStringLiteral(".old")); }

QByteArray RowsDigest(Database& db, qint32 pageId)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    AddRows(hash, db, QStringLiteral("LinksTable"), pageId);
    AddRows(hash, db, QStringLiteral("AnchorsTable"), pageId);
    return hash.result().toHex();
}

Save::Save(Database& db, qint32 pageId, QString pageFile)
    : pDb(db)
    , pPageId(pageId)
    , pPageFile(std::move(pageFile))
{
}

// Leaving after the commit without Finish would put the old file back beside the new rows.
Save::~Save()
{
    if (pBegun)
        Undo();
}

bool Save::Begin()
{
    const QString note = NoteFile(pPageFile);
    const QString kept = KeptFile(pPageFile);
    // An earlier kept file would make link fail, and a stop right after the note is written would
    // bring its outdated text back.
    QFile::remove(kept);
    if (!SafeFiles::AtomicWrite(note, RowsDigest(pDb, pPageId)))
        return false;
    // A second name for the old file, which the rename of the new one leaves in place.
    if (QFileInfo(pPageFile).isFile()
        && ::link(QFile::encodeName(pPageFile).constData(), QFile::encodeName(kept).constData()) != 0) {
        QFile::remove(note);
        return false;
    }
    pBegun = true;
    return true;
}

void Save::Finish()
{
    if (!pBegun)
        return;
    pBegun = false;
    QFile::remove(KeptFile(pPageFile));
    QFile::remove(NoteFile(pPageFile));
}

void Save::Undo()
{
    if (!pBegun)
        return;
    pBegun = false;
    PutBack(pPageFile);
    QFile::remove(KeptFile(pPageFile));
    QFile::remove(NoteFile(pPageFile));
}

// Must run before a new transaction changes the page's rows, or the digest would read those
// instead of the committed ones.
void FinishInterrupted(Database& db, const QString& pageFile)
{
    const QString note = NoteFile(pageFile);
    if (!QFileInfo::exists(note))
        return;
    QByteArray noted;
    const bool read
        = RegularFiles::Read(note, noted, 1024, RegularFiles::Links::Refuse) == RegularFiles::ReadResult::Ok;
    // "12.xml" gives 12; a name that is no number gives 0 and counts as a mismatch.
    const qint32 pageId = QFileInfo(pageFile).completeBaseName().toInt();
    // Rows that read as noted were committed with the new file; any others are the old rows.
    if (!read || pageId <= 0 || noted != RowsDigest(db, pageId))
        PutBack(pageFile);
    QFile::remove(KeptFile(pageFile));
    QFile::remove(note);
}

void FinishInterruptedInFolder(Database& db, const QString& folder)
{
    // Only digits and ".xml" are captured, so the page file is always one directly in the folder.
    static const QRegularExpression note(QStringLiteral(R"(^\.quillory-save-(\d+\.xml)\.note$)"));
    const QStringList names
        = QDir(folder).entryList({ kPrefix + QStringLiteral("*.note") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = note.match(name);
        if (match.hasMatch())
            FinishInterrupted(db, QDir(folder).filePath(match.captured(1)));
    }
    // A note whose own write was stopped: no save went further.
    const QStringList unfinished = QDir(folder).entryList(
        { QStringLiteral(".quillory-tmp-") + kPrefix + u'*' }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : unfinished) {
        if (SafeFiles::IsWriteTemporaryName(name) && !QFileInfo(QDir(folder).filePath(name)).isSymLink())
            QFile::remove(QDir(folder).filePath(name));
    }
}

} // namespace PageSaveJournal
