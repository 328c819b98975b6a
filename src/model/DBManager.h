#pragma once

// The schema of a book's index database: opening (creating the file and any missing table),
// the file version and its raise, the structure check, and SQL string literals.

#include <QString>

class BookSettings;
class Database;
struct ModelContext;

namespace DBManager {

// The version every opened file is raised to.
inline constexpr qint32 kCurrentFileVersion = 5;

// Creates the indexes on the columns every page's rows are read by (a build of 10,000 pages
// takes eight times as long without them), and drops the one on ParentID alone that they cover.
// Only where the book is written anyway: opening a book never changes its file.
void AssureIndexes(Database* db);

// Whether the connection's file has the indexes AssureIndexes makes.
bool HasIndexes(Database* db);
// Writes a copy of the database file with the indexes, for a reader of every page's rows that
// must not change the book: the book's file is only read. False, with nothing left at the
// copy's path, when that fails.
bool CopyWithIndexes(const QString& from, const QString& to);

// True when the book's connection is open, all five tables exist and the version is current.
// Creates a missing file and missing tables; failures are told through the context's alert. A
// file that SQLite finds damaged is named with what is wrong and left as it is. With the
// context's readOnlyBook set it is OpenForReading.
bool OpenDatabase(BookSettings* book, const ModelContext& context);
// Opens the book's index database for reading only (a build): nothing is created, raised or
// finished in the file. An empty or unreadable file, or one without a page tree, is named with
// what is wrong (ReadProblem) through the context's alert, and the result is false.
bool OpenForReading(BookSettings* book, const ModelContext& context);
// What keeps SQLite from reading the file, in words that follow its name ("cannot be read: file
// is not a database"); empty when it reads. Nothing is written.
QString DamageOf(const QString& file);
// What keeps the file from serving as a book's index database to read (DamageOf, an empty file,
// a file without the page tree or from a newer version); empty when it serves. Nothing is
// written.
QString ReadProblem(const QString& file);
// The sentence that names the index database and its problem.
QString ProblemMessage(const QString& file, const QString& problem);
// Opens another book's index database for reading only: nothing is created, upgraded or
// indexed. False, with the connection closed, when the file is missing, damaged, has no page
// tree or was written by a newer version.
bool OpenReadOnly(Database* db, const QString& file);
// True when the table answers a count query, after at most one attempt to create it.
bool VerifyTable(const QString& name, Database* db, bool retried);
// The column text a table is created with; empty for an unknown table (name ignoring case).
QString GetTableCreateString(const QString& name);
// True when the version is current or has been raised to it.
bool CheckFileVersion(Database* db, const ModelContext& context);
// Brings the file to the version; only the version number changes.
bool UpdateFile(qint32 version, Database* db);
// Writes the version into FileInfoTable (inserting its row when there is none).
bool SetFileVersion(qint32 version, Database* db);
// True when FolderRefs and FileInfoTable both answer a count query; creates nothing.
bool VerifyStructure(Database* db);
// The text as an SQL string literal: quoted, with every single quote doubled.
QString SQLify(const QString& text);
// The current local date and time as SQL date-time text (yyyy-MM-dd HH:mm:ss).
QString SQLDateTimeNow();

} // namespace DBManager
