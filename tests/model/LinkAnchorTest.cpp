/*
 * Checks how LinkRef and AnchorRef turn into tab-separated text and into rows of LinksTable and
 * AnchorsTable, and back again. The text tests work on plain objects and need no database. The row
 * tests share a fixture that opens a book file in its own temporary directory for each test, saves
 * records through Save, then reads the tables with direct SQL. A record's id carries the state
 * between saves: zero means not stored yet, and a successful Save fills it in. Links are also
 * matched by page and text, anchors are not.
 */
#include "foundation/Utilities.h"
#include "model/AnchorRef.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/LinkRef.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ---- Text forms -------------------------------------------------------------------------------

TEST(LinkRefText, NewRecordWritesDefaults) { EXPECT_EQ(LinkRef().ToString(), QStringLiteral("\t\t\t\t0\t0\t\t0\t0")); }

// The order is link text, anchor, LinkID, WebURL, start, length, external book, new-window flag,
// AHV flag. PageID, id and isWebLink get values here to show that they leave no trace in the text.
TEST(LinkRefText, WritesNineFieldsInOrder)
{
    // The constructor takes the target before the text, the reverse of the written order. With
    // false as the last argument, the first one ends up in LinkID and the WebURL field stays
    // empty.
    LinkRef link(QStringLiteral("100002"), QStringLiteral("see here"), -4, 8, QStringLiteral("top"), false);
    link.ExternalBook = QStringLiteral("Other Book");
    link.ShowInNewWindow = true;
    link.isAHVLink = false;
    link.PageID = 9;
    link.id = 3;
    link.isWebLink = true;
    EXPECT_EQ(link.ToString(), QStringLiteral("see here\ttop\t100002\t\t-4\t8\tOther Book\t1\t0"));
}

TEST(LinkRefText, ReadsFieldsThatArePresent)
{
    {
        const LinkRef link(QStringLiteral("only text"));
        EXPECT_EQ(link.LinkText, QStringLiteral("only text"));
        EXPECT_EQ(link.ToString(), QStringLiteral("only text\t\t\t\t0\t0\t\t0\t0"));
    }
    {
        // The braces matter: with parentheses around QString() this line would declare a function
        // instead of an object.
        const LinkRef link { QString() };
        EXPECT_EQ(link.LinkText, QString());
    }
    {
        // Five fields are given, so reading stops after the start position, and the length, book
        // and both flags keep their defaults.
        const LinkRef link(QStringLiteral("t\ta\t12\thttp://x\t7"));
        EXPECT_EQ(link.LinkText, QStringLiteral("t"));
        EXPECT_EQ(link.anchor, QStringLiteral("a"));
        EXPECT_EQ(link.LinkID, QStringLiteral("12"));
        EXPECT_EQ(link.WebURL, QStringLiteral("http://x"));
        EXPECT_EQ(link.TextStart, 7);
        EXPECT_EQ(link.TextLen, 0);
        EXPECT_EQ(link.ExternalBook, QString());
        EXPECT_FALSE(link.ShowInNewWindow);
        EXPECT_FALSE(link.isAHVLink);
    }
    {
        // Fields past the ninth are ignored; empty fields between tabs count.
        const LinkRef link(QStringLiteral("t\t\t\t\t1\t2\tBook\t1\t1\textra\t1"));
        EXPECT_EQ(link.anchor, QString());
        EXPECT_EQ(link.TextLen, 2);
        EXPECT_EQ(link.ExternalBook, QStringLiteral("Book"));
        EXPECT_TRUE(link.ShowInNewWindow);
        EXPECT_TRUE(link.isAHVLink);
    }
}

TEST(LinkRefText, OnlyOneReadsAsTrue)
{
    const struct {
        QString field;
        bool expected;
    } cases[] = {
        { QStringLiteral("1"), true },
        { QStringLiteral("yes"), false },
        { QStringLiteral("true"), false },
        { QString(), false },
        { QStringLiteral("1 "), false },
        { QStringLiteral("01"), false },
    };
    for (const auto& c : cases) {
        // Seven tabs put the tested value into the eighth field, and one more tab puts it into the
        // ninth, so both flags are read from the same text.
        const LinkRef link(QStringLiteral("t\t\t\t\t0\t0\t\t") + c.field + u'\t' + c.field);
        EXPECT_EQ(link.ShowInNewWindow, c.expected) << c.field.toStdString();
        EXPECT_EQ(link.isAHVLink, c.expected) << c.field.toStdString();
    }
}

// Leading spaces are skipped and reading ends at the first character that can't continue an
// integer, so "3.9" gives 3 without rounding. Text with no leading number gives 0, and a number
// too large for 32 bits stops at 2147483647 instead of wrapping around.
TEST(LinkRefText, NumbersAreReadFromTheStartOfTheField)
{
    const struct {
        QString field;
        qint32 expected;
    } cases[] = {
        { QStringLiteral("42"), 42 },
        { QStringLiteral("-12abc"), -12 },
        { QStringLiteral("  7"), 7 },
        { QStringLiteral("3.9"), 3 },
        { QStringLiteral("-3.9"), -3 },
        { QStringLiteral("abc"), 0 },
        { QString(), 0 },
        { QStringLiteral("99999999999"), 2147483647 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utilities::IntegerVal(c.field), c.expected) << c.field.toStdString();
}

// The text form has no field for isWebLink, id or PageID, so a record rebuilt from it starts with
// false, 0 and 0. Code that needs these values has to carry them separately.
TEST(LinkRefText, WebLinkRoundTripKeepsAddressButNotTheFlag)
{
    LinkRef web(QStringLiteral("https://example.org/a?b=c"), QStringLiteral("site"), 5, 4, QString(), true);
    web.isWebLink = true;
    web.ShowInNewWindow = true;
    web.PageID = 12;
    web.id = 8;
    const LinkRef back(web.ToString());
    EXPECT_EQ(back.WebURL, web.WebURL);
    EXPECT_EQ(back.LinkID, web.LinkID);
    EXPECT_EQ(back.LinkText, QStringLiteral("site"));
    EXPECT_EQ(back.TextStart, 5);
    EXPECT_EQ(back.TextLen, 4);
    EXPECT_TRUE(back.ShowInNewWindow);
    EXPECT_FALSE(back.isWebLink);
    EXPECT_EQ(back.id, 0);
    EXPECT_EQ(back.PageID, 0);
}

// Fields are read in the order name, text, start, length. Missing or non-numeric numbers become 0,
// and a fifth field is ignored. The id and pageID have no place in the line and stay 0.
TEST(AnchorRefText, ReadsNameTextStartLength)
{
    const struct {
        QString line;
        QString name;
        QString text;
        qint32 start;
        qint32 length;
    } cases[] = {
        { QStringLiteral("only"), QStringLiteral("only"), QString(), 0, 0 },
        { QStringLiteral("n\tsome text\t14"), QStringLiteral("n"), QStringLiteral("some text"), 14, 0 },
        { QStringLiteral("n\tt\t3\t9\tignored"), QStringLiteral("n"), QStringLiteral("t"), 3, 9 },
        { QStringLiteral("n\tt\tx\ty"), QStringLiteral("n"), QStringLiteral("t"), 0, 0 },
        { QStringLiteral("\t\t\t"), QString(), QString(), 0, 0 },
    };
    for (const auto& c : cases) {
        const AnchorRef anchor(c.line);
        EXPECT_EQ(anchor.Name, c.name) << c.line.toStdString();
        EXPECT_EQ(anchor.Text, c.text) << c.line.toStdString();
        EXPECT_EQ(anchor.Start, c.start) << c.line.toStdString();
        EXPECT_EQ(anchor.Length, c.length) << c.line.toStdString();
        EXPECT_EQ(anchor.id, 0);
        EXPECT_EQ(anchor.pageID, 0);
    }
    const AnchorRef made(QStringLiteral("intro"), QStringLiteral("Introduction"));
    EXPECT_EQ(made.Name, QStringLiteral("intro"));
    EXPECT_EQ(made.Text, QStringLiteral("Introduction"));
    EXPECT_EQ(made.Start + made.Length + made.pageID + made.id, 0);
}

// ---- Rows -------------------------------------------------------------------------------------

class LinkAnchorDBTest : public ::testing::Test {
protected:
    // The path must be set before OpenDatabase, and DB() is asked for after the database is open.
    // A failed ASSERT here makes the test framework skip the test body, so no test runs with db
    // still null.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        book.DBFile(dir.filePath(QStringLiteral("Book.zodb")));
        ASSERT_TRUE(DBManager::OpenDatabase(&book, context));
        db = book.DB();
    }

    // Returns -1 when the query gives no record set, which keeps a failure apart from an empty
    // table's 0. The table name is joined into the SQL because a name can't be bound as a value.
    // Fields are numbered from 1.
    qint64 Count(const QString& table)
    {
        auto rs = db->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return rs ? rs->IntegerField(1) : -1;
    }

    QString Scalar(const QString& sql, const QVariantList& values = {})
    {
        auto rs = db->SQLSelect(sql, values);
        return rs && !rs->AtEnd() ? rs->TextField(1) : QStringLiteral("<none>");
    }

    // Members are destroyed in reverse order, so book and context are gone before dir removes the
    // directory holding the database file.
    QTemporaryDir dir;
    ModelContext context;
    BookSettings book;
    Database* db = nullptr;
};

// Quotes, a non-ASCII letter and a piece of SQL show that values are stored as data and not as
// part of a statement. The id stays 0, so two calls give separate unsaved records with equal page
// and text.
LinkRef SampleLink()
{
    LinkRef link(
        QStringLiteral("100007"), QStringLiteral("O'Brien's \"page\" \u00e9"), 10, 19, QStringLiteral("part2"), false);
    link.PageID = 100003;
    link.ExternalBook = QStringLiteral("Other; DROP TABLE LinksTable");
    link.ShowInNewWindow = true;
    link.isAHVLink = true;
    link.isWebLink = true;
    link.WebURL = QStringLiteral("https://example.org");
    return link;
}

TEST_F(LinkAnchorDBTest, LinkRowRoundTrip)
{
    LinkRef link = SampleLink();
    ASSERT_TRUE(link.Save(db));
    EXPECT_NE(link.id, 0);
    EXPECT_EQ(Count(QStringLiteral("LinksTable")), 1);
    // SQLite keeps a type per value, so this proves that the flag and the position were written as
    // integers and not as text such as "10".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT typeof(showInNewWindow) || typeof(start) FROM LinksTable")),
        QStringLiteral("integerinteger"));

    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM LinksTable WHERE id = ?"), { link.id });
    ASSERT_NE(rs, nullptr);
    const LinkRef back(rs.get());
    EXPECT_EQ(back.id, link.id);
    EXPECT_EQ(back.PageID, link.PageID);
    EXPECT_EQ(back.LinkID, link.LinkID);
    EXPECT_EQ(back.LinkText, link.LinkText);
    EXPECT_EQ(back.WebURL, link.WebURL);
    EXPECT_EQ(back.anchor, link.anchor);
    EXPECT_EQ(back.TextStart, 10);
    EXPECT_EQ(back.TextLen, 19);
    EXPECT_EQ(back.ExternalBook, link.ExternalBook);
    EXPECT_TRUE(back.ShowInNewWindow);
    EXPECT_TRUE(back.isWebLink);
    EXPECT_TRUE(back.isAHVLink);
    EXPECT_EQ(back.ToString(), link.ToString());
}

TEST_F(LinkAnchorDBTest, LinkFromNullColumnsKeepsDefaults)
{
    // The insert names just PageID. Comparing the text forms covers nine fields at once; isWebLink
    // needs its own check because it isn't part of that text.
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("INSERT INTO LinksTable(PageID) VALUES(?)"), { 5 }));
    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM LinksTable"));
    ASSERT_NE(rs, nullptr);
    const LinkRef link(rs.get());
    EXPECT_EQ(link.PageID, 5);
    EXPECT_EQ(link.ToString(), LinkRef().ToString());
    EXPECT_FALSE(link.isWebLink);
    // The cast picks the constructor that takes a record set, and a null one leaves the defaults.
    EXPECT_EQ(LinkRef(static_cast<const RecordSet*>(nullptr)).ToString(), LinkRef().ToString());
}

TEST_F(LinkAnchorDBTest, LinkSaveFindsTheRowOfTheSamePageAndText)
{
    LinkRef first = SampleLink();
    ASSERT_TRUE(first.Save(db));
    // An old, fixed date makes the new stamp recognizable even when both saves happen within the
    // same second.
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("UPDATE LinksTable SET lastsave = '2000-01-01 00:00:00'")));

    // This record has id 0, yet Save finds the stored row by page and text, updates its start to
    // 99 and hands back that row's id.
    LinkRef again = SampleLink();
    again.TextStart = 99;
    ASSERT_TRUE(again.Save(db));
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(Count(QStringLiteral("LinksTable")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT start FROM LinksTable")), QStringLiteral("99"));
    // Every save stamps the row anew.
    const QString stamp = Scalar(QStringLiteral("SELECT lastsave FROM LinksTable"));
    EXPECT_NE(stamp, QStringLiteral("2000-01-01 00:00:00"));
    // The stamp is parsed as local time and compared with the local clock; a stamp in UTC would
    // differ by the zone offset. Two seconds allow for a slow run.
    EXPECT_LE(
        qAbs(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).secsTo(QDateTime::currentDateTime())),
        2);

    // A record with another id that matches that row takes the row over.
    LinkRef other = SampleLink();
    other.id = 555;
    other.TextLen = 1;
    ASSERT_TRUE(other.Save(db));
    EXPECT_EQ(other.id, first.id);
    EXPECT_EQ(Count(QStringLiteral("LinksTable")), 1);
}

// Page and text together decide a match, and case counts: "help" and "Help" on page 100000 are two
// rows, and "help" on page 100001 is a third.
TEST_F(LinkAnchorDBTest, LinkTextsAreMatchedExactly)
{
    LinkRef lower(QStringLiteral("1"), QStringLiteral("help"), 1, 4, QString(), false);
    LinkRef upper(QStringLiteral("2"), QStringLiteral("Help"), 9, 4, QString(), false);
    LinkRef otherPage(QStringLiteral("3"), QStringLiteral("help"), 1, 4, QString(), false);
    lower.PageID = upper.PageID = 100000;
    otherPage.PageID = 100001;
    ASSERT_TRUE(lower.Save(db));
    ASSERT_TRUE(upper.Save(db));
    ASSERT_TRUE(otherPage.Save(db));
    EXPECT_EQ(Count(QStringLiteral("LinksTable")), 3);
    EXPECT_NE(lower.id, upper.id);
}

// The link still holds its old id and no row matches its page and text. Save then reports failure
// and doesn't insert the record again.
TEST_F(LinkAnchorDBTest, LinkUpdateOfAVanishedRowIsNoSuccess)
{
    LinkRef link = SampleLink();
    ASSERT_TRUE(link.Save(db));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM LinksTable")));
    EXPECT_FALSE(link.Save(db));
    EXPECT_EQ(Count(QStringLiteral("LinksTable")), 0);
}

// The trigger aborts the insert inside SQLite. The id must stay 0 afterwards, because a nonzero
// one would turn the retry into an update of a row that doesn't exist, and that fails.
TEST_F(LinkAnchorDBTest, LinkInsertThatFailsKeepsIdZero)
{
    ASSERT_TRUE(db->SQLExecute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON LinksTable BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    LinkRef link = SampleLink();
    EXPECT_FALSE(link.Save(db));
    EXPECT_EQ(link.id, 0);
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DROP TRIGGER refuse")));
    EXPECT_TRUE(link.Save(db));
    EXPECT_NE(link.id, 0);
}

TEST_F(LinkAnchorDBTest, SavesNeedAnOpenConnection)
{
    LinkRef link = SampleLink();
    AnchorRef anchor(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(link.Save(nullptr));
    EXPECT_FALSE(anchor.Save(nullptr));
    // The Database object outlives Close, so the pointer can still be passed; Save must notice the
    // closed connection and leave both ids at 0.
    db->Close();
    EXPECT_FALSE(link.Save(db));
    EXPECT_FALSE(anchor.Save(db));
    EXPECT_EQ(link.id, 0);
    EXPECT_EQ(anchor.id, 0);
}

TEST_F(LinkAnchorDBTest, AnchorRowRoundTripWithoutLastsave)
{
    AnchorRef anchor(QStringLiteral("O'Brien"), QStringLiteral("Text with \u00e9 and 'quotes'"));
    anchor.pageID = 100004;
    anchor.Start = 3;
    anchor.Length = 11;
    ASSERT_TRUE(anchor.Save(db));
    ASSERT_NE(anchor.id, 0);

    // The id set by the first save turns the second into an update of the same row, so the count
    // stays at 1.
    anchor.Text = QStringLiteral("changed");
    ASSERT_TRUE(anchor.Save(db));
    EXPECT_EQ(Count(QStringLiteral("AnchorsTable")), 1);

    auto rs = db->SQLSelect(QStringLiteral("SELECT * FROM AnchorsTable"));
    ASSERT_NE(rs, nullptr);
    const AnchorRef back(rs.get());
    EXPECT_EQ(back.id, anchor.id);
    EXPECT_EQ(back.pageID, 100004);
    EXPECT_EQ(back.Name, QStringLiteral("O'Brien"));
    EXPECT_EQ(back.Text, QStringLiteral("changed"));
    EXPECT_EQ(back.Start, 3);
    EXPECT_EQ(back.Length, 11);
    // Unlike links, anchors are saved without a time stamp. Asking for the type tells NULL apart
    // from an empty text.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT typeof(lastsave) FROM AnchorsTable")), QStringLiteral("null"));
}

// Anchors aren't looked up by page, name or text. Two equal records with id 0 become two rows,
// where equal links would share one.
TEST_F(LinkAnchorDBTest, AnchorWithIdZeroAlwaysInserts)
{
    AnchorRef a(QStringLiteral("same"), QStringLiteral("x"));
    AnchorRef b(QStringLiteral("same"), QStringLiteral("x"));
    a.pageID = b.pageID = 7;
    ASSERT_TRUE(a.Save(db));
    ASSERT_TRUE(b.Save(db));
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(Count(QStringLiteral("AnchorsTable")), 2);
}

// An update that changes no row counts as a failure, and the anchor isn't inserted anew.
TEST_F(LinkAnchorDBTest, AnchorUpdateOfAVanishedRowIsNoSuccess)
{
    AnchorRef anchor(QStringLiteral("n"), QStringLiteral("t"));
    ASSERT_TRUE(anchor.Save(db));
    ASSERT_TRUE(db->SQLExecute(QStringLiteral("DELETE FROM AnchorsTable")));
    EXPECT_FALSE(anchor.Save(db));
    EXPECT_EQ(Count(QStringLiteral("AnchorsTable")), 0);
}

TEST_F(LinkAnchorDBTest, AnchorInsertThatFailsKeepsIdZero)
{
    ASSERT_TRUE(db->SQLExecute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON AnchorsTable BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    AnchorRef anchor(QStringLiteral("n"), QStringLiteral("t"));
    EXPECT_FALSE(anchor.Save(db));
    EXPECT_EQ(anchor.id, 0);
}

} // namespace
