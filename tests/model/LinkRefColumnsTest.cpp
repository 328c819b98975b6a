#include "model/LinkRef.h"
#include "platform/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reading rows through columns found once must give what finding every column by name on every
// row gives, whatever the query's column order, spelling or gaps.
class LinkRefColumnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Connect(dir.filePath(QStringLiteral("links.zodb")), true));
        // Names in other cases and another order than the reader asks for them.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral(
            "CREATE TABLE L (ISAHVLINK INTEGER, externalbook TEXT, IsWebLink INTEGER, showinnewwindow INTEGER, "
            "LENGTH INTEGER, Start INTEGER, ANCHOR TEXT, weburl TEXT, linktext TEXT, linkid TEXT, "
            "PageId INTEGER, ID INTEGER, extra TEXT)")));
        const QString insert = QStringLiteral("INSERT INTO L VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ASSERT_TRUE(db.SQLExecute(insert,
            { 1, QStringLiteral("Other"), 0, 1, 8, -4, QStringLiteral("top"), QString(), QStringLiteral("see here"),
                QStringLiteral("100002"), 9, 3, QStringLiteral("x") }));
        // NULLs throughout, then values that are not exactly 1 for the flags, and text beyond ASCII.
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("INSERT INTO L(ID) VALUES (4)")));
        ASSERT_TRUE(db.SQLExecute(insert,
            { 2, QStringLiteral("B\u00fccher \u212A"), -1, 0, 0, 0, QStringLiteral("\u00c4"),
                QStringLiteral("http://e.com/\u00e9"), QStringLiteral("\u00e9t\u00e9 \U0001F600"), QStringLiteral(""),
                2147483647, 5, QString() }));
    }

    // Every row of the query, read both ways.
    void ExpectSameRows(const QString& sql, int expectedRows)
    {
        auto byName = db.SQLSelect(sql);
        auto byIndex = db.SQLSelect(sql);
        ASSERT_NE(byName, nullptr);
        ASSERT_NE(byIndex, nullptr);
        const LinkRef::Columns columns(*byIndex);
        int rows = 0;
        for (; !byName->AtEnd(); byName->MoveNext(), byIndex->MoveNext(), ++rows) {
            ASSERT_FALSE(byIndex->AtEnd());
            const LinkRef a(byName.get());
            const LinkRef b(byIndex.get(), columns);
            SCOPED_TRACE(sql.toStdString() + " row " + std::to_string(rows));
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.PageID, b.PageID);
            EXPECT_EQ(a.LinkID, b.LinkID);
            EXPECT_EQ(a.LinkID.isNull(), b.LinkID.isNull());
            EXPECT_EQ(a.LinkText, b.LinkText);
            EXPECT_EQ(a.WebURL, b.WebURL);
            EXPECT_EQ(a.anchor, b.anchor);
            EXPECT_EQ(a.TextStart, b.TextStart);
            EXPECT_EQ(a.TextLen, b.TextLen);
            EXPECT_EQ(a.ShowInNewWindow, b.ShowInNewWindow);
            EXPECT_EQ(a.isWebLink, b.isWebLink);
            EXPECT_EQ(a.ExternalBook, b.ExternalBook);
            EXPECT_EQ(a.isAHVLink, b.isAHVLink);
            EXPECT_EQ(a.ToString(), b.ToString());
        }
        EXPECT_TRUE(byIndex->AtEnd());
        EXPECT_EQ(rows, expectedRows);
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(LinkRefColumnsTest, AllColumnsInAnotherOrderAndCase)
{
    ExpectSameRows(QStringLiteral("SELECT * FROM L ORDER BY ID"), 3);
}

TEST_F(LinkRefColumnsTest, MissingRenamedAndRepeatedColumns)
{
    // Gaps read as NULL; of two columns equal ignoring case the first counts.
    ExpectSameRows(QStringLiteral("SELECT linktext AS LINKTEXT, extra AS id, ID AS Id, PageId + 1 AS pageid "
                                  "FROM L ORDER BY ID"),
        3);
    ExpectSameRows(QStringLiteral("SELECT extra FROM L ORDER BY ID"), 3);
}

TEST_F(LinkRefColumnsTest, ReadsTheValuesOfTheRow)
{
    auto rs = db.SQLSelect(QStringLiteral("SELECT * FROM L ORDER BY ID"));
    ASSERT_NE(rs, nullptr);
    const LinkRef::Columns columns(*rs);
    const LinkRef first(rs.get(), columns);
    EXPECT_EQ(first.ToString(), QStringLiteral("see here\ttop\t100002\t\t-4\t8\tOther\t1\t1"));
    EXPECT_EQ(first.id, 3);
    EXPECT_EQ(first.PageID, 9);
    EXPECT_FALSE(first.isWebLink);
    rs->MoveNext();
    rs->MoveNext();
    const LinkRef third(rs.get(), columns);
    EXPECT_EQ(third.LinkText, QStringLiteral("\u00e9t\u00e9 \U0001F600"));
    EXPECT_EQ(third.PageID, 2147483647);
    // Only 1 is true.
    EXPECT_FALSE(third.isAHVLink);
    EXPECT_FALSE(third.isWebLink);
    rs->MoveNext();
    ASSERT_TRUE(rs->AtEnd());
    // Past the rows, and without a record set, the defaults stay.
    EXPECT_EQ(LinkRef(rs.get(), columns).ToString(), LinkRef().ToString());
    EXPECT_EQ(LinkRef(nullptr, columns).ToString(), LinkRef().ToString());
}

} // namespace
