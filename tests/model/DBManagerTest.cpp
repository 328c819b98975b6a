/*
 * Checks how a book's SQLite index file is created, upgraded, refused and reopened, using real
 * files in a temporary folder. The fixture points a book at a path where nothing exists yet and
 * collects the alerts in a prompts object. A typical test calls OpenDatabase, changes the file
 * through SQL or another program, opens it again, and then reads the result through a second
 * connection. Where whole files are compared byte for byte, the book's connection is closed before
 * the final read. The closing tests cover the smaller helpers for verifying tables, quoting text
 * and opening another book read-only.
 */
#include "model/DBManager.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and an
// unopened book. Several tests rely on that to plant junk or a blocking view at the path before
// the first OpenDatabase.
class DBManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The context has to know the prompts object before any opening, since the tests read the
        // alerts from ui.
        context.prompts = &ui;
        file = dir.filePath(QStringLiteral("Guide.zodb"));
        book.DBFile(file);
    }

    // The same connection settings as the book, on its own handle, so that the check does not
    // depend on the code under test.
    std::unique_ptr<Database> Inspect()
    {
        auto db = std::make_unique<Database>();
        // An EXPECT rather than an ASSERT, because ASSERT macros return without a value and cannot
        // be used in a function that returns one. The tests that make a new file pass true here
        // instead.
        EXPECT_TRUE(db->Connect(file, false));
        return db;
    }

    // Turns each row into one string with its cells joined by a bar, so whole results can be
    // compared as lists. A row of 5, null and null becomes "5|NULL|NULL". A query that fails gives
    // a marker row, which keeps it apart from a query that finds nothing.
    static QStringList Rows(Database& db, const QString& sql)
    {
        QStringList rows;
        auto rs = db.SQLSelect(sql);
        if (!rs)
            return { QStringLiteral("<query failed>") };
        for (; !rs->AtEnd(); rs->MoveNext()) {
            QStringList cells;
            // Fields are counted from 1, so the loop includes FieldCount itself.
            for (int i = 1; i <= rs->FieldCount(); ++i)
                cells.append(rs->Field(rs->FieldName(i)).isValid() ? rs->TextField(i) : QStringLiteral("NULL"));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the book goes before the folder that holds its
    // file.
    QTemporaryDir dir;
    TestPrompts ui;
    ModelContext context;
    QString file;
    BookSettings book;
};

// Checks the shape only: "2001-02-03 04:05:06" matches, while a T between date and time or a
// fraction of a second does not.
const QRegularExpression kSqlDateTime(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

TEST_F(DBManagerTest, NewBookGetsTheExactSchemaAndOneVersionRow)
{
    // Stamps hold whole seconds. A row made at 12:00:05.7 reads 12:00:05, which is earlier than
    // the moment taken here, so the lower bound is moved back.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(book.DB()->IsConnected());

    auto db = Inspect();
    // SQLite keeps the text of each CREATE statement, so even a changed space or type name fails
    // this comparison. Ordering by rowid gives the order of creation. SQLite adds sqlite_sequence
    // by itself with the first AUTOINCREMENT table, which is why it stands second.
    const QStringList expected {
        QStringLiteral("table|FolderRefs|CREATE TABLE FolderRefs(id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                       "ParentID integer, sortOrder integer, name Text, checked Boolean, dontIndex Boolean, "
                       "isIndex Boolean, directory Boolean, lastsave DateTime)"),
        QStringLiteral("table|sqlite_sequence|CREATE TABLE sqlite_sequence(name,seq)"),
        QStringLiteral("table|LinksTable|CREATE TABLE LinksTable(id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                       "PageID Integer, LinkID Text, LinkText Text, WebURL Text, Anchor Text, start Integer, "
                       "length Integer, showInNewWindow Boolean, isWebLink Boolean, isAHVLink Boolean, "
                       "ExternalBook Text, lastsave DateTime)"),
        QStringLiteral("table|AnchorsTable|CREATE TABLE AnchorsTable(id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, "
                       "PageID integer, Name Text, Text Text, start Integer, length Integer, lastsave DateTime)"),
        QStringLiteral("table|DocumentFonts|CREATE TABLE DocumentFonts(id Integer PRIMARY KEY AUTOINCREMENT NOT "
                       "NULL, name Text)"),
        QStringLiteral("table|FileInfoTable|CREATE TABLE FileInfoTable(Version Integer, IndexID Integer, "
                       "LastUpdate DateTime)"),
    };
    EXPECT_EQ(
        Rows(*db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
        expected);
    // No index: they are made where the book is first written (AssureIndexes).
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")), QStringList {});

    // typeof tells a real null from a 0 or an empty text, which could look alike when read as a
    // value.
    auto rs = db->SQLSelect(QStringLiteral("SELECT Version, typeof(IndexID) AS t, LastUpdate FROM FileInfoTable"));
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->AtEnd());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("version")), 5);
    EXPECT_EQ(rs->TextField(QStringLiteral("t")), QStringLiteral("null"));
    const QString stamp = rs->TextField(QStringLiteral("lastupdate"));
    EXPECT_TRUE(kSqlDateTime.match(stamp).hasMatch()) << stamp.toStdString();
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(when, before.addSecs(-1));
    EXPECT_LE(when, QDateTime::currentDateTime().addSecs(1));
    // Moving on from the first row must reach the end, which proves that there is exactly one.
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEnd());
}

TEST_F(DBManagerTest, OpeningAgainChangesNothing)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    const QByteArray bytes = TestSupport::ReadFile(file);
    // While still connected, and after the window closed the connection.
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    book.DB()->Close();
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    EXPECT_TRUE(book.DB()->IsConnected());
    EXPECT_TRUE(ui.alerts.isEmpty());
    book.DB()->Close();
    // Comparing bytes is stricter than comparing rows: it would also show a stamp renewed or a
    // table rebuilt with the same content.
    EXPECT_EQ(TestSupport::ReadFile(file), bytes);
}

// A book indexed by an earlier version opens unchanged. Where it is written, its index on
// ParentID alone gives way to one that also serves the neighbour queries in sort order, which
// then sort nothing, and its rows stay.
TEST_F(DBManagerTest, EarlierParentIndexIsReplacedWhereTheBookIsWritten)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    book.DB()->Close();
    {
        auto db = Inspect();
        // Puts the file into its earlier state by hand: the old index on ParentID alone, and two
        // sibling rows whose survival is checked at the end.
        ASSERT_TRUE(db->SQLExecute(QStringLiteral("CREATE INDEX FolderRefs_ParentID ON FolderRefs(ParentID)")));
        ASSERT_TRUE(db->SQLExecute(
            QStringLiteral("INSERT INTO FolderRefs(ParentID, sortOrder, name) VALUES(1, 0, 'a'), (1, 1, 'b')")));
    }
    const QByteArray bytes = TestSupport::ReadFile(file);
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    book.DB()->Close();
    // Opening must not touch the indexes. Only the AssureIndexes call further down may change the
    // file.
    EXPECT_EQ(TestSupport::ReadFile(file), bytes);

    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    DBManager::AssureIndexes(book.DB());
    book.DB()->Close();
    auto db = Inspect();
    // FolderRefs_ParentID is absent from the expected list, so the old index has to be dropped and
    // not merely joined by the new one. The other two tables get their PageID index in the same
    // call.
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name")),
        (QStringList { QStringLiteral("AnchorsTable|CREATE INDEX AnchorsTable_PageID ON AnchorsTable(PageID)"),
            QStringLiteral("FolderRefs|CREATE INDEX FolderRefs_ParentID_sortOrder ON FolderRefs(ParentID, sortOrder)"),
            QStringLiteral("LinksTable|CREATE INDEX LinksTable_PageID ON LinksTable(PageID)") }));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT name FROM FolderRefs ORDER BY id")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // SQLite reports a TEMP B-TREE in the plan when it has to sort. The index on ParentID and
    // sortOrder already delivers this order: rows with equal sortOrder follow by rowid, and id is
    // the rowid, so the second sort key costs nothing.
    const QStringList plan = Rows(*db,
        QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM FolderRefs WHERE ParentID = 1 "
                       "AND sortOrder > 0 ORDER BY sortOrder ASC, id ASC"));
    EXPECT_FALSE(plan.join(u'\n').contains(QStringLiteral("TEMP B-TREE"))) << plan.join(u'\n').toStdString();
}

TEST_F(DBManagerTest, PointingTheBookAtAnotherFileReconnects)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    Database* connection = book.DB();
    const QString other = dir.filePath(QStringLiteral("Other.zodb"));
    book.DBFile(other);
    // Changing the path keeps the same Database object, so pointers to it stay valid. It is the
    // next OpenDatabase that moves the connection.
    EXPECT_EQ(book.DB(), connection);
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    EXPECT_EQ(book.DB()->ConnectedFile(), other);
    EXPECT_TRUE(QFileInfo::exists(other));
}

// Another program (sqlite3, then mv as git does) puts a new file where the open one was: the
// next opening connects to the file at the path, and what is written goes there.
TEST_F(DBManagerTest, AFileReplacedByAnotherProgramIsConnectedAgain)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    ASSERT_TRUE(book.DB()->SQLExecute(QStringLiteral("INSERT INTO DocumentFonts(name) VALUES('Mine')")));
    const QString theirs = dir.filePath(QStringLiteral("theirs.zodb"));
    ASSERT_TRUE(QFile::copy(file, theirs));
    // The ASSERTs inside return from the lambda only, not from the test. If a tool fails, the test
    // is marked as failed but goes on to the next line.
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    run(QStringLiteral("sqlite3"), { theirs, QStringLiteral("UPDATE DocumentFonts SET name = 'Theirs'") });
    // Both paths are in the same folder, so mv renames over the old file. The open connection
    // still holds the file that was there before, and FileReplaced has to notice that the path now
    // leads to another one.
    run(QStringLiteral("mv"), { theirs, file });
    EXPECT_TRUE(book.DB()->FileReplaced());

    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    EXPECT_FALSE(book.DB()->FileReplaced());
    EXPECT_EQ(
        Rows(*book.DB(), QStringLiteral("SELECT name FROM DocumentFonts")), QStringList { QStringLiteral("Theirs") });
    EXPECT_TRUE(book.DB()->SQLExecute(QStringLiteral("INSERT INTO DocumentFonts(name) VALUES('After')")));
    // Read through a fresh handle by path. If the book were still writing to the replaced file,
    // "After" would be missing here although its own connection could see it.
    EXPECT_EQ(Rows(*Inspect(), QStringLiteral("SELECT name FROM DocumentFonts ORDER BY id")),
        (QStringList { QStringLiteral("Theirs"), QStringLiteral("After") }));
}

// The stored version is pasted into the SQL without quotes, which is what lets NULL be one of the
// cases.
struct VersionCase {
    const char* name;
    const char* stored; // SQL literal for Version
    qint64 expected;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the fixture, so the version cases use the same folder, book and helpers.
class DBManagerVersionTest : public DBManagerTest, public ::testing::WithParamInterface<VersionCase> { };

TEST_P(DBManagerVersionTest, OldVersionsAreRaisedAndNothingElseChanges)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    book.DB()->Close();
    {
        auto db = Inspect();
        // The first opening left its own version row, which must go before the test rows are
        // added. The page with apostrophes is a bystander that the upgrade must not alter.
        ASSERT_TRUE(
            db->SQLExecute(QStringLiteral("DELETE FROM FileInfoTable; "
                                          "INSERT INTO FolderRefs(name, ParentID) VALUES('O''Brien''s page', 3);")));
        const QString version = QString::fromLatin1(GetParam().stored);
        // Two rows hold the same version, one with all columns filled and one with the version
        // alone. For a stored 3 the result must be "5|7|2001-02-03 04:05:06" and "5|NULL|NULL":
        // each row is raised, and the old stamp and the nulls stay.
        ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO FileInfoTable(Version, IndexID, LastUpdate) VALUES(")
            + version + QStringLiteral(", 7, '2001-02-03 04:05:06'); INSERT INTO FileInfoTable(Version) VALUES(")
            + version + u')'));
    }
    const QStringList folderRefsBefore = Rows(*Inspect(), QStringLiteral("SELECT * FROM FolderRefs"));

    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    EXPECT_TRUE(ui.alerts.isEmpty());
    auto db = Inspect();
    const QString expected = QString::number(GetParam().expected);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT Version, IndexID, LastUpdate FROM FileInfoTable ORDER BY rowid")),
        (QStringList { expected + QStringLiteral("|7|2001-02-03 04:05:06"), expected + QStringLiteral("|NULL|NULL") }));
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT * FROM FolderRefs")), folderRefsBefore);
}

// Three and null are raised to 5, 5 stays, and 9 is not lowered, so a book from a later version
// keeps its number. The case names become part of the test names and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(DBManager, DBManagerVersionTest,
    ::testing::Values(VersionCase { "three", "3", 5 }, VersionCase { "null", "NULL", 5 },
        VersionCase { "current", "5", 5 }, VersionCase { "newer", "9", 9 }),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(DBManagerTest, EmptyFileInfoTableGetsAVersionRow)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    ASSERT_TRUE(book.DB()->SQLExecute(QStringLiteral("DELETE FROM FileInfoTable")));
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    const QStringList rows = Rows(*Inspect(), QStringLiteral("SELECT Version, LastUpdate FROM FileInfoTable"));
    // An ASSERT, because first() on an empty list below would end the whole run.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("5|")));
    // Skips the two characters of "5|" to leave the stamp alone.
    EXPECT_TRUE(kSqlDateTime.match(rows.first().mid(2)).hasMatch());
}

TEST_F(DBManagerTest, OnlyAMissingTableIsCreated)
{
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    // The row in LinksTable proves that tables still present are kept, not dropped and made again.
    ASSERT_TRUE(book.DB()->SQLExecute(
        QStringLiteral("DROP TABLE DocumentFonts; INSERT INTO LinksTable(LinkText) VALUES('kept')")));
    // Leaves out only the dropped table, so the lists before and after must agree on everything
    // else, down to the CREATE text.
    const QString everythingElse
        = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE name <> 'DocumentFonts' ORDER BY name");
    const QStringList before = Rows(*Inspect(), everythingElse);

    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    auto db = Inspect();
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'DocumentFonts'")),
        QStringList {
            QStringLiteral("CREATE TABLE DocumentFonts(id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, name Text)") });
    EXPECT_EQ(Rows(*db, everythingElse), before);
    EXPECT_EQ(Rows(*db, QStringLiteral("SELECT LinkText FROM LinksTable")), QStringList { QStringLiteral("kept") });
}

TEST_F(DBManagerTest, FileThatIsNotSQLiteIsToldAndLeftAlone)
{
    // Forty copies of 49 bytes make 1960 bytes, well past the 100 bytes of an SQLite header, so
    // the refusal comes from the content and not from a file that is too short.
    const QByteArray junk = QByteArray("<?xml version=\"1.0\"?><root>not a database</root>\n").repeated(40);
    ASSERT_TRUE(TestSupport::WriteFile(file, junk));
    EXPECT_FALSE(DBManager::OpenDatabase(&book, context));
    // Named with what is wrong, not as a table that could not be made.
    EXPECT_EQ(ui.alerts,
        QStringList { QStringLiteral("The index database \"") + QDir::toNativeSeparators(file)
            + QStringLiteral("\" cannot be read: file is not a database. Quillory left it as it is.") });
    EXPECT_EQ(ui.alertBeeps, QList<bool> { true });
    // A refused file must not stay connected, or later code could take the book for an open one.
    EXPECT_FALSE(book.DB()->IsConnected());
    EXPECT_EQ(TestSupport::ReadFile(file), junk);
}

TEST_F(DBManagerTest, FirstTableThatCannotBeMadeStopsTheCheck)
{
    {
        // The inner block ends this handle before the book opens the file.
        Database db;
        ASSERT_TRUE(db.Connect(file, true));
        // Counting the view fails and the name blocks the table.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE VIEW FolderRefs AS SELECT * FROM nowhere")));
    }
    EXPECT_FALSE(DBManager::OpenDatabase(&book, context));
    EXPECT_EQ(ui.alerts, QStringList { QStringLiteral("Couldn't create a \"FolderRefs\" table.") });
    // The view is the only entry left in the file, so none of the later tables was attempted after
    // the first failure.
    EXPECT_EQ(Rows(*Inspect(), QStringLiteral("SELECT name FROM sqlite_master")),
        QStringList { QStringLiteral("FolderRefs") });
}

TEST_F(DBManagerTest, LaterTableFailureNamesThatTable)
{
    {
        Database db;
        ASSERT_TRUE(db.Connect(file, true));
        // The same blocking view as for FolderRefs, placed on a table further down the order, so
        // the check gets part of the way.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE VIEW AnchorsTable AS SELECT * FROM nowhere")));
    }
    EXPECT_FALSE(DBManager::OpenDatabase(&book, context));
    // The alert says "Anchors" while the table is AnchorsTable, so the wording cannot be built
    // from the table name.
    EXPECT_EQ(ui.alerts, QStringList { QStringLiteral("Couldn't create an \"Anchors\" table.") });
    // The tables before it were made and stay; the ones after it were not checked.
    EXPECT_EQ(Rows(*Inspect(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")),
        (QStringList {
            QStringLiteral("FolderRefs"), QStringLiteral("LinksTable"), QStringLiteral("sqlite_sequence") }));
}

TEST_F(DBManagerTest, VersionThatCannotBeWrittenGivesBothAlerts)
{
    {
        Database db;
        ASSERT_TRUE(db.Connect(file, true));
        // A view answers the reads but refuses the version write.
        ASSERT_TRUE(db.SQLExecute(
            QStringLiteral("CREATE VIEW FileInfoTable AS SELECT 3 AS Version, NULL AS IndexID, NULL AS LastUpdate")));
    }
    // The view answers with version 3, which is below 5, so an update is attempted. SQLite refuses
    // to update a plain view, and both messages must appear in this order.
    EXPECT_FALSE(DBManager::OpenDatabase(&book, context));
    EXPECT_EQ(ui.alerts,
        (QStringList { QStringLiteral("There was a problem updating the database."),
            QStringLiteral("There is a problem updating the index data file.") }));
}

TEST_F(DBManagerTest, SilentFailures)
{
    EXPECT_FALSE(DBManager::OpenDatabase(nullptr, context));
    // A book that was never given a file must fail just as quietly as a null one.
    BookSettings noFile;
    EXPECT_FALSE(DBManager::OpenDatabase(&noFile, context));
    // A file that cannot be created: the connection fails without an alert.
    BookSettings badFolder;
    badFolder.DBFile(dir.filePath(QStringLiteral("missing/folder/Guide.zodb")));
    EXPECT_FALSE(DBManager::OpenDatabase(&badFolder, context));
    EXPECT_TRUE(ui.alerts.isEmpty());
    // The missing parent folders must not be created in the attempt.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

TEST_F(DBManagerTest, VerifyStructureNeedsFolderRefsAndFileInfoAndCreatesNothing)
{
    EXPECT_FALSE(DBManager::VerifyStructure(nullptr));
    EXPECT_FALSE(DBManager::VerifyStructure(book.DB())); // not connected
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    EXPECT_TRUE(DBManager::VerifyStructure(book.DB()));
    ASSERT_TRUE(book.DB()->SQLExecute(QStringLiteral("DROP TABLE FileInfoTable")));
    EXPECT_FALSE(DBManager::VerifyStructure(book.DB()));
    // The count is 0, so the failed check did not bring the table back. This is what sets it apart
    // from OpenDatabase, which would create it.
    EXPECT_EQ(Rows(*book.DB(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'FileInfoTable'")),
        QStringList { QStringLiteral("0") });
}

TEST_F(DBManagerTest, VerifyTableCreatesOnceAndOnlyKnownTables)
{
    Database db;
    ASSERT_TRUE(db.Connect(file, true));
    // With true as the last argument the call only looks, so it is false on an empty file. The
    // next call passes false and creates the table, after which looking succeeds.
    EXPECT_FALSE(DBManager::VerifyTable(QStringLiteral("FolderRefs"), &db, true));
    // The lower case name must create the table that is then found as FolderRefs.
    EXPECT_TRUE(DBManager::VerifyTable(QStringLiteral("folderrefs"), &db, false));
    EXPECT_TRUE(DBManager::VerifyTable(QStringLiteral("FolderRefs"), &db, true));
    EXPECT_FALSE(DBManager::VerifyTable(QStringLiteral("Unknown"), &db, false));
    EXPECT_FALSE(DBManager::VerifyTable(QStringLiteral("FolderRefs"), nullptr, false));
}

TEST(DBManager, TableCreateStringsIgnoreCase)
{
    EXPECT_EQ(DBManager::GetTableCreateString(QStringLiteral("fileinfotable")),
        QStringLiteral("Version Integer, IndexID Integer, LastUpdate DateTime"));
    EXPECT_EQ(DBManager::GetTableCreateString(QStringLiteral("DOCUMENTFONTS")),
        QStringLiteral("id Integer PRIMARY KEY AUTOINCREMENT NOT NULL, name Text"));
    // A name that is not one of the book's own tables gives an empty string, even for a table that
    // SQLite itself keeps in the file.
    EXPECT_TRUE(DBManager::GetTableCreateString(QStringLiteral("sqlite_sequence")).isEmpty());
    EXPECT_TRUE(DBManager::GetTableCreateString(QString()).isEmpty());
}

TEST(DBManager, SQLifyQuotesAndRoundTrips)
{
    // Each quote inside is doubled and one is added at either end. Two quotes therefore become
    // six: four from the doubling and two around them. Double quotes, semicolons and dashes need
    // no change inside a literal.
    const struct {
        QString text;
        QString literal;
    } cases[] = {
        { QStringLiteral("O'Brien's"), QStringLiteral("'O''Brien''s'") },
        { QString(), QStringLiteral("''") },
        { QStringLiteral("''"), QStringLiteral("''''''") },
        { QStringLiteral("caf\u00e9 \"x\"; --"), QStringLiteral("'caf\u00e9 \"x\"; --'") },
    };
    Database db;
    QTemporaryDir dir;
    ASSERT_TRUE(db.Connect(dir.filePath(QStringLiteral("q.db")), true));
    for (const auto& c : cases) {
        EXPECT_EQ(DBManager::SQLify(c.text), c.literal);
        // Sends the literal through SQLite and back, which proves that it parses as a single value
        // and gives the original text. A null QString returns as an empty text, and Qt compares
        // the two as equal.
        auto rs = db.SQLSelect(QStringLiteral("SELECT ") + DBManager::SQLify(c.text) + QStringLiteral(" AS v"));
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->TextField(QStringLiteral("v")), c.text);
    }
}

TEST_F(DBManagerTest, TheSqliteToolReadsANewFile)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // Skips instead of failing, since a missing tool says nothing about the file.
    if (tool.isEmpty())
        GTEST_SKIP() << "the sqlite3 command line tool is not installed";
    ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
    book.DB()->Close();
    QProcess process;
    process.start(tool, { file, QStringLiteral("PRAGMA integrity_check; SELECT Version FROM FileInfoTable;") });
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);
    // The integrity check prints "ok" for a sound file, and the second statement prints the
    // version on its own line.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("ok\n5\n"));
}

} // namespace

// Another book's database is read as it is: an older one is fine and stays older, a newer one or
// one without a page tree is refused, and nothing is created on the way.
TEST_F(DBManagerTest, ReadOnlyOpenTakesOlderAndRefusesNewerOrTreeless)
{
    struct Case {
        const char* name;
        const char* sql;
        bool opens;
    };
    // The cases sit around the current version 5: 3 and a missing version table are accepted, 6 is
    // refused. The tables have only a few columns, so opening may not insist on the full schema.
    const Case cases[] = {
        { "current",
            "CREATE TABLE FolderRefs(id, name); CREATE TABLE FileInfoTable(Version); "
            "INSERT INTO FileInfoTable VALUES(5)",
            true },
        { "older",
            "CREATE TABLE FolderRefs(id, name); CREATE TABLE FileInfoTable(Version); "
            "INSERT INTO FileInfoTable VALUES(3)",
            true },
        { "no version table", "CREATE TABLE FolderRefs(id, name)", true },
        { "newer",
            "CREATE TABLE FolderRefs(id, name); CREATE TABLE FileInfoTable(Version); "
            "INSERT INTO FileInfoTable VALUES(6)",
            false },
        { "no page tree", "CREATE TABLE FileInfoTable(Version); INSERT INTO FileInfoTable VALUES(5)", false },
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".zodb"));
        {
            Database maker;
            ASSERT_TRUE(maker.Connect(path, true));
            ASSERT_TRUE(maker.SQLExecute(QString::fromLatin1(c.sql))) << c.name;
        }
        // Taken after the block above has ended the maker's handle, so its writes are already in
        // the file.
        const QByteArray before = TestSupport::ReadFile(path);
        Database db;
        EXPECT_EQ(DBManager::OpenReadOnly(&db, path), c.opens) << c.name;
        // A refusal must also leave the handle unconnected, although the file had to be read to
        // find the reason.
        EXPECT_EQ(db.IsConnected(), c.opens) << c.name;
        db.Close();
        EXPECT_EQ(TestSupport::ReadFile(path), before) << c.name;
    }
    Database db;
    EXPECT_FALSE(DBManager::OpenReadOnly(&db, dir.filePath(QStringLiteral("missing.zodb"))));
    // Opening read-only may not leave an empty database behind at a mistyped path.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.zodb"))));
    EXPECT_FALSE(DBManager::OpenReadOnly(nullptr, file));
}
