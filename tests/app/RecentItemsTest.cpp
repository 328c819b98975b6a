/*
 * Checks the recent books list: its order, its limit of thirteen, its case-sensitive paths, and
 * how it is saved and read back. The fixture makes empty book files and hand-written list files in
 * a temporary directory that is deleted with each test. Items() is compared oldest first, while
 * NewestFirst() starts with the book added last.
 */
#include "app/RecentItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RecentItemsTest : public ::testing::Test {
protected:
    // The file has to exist on disk, because reading a list drops paths that have no file.
    QString Book(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString ListFile() const { return dir.filePath(QStringLiteral("ZOV Recent Items.xml")); }
    void WriteList(const QByteArray& text)
    {
        // Opening for writing truncates, so a second call in one test replaces the earlier list.
        QFile file(ListFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir dir;
};

TEST_F(RecentItemsTest, FourteenBooksKeepTheThirteenNewest)
{
    RecentItems items;
    QStringList books;
    for (int i = 0; i < 14; ++i) {
        books.append(Book(QStringLiteral("book%1.zo5i").arg(i)));
        items.Add(books.last());
    }
    // book0 is pushed out by the fourteenth Add, leaving book1 to book13.
    EXPECT_EQ(items.Items(), books.mid(1));
    EXPECT_EQ(items.NewestFirst().first(), books.last());
}

TEST_F(RecentItemsTest, ReopeningMovesTheBookToTheTop)
{
    RecentItems items;
    const QString a = Book(QStringLiteral("a.zo5i"));
    const QString b = Book(QStringLiteral("b.zo5i"));
    items.Add(a);
    items.Add(b);
    items.Add(a);
    EXPECT_EQ(items.Items(), (QStringList { b, a }));
}

TEST_F(RecentItemsTest, PathsThatDifferInCaseAreTwoBooks)
{
    RecentItems items;
    const QString lower = Book(QStringLiteral("book.zo5i"));
    const QString upper = Book(QStringLiteral("Book.zo5i"));
    items.Add(lower);
    items.Add(upper);
    EXPECT_EQ(items.Items(), (QStringList { lower, upper }));
}

TEST_F(RecentItemsTest, SavedListReadsBackInOrder)
{
    RecentItems items;
    const QStringList books { Book(QStringLiteral("one & two.zo5i")), Book(QStringLiteral("middle.zo5i")),
        Book(QStringLiteral("new.zo5i")) };
    for (const QString& book : books)
        items.Add(book);
    ASSERT_TRUE(items.Save(ListFile()));

    QFile file(ListFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The trailing space counts only opening tags that carry attributes, one per book.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QStringLiteral("<recentfolder ")), 3);

    RecentItems again;
    again.Read(ListFile());
    EXPECT_EQ(again.Items(), books);
}

TEST_F(RecentItemsTest, BadEntriesAreSkippedAndADamagedFileGivesAnEmptyList)
{
    const QString book = Book(QStringLiteral("kept.zo5i"));
    const QByteArray gone = QDir(dir.path()).filePath(QStringLiteral("gone.zo5i")).toUtf8().toBase64();
    // No data, invalid base64 and a missing file are skipped; the last entry counts although its
    // element is named differently.
    WriteList("<root><recentfolder/><recentfolder data=\"!!!\"/><recentfolder data=\"" + gone + "\"/><other data=\""
        + book.toUtf8().toBase64() + "\"/></root>");
    RecentItems items;
    items.Read(ListFile());
    EXPECT_EQ(items.Items(), QStringList { book });

    // Cut off inside a tag: the book read above must go too, not linger after the failed parse.
    WriteList("<root><recentfolder data=");
    items.Read(ListFile());
    EXPECT_TRUE(items.Items().isEmpty());

    // No file at all leaves the list as it was.
    items.Add(book);
    items.Read(dir.filePath(QStringLiteral("missing.xml")));
    EXPECT_EQ(items.Items(), QStringList { book });
}

} // namespace
