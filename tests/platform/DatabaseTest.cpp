/*
 * Runs the Database wrapper against real SQLite files in a temporary folder made for each test.
 * The fixture opens one writable connection; the tests send SQL through SQLExecute and SQLSelect,
 * read rows through the returned RecordSet and look at Error and ErrorMessage after a failure.
 * Many of them concern state that outlives a call: statements kept for reuse by their text, record
 * sets held across a close or a reconnect, and locks held by a transaction. Where locks or
 * committed data matter, a second connection to the same file shows what others would see.
 */
#include "platform/Database.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Gives each test its own folder and an open, empty database, so no table or kept statement
// carries over from one test to the next.
class DatabaseTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests may take db as
    // connected.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("test.zodb"));
        ASSERT_TRUE(db.Connect(file, true));
    }

    // Declared before db and so destroyed after it: the connection is gone by the time the folder
    // and its files are removed.
    QTemporaryDir dir;
    QString file;
    Database db;
};

TEST_F(DatabaseTest, ConnectMissingFileWithoutCreateFails)
{
    Database other;
    EXPECT_FALSE(other.Connect(dir.filePath(QStringLiteral("missing.zodb")), false));
    EXPECT_FALSE(other.IsConnected());
    // A refused connect must leave no empty file behind, or the next connect without create would
    // find one there.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.zodb"))));
    EXPECT_TRUE(other.Error());
}

// SQLite would open a FIFO and wait on it; a folder is no database either.
TEST_F(DatabaseTest, ConnectRefusesWhatIsNotARegularFile)
{
    // mkfifo takes a native path, hence encodeName. Nothing ever opens the other end of the pipe,
    // so a Connect that opened it for reading would hang the test instead of failing it.
    const QString fifo = dir.filePath(QStringLiteral("fifo.zodb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder.zodb"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : { fifo, folder }) {
        // The refusal must not depend on the create flag: in both cases the path exists already,
        // so there is nothing to create.
        for (const bool create : { false, true }) {
            Database other;
            EXPECT_FALSE(other.Connect(path, create)) << path.toStdString();
            EXPECT_FALSE(other.IsConnected()) << path.toStdString();
            EXPECT_TRUE(other.Error()) << path.toStdString();
        }
    }
}

TEST_F(DatabaseTest, CreateMakesTheFileAndConnects)
{
    EXPECT_TRUE(db.IsConnected());
    // No statement has run yet, so connecting with create is by itself enough to put the file on
    // disk.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(db.ConnectedFile(), file);
}

TEST_F(DatabaseTest, SettingAnotherFileTakesEffectAtTheNextConnect)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    const QString second = dir.filePath(QStringLiteral("second.zodb"));
    // Only names the file for later. The open connection stays on the first one, which the next
    // two checks show by its name and by its table.
    db.DatabaseFile(second);
    EXPECT_EQ(db.ConnectedFile(), file);
    EXPECT_NE(db.SQLSelect(QStringLiteral("SELECT * FROM a")), nullptr);
    ASSERT_TRUE(db.CreateDatabaseFile());
    EXPECT_EQ(db.ConnectedFile(), second);
    // Table a exists only in the first file, so the failing select proves that the connection
    // really moved. A null result means an error here, not an empty table.
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT * FROM a")), nullptr);
}

TEST_F(DatabaseTest, BoundValuesRoundTripByType)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE t(id Integer PRIMARY KEY, b Boolean, i Integer, "
                                             "d Real, s Text, blob Blob, n Text)")));
    // Holds a quote, a statement separator, a comment mark and characters of two, three and four
    // UTF-8 bytes, so text pasted into the SQL or cut by a wrong length would show.
    const QString tricky = QStringLiteral("O'Brien; DROP TABLE t; -- \u00e9\u4e2d\U0001F600");
    // Six values go to six placeholders in order; id is left out, so SQLite assigns 1. The integer
    // does not fit in 32 bits, and the blob is given its length because it begins with a zero
    // byte.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO t(b, i, d, s, blob, n) VALUES(?, ?, ?, ?, ?, ?)"),
        { true, qint64(-9000000000LL), 2.5, tricky, QByteArray("\x00\x01\xff", 3), QVariant() }));
    EXPECT_FALSE(db.Error());
    EXPECT_EQ(db.LastRowID(), 1);
    EXPECT_EQ(db.Changes(), 1);

    // The text is bound in the WHERE clause too, so finding the row shows that it was stored and
    // compared unchanged.
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM t WHERE s = ?"), { tricky });
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->AtEnd());
    // The column is declared as b and asked for as B: field names match without regard to case.
    // SQLite has no boolean storage, so true comes back as the integer 1.
    EXPECT_EQ(rs->IntegerField(QStringLiteral("B")), 1);
    EXPECT_EQ(rs->IntegerField(QStringLiteral("i")), -9000000000LL);
    // 2.5 has an exact binary form, so a plain comparison is enough.
    EXPECT_EQ(rs->Field(QStringLiteral("d")).toDouble(), 2.5);
    EXPECT_EQ(rs->TextField(QStringLiteral("S")), tricky);
    EXPECT_EQ(rs->Field(QStringLiteral("blob")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    // NULL reads as 0 or empty; an unknown column reads the same way.
    EXPECT_EQ(rs->IntegerField(QStringLiteral("n")), 0);
    EXPECT_EQ(rs->TextField(QStringLiteral("n")), QString());
    // The invalid variant is what tells a NULL from a stored 0 or empty text, which IntegerField
    // and TextField cannot do.
    EXPECT_FALSE(rs->Field(QStringLiteral("n")).isValid());
    // HasField tells an unknown column from one that holds NULL, since both read as 0.
    EXPECT_FALSE(rs->HasField(QStringLiteral("nope")));
    EXPECT_EQ(rs->IntegerField(QStringLiteral("nope")), 0);
    // By 1-based index.
    EXPECT_EQ(rs->FieldName(3), QStringLiteral("i"));
    // Counted from 1 the columns are id, b, i, d, s, blob and n, so i is 3 and s is 5.
    EXPECT_EQ(rs->IntegerField(3), -9000000000LL);
    EXPECT_EQ(rs->TextField(5), tricky);
    // Index 0 and an index past the seventh column read as 0 and empty text, like an unknown name.
    EXPECT_EQ(rs->IntegerField(0), 0);
    EXPECT_EQ(rs->TextField(99), QString());
    // The table has one row, so one step passes the end. Reading there gives 0 instead of failing,
    // which is why callers must look at AtEnd to tell the two apart.
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEnd());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("i")), 0);
    // The quote in the bound text did not end the statement.
    EXPECT_NE(db.SQLSelect(QStringLiteral("SELECT * FROM t")), nullptr);
}

TEST_F(DatabaseTest, ExecuteWithoutValuesRunsSeveralStatements)
{
    // sqlite3_prepare_v2 compiles only the first statement of a text, so running all three takes a
    // loop or sqlite3_exec. The count of 2 shows that the later ones ran as well.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1); INSERT INTO a VALUES(2)")));
    auto rs = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM a"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->IntegerField(1), 2);
}

TEST_F(DatabaseTest, ReadsRowsForwardInOrder)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x Integer)")));
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { i }));
    // The rows went in as 1, 2, 3 and are asked for in descending order, so the result cannot
    // match by insertion order alone.
    auto rs = db.SQLSelect(QStringLiteral("SELECT x FROM a ORDER BY x DESC"));
    ASSERT_NE(rs, nullptr);
    QList<qint64> seen;
    // The usual reading loop: a new record set already stands on its first row, so AtEnd is tested
    // before the first read and MoveNext comes last.
    while (!rs->AtEnd()) {
        seen.append(rs->IntegerField(QStringLiteral("X")));
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (QList<qint64> { 3, 2, 1 }));

    auto empty = db.SQLSelect(QStringLiteral("SELECT x FROM a WHERE x > 10"));
    // A query without rows succeeds: the record set exists and is at its end at once. Null is kept
    // for errors.
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->AtEnd());
}

TEST_F(DatabaseTest, FailuresSetTheErrorAndSuccessClearsIt)
{
    // Each call sets the error state anew. The two failures go through SQLSelect and SQLExecute in
    // turn, and the successful CREATE TABLE then has to clear both the flag and the message.
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM missing")), nullptr);
    EXPECT_TRUE(db.Error());
    EXPECT_TRUE(db.ErrorMessage().contains(QStringLiteral("missing")));
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO missing VALUES(?)"), { 1 }));
    EXPECT_TRUE(db.Error());
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    EXPECT_FALSE(db.Error());
    EXPECT_TRUE(db.ErrorMessage().isEmpty());
    // A wrong number of values is an error, not a silent NULL.
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { 1, 2 }));
    EXPECT_TRUE(db.Error());
    // Text that SQLite cannot parse fails in the same way as a missing table.
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("not sql at all")));
    EXPECT_TRUE(db.Error());
}

TEST_F(DatabaseTest, ClosedConnectionFailsEveryStatement)
{
    // With no connection both kinds of statement must report an error through the usual flag, and
    // LastRowID falls back to 0.
    db.Close();
    EXPECT_FALSE(db.IsConnected());
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_EQ(db.LastRowID(), 0);
    // Reconnecting to the same file works.
    EXPECT_TRUE(db.Connect());
    // The CREATE TABLE sent while closed did not reach the file, so the same statement succeeds
    // now.
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
}

TEST_F(DatabaseTest, ChangesCountsOnlyTheLastExecute)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(id Integer PRIMARY KEY, x)")));
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a(x) VALUES(1); INSERT INTO a(x) VALUES(2)")));
    // Two single-row inserts in one text add up to 2. sqlite3_changes alone would give 1, the
    // count of the last insert.
    EXPECT_EQ(db.Changes(), 2);
    // No row has id 99, so the statement succeeds and changes nothing; the 2 from the call before
    // must not linger.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE a SET x = ? WHERE id = ?"), { 5, 99 }));
    EXPECT_EQ(db.Changes(), 0);
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE a SET x = ?"), { 5 }));
    EXPECT_EQ(db.Changes(), 2);
    // A select after an update does not count as a change.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("SELECT * FROM a")));
    // sqlite3_changes is not reset by a select and would still answer 2, so the wrapper has to
    // find the count for each call itself.
    EXPECT_EQ(db.Changes(), 0);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    {
        // Goes out of scope without a Commit, so its destructor undoes the insert of 1.
        Database::Transaction tx(db);
        ASSERT_TRUE(tx.Active());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(1)")));
    }
    {
        Database::Transaction tx(db);
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(2)")));
        {
            // A transaction inside another one. It ends without a commit and takes back only its
            // own insert of 3, leaving the 2 of the outer one in place.
            Database::Transaction inner(db);
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(3)")));
        }
        EXPECT_TRUE(tx.Commit());
        // The first Commit ended the transaction, so a second one has nothing to commit and says
        // so.
        EXPECT_FALSE(tx.Commit());
    }
    auto rs = db.SQLSelect(QStringLiteral("SELECT group_concat(x) AS xs FROM a"));
    ASSERT_NE(rs, nullptr);
    // Of the three inserted values, 1 went with the first transaction and 3 with the inner one,
    // which leaves the text 2.
    EXPECT_EQ(rs->TextField(QStringLiteral("xs")), QStringLiteral("2"));
}

TEST_F(DatabaseTest, RecordSetMayOutliveTheConnection)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1); INSERT INTO a VALUES(2)")));
    auto rs = db.SQLSelect(QStringLiteral("SELECT x FROM a"));
    ASSERT_NE(rs, nullptr);
    // Closed while the record set stands on the first of two rows. The second is reached only by a
    // MoveNext after the close, so whatever the record set reads from must outlast the connection.
    db.Close();
    EXPECT_EQ(rs->IntegerField(1), 1);
    rs->MoveNext();
    EXPECT_EQ(rs->IntegerField(1), 2);
}

TEST_F(DatabaseTest, FileThatIsNotSQLiteFailsAtTheFirstStatementAndStaysUnchanged)
{
    const QString junk = dir.filePath(QStringLiteral("junk.zodb"));
    // 60 bytes repeated 20 times give 1200, more than the 100-byte header of an SQLite file, so it
    // is the content that gets the file refused and not its length.
    const QByteArray bytes = QByteArray("This is not a database, just some text that is long enough.\n").repeated(20);
    ASSERT_TRUE(TestSupport::WriteFile(junk, bytes));
    Database other;
    // The result is not checked: SQLite reads the header only when a statement needs it, so an
    // open alone need not notice. The statements below must fail either way.
    other.Connect(junk, false);
    EXPECT_EQ(other.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), nullptr);
    EXPECT_FALSE(other.SQLExecute(QStringLiteral("CREATE TABLE FolderRefs(x)")));
    // Closed before the comparison, so that anything written on closing would show as well.
    other.Close();
    EXPECT_EQ(TestSupport::ReadFile(junk), bytes);
}

TEST_F(DatabaseTest, TwoThreadsShareOneConnection)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(id Integer PRIMARY KEY, x)")));
    // Reads in one thread while the test's own thread inserts through the same Database, so the
    // two kinds of call overlap on one connection.
    std::thread reader([this] {
        for (int i = 0; i < 200; ++i) {
            auto rs = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM a"));
            if (rs)
                (void)rs->IntegerField(1);
        }
    });
    // Failures are counted and checked after the join. An ASSERT inside the loop would return
    // while the thread is still joinable, and destroying it then ends the whole process.
    int failures = 0;
    for (int i = 0; i < 200; ++i)
        failures += db.SQLExecute(QStringLiteral("INSERT INTO a(x) VALUES(?)"), { i }) ? 0 : 1;
    reader.join();
    EXPECT_EQ(failures, 0);
    auto rs = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM a"));
    ASSERT_NE(rs, nullptr);
    // One row for each of the 200 inserts: none was lost or run twice beside the reader.
    EXPECT_EQ(rs->IntegerField(1), 200);
}

// The rows of x from the current position to the end.
QList<qint64> RestOf(RecordSet& rs)
{
    // Reading uses the record set up: it is left at its end, and a second call returns an empty
    // list.
    QList<qint64> seen;
    for (; !rs.AtEnd(); rs.MoveNext())
        seen.append(rs.IntegerField(1));
    return seen;
}

TEST_F(DatabaseTest, SameQueryTwiceWhileTheFirstIsOpenReadsTwoIndependentRowSets)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x Integer); INSERT INTO a VALUES(1); "
                                             "INSERT INTO a VALUES(2); INSERT INTO a VALUES(3)")));
    // The text is the same for each query here and only the bound value differs, so the queries
    // compete for the same kept statement.
    const QString sql = QStringLiteral("SELECT x FROM a WHERE x >= ? ORDER BY x");
    // The text has run once before, so the first record set below uses a kept statement.
    ASSERT_NE(db.SQLSelect(sql, { 0 }), nullptr);
    auto first = db.SQLSelect(sql, { 1 });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->IntegerField(1), 1);
    // One prepared statement has a single set of bound values and a single position. As first is
    // still open, second needs a statement of its own, or binding 2 would disturb first.
    auto second = db.SQLSelect(sql, { 2 });
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->IntegerField(1), 2);
    // Stepping one does not move or restart the other.
    first->MoveNext();
    EXPECT_EQ(first->IntegerField(1), 2);
    // The second set still stands on 2. The first began at 1 and was moved once, so both now have
    // 2 and 3 left although they were bound to different values.
    EXPECT_EQ(RestOf(*second), (QList<qint64> { 2, 3 }));
    EXPECT_EQ(RestOf(*first), (QList<qint64> { 2, 3 }));
    // And a third one while both are still open starts from the top.
    auto third = db.SQLSelect(sql, { 1 });
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(RestOf(*third), (QList<qint64> { 1, 2, 3 }));
}

TEST_F(DatabaseTest, ReusedQueryStartsAfreshWithItsOwnValues)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x Integer)")));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { i }));
    // Five runs of one insert text each add a row: a reused statement must run afresh and not
    // answer from its earlier run.
    EXPECT_EQ(db.LastRowID(), 5);

    // One use of the query: the values to bind, the rows they select and how far to read. The
    // cases run in order on the same text, so each one meets the state in which the one before
    // left the statement.
    struct Case {
        QVariantList values;
        QList<qint64> rows;
        int read; // rows read before the record set is dropped; -1 for all
    };
    const QString sql = QStringLiteral("SELECT x FROM a WHERE x BETWEEN ? AND ? ORDER BY x");
    const Case cases[] = {
        { { 1, 5 }, { 1, 2, 3, 4, 5 }, 1 }, // dropped half read
        { { 3, 4 }, { 3, 4 }, -1 },
        { { 9, 10 }, {}, -1 },
        { { QVariant(), 5 }, {}, 0 }, // NULL matches nothing
        { { 2, 2 }, { 2 }, -1 },
    };
    for (const Case& c : cases) {
        // Names the case in a failure by its bounds, such as 1-5; a NULL bound shows as nothing,
        // as in -5.
        SCOPED_TRACE(
            QString(c.values.first().toString() + QLatin1Char('-') + c.values.last().toString()).toStdString());
        auto rs = db.SQLSelect(sql, c.values);
        ASSERT_NE(rs, nullptr);
        if (c.read < 0) {
            EXPECT_EQ(RestOf(*rs), c.rows);
        } else {
            QList<qint64> seen;
            // Stops after c.read rows and leaves the rest unread. In the first case one row of
            // five is read, so the next case finds a statement that was abandoned in the middle.
            for (int i = 0; i < c.read && !rs->AtEnd(); ++i, rs->MoveNext())
                seen.append(rs->IntegerField(1));
            // mid(0, 1) of the five rows is just 1, and a read of 0 compares two empty lists.
            EXPECT_EQ(seen, c.rows.mid(0, c.read));
        }
    }

    // A NULL value after a bound one reads as NULL, not as the value before.
    const QString pair = QStringLiteral("SELECT ? AS a, ? AS b");
    // Leaves 1 and a text bound in the statement. sqlite3_reset does not clear bound values, so
    // the next call must bind its NULL or clear the old values.
    ASSERT_NE(db.SQLSelect(pair, { 1, QStringLiteral("text") }), nullptr);
    auto rs = db.SQLSelect(pair, { QVariant(), 3 });
    ASSERT_NE(rs, nullptr);
    // The invalid variant shows that a is a real NULL; reading it as an integer could not tell
    // that from 0.
    EXPECT_FALSE(rs->Field(QStringLiteral("a")).isValid());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("b")), 3);
    // Gives the statement back, so the calls with a wrong number of values below meet the kept one
    // and not a fresh copy.
    rs.reset();

    // Too few or too many values fail as they did before the text was kept, and do not spoil it.
    EXPECT_EQ(db.SQLSelect(pair, { 1 }), nullptr);
    EXPECT_EQ(db.ErrorMessage(), QStringLiteral("The statement takes 2 values but was given 1."));
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { 1, 2 }));
    EXPECT_EQ(db.ErrorMessage(), QStringLiteral("The statement takes 1 values but was given 2."));
    // After the two refusals the same text must run with the right number of values, and this
    // success must clear the error they set.
    rs = db.SQLSelect(pair, { 4, 5 });
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(db.Error());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("a")), 4);
    EXPECT_EQ(rs->IntegerField(QStringLiteral("b")), 5);
}

TEST_F(DatabaseTest, HalfReadRecordSetDoesNotHoldTheFileOnceDropped)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1); INSERT INTO a VALUES(2)")));
    {
        auto rs = db.SQLSelect(QStringLiteral("SELECT x FROM a"));
        ASSERT_NE(rs, nullptr);
        // Two rows exist and only the first has been reached, so the record set is dropped in the
        // middle of its read.
        ASSERT_FALSE(rs->AtEnd());
    }
    // A statement kept mid-read would hold a shared lock, and this write would wait and fail.
    Database other;
    // A connection of its own, with its own locks. The fixture's db stays connected throughout, so
    // the insert succeeds only if db holds no lock.
    ASSERT_TRUE(other.Connect(file, false));
    EXPECT_TRUE(other.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { 3 }));
    auto rs = db.SQLSelect(QStringLiteral("SELECT x FROM a"));
    ASSERT_NE(rs, nullptr);
    // The text is the one that was dropped half read. It starts from the top again and also sees
    // the 3 written through the other connection.
    EXPECT_EQ(RestOf(*rs), (QList<qint64> { 1, 2, 3 }));
}

TEST_F(DatabaseTest, SchemaChangeBetweenTwoUsesOfTheSameQuery)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1)")));
    const QString select = QStringLiteral("SELECT * FROM a");
    const QString insert = QStringLiteral("INSERT INTO a(x) VALUES(?)");
    auto rs = db.SQLSelect(select);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->FieldCount(), 1);
    rs.reset();
    // Run once before the schema changes, so that the insert as well as the select has been used
    // against the old table.
    ASSERT_TRUE(db.SQLExecute(insert, { 2 }));

    ASSERT_TRUE(db.SQLExecute(QStringLiteral("ALTER TABLE a ADD COLUMN y Integer DEFAULT 7")));
    ASSERT_TRUE(db.SQLExecute(insert, { 3 }));
    rs = db.SQLSelect(select);
    ASSERT_NE(rs, nullptr);
    // The column count must come from the statement as it stands after the ALTER. A count
    // remembered with the text would still say 1 and hide y.
    ASSERT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->FieldName(2), QStringLiteral("y"));
    // This row was inserted before y existed, so it reads the default of the new column.
    EXPECT_EQ(rs->IntegerField(QStringLiteral("y")), 7);
    // Passes the rows 1 and 2 to reach the 3 that was inserted after the ALTER through the reused
    // insert.
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(rs->IntegerField(QStringLiteral("x")), 3);
    rs.reset();

    // A dropped table fails with the same text a fresh statement gets.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("DROP TABLE a")));
    // The two spaces make this a different text, so it is prepared anew and its message can serve
    // as the measure for the kept texts.
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT *  FROM a")), nullptr);
    const QString fresh = db.ErrorMessage();
    EXPECT_EQ(fresh, QStringLiteral("no such table: a"));
    EXPECT_EQ(db.SQLSelect(select), nullptr);
    EXPECT_EQ(db.ErrorMessage(), fresh);
    EXPECT_FALSE(db.SQLExecute(insert, { 4 }));
    EXPECT_EQ(db.ErrorMessage(), fresh);

    // A table of the same name with other columns is read as it is now.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(z Text, x Integer)")));
    // The insert names its column, so x gets the 5 although it is now the second column; z stays
    // NULL.
    ASSERT_TRUE(db.SQLExecute(insert, { 5 }));
    rs = db.SQLSelect(select);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->FieldName(1), QStringLiteral("z"));
    EXPECT_EQ(rs->IntegerField(QStringLiteral("x")), 5);
}

TEST_F(DatabaseTest, MoreQueriesThanAreKeptAllWork)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1000)")));
    // Puts the number into the SQL itself, so each i gives a different text and needs a statement
    // of its own. The WHERE value stays bound.
    const auto query = [](int i) { return QStringLiteral("SELECT x + %1 FROM a WHERE x > ?").arg(i); };
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 80; ++i) {
            // Binds 0, 1 or 2, all below 1000, so the single row always matches and the result
            // depends only on i.
            auto rs = db.SQLSelect(query(i), { round });
            ASSERT_NE(rs, nullptr) << i;
            EXPECT_EQ(rs->IntegerField(1), 1000 + i) << i;
        }
    }
    // Many open at once, some of whose texts were dropped from the cache while others were kept.
    std::vector<std::unique_ptr<RecordSet>> open;
    for (int i = 0; i < 80; ++i) {
        // 50 different texts over 80 record sets: 0 to 29 are open twice and 30 to 49 once. Record
        // sets of the same text must not share a position.
        open.push_back(db.SQLSelect(query(i % 50), { 0 }));
        ASSERT_NE(open.back(), nullptr) << i;
    }
    // Read only after all 80 are open, so a statement taken from an open record set to serve a
    // later one would show as a wrong value. Number 57, for example, must give 1007.
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(open[std::size_t(i)]->IntegerField(1), 1000 + i % 50) << i;
    open.clear();
    auto rs = db.SQLSelect(query(7), { 0 });
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->IntegerField(1), 1007);
}

TEST_F(DatabaseTest, ClosingReleasesEveryKeptStatement)
{
    // SQLite counts its own memory; a statement left unfinalized keeps its connection alive.
    if (sqlite3_memory_used() == 0)
        GTEST_SKIP() << "this SQLite does not count its memory";
    const QString otherFile = dir.filePath(QStringLiteral("other.zodb"));
    // Runs 40 different selects whose record sets are dropped at once, then an insert with a
    // value, so the connection has many statements to keep. It needs a file without a table a.
    const auto fill = [](Database& other) {
        EXPECT_TRUE(
            other.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1); INSERT INTO a VALUES(2)")));
        for (int i = 0; i < 40; ++i)
            EXPECT_NE(other.SQLSelect(QStringLiteral("SELECT x + %1 FROM a WHERE x = ?").arg(i), { 1 }), nullptr);
        EXPECT_TRUE(other.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { 3 }));
    };
    // The fixture's db is open but not used again in this test, so its share stays the same and
    // the later readings can be compared exactly.
    const sqlite3_int64 before = sqlite3_memory_used();
    {
        Database other;
        ASSERT_TRUE(other.Connect(otherFile, true));
        fill(other);
        other.Close();
        // Measured before other is destroyed, so Close itself must have released the statements
        // and the connection.
        EXPECT_EQ(sqlite3_memory_used(), before);
    }
    // A record set open at the close, read afterwards and dropped last.
    std::unique_ptr<RecordSet> late;
    {
        Database other;
        ASSERT_TRUE(other.Connect(otherFile, false));
        // The file still holds the table from the first round, and fill creates it again.
        ASSERT_TRUE(other.SQLExecute(QStringLiteral("DROP TABLE a")));
        fill(other);
        // The same text as the first select in fill, so this record set can be served by a kept
        // statement that is in use when the connection closes.
        late = other.SQLSelect(QStringLiteral("SELECT x + 0 FROM a WHERE x = ?"), { 2 });
        ASSERT_NE(late, nullptr);
    }
    EXPECT_EQ(late->IntegerField(1), 2);
    // The last user of the closed connection. Dropping it must free what is left, so the memory
    // returns to the first reading.
    late.reset();
    EXPECT_EQ(sqlite3_memory_used(), before);
}

TEST_F(DatabaseTest, RecordSetOfAnEarlierConnectionDoesNotServeTheNextOne)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1)")));
    const QString sql = QStringLiteral("SELECT x FROM a");
    auto old = db.SQLSelect(sql);
    ASSERT_NE(old, nullptr);
    // Connects db to another file without a Close first, while old still belongs to the first
    // file.
    ASSERT_TRUE(db.Connect(dir.filePath(QStringLiteral("second.zodb")), true));
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(2)")));
    // The order is the point: old is given back after the reconnect. If its statement were kept
    // for the new connection, the same text below would read 1 from the first file instead of 2.
    old.reset();
    auto rs = db.SQLSelect(sql);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(RestOf(*rs), (QList<qint64> { 2 }));
}

TEST_F(DatabaseTest, ThreadsRunTheSameQueryWithTheirOwnValues)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(id Integer PRIMARY KEY, x Integer)")));
    // Ids 0 to 3 hold 0, 10, 20 and 30, so each result shows which bound value produced it.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a(id, x) VALUES(?, ?)"), { i, i * 10 }));
    // Shared by the four threads, which add to it without a lock, hence the atomic.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([this, t, &wrong] {
            for (int i = 0; i < 300; ++i) {
                // Two open at once on each thread, handed back in either order.
                auto outer = db.SQLSelect(QStringLiteral("SELECT x FROM a WHERE id = ?"), { t });
                // The neighbouring id: thread 2 expects 20 from outer and 30 from inner, and
                // thread 3 wraps round to id 0 and expects 0.
                auto inner = db.SQLSelect(QStringLiteral("SELECT x FROM a WHERE id = ?"), { (t + 1) % 4 });
                if (!outer || !inner || outer->IntegerField(1) != t * 10 || inner->IntegerField(1) != (t + 1) % 4 * 10)
                    ++wrong;
                // On even rounds outer is dropped first. On odd ones both go at the end of the
                // block, where inner, declared last, is destroyed first.
                if (i % 2 == 0)
                    outer.reset();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace

namespace {

// A writer on another connection that gives up at once instead of waiting.
class ImpatientWriter {
public:
    // No busy timeout is set, so SQLite returns SQLITE_BUSY at once when a lock is in the way. The
    // file must exist already, as it is opened without the create flag.
    explicit ImpatientWriter(const QString& file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~ImpatientWriter() { sqlite3_close_v2(handle); }
    // Not copyable, because two copies would close the same handle.
    ImpatientWriter(const ImpatientWriter&) = delete;
    ImpatientWriter& operator=(const ImpatientWriter&) = delete;
    // Returns SQLite's own result code, so a test can tell a lock in the way, SQLITE_BUSY, from
    // other failures.
    int Insert(int x)
    {
        const QByteArray sql = "INSERT INTO a VALUES(" + QByteArray::number(x) + ")";
        return sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr);
    }

private:
    sqlite3* handle = nullptr;
};

} // namespace

TEST_F(DatabaseTest, ReadTransactionHoldsOneSnapshotUntilWritersAreLetIn)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1)")));
    ImpatientWriter writer(file);
    {
        // With a time of 0 the snapshot is due to end at the first LetWritersIn.
        Database::ReadTransaction read(db, std::chrono::milliseconds(0));
        ASSERT_TRUE(read.Active());
        auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) AS n FROM a"));
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->IntegerField(QStringLiteral("n")), 1);
        // Dropped first, so that the lock met by the writer belongs to the transaction and not to
        // an open statement.
        rs.reset();
        // The snapshot keeps its lock between queries, so a writer cannot commit under it.
        EXPECT_EQ(writer.Insert(2), SQLITE_BUSY);

        read.LetWritersIn();
        // The transaction is still active after letting writers in: only its snapshot was given
        // up, and the next query gets a new one.
        EXPECT_TRUE(read.Active());
        EXPECT_EQ(writer.Insert(3), SQLITE_OK);
        rs = db.SQLSelect(QStringLiteral("SELECT group_concat(x) AS xs FROM a"));
        ASSERT_NE(rs, nullptr);
        // The 3 committed in between is now visible. The 2 was refused with SQLITE_BUSY and not
        // retried, so it is missing.
        EXPECT_EQ(rs->TextField(QStringLiteral("xs")), QStringLiteral("1,3"));
    }
    // Ended, it leaves no lock behind.
    EXPECT_EQ(writer.Insert(4), SQLITE_OK);
}

TEST_F(DatabaseTest, ReadTransactionKeepsItsSnapshotUntilItsTimeIsUp)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    ImpatientWriter writer(file);
    // An hour cannot pass during the test, so LetWritersIn comes too early and must leave the
    // snapshot and its lock alone.
    Database::ReadTransaction read(db, std::chrono::hours(1));
    // A plain BEGIN in SQLite takes no lock until the first read, so a query comes before the
    // writer tries. Its record set is dropped at the end of the line, which leaves the lock to the
    // transaction.
    ASSERT_NE(db.SQLSelect(QStringLiteral("SELECT x FROM a")), nullptr);
    read.LetWritersIn();
    EXPECT_EQ(writer.Insert(1), SQLITE_BUSY);
}

TEST_F(DatabaseTest, ReadTransactionInsideATransactionLeavesItToItsOwner)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    {
        Database::Transaction tx(db);
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(1)")));
        {
            // The time is 0, so LetWritersIn would act at once if this object owned the
            // transaction. It is inactive because tx was there first.
            Database::ReadTransaction read(db, std::chrono::milliseconds(0));
            EXPECT_FALSE(read.Active());
            read.LetWritersIn();
        }
        // Neither the read nor letting writers in committed the outer transaction.
    }
    auto rs = db.SQLSelect(QStringLiteral("SELECT count(*) AS n FROM a"));
    ASSERT_NE(rs, nullptr);
    // tx was never committed, so its insert is rolled back. A commit by the inner object would
    // have left 1 here.
    EXPECT_EQ(rs->IntegerField(QStringLiteral("n")), 0);
}

TEST_F(DatabaseTest, ReadTransactionCommitsAWriteMadeUnderIt)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    {
        // Unlike Transaction, this one needs no Commit call: what was written under it is kept
        // when it ends.
        Database::ReadTransaction read(db);
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(1)")));
    }
    // Another connection sees only what has been committed, so the 1 it counts is not just the
    // pending state of db.
    Database other;
    ASSERT_TRUE(other.Connect(file, false));
    auto rs = other.SQLSelect(QStringLiteral("SELECT count(*) AS n FROM a"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->IntegerField(QStringLiteral("n")), 1);
}

TEST_F(DatabaseTest, ReadTransactionOnAClosedConnectionDoesNothing)
{
    Database closed;
    Database::ReadTransaction read(closed);
    EXPECT_FALSE(read.Active());
    // On an inactive object this must do nothing; above all it must not begin a transaction.
    read.LetWritersIn();
    EXPECT_FALSE(read.Active());
}

// Another book's file is read, never changed: no file is made, no write goes through, and a file
// that is not a sound database is refused when it is opened rather than at some later read.
TEST_F(DatabaseTest, ReadOnlyConnectionReadsAndNeverWrites)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(7)")));
    // Closed before the bytes are taken, so that only the reader could change the file afterwards.
    db.Close();
    const QByteArray bytes = TestSupport::ReadFile(file);

    Database reader;
    ASSERT_TRUE(reader.ConnectReadOnly(file)) << reader.ErrorMessage().toStdString();
    EXPECT_TRUE(reader.IsReadOnly());
    auto rs = reader.SQLSelect(QStringLiteral("SELECT x FROM a"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->IntegerField(1), 7);
    rs.reset();
    // A new row and a new index are both refused: neither data nor schema can be written.
    EXPECT_FALSE(reader.SQLExecute(QStringLiteral("INSERT INTO a VALUES(8)")));
    EXPECT_FALSE(reader.SQLExecute(QStringLiteral("CREATE INDEX a_x ON a(x)")));
    reader.Close();
    // Being read-only belongs to the connection and not to the object, so Close resets it and a
    // plain Connect can follow.
    EXPECT_FALSE(reader.IsReadOnly());
    EXPECT_EQ(TestSupport::ReadFile(file), bytes);

    // A plain connection on the same object writes again.
    ASSERT_TRUE(reader.Connect(file, false));
    EXPECT_FALSE(reader.IsReadOnly());
    EXPECT_TRUE(reader.SQLExecute(QStringLiteral("INSERT INTO a VALUES(8)")));
}

TEST_F(DatabaseTest, ReadOnlyConnectionRefusesWhatItCannotTrust)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x TEXT)")));
    {
        // One transaction for all 2000 rows, so there is a single commit to disk instead of one
        // for each row.
        Database::Transaction tx(db);
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(
                db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(?)"), { QString(200, QChar(u'a' + i % 26)) }));
        ASSERT_TRUE(tx.Commit());
    }
    db.Close();
    QByteArray torn = TestSupport::ReadFile(file);
    // The overwritten range ends at byte 20191, so this size keeps the loop inside the array and
    // leaves later pages intact.
    ASSERT_GT(torn.size(), 40000);
    // Garbage over a few pages of the table's tree, past the header.
    for (int i = 8192; i < 8192 + 12000; ++i)
        torn[i] = char(0xA5 ^ (i & 0xFF));
    // The start of this file is still that of a real database, so looking at the header does not
    // suffice to refuse it; its pages must be examined too.
    const QString damaged = dir.filePath(QStringLiteral("damaged.zodb"));
    ASSERT_TRUE(TestSupport::WriteFile(damaged, torn));
    const QString junk = dir.filePath(QStringLiteral("junk.zodb"));
    ASSERT_TRUE(TestSupport::WriteFile(junk, QByteArray("<?xml version=\"1.0\"?><root/>\n").repeated(100)));
    const QString folder = dir.filePath(QStringLiteral("folder.zodb"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = dir.filePath(QStringLiteral("missing.zodb"));

    for (const QString& path : { missing, junk, damaged, folder }) {
        // Only the regular files have bytes to compare; the missing path and the folder get an
        // empty array that is not used.
        const QByteArray before = QFileInfo(path).isFile() ? TestSupport::ReadFile(path) : QByteArray();
        Database reader;
        EXPECT_FALSE(reader.ConnectReadOnly(path)) << path.toStdString();
        EXPECT_FALSE(reader.IsConnected()) << path.toStdString();
        EXPECT_TRUE(reader.Error()) << path.toStdString();
        EXPECT_FALSE(reader.ErrorMessage().isEmpty()) << path.toStdString();
        if (QFileInfo(path).isFile()) {
            EXPECT_EQ(TestSupport::ReadFile(path), before) << path.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

namespace {

// A write the disk refuses inside a transaction makes SQLite roll the transaction back by
// itself; the commit then tells that write's error and the system's reason, not that its
// savepoint is gone. Nested as a page save nests them.
TEST_F(DatabaseTest, ACommitAfterTheDiskRefusedAWriteTellsThatWrite)
{
    // A cache of two pages makes SQLite write changed pages to the file in the middle of a
    // transaction, so a large insert meets the disk's refusal before any commit.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE t(x BLOB); PRAGMA cache_size = 2")));
    QString inner;
    QString outer;
    {
        Database::Transaction transaction(db);
        ASSERT_TRUE(transaction.Active());
        {
            Database::Transaction rows(db);
            ASSERT_TRUE(rows.Active());
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (1)")));
            {
                // Lasts for this one insert, whose 200000 bytes go far beyond 8192. The writes
                // after it fail because the transaction was lost, not because the limit still
                // holds.
                const FileSizeLimit limit(8192);
                EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (zeroblob(200000))")));
            }
            // The rest of the change is not written on its own, row by row.
            EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (2)")));
            EXPECT_FALSE(rows.Commit());
            // Taken straight after the Commit, because the next statement replaces the message.
            inner = db.ErrorMessage();
        }
        // The inner object is gone but the outer one has not ended. With SQLite's transaction
        // already rolled back, a statement let through here would be committed by itself.
        EXPECT_FALSE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (3)")));
        EXPECT_FALSE(transaction.Commit());
        outer = db.ErrorMessage();
    }
    // Once the transaction has ended the connection writes again.
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("DELETE FROM t WHERE x = 4")));
    for (const QString& message : { inner, outer }) {
        EXPECT_FALSE(message.contains(QStringLiteral("savepoint"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("(File too large)"))) << message.toStdString();
    }
    // 1 was rolled back, the blob failed, 2 and 3 were refused, and the DELETE matched no row, so
    // the table must be empty.
    auto rows = db.SQLSelect(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->IntegerField(1), 0);
}

} // namespace
