#include "platform/Database.h"

#include "foundation/TextHelpers.h"
#include "platform/RegularFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>

#include <sqlite3.h>

#include <system_error>
#include <utility>
#include <vector>

namespace {

// SQLite's message, and for a failure of the disk or the file the system's own reason, which
// SQLite's text ("database or disk is full", "disk I/O error") leaves out.
QString SqliteMessage(sqlite3* handle, const char* message = nullptr)
{
    QString text = QString::fromUtf8(message != nullptr ? message : sqlite3_errmsg(handle));
    const int code = sqlite3_extended_errcode(handle) & 0xFF;
    const int system = sqlite3_system_errno(handle);
    if (system != 0
        && (code == SQLITE_FULL || code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY))
        text += QStringLiteral(" (") + QString::fromStdString(std::generic_category().message(system)) + u')';
    return text;
}

} // namespace

// ---- StatementCache ---------------------------------------------------------------------------

// The idle statements of one connection, keyed by their SQL text. A statement in use is not here,
// so it is never handed out twice; several idle ones may share a text, since nested reads run the
// same query while an outer one is still open. Record sets give statements back from any thread
// and may outlive the connection, hence the own lock and the closed state.
class StatementCache {
public:
    // Enough for the queries of a page build; older ones are finalized.
    static constexpr std::size_t Capacity = 32;

    ~StatementCache() { Close(); }

    // An idle statement for the text, already reset and unbound; null when none is kept.
    sqlite3_stmt* Take(const QString& sql)
    {
        std::lock_guard lock(pMutex);
        for (auto it = pIdle.rbegin(); it != pIdle.rend(); ++it) {
            if (it->sql == sql) {
                sqlite3_stmt* statement = it->statement;
                pIdle.erase(std::next(it).base());
                return statement;
            }
        }
        return nullptr;
    }

    // Takes a statement back after use. The reset also ends its read, so a half-read record set
    // does not keep other connections from writing.
    void Give(const QString& sql, sqlite3_stmt* statement)
    {
        if (statement == nullptr)
            return;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_stmt* dropped = statement;
        {
            std::lock_guard lock(pMutex);
            if (!pClosed && Cacheable(sql)) {
                pIdle.push_back({ sql, statement });
                dropped = nullptr;
                if (pIdle.size() > Capacity) {
                    dropped = pIdle.front().statement;
                    pIdle.erase(pIdle.begin());
                }
            }
        }
        sqlite3_finalize(dropped);
    }

    // Finalizes the idle statements so the connection can close; one still out is finalized when
    // it comes back.
    void Close()
    {
        std::vector<Entry> idle;
        {
            std::lock_guard lock(pMutex);
            pClosed = true;
            idle.swap(pIdle);
        }
        for (const Entry& entry : idle)
            sqlite3_finalize(entry.statement);
    }

    // Schema changes are rare and one-off; keeping them would only hold on to dead tables.
    static bool Cacheable(const QString& sql)
    {
        const QStringView text = FirstWord(sql);
        for (const char* keyword : { "CREATE", "ALTER", "DROP" }) {
            if (text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
                return false;
        }
        return true;
    }

private:
    struct Entry {
        QString sql;
        sqlite3_stmt* statement;
    };

    // The first keyword of the statement, after blanks and comments.
    static QStringView FirstWord(const QString& sql)
    {
        const QStringView text(sql);
        qsizetype i = 0;
        const qsizetype n = text.size();
        while (i < n) {
            if (text[i].isSpace()) {
                ++i;
            } else if (text.mid(i).startsWith(u"--")) {
                while (i < n && text[i] != u'\n')
                    ++i;
            } else if (text.mid(i).startsWith(u"/*")) {
                const qsizetype end = text.indexOf(u"*/", i + 2);
                i = end < 0 ? n : end + 2;
            } else {
                break;
            }
        }
        qsizetype j = i;
        while (j < n && text[j].isLetter())
            ++j;
        return text.mid(i, j - i);
    }

    std::mutex pMutex;
    // Least recently used first.
    std::vector<Entry> pIdle;
    bool pClosed = false;
};

// ---- RecordSet --------------------------------------------------------------------------------

RecordSet::RecordSet(sqlite3_stmt* statement, bool atEnd, const QString& sql, std::shared_ptr<StatementCache> cache)
    : pStatement(statement)
    , pAtEnd(atEnd)
    , pSql(sql)
    , pCache(std::move(cache))
{
    const int count = FieldCount();
    pColumnNames.reserve(count);
    for (int i = 0; i < count; ++i)
        pColumnNames.append(QString::fromUtf8(sqlite3_column_name(pStatement, i)));
}

RecordSet::~RecordSet()
{
    if (pCache != nullptr)
        pCache->Give(pSql, pStatement);
    else
        sqlite3_finalize(pStatement);
}

void RecordSet::MoveNext()
{
    if (pAtEnd || pStatement == nullptr)
        return;
    // A failed step ends the rows; the reader sees fewer rows rather than garbage.
    pAtEnd = sqlite3_step(pStatement) != SQLITE_ROW;
}

int RecordSet::FieldCount() const { return pStatement == nullptr ? 0 : sqlite3_column_count(pStatement); }

QString RecordSet::FieldName(int index) const
{
    if (index < 1 || index > FieldCount())
        return {};
    return QString::fromUtf8(sqlite3_column_name(pStatement, index - 1));
}

int RecordSet::ColumnIndex(const QString& column) const
{
    // The shared comparison settles ASCII names without Unicode's folding tables.
    const int count = int(pColumnNames.size());
    for (int i = 0; i < count; ++i) {
        if (Text::Equals(QStringView(pColumnNames.at(i)), QStringView(column)))
            return i;
    }
    return -1;
}

bool RecordSet::HasField(const QString& column) const { return ColumnIndex(column) >= 0; }

qint64 RecordSet::IntegerAt(int column) const
{
    if (pAtEnd || column < 0 || column >= FieldCount())
        return 0;
    return sqlite3_column_int64(pStatement, column);
}

QString RecordSet::TextAt(int column) const
{
    if (pAtEnd || column < 0 || column >= FieldCount())
        return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, column));
    if (text == nullptr)
        return {};
    return QString::fromUtf8(text, sqlite3_column_bytes(pStatement, column));
}

qint64 RecordSet::IntegerField(const QString& column) const { return IntegerAt(ColumnIndex(column)); }

QString RecordSet::TextField(const QString& column) const { return TextAt(ColumnIndex(column)); }

qint64 RecordSet::IntegerField(int index) const { return IntegerAt(index - 1); }

QString RecordSet::TextField(int index) const { return TextAt(index - 1); }

QVariant RecordSet::Field(const QString& column) const
{
    const int i = ColumnIndex(column);
    if (pAtEnd || i < 0)
        return {};
    switch (sqlite3_column_type(pStatement, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(pStatement, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(pStatement, i));
    case SQLITE_TEXT:
        return QVariant(TextAt(i));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(pStatement, i);
        const int size = sqlite3_column_bytes(pStatement, i);
        return QVariant(QByteArray(static_cast<const char*>(data), size));
    }
    default:
        return {};
    }
}

// ---- Database ---------------------------------------------------------------------------------

namespace {

bool BindValue(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0) == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    case QMetaType::QDateTime: {
        // Stored dates are local time text, as every other writer of the book stores them.
        const QByteArray text
            = value.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text64(
                   statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8)
            == SQLITE_OK;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(
                   statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8)
            == SQLITE_OK;
    }
    }
}

} // namespace

Database::~Database() { Close(); }

bool Database::Open(OpenMode mode)
{
    const bool create = mode == OpenMode::Create;
    std::lock_guard lock(pMutex);
    Close();
    ClearError();
    if (pFile.isEmpty()) {
        SetError(QStringLiteral("No database file is set."));
        return false;
    }
    if (!create && !QFileInfo::exists(pFile)) {
        SetError(QStringLiteral("The database file does not exist."));
        return false;
    }
    // SQLite would open a FIFO or a device and then wait on it for ever.
    if (QFileInfo::exists(pFile) && !RegularFiles::IsRegular(pFile)) {
        SetError(QStringLiteral("The database file is not a regular file."));
        return false;
    }
    int flags = SQLITE_OPEN_FULLMUTEX;
    if (mode == OpenMode::ReadOnly)
        flags |= SQLITE_OPEN_READONLY;
    else
        flags |= SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* handle = nullptr;
    const QByteArray path = QFileInfo(pFile).absoluteFilePath().toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        SetError(handle != nullptr ? SqliteMessage(handle) : QString::fromUtf8(sqlite3_errstr(rc)));
        if (handle != nullptr)
            sqlite3_close_v2(handle);
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    // The export thread may hold a read while the main thread writes; wait rather than fail.
    sqlite3_busy_timeout(handle, 5000);
    pHandle = handle;
    ++pOpenings;
    pConnectedFile = pFile;
    pConnectedIdentity = FileIdentity::Of(pFile);
    pReadOnly = mode == OpenMode::ReadOnly;
    pStatements = std::make_shared<StatementCache>();
    if (pReadOnly && !CheckReadable()) {
        const QString message = pErrorMessage;
        Close();
        SetError(message);
        return false;
    }
    return true;
}

bool Database::LeaveOutMemoryStatistics() { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }

bool Database::CheckReadable()
{
    // SQLite opens any file lazily; a file that is no database, a torn page or a journal left
    // by a crash (which a reader may not roll back) only shows when it is read.
    auto rs = SQLSelect(QStringLiteral("PRAGMA quick_check(1)"));
    if (rs == nullptr)
        return false;
    if (rs->AtEnd() || rs->TextField(1) != QLatin1String("ok")) {
        // In SQLite's words for a damaged file, with the first fault its check found.
        QStringList found = rs->AtEnd() ? QStringList() : rs->TextField(1).split(u'\n', Qt::SkipEmptyParts);
        found.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("***")); });
        SetError(QStringLiteral("database disk image is malformed")
            + (found.isEmpty() ? QString() : QStringLiteral(" (") + found.join(QStringLiteral("; ")) + u')'));
        return false;
    }
    return true;
}

bool Database::CreateDatabaseFile() { return Open(OpenMode::Create); }

bool Database::Connect() { return Open(OpenMode::Existing); }

bool Database::Connect(const QString& file, bool create)
{
    pFile = file;
    return Open(create ? OpenMode::Create : OpenMode::Existing);
}

bool Database::ConnectReadOnly(const QString& file)
{
    pFile = file;
    return Open(OpenMode::ReadOnly);
}

void Database::Close()
{
    std::lock_guard lock(pMutex);
    if (pHandle == nullptr)
        return;
    // A record set still alive keeps the connection until it is finalized.
    pStatements->Close();
    pStatements.reset();
    sqlite3_close_v2(pHandle);
    pHandle = nullptr;
    pConnectedFile.clear();
    pConnectedIdentity = {};
}

bool Database::FileReplaced() const
{
    std::lock_guard lock(pMutex);
    return pHandle != nullptr && FileIdentity::Of(pConnectedFile) != pConnectedIdentity;
}

void Database::SetError(const QString& message)
{
    pError = true;
    pErrorMessage = message;
    // After some errors (a full disk among them) SQLite rolls the open transaction back by itself;
    // the error that did it is what a failed commit must tell.
    if (pTransactionDepth > 0 && pTransactionLostBy.isEmpty() && pHandle != nullptr
        && sqlite3_get_autocommit(pHandle) != 0)
        pTransactionLostBy = message;
}

void Database::ClearError()
{
    pError = false;
    pErrorMessage.clear();
}

bool Database::Error() const
{
    std::lock_guard lock(pMutex);
    return pError;
}

QString Database::ErrorMessage() const
{
    std::lock_guard lock(pMutex);
    return pErrorMessage;
}

sqlite3_stmt* Database::Prepare(const QString& sql, const QVariantList& values)
{
    if (pHandle == nullptr) {
        SetError(QStringLiteral("The database is not connected."));
        return nullptr;
    }
    sqlite3_stmt* statement = pStatements->Take(sql);
    if (statement == nullptr) {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        // Tells SQLite that a kept statement lives long, so it does not use the connection's
        // small fast memory.
        const unsigned flags = StatementCache::Cacheable(sql) ? SQLITE_PREPARE_PERSISTENT : 0;
        if (sqlite3_prepare_v3(pHandle, text.constData(), int(text.size()), flags, &statement, &tail) != SQLITE_OK) {
            SetError(SqliteMessage(pHandle));
            return nullptr;
        }
        if (statement == nullptr) {
            SetError(QStringLiteral("The statement is empty."));
            return nullptr;
        }
    }
    const int expected = sqlite3_bind_parameter_count(statement);
    if (expected != int(values.size())) {
        pStatements->Give(sql, statement);
        SetError(QStringLiteral("The statement takes %1 values but was given %2.").arg(expected).arg(values.size()));
        return nullptr;
    }
    for (int i = 0; i < int(values.size()); ++i) {
        if (!BindValue(statement, i + 1, values.at(i))) {
            SetError(SqliteMessage(pHandle));
            pStatements->Give(sql, statement);
            return nullptr;
        }
    }
    return statement;
}

qint64 Database::DataVersion()
{
    const auto rs = SQLSelect(QStringLiteral("PRAGMA data_version"));
    return rs && !rs->AtEnd() ? rs->IntegerField(1) : -1;
}

bool Database::SQLExecute(const QString& sql, const QVariantList& values)
{
    std::lock_guard lock(pMutex);
    ClearError();
    pChanges = 0;
    if (pHandle == nullptr) {
        SetError(QStringLiteral("The database is not connected."));
        return false;
    }
    // What the rolled-back transaction's owner still runs would otherwise be committed statement
    // by statement, half a change; nothing is run until its Transaction ends.
    if (pTransactionDepth > 0 && !pTransactionLostBy.isEmpty()) {
        SetError(pTransactionLostBy);
        return false;
    }
    const qint64 before = sqlite3_total_changes64(pHandle);
    bool ok = true;
    if (values.isEmpty()) {
        char* message = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_exec(pHandle, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            SetError(SqliteMessage(pHandle, message));
            ok = false;
        }
        sqlite3_free(message);
    } else {
        sqlite3_stmt* statement = Prepare(sql, values);
        if (statement == nullptr)
            return false;
        int rc = sqlite3_step(statement);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) {
            SetError(SqliteMessage(pHandle));
            ok = false;
            // Not kept: a statement that failed to run may stand for one that no longer prepares.
            sqlite3_finalize(statement);
        } else {
            pStatements->Give(sql, statement);
        }
    }
    pChanges = sqlite3_total_changes64(pHandle) - before;
    return ok;
}

std::unique_ptr<RecordSet> Database::SQLSelect(const QString& sql, const QVariantList& values)
{
    std::lock_guard lock(pMutex);
    ClearError();
    sqlite3_stmt* statement = Prepare(sql, values);
    if (statement == nullptr)
        return nullptr;
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        SetError(SqliteMessage(pHandle));
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::unique_ptr<RecordSet>(new RecordSet(statement, rc != SQLITE_ROW, sql, pStatements));
}

qint64 Database::LastRowID() const
{
    std::lock_guard lock(pMutex);
    return pHandle == nullptr ? 0 : sqlite3_last_insert_rowid(pHandle);
}

qint64 Database::Changes() const
{
    std::lock_guard lock(pMutex);
    return pChanges;
}

// ---- Transaction ------------------------------------------------------------------------------

// A savepoint behaves as BEGIN at the outer level and nests inside an open transaction.
Database::Transaction::Transaction(Database& db)
    : pDb(db)
{
    std::lock_guard lock(pDb.pMutex);
    pActive = pDb.IsConnected() && pDb.SQLExecute(QStringLiteral("SAVEPOINT quillory_tx"));
    if (pActive && pDb.pTransactionDepth++ == 0)
        pDb.pTransactionLostBy.clear();
}

Database::Transaction::~Transaction()
{
    if (!pActive)
        return;
    std::lock_guard lock(pDb.pMutex);
    pDb.SQLExecute(QStringLiteral("ROLLBACK TO quillory_tx; RELEASE quillory_tx"));
    --pDb.pTransactionDepth;
}

bool Database::Transaction::Commit()
{
    if (!pActive)
        return false;
    pActive = false;
    std::lock_guard lock(pDb.pMutex);
    --pDb.pTransactionDepth;
    if (pDb.SQLExecute(QStringLiteral("RELEASE quillory_tx")))
        return true;
    // A transaction SQLite already rolled back only answers that the savepoint is gone.
    const QString message = pDb.pTransactionLostBy.isEmpty() ? pDb.ErrorMessage() : pDb.pTransactionLostBy;
    pDb.SQLExecute(QStringLiteral("ROLLBACK TO quillory_tx; RELEASE quillory_tx"));
    // The caller wants to know why the commit failed, not how the rollback went.
    pDb.SetError(message);
    return false;
}

// ---- ReadTransaction --------------------------------------------------------------------------

Database::ReadTransaction::ReadTransaction(Database& db, std::chrono::milliseconds hold)
    : pDb(db)
    , pHold(hold)
{
    Begin();
}

Database::ReadTransaction::~ReadTransaction() { End(); }

void Database::ReadTransaction::LetWritersIn()
{
    if (!pActive || std::chrono::steady_clock::now() - pStarted < pHold)
        return;
    End();
    Begin();
}

void Database::ReadTransaction::Begin()
{
    std::lock_guard lock(pDb.pMutex);
    // An open transaction already holds the snapshot, and only its owner may end it.
    if (!pDb.IsConnected() || sqlite3_get_autocommit(pDb.pHandle) == 0)
        return;
    pActive = pDb.SQLExecute(QStringLiteral("BEGIN"));
    pStarted = std::chrono::steady_clock::now();
}

void Database::ReadTransaction::End()
{
    if (!pActive)
        return;
    pActive = false;
    std::lock_guard lock(pDb.pMutex);
    // A commit that cannot finish must still drop the lock, or the file stays closed to writers.
    // Readers have nothing to lose by it.
    if (!pDb.SQLExecute(QStringLiteral("COMMIT")))
        pDb.SQLExecute(QStringLiteral("ROLLBACK"));
}
