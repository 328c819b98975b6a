#include "model/DBManager.h"

#include "model/PageSaveJournal.h"

#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DBManager {

namespace {

struct TableDef {
    const char16_t* name;
    const char16_t* columns;
    const char16_t* alert;
};

// In creation order; the texts are part of the file format, so they stay exactly as they are.
constexpr TableDef kTables[] = {
    { u"FolderRefs",
        u"id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, ParentID integer, sortOrder integer, name Text, "
        u"checked Boolean, dontIndex Boolean, isIndex Boolean, directory Boolean, lastsave DateTime",
        u"Couldn't create a \"FolderRefs\" table." },
    { u"LinksTable",
        u"id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, PageID Integer, LinkID Text, LinkText Text, "
        u"WebURL Text, Anchor Text, start Integer, length Integer, showInNewWindow Boolean, "
        u"isWebLink Boolean, isAHVLink Boolean, ExternalBook Text, lastsave DateTime",
        u"Couldn't create a \"Links\" table." },
    { u"AnchorsTable",
        u"id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, PageID integer, Name Text, Text Text, "
        u"start Integer, length Integer, lastsave DateTime",
        u"Couldn't create an \"Anchors\" table." },
    { u"DocumentFonts", u"id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, name Text",
        u"Couldn't create a \"Document fonts\" table." },
    { u"FileInfoTable", u"Version Integer, IndexID Integer, LastUpdate DateTime",
        u"Couldn't create a \"FileInfo\" table." },
};

bool CountAnswers(Database* db, const QString& table)
{
    auto rs = db->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return rs != nullptr && !rs->AtEnd();
}

} // namespace

QString SQLify(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString SQLDateTimeNow() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString GetTableCreateString(const QString& name)
{
    for (const TableDef& table : kTables) {
        if (name.compare(QString::fromUtf16(table.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(table.columns);
    }
    return {};
}

bool VerifyTable(const QString& name, Database* db, bool retried)
{
    if (db == nullptr)
        return false;
    // Only our own table names reach the statement text; a name we do not know has no table.
    const QString columns = GetTableCreateString(name);
    if (columns.isEmpty())
        return false;
    if (db->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM ") + name) != nullptr)
        return true;
    if (retried)
        return false;
    // The count query decides, not this statement's own error.
    db->SQLExecute(QStringLiteral("CREATE TABLE ") + name + u'(' + columns + u')');
    return VerifyTable(name, db, true);
}

bool SetFileVersion(qint32 version, Database* db)
{
    if (db == nullptr || !db->IsConnected())
        return false;
    bool hasRow = false;
    {
        auto rs = db->SQLSelect(QStringLiteral("SELECT version FROM FileInfoTable"));
        hasRow = rs != nullptr && !rs->AtEnd();
    }
    if (!hasRow) {
        db->SQLExecute(QStringLiteral("INSERT INTO FileInfoTable(Version, LastUpdate) VALUES(")
            + QString::number(version) + QStringLiteral(", ") + SQLify(SQLDateTimeNow()) + u')');
    } else {
        db->SQLExecute(QStringLiteral("UPDATE FileInfoTable SET version = ") + QString::number(version));
    }
    return !db->Error();
}

bool UpdateFile(qint32 version, Database* db) { return SetFileVersion(version, db); }

bool CheckFileVersion(Database* db, const ModelContext& context)
{
    if (db == nullptr)
        return false;
    // One raise is enough; a second pass that still reads an old number means the write did
    // not stick, and looping again would not change that.
    for (int pass = 0; pass < 2; ++pass) {
        qint64 version = 0;
        {
            auto rs = db->SQLSelect(QStringLiteral("SELECT version FROM FileInfoTable"));
            if (rs == nullptr)
                return true;
            if (!rs->AtEnd()) {
                version = rs->IntegerField(1);
                if (version >= kCurrentFileVersion)
                    return true;
            }
        }
        if (pass == 1 || !UpdateFile(kCurrentFileVersion, db))
            break;
    }
    context.Alert(QStringLiteral("There was a problem updating the database."), true);
    return false;
}

bool VerifyStructure(Database* db)
{
    if (db == nullptr || !db->IsConnected())
        return false;
    return CountAnswers(db, QStringLiteral("FolderRefs")) && CountAnswers(db, QStringLiteral("FileInfoTable"));
}

bool OpenReadOnly(Database* db, const QString& file)
{
    if (db == nullptr || !db->ConnectReadOnly(file))
        return false;
    bool usable = CountAnswers(db, QStringLiteral("FolderRefs"));
    if (usable) {
        // A file older than ours reads the same; a newer one may mean rows we would misread. A
        // file without the version table predates it.
        auto rs = db->SQLSelect(QStringLiteral("SELECT MAX(version) FROM FileInfoTable"));
        usable = rs == nullptr || rs->AtEnd() || rs->IntegerField(1) <= kCurrentFileVersion;
    }
    if (!usable)
        db->Close();
    return usable;
}

void AssureIndexes(Database* db)
{
    if (db == nullptr)
        return;
    // A file that cannot take them (read-only) is used without.
    for (const char16_t* statement : { u"CREATE INDEX IF NOT EXISTS LinksTable_PageID ON LinksTable(PageID)",
             u"CREATE INDEX IF NOT EXISTS AnchorsTable_PageID ON AnchorsTable(PageID)",
             u"CREATE INDEX IF NOT EXISTS FolderRefs_ParentID_sortOrder ON FolderRefs(ParentID, sortOrder)",
             u"DROP INDEX IF EXISTS FolderRefs_ParentID" })
        db->SQLExecute(QString::fromUtf16(statement));
}

bool HasIndexes(Database* db)
{
    if (db == nullptr)
        return false;
    const auto rs = db->SQLSelect(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('LinksTable_PageID', "
                       "'AnchorsTable_PageID', 'FolderRefs_ParentID_sortOrder')"));
    return rs && !rs->AtEnd() && rs->IntegerField(1) == 3;
}

bool CopyWithIndexes(const QString& from, const QString& to)
{
    if (QFileInfo::exists(to))
        return false;
    bool copied = false;
    {
        Database source;
        copied = source.ConnectReadOnly(from)
            && source.SQLExecute(QStringLiteral("VACUUM INTO ?"), { QFileInfo(to).absoluteFilePath() });
    }
    if (copied) {
        Database copy;
        copied = copy.Connect(to, false);
        if (copied) {
            AssureIndexes(&copy);
            copied = HasIndexes(&copy);
        }
    }
    if (!copied)
        QFile::remove(to);
    return copied;
}

QString DamageOf(const QString& file)
{
    Database probe;
    if (probe.ConnectReadOnly(file))
        return {};
    return QStringLiteral("cannot be read: ") + probe.ErrorMessage();
}

QString ReadProblem(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("does not exist");
    if (info.isFile() && info.size() == 0)
        return QStringLiteral("is empty (0 bytes), so it holds no page tree");
    if (const QString damage = DamageOf(file); !damage.isEmpty())
        return damage;
    Database db;
    if (!db.ConnectReadOnly(file))
        return QStringLiteral("cannot be read: ") + db.ErrorMessage();
    if (!CountAnswers(&db, QStringLiteral("FolderRefs")))
        return QStringLiteral("holds no page tree (it has no FolderRefs table)");
    auto rs = db.SQLSelect(QStringLiteral("SELECT MAX(version) FROM FileInfoTable"));
    if (rs != nullptr && !rs->AtEnd() && rs->IntegerField(1) > kCurrentFileVersion)
        return QStringLiteral("was written by a newer version of Quillory (file version ") + rs->TextField(1) + u')';
    return {};
}

QString ProblemMessage(const QString& file, const QString& problem)
{
    return QStringLiteral("The index database \"") + QDir::toNativeSeparators(file) + QStringLiteral("\" ") + problem
        + QStringLiteral(". Quillory left it as it is.");
}

bool OpenForReading(BookSettings* book, const ModelContext& context)
{
    if (book == nullptr)
        return false;
    const QString file = book->DBFile();
    Database* db = book->DB();
    if (file.isEmpty() || db == nullptr)
        return false;
    if (db->IsReadOnly() && db->ConnectedFile() == file && !db->FileReplaced())
        return true;
    db->Close();
    if (const QString problem = ReadProblem(file); !problem.isEmpty()) {
        context.Alert(ProblemMessage(file, problem), true);
        return false;
    }
    if (!db->ConnectReadOnly(file)) {
        context.Alert(ProblemMessage(file, QStringLiteral("cannot be read: ") + db->ErrorMessage()), true);
        return false;
    }
    return true;
}

bool OpenDatabase(BookSettings* book, const ModelContext& context)
{
    if (book == nullptr)
        return false;
    if (context.readOnlyBook)
        return OpenForReading(book, context);
    const QString file = book->DBFile();
    if (file.isEmpty() || book->DB() == nullptr)
        return false;
    Database* db = book->DB();
    db->DatabaseFile(file);

    if (!QFileInfo::exists(file)) {
        if (db->CreateDatabaseFile() && !QFileInfo::exists(file)) {
            context.Alert(QStringLiteral("Couldn't create a database file."), true);
            return false;
        }
    }
    // A file that another program put in place of the open one: the project window reads its
    // book again from it first.
    if (db->FileReplaced() && context.readAgainIfReplaced && context.CurrentBook.get() == book)
        context.readAgainIfReplaced();
    // An open connection to this very file is kept; anything else, and a connection to a file
    // no longer at its path, is (re)connected, so that nothing goes into a removed file.
    const bool connected = db->IsConnected() && db->ConnectedFile() == file && !db->FileReplaced();
    const bool hadBytes = QFileInfo(file).size() > 0;
    if (!connected && !db->Connect())
        return false;
    // A damaged file is told as such, rather than as a table that could not be made, and no
    // table is made in it. Checked on this connection, which rolls back what a crash left.
    if (!connected && hadBytes && !db->CheckReadable()) {
        const QString damage = QStringLiteral("cannot be read: ") + db->ErrorMessage();
        db->Close();
        context.Alert(ProblemMessage(file, damage), true);
        return false;
    }

    for (const TableDef& table : kTables) {
        if (!VerifyTable(QString::fromUtf16(table.name), db, false)) {
            context.Alert(QString::fromUtf16(table.alert), true);
            return false;
        }
    }
    if (!CheckFileVersion(db, context)) {
        context.Alert(QStringLiteral("There is a problem updating the index data file."), true);
        return false;
    }
    // Page saves that were stopped between their file and their rows are finished first.
    if (!connected && !book->SrcFolder().isEmpty())
        PageSaveJournal::FinishInterruptedInFolder(*db, book->SrcFolder());
    return true;
}

} // namespace DBManager
