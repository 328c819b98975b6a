#include "platform/Database.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("test.zodb"));
        ASSERT_TRUE(db.Connect(file, true));
    }

    QTemporaryDir dir;
    QString file;
    Database db;
};

TEST_F(DatabaseTest, ConnectMissingFileWithoutCreateFails)
{
    Database other;
    EXPECT_FALSE(other.Connect(dir.filePath(QStringLiteral("missing.zodb")), false));
    EXPECT_FALSE(other.IsConnected());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing.zodb"))));
    EXPECT_TRUE(other.Error());
}

TEST_F(DatabaseTest, CreateMakesTheFileAndConnects)
{
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(db.ConnectedFile(), file);
}

TEST_F(DatabaseTest, SettingAnotherFileTakesEffectAtTheNextConnect)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    const QString second = dir.filePath(QStringLiteral("second.zodb"));
    db.DatabaseFile(second);
    EXPECT_EQ(db.ConnectedFile(), file);
    EXPECT_NE(db.SQLSelect(QStringLiteral("SELECT * FROM a")), nullptr);
    ASSERT_TRUE(db.CreateDatabaseFile());
    EXPECT_EQ(db.ConnectedFile(), second);
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT * FROM a")), nullptr);
}

TEST_F(DatabaseTest, BoundValuesRoundTripByType)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE t(id Integer PRIMARY KEY, b Boolean, i Integer, "
                                             "d Real, s Text, blob Blob, n Text)")));
    const QString tricky = QStringLiteral("O'Brien; DROP TABLE t; -- \u00e9\u4e2d\U0001F600");
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO t(b, i, d, s, blob, n) VALUES(?, ?, ?, ?, ?, ?)"),
        { true, qint64(-9000000000LL), 2.5, tricky, QByteArray("\x00\x01\xff", 3), QVariant() }));
    EXPECT_FALSE(db.Error());
    EXPECT_EQ(db.LastRowID(), 1);
    EXPECT_EQ(db.Changes(), 1);

    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM t WHERE s = ?"), { tricky });
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->AtEnd());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("B")), 1);
    EXPECT_EQ(rs->IntegerField(QStringLiteral("i")), -9000000000LL);
    EXPECT_EQ(rs->Field(QStringLiteral("d")).toDouble(), 2.5);
    EXPECT_EQ(rs->TextField(QStringLiteral("S")), tricky);
    EXPECT_EQ(rs->Field(QStringLiteral("blob")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    // NULL reads as 0 or empty; an unknown column reads the same way.
    EXPECT_EQ(rs->IntegerField(QStringLiteral("n")), 0);
    EXPECT_EQ(rs->TextField(QStringLiteral("n")), QString());
    EXPECT_FALSE(rs->Field(QStringLiteral("n")).isValid());
    EXPECT_FALSE(rs->HasField(QStringLiteral("nope")));
    EXPECT_EQ(rs->IntegerField(QStringLiteral("nope")), 0);
    // By 1-based index.
    EXPECT_EQ(rs->FieldName(3), QStringLiteral("i"));
    EXPECT_EQ(rs->IntegerField(3), -9000000000LL);
    EXPECT_EQ(rs->TextField(5), tricky);
    EXPECT_EQ(rs->IntegerField(0), 0);
    EXPECT_EQ(rs->TextField(99), QString());
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEnd());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("i")), 0);
    // The quote in the bound text did not end the statement.
    EXPECT_NE(db.SQLSelect(QStringLiteral("SELECT * FROM t")), nullptr);
}

TEST_F(DatabaseTest, ExecuteWithoutValuesRunsSeveralStatements)
{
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
    auto rs = db.SQLSelect(QStringLiteral("SELECT x FROM a ORDER BY x DESC"));
    ASSERT_NE(rs, nullptr);
    QList<qint64> seen;
    while (!rs->AtEnd()) {
        seen.append(rs->IntegerField(QStringLiteral("X")));
        rs->MoveNext();
    }
    EXPECT_EQ(seen, (QList<qint64> { 3, 2, 1 }));

    auto empty = db.SQLSelect(QStringLiteral("SELECT x FROM a WHERE x > 10"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->AtEnd());
}

TEST_F(DatabaseTest, FailuresSetTheErrorAndSuccessClearsIt)
{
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
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("not sql at all")));
    EXPECT_TRUE(db.Error());
}

TEST_F(DatabaseTest, ClosedConnectionFailsEveryStatement)
{
    db.Close();
    EXPECT_FALSE(db.IsConnected());
    EXPECT_FALSE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    EXPECT_TRUE(db.Error());
    EXPECT_EQ(db.SQLSelect(QStringLiteral("SELECT 1")), nullptr);
    EXPECT_EQ(db.LastRowID(), 0);
    // Reconnecting to the same file works.
    EXPECT_TRUE(db.Connect());
    EXPECT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
}

TEST_F(DatabaseTest, ChangesCountsOnlyTheLastExecute)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(id Integer PRIMARY KEY, x)")));
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a(x) VALUES(1); INSERT INTO a(x) VALUES(2)")));
    EXPECT_EQ(db.Changes(), 2);
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE a SET x = ? WHERE id = ?"), { 5, 99 }));
    EXPECT_EQ(db.Changes(), 0);
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("UPDATE a SET x = ?"), { 5 }));
    EXPECT_EQ(db.Changes(), 2);
    // A select after an update does not count as a change.
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("SELECT * FROM a")));
    EXPECT_EQ(db.Changes(), 0);
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x)")));
    {
        Database::Transaction tx(db);
        ASSERT_TRUE(tx.Active());
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(1)")));
    }
    {
        Database::Transaction tx(db);
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(2)")));
        {
            Database::Transaction inner(db);
            ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO a VALUES(3)")));
        }
        EXPECT_TRUE(tx.Commit());
        EXPECT_FALSE(tx.Commit());
    }
    auto rs = db.SQLSelect(QStringLiteral("SELECT group_concat(x) AS xs FROM a"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->TextField(QStringLiteral("xs")), QStringLiteral("2"));
}

TEST_F(DatabaseTest, RecordSetMayOutliveTheConnection)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(x); INSERT INTO a VALUES(1); INSERT INTO a VALUES(2)")));
    auto rs = db.SQLSelect(QStringLiteral("SELECT x FROM a"));
    ASSERT_NE(rs, nullptr);
    db.Close();
    EXPECT_EQ(rs->IntegerField(1), 1);
    rs->MoveNext();
    EXPECT_EQ(rs->IntegerField(1), 2);
}

TEST_F(DatabaseTest, FileThatIsNotSQLiteFailsAtTheFirstStatementAndStaysUnchanged)
{
    const QString junk = dir.filePath(QStringLiteral("junk.zodb"));
    const QByteArray bytes = QByteArray("This is not a database, just some text that is long enough.\n").repeated(20);
    ASSERT_TRUE(TestSupport::WriteFile(junk, bytes));
    Database other;
    other.Connect(junk, false);
    EXPECT_EQ(other.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), nullptr);
    EXPECT_FALSE(other.SQLExecute(QStringLiteral("CREATE TABLE FolderRefs(x)")));
    other.Close();
    EXPECT_EQ(TestSupport::ReadFile(junk), bytes);
}

TEST_F(DatabaseTest, TwoThreadsShareOneConnection)
{
    ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE a(id Integer PRIMARY KEY, x)")));
    std::thread reader([this] {
        for (int i = 0; i < 200; ++i) {
            auto rs = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM a"));
            if (rs)
                (void)rs->IntegerField(1);
        }
    });
    int failures = 0;
    for (int i = 0; i < 200; ++i)
        failures += db.SQLExecute(QStringLiteral("INSERT INTO a(x) VALUES(?)"), { i }) ? 0 : 1;
    reader.join();
    EXPECT_EQ(failures, 0);
    auto rs = db.SQLSelect(QStringLiteral("SELECT COUNT(*) FROM a"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->IntegerField(1), 200);
}

} // namespace
