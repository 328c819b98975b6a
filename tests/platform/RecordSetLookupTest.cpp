#include "platform/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Column names are compared ignoring case with the fast ASCII comparison; these cases check that
// the answers stay those of Unicode's case folding whatever the names and however they are made.
const QString kQuery
    = QStringLiteral("SELECT id, ID2, pageID, \"Ärger\", \"\u212A\", a AS dup, b AS DUP FROM t ORDER BY id");

// The query's columns: two equal ignoring case (dup, DUP), one beyond ASCII, one the Kelvin sign.
class RecordSetLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Connect(dir.filePath(QStringLiteral("lookup.zodb")), true));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE TABLE t (id INTEGER, ID2 INTEGER, pageID INTEGER, "
                                                 "\"Ärger\" TEXT, \"\u212A\" INTEGER, a INTEGER, b INTEGER)")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (1, 2, 3, 'x', 5, 6, 7)")));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO t VALUES (11, 12, 13, 'y', 15, 16, 17)")));
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(RecordSetLookupTest, NamesReadAsTheFullComparisonReadsThem)
{
    struct Case {
        QString name;
        qint64 first;
        qint64 second;
    };
    const Case cases[] = {
        { QStringLiteral("id"), 1, 11 },
        { QStringLiteral("ID"), 1, 11 },
        { QStringLiteral("iD2"), 2, 12 },
        { QStringLiteral("PAGEid"), 3, 13 },
        { QStringLiteral("pageI"), 0, 0 },
        { QStringLiteral("pageIDs"), 0, 0 },
        { QStringLiteral("k"), 5, 15 },
        { QStringLiteral("K"), 5, 15 },
        // The first of two columns equal ignoring case, whichever spelling is asked for.
        { QStringLiteral("DUP"), 6, 16 },
        { QStringLiteral("dup"), 6, 16 },
        { QString(), 0, 0 },
        { QStringLiteral(""), 0, 0 },
    };
    auto rows = db.SQLSelect(kQuery);
    ASSERT_NE(rows, nullptr);
    for (const Case& c : cases)
        EXPECT_EQ(rows->IntegerField(c.name), c.first) << c.name.toStdString();
    EXPECT_EQ(rows->TextField(QStringLiteral("ärger")), QStringLiteral("x"));
    EXPECT_EQ(rows->TextField(QStringLiteral("ÄRGER")), QStringLiteral("x"));
    EXPECT_FALSE(rows->HasField(QStringLiteral("arger")));
    rows->MoveNext();
    // The second row asks again with the same texts and with fresh copies of them.
    for (const Case& c : cases) {
        EXPECT_EQ(rows->IntegerField(c.name), c.second) << c.name.toStdString();
        EXPECT_EQ(rows->IntegerField(QString(c.name.constData(), c.name.size())), c.second) << c.name.toStdString();
    }
    EXPECT_EQ(rows->TextField(QStringLiteral("ärger")), QStringLiteral("y"));
}

TEST_F(RecordSetLookupTest, AsciiColumnsAskedForBeyondAscii)
{
    // Every column name ASCII: the asked-for name still folds as Qt folds it.
    auto rows = db.SQLSelect(QStringLiteral("SELECT id, a AS k, b AS sx, ID2 AS \"A B\" FROM t ORDER BY id"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("\u212A")), 6);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("\u017Fx")), 7);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("\u017FX")), 7);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("a b")), 2);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("\u00c4")), 0);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("k ")), 0);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("i")), 0);
    EXPECT_EQ(rows->IntegerField(QStringLiteral("Id")), 1);
}

TEST_F(RecordSetLookupTest, IndexByNameReadsAsTheName)
{
    const QString names[] = { QStringLiteral("id"), QStringLiteral("ID2"), QStringLiteral("pageid"),
        QStringLiteral("ÄRGER"), QStringLiteral("k"), QStringLiteral("Dup"), QStringLiteral("none"), QString() };
    auto rows = db.SQLSelect(kQuery);
    ASSERT_NE(rows, nullptr);
    for (; !rows->AtEnd(); rows->MoveNext()) {
        for (const QString& name : names) {
            const int index = rows->FieldIndex(name);
            EXPECT_EQ(index > 0, rows->HasField(name)) << name.toStdString();
            EXPECT_EQ(rows->IntegerField(index), rows->IntegerField(name)) << name.toStdString();
            EXPECT_EQ(rows->TextField(index), rows->TextField(name)) << name.toStdString();
            EXPECT_EQ(rows->TextField(index).isNull(), rows->TextField(name).isNull()) << name.toStdString();
        }
    }
    EXPECT_EQ(db.SQLSelect(kQuery)->FieldIndex(QStringLiteral("DUP")), 6);
    EXPECT_EQ(db.SQLSelect(kQuery)->FieldIndex(QStringLiteral("nothing")), 0);
}

} // namespace
