#pragma once

// One SQLite connection and its record sets. The connection runs in serialized mode, so the
// whole-book RTF export thread may share it; values are always bound as parameters.

#include "platform/FileStamp.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;
class StatementCache;

// The rows of one query, read forward. Columns are found by name ignoring case; a NULL reads as
// 0 or the empty text. A record set may outlive its Database object: the connection is only
// released when its last statement is finalized. Its statement goes back to the connection's
// cache when it is destroyed, on whatever thread that happens.
class RecordSet {
public:
    ~RecordSet();
    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;

    bool AtEnd() const { return pAtEnd; }
    void MoveNext();
    int FieldCount() const;
    QString FieldName(int index) const; // 1-based
    // Column by name (ignoring case) or by 1-based index. An unknown column reads as NULL.
    qint64 IntegerField(const QString& column) const;
    QString TextField(const QString& column) const;
    // The value as stored: a null QVariant for NULL, qint64, double, QString or QByteArray.
    QVariant Field(const QString& column) const;
    qint64 IntegerField(int index) const;
    QString TextField(int index) const;
    bool HasField(const QString& column) const;
    // The 1-based index of a column by name (ignoring case), for the index overloads; 0 when
    // unknown, which those read as NULL like an unknown name.
    int FieldIndex(const QString& column) const { return ColumnIndex(column) + 1; }

private:
    friend class Database;
    RecordSet(sqlite3_stmt* statement, bool atEnd, const QString& sql, std::shared_ptr<StatementCache> cache);
    int ColumnIndex(const QString& column) const; // 0-based; -1 when unknown
    qint64 IntegerAt(int column) const;
    QString TextAt(int column) const;

    sqlite3_stmt* pStatement = nullptr;
    bool pAtEnd = true;
    // Where the statement goes when the rows are done, and the text it is kept under.
    QString pSql;
    std::shared_ptr<StatementCache> pCache;
    // The column names, read once: readers look fields up by name on every row.
    QStringList pColumnNames;
};

class Database {
public:
    // Turns off SQLite's count of its memory, whose one process-wide lock every allocation of
    // every connection takes (page workers each read through their own). Only before the
    // process's first connection; false when too late.
    static bool LeaveOutMemoryStatistics();

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file the next Connect or CreateDatabaseFile opens; setting it does not touch an open
    // connection.
    QString DatabaseFile() const { return pFile; }
    void DatabaseFile(const QString& file) { pFile = file; }
    // Creates (or opens) the set file and connects to it.
    bool CreateDatabaseFile();
    // Connects to the set file, which must exist.
    bool Connect();
    // Sets the file and connects; with create false a missing file is an error.
    bool Connect(const QString& file, bool create);
    // Sets the file and connects for reading only, for a file that is not ours to change (another
    // book's): nothing is created or written. Refuses a missing file, one that is not a regular
    // file and one that SQLite finds damaged or does not read as a database.
    bool ConnectReadOnly(const QString& file);
    void Close();
    bool IsConnected() const { return pHandle != nullptr; }
    // The file the open connection reads; empty when none is open.
    QString ConnectedFile() const { return pConnectedFile; }
    // Whether the file at the connected path is no longer the file the connection has open:
    // another program replaced or removed it. What is written then goes nowhere a reader finds.
    bool FileReplaced() const;
    // Whether the open connection was made by ConnectReadOnly.
    bool IsReadOnly() const { return pHandle != nullptr && pReadOnly; }

    // Runs one statement with bound values, or, with no values, any number of statements
    // separated by ";".
    bool SQLExecute(const QString& sql, const QVariantList& values = {});
    // The rows of a query; null when the statement fails.
    std::unique_ptr<RecordSet> SQLSelect(const QString& sql, const QVariantList& values = {});
    // The row id of the last row inserted on this connection.
    qint64 LastRowID() const;
    // The rows inserted, changed or deleted by the last SQLExecute.
    qint64 Changes() const;
    // A number that changes whenever another connection (another program included) commits a
    // change to the file, and stays while only this connection writes; -1 without a connection.
    qint64 DataVersion();
    // Counts the connections made: a data version is compared only within one of them.
    quint64 Openings() const { return pOpenings; }

    // The state of the last SQLExecute or SQLSelect.
    bool Error() const;
    QString ErrorMessage() const;

    // A transaction that rolls back unless committed. Nests: an inner one is a savepoint.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool Active() const { return pActive; }
        bool Commit();

    private:
        Database& pDb;
        bool pActive = false;
    };

    // One read snapshot over many queries: without it every query takes and drops the file's
    // lock and looks for a journal left by a crash. Other connections cannot write while it is
    // held, so a long reader calls LetWritersIn() between its steps, which ends the snapshot and
    // starts the next once it has been held for `hold`. Inside a transaction already open on
    // the connection it does nothing. It is meant for readers: a write made on the connection
    // while it is held is committed when it ends, or lost if that commit fails.
    class ReadTransaction {
    public:
        explicit ReadTransaction(Database& db, std::chrono::milliseconds hold = std::chrono::milliseconds(100));
        ~ReadTransaction();
        ReadTransaction(const ReadTransaction&) = delete;
        ReadTransaction& operator=(const ReadTransaction&) = delete;
        bool Active() const { return pActive; }
        void LetWritersIn();

    private:
        void Begin();
        void End();

        Database& pDb;
        std::chrono::milliseconds pHold;
        std::chrono::steady_clock::time_point pStarted;
        bool pActive = false;
    };

    // False (with the error set) when the connection's file is not a sound database: SQLite's
    // quick check of every page. A read-only connection is checked as it opens.
    bool CheckReadable();

private:
    enum class OpenMode { Existing, Create, ReadOnly };
    bool Open(OpenMode mode);
    // Prepares one statement, or takes it from the cache, and binds the values; null on failure
    // (the error is set). The caller gives it back to pStatements when done.
    sqlite3_stmt* Prepare(const QString& sql, const QVariantList& values);
    void SetError(const QString& message);
    void ClearError();

    sqlite3* pHandle = nullptr;
    QString pFile;
    QString pConnectedFile;
    // The file the connection opened.
    FileIdentity pConnectedIdentity;
    bool pReadOnly = false;
    // Keeps a statement, its error text and its change count together when threads share the
    // connection.
    mutable std::recursive_mutex pMutex;
    bool pError = false;
    QString pErrorMessage;
    // Open Transactions, and the error with which SQLite rolled them back by itself, if it did.
    int pTransactionDepth = 0;
    QString pTransactionLostBy;
    qint64 pChanges = 0;
    quint64 pOpenings = 0;
    // The idle prepared statements of the open connection; a book build runs the same few
    // queries for every page. Shared with the record sets that have a statement out.
    std::shared_ptr<StatementCache> pStatements;
};
