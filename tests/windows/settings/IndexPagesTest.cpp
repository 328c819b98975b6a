// The index page commands over a book on disk: which files count as index pages, making a new
// one beside stray files, choosing another, deleting a spare one, and a book's default index.

#include "windows/settings/IndexPages.h"
#include "FixtureBook.h"
#include "QtPrinting.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "TestText.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a small page file as bytes, with the version attribute left out on request. The title
// goes in unescaped, so it must hold no quotes or markup characters.
QByteArray IndexPage(const char* title, const char* indexfile = "1", bool version = true)
{
    return QByteArray("<root ") + (version ? "ZOVFileVersion=\"5\" " : "") + "indexfile=\"" + indexfile + "\" title=\""
        + title + "\"><rtfData/></root>";
}

// Fixture with a book on disk, opened with its database. Members are destroyed in reverse order,
// so the fixture lets go of the book before the model, the prompts the model points to, and the
// directory holding the files.
class IndexPagesTest : public ::testing::Test {
protected:
    // The order matters: the book must be read before its source folder can be taken from it. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        file = FixtureBook::MakeProjectBook(dir.path(), QStringLiteral("Guide"));
        model.prompts = &prompts;
        // Answers 1 for whatever book is passed, without looking at it.
        model.readIndex = [](BookSettings&) { return qint32(1); };
        book = std::make_shared<BookSettings>(file);
        ASSERT_TRUE(book->Read(model));
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), model));
        src = book->SrcFolder();
    }
    // A second index page stored as a row of the tree and its file.
    void AddIndexPage(qint32 id, const char* name)
    {
        FolderRef node(0, QString::fromLatin1(name), 0);
        node.isIndex = true;
        // Save is given the id and must return the same one, so that the row and the numbered page
        // file written next belong together.
        ASSERT_EQ(node.Save(book.get(), id), id);
        ASSERT_TRUE(TestSupport::WriteFile(FixtureBook::PageFile(src, id), IndexPage(name)));
    }
    // Looks at the folder anew on each call, through a fresh IndexPages.
    QList<IndexPages::Entry> Existing() { return IndexPages(book.get(), model, prompts).ExistingIndexFiles(); }

    QTemporaryDir dir;
    QString file;
    QString src;
    TestPrompts prompts;
    ModelContext model;
    std::shared_ptr<BookSettings> book;
    QList<std::pair<QString, QVariant>> posts;
    // Records each key and value in the order posted, so that tests can check the sequence as well
    // as the content.
    IndexPages::Post post = [this](const QString& key, const QVariant& value) { posts.append({ key, value }); };
};

TEST_F(IndexPagesTest, OnlyNumberedIndexPageFilesCountAndNothingIsRepaired)
{
    // The fixture's index page "index" (1) has no indexfile mark: it is written as an empty page.
    ASSERT_TRUE(TestSupport::WriteFile(FixtureBook::PageFile(src, 1), IndexPage("index")));
    AddIndexPage(2, "Second");
    // Not well-formed: a control character stands between the attributes and the root element is
    // never closed. The space after \x01 also ends the escape, which would otherwise take in
    // following hex digits.
    const QByteArray broken = "<root ZOVFileVersion=\"5\" indexfile=\"1\"\x01 title=\"x\">";
    // Each file falls short in one way: a number with another extension, a number followed by
    // text, zero, a word for a name, a mark of 0, no version, broken XML, and leading zeros. So
    // 007.xml does not count as page 7.
    for (const auto& [name, bytes] :
        std::initializer_list<std::pair<const char*, QByteArray>> { { "12.png", "png" }, { "3 notes.txt", "notes" },
            { "0.xml", IndexPage("zero") }, { "index.xml", IndexPage("named") }, { "4.xml", IndexPage("no mark", "0") },
            { "5.xml", IndexPage("no version", "1", false) }, { "6.xml", broken }, { "007.xml", IndexPage("padded") } })
        ASSERT_TRUE(TestSupport::WriteFile(QDir(src).filePath(QString::fromLatin1(name)), bytes));

    const QList<IndexPages::Entry> entries = Existing();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).id, 1);
    EXPECT_EQ(entries.at(0).name, u"index");
    EXPECT_EQ(entries.at(1).id, 2);
    // The broken and stray files must still hold the same bytes after the listing.
    EXPECT_EQ(TestSupport::ReadFile(QDir(src).filePath(QStringLiteral("6.xml"))), broken);
    EXPECT_EQ(TestSupport::ReadFile(QDir(src).filePath(QStringLiteral("3 notes.txt"))), "notes");
    EXPECT_TRUE(IndexPages::CheckZOVIndexFile(FixtureBook::PageFile(src, 1)) == u"index");
    // The mark is accepted as TRUE as well as 1. Page 8 has no row in the tree, since this check
    // is given only the file's path.
    ASSERT_TRUE(TestSupport::WriteFile(FixtureBook::PageFile(src, 8), IndexPage("T", "TRUE")));
    EXPECT_EQ(IndexPages::CheckZOVIndexFile(FixtureBook::PageFile(src, 8)), u"T");
}

TEST_F(IndexPagesTest, NewIndexPagePassesStrayFilesAndBecomesTheIndexPage)
{
    // Files 2 to 4 have no rows in the tree, so the tree alone would not show these numbers as
    // taken. With 1 in use too, the new page must get 5.
    for (qint32 id = 2; id <= 4; ++id)
        ASSERT_TRUE(TestSupport::WriteFile(FixtureBook::PageFile(src, id), "stray"));
    prompts.queuedTexts = { QStringLiteral("Welcome") };
    // Gives 0 when no row is marked or the query fails, so the value before and after can be
    // compared even if the fixture marks none.
    const auto isIndex = [this] {
        const auto rs = book->DB()->SQLSelect(QStringLiteral("SELECT id FROM FolderRefs WHERE isIndex = 1"));
        return rs && !rs->AtEnd() ? rs->IntegerField(QStringLiteral("id")) : qint64(0);
    };
    const qint64 indexBefore = isIndex();
    const auto rows = [this] {
        const auto rs = book->DB()->SQLSelect(QStringLiteral("SELECT COUNT(*) FROM FolderRefs"));
        return rs->IntegerField(1);
    };
    const qint64 rowsBefore = rows();
    IndexPages pages(book.get(), model, prompts);
    // CreateNew settles the name and number and posts them, but leaves disk and database alone.
    // The returned choice carries what Apply needs to do the work later.
    const std::optional<IndexPages::Choice> choice = pages.CreateNew(*book, post);
    ASSERT_TRUE(choice);
    ASSERT_EQ(posts.size(), 3);
    EXPECT_EQ(posts.at(0).first, u"indexfilename");
    EXPECT_EQ(posts.at(1), (std::pair<QString, QVariant>(QStringLiteral("indexfileid"), 5)));
    EXPECT_EQ(posts.at(2).second.toString(), u"Welcome");
    // Until the settings are saved the book is as it was.
    EXPECT_FALSE(QFileInfo::exists(FixtureBook::PageFile(src, 5)));
    EXPECT_EQ(rows(), rowsBefore);
    EXPECT_EQ(isIndex(), indexBefore);

    // Apply carries the choice out: it adds one row, writes 5.xml, moves the index mark to row 5
    // and sets the id in the settings.
    ASSERT_TRUE(pages.Apply(*choice, *book));
    EXPECT_EQ(book->IndexFileID, 5);
    EXPECT_EQ(book->IndexFileName, u"Welcome");
    EXPECT_EQ(rows(), rowsBefore + 1);
    // The title inside the new page is the name the fixture's book was made with, not the page
    // name "Welcome".
    EXPECT_EQ(IndexPages::CheckZOVIndexFile(FixtureBook::PageFile(src, 5)), u"Guide");
    EXPECT_EQ(TestSupport::ReadFile(FixtureBook::PageFile(src, 2)), "stray");
    EXPECT_EQ(isIndex(), 5);
}

TEST_F(IndexPagesTest, NewIndexPageOfTheCurrentNameAsks)
{
    book->DB()->SQLExecute(QStringLiteral("UPDATE FolderRefs SET isIndex = 1 WHERE id = 1"));
    // Both answers serve a single call: "index" is typed, the question is answered No, the name is
    // asked for again, and the second "index" is confirmed with Yes. That makes two questions but
    // one post, of the name alone, and no new page file.
    prompts.queuedTexts = { QStringLiteral("index"), QStringLiteral("index") };
    prompts.queuedConfirms = { false, true };
    IndexPages(book.get(), model, prompts).CreateNew(*book, post);
    EXPECT_EQ(prompts.questions.size(), 2);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().first, u"indexfilename");
    EXPECT_FALSE(QFileInfo::exists(FixtureBook::PageFile(src, 2)));
    // Cancel at the name changes nothing.
    posts.clear();
    // The queued texts are used up by now, so no name is given.
    IndexPages(book.get(), model, prompts).CreateNew(*book, post);
    EXPECT_TRUE(posts.isEmpty());
}

// The chooser leaves out the page the book uses and the page chosen in the window to replace it
// (and those deleted already); the page picked goes only when Delete is carried out, and Delete
// never takes the book's index page.
TEST_F(IndexPagesTest, DeleteOffersOnlySparePagesAndWaitsToBeCarriedOut)
{
    ASSERT_TRUE(TestSupport::WriteFile(FixtureBook::PageFile(src, 1), IndexPage("index")));
    AddIndexPage(2, "Spare");
    AddIndexPage(3, "Pending");
    AddIndexPage(4, "Other");
    // The open book uses page 1 while the window's settings below name page 3, so the two index
    // pages to be left out come from different places.
    book->IndexFileID = 1;
    // The window's working settings, with "Pending" chosen as the index page.
    BookSettings settings(file);
    ASSERT_TRUE(settings.Read(model));
    settings.IndexFileID = 3;
    IndexPages::Pending pending;
    pending.chosen = IndexPages::Choice { 3, QStringLiteral("Pending"), false };
    IndexPages pages(book.get(), model, prompts);
    QList<QStringList> offered;
    // Makes a chooser that records the names it is offered and answers with a fixed row, where -1
    // means closed without a choice. The row is captured by value because the inner function is
    // used after this one has returned.
    const auto choose = [&offered](qint32 row) {
        return [&offered, row](const QStringList& names) {
            offered.append(names);
            return row;
        };
    };

    struct Case {
        const char* what;
        qint32 row;
        bool confirm;
        QStringList offered;
        qint32 deleted;
    };
    // Rows count within the names offered, not by page id: with Spare and Other on offer, row 1 is
    // Other, whose id is 4. An expected id of 0 means that nothing was chosen.
    const Case cases[] = {
        { "closed", -1, true, { S("Spare"), S("Other") }, 0 },
        { "No at the question", 0, false, { S("Spare"), S("Other") }, 0 },
        { "Yes", 1, true, { S("Spare"), S("Other") }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        offered.clear();
        // Assigned rather than appended, so an answer left unused by one case cannot reach the
        // next.
        prompts.queuedConfirms = { c.confirm };
        const auto entry = pages.ChooseToDelete(settings, pending, choose(c.row));
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(offered.first(), c.offered);
        EXPECT_EQ(entry ? entry->id : 0, c.deleted);
    }
    // Nothing is gone before Delete runs.
    for (qint32 id : { 1, 2, 3, 4 })
        EXPECT_TRUE(QFileInfo::exists(FixtureBook::PageFile(src, id))) << id;
    // Page 4 is now only noted for deletion and its file still exists, yet it must no longer be
    // offered.
    pending.deleted.append({ 4, S("Other") });
    offered.clear();
    EXPECT_FALSE(pages.ChooseToDelete(settings, pending, choose(-1)));
    EXPECT_EQ(offered.first(), QStringList { S("Spare") });

    // Only the first of these takes effect. Page 1 is the open book's index page and page 3 is the
    // one named by the settings passed in, so both keep their files and rows.
    pages.Delete({ 4, S("Other") }, settings);
    pages.Delete({ 1, S("index") }, settings);
    pages.Delete({ 3, S("Pending") }, settings);
    EXPECT_FALSE(QFileInfo::exists(FixtureBook::PageFile(src, 4)));
    for (qint32 id : { 1, 2, 3 })
        EXPECT_TRUE(QFileInfo::exists(FixtureBook::PageFile(src, id))) << id;
    // Checks that the row went together with the file. Page 2 is left out of the query because no
    // deletion was asked for it.
    const auto rs
        = book->DB()->SQLSelect(QStringLiteral("SELECT id FROM FolderRefs WHERE id IN (1, 3, 4) ORDER BY id"));
    QList<qint64> rows;
    // A failed query leaves the list empty, so the comparison below fails instead of a null result
    // being used.
    for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext())
        rows.append(rs->IntegerField(QStringLiteral("id")));
    EXPECT_EQ(rows, (QList<qint64> { 1, 3 }));
}

TEST_F(IndexPagesTest, UseExistingPostsItsIdAndName)
{
    AddIndexPage(2, "Other");
    IndexPages pages(book.get(), model, prompts);
    // The id is posted first here, whereas CreateNew posts the name first. The settings take the
    // new name at once, before Apply.
    const std::optional<IndexPages::Choice> choice = pages.UseExisting({ 2, QStringLiteral("Other") }, *book, post);
    ASSERT_TRUE(choice);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts.at(0).second.toInt(), 2);
    EXPECT_EQ(book->IndexFileName, u"Other");
    // Apply sets the index id and moves the mark in the tree to row 2.
    ASSERT_TRUE(pages.Apply(*choice, *book));
    EXPECT_EQ(book->IndexFileID, 2);
    const auto rs = book->DB()->SQLSelect(QStringLiteral("SELECT id FROM FolderRefs WHERE isIndex = 1"));
    ASSERT_TRUE(rs && !rs->AtEnd());
    EXPECT_EQ(rs->IntegerField(QStringLiteral("id")), 2);
    // A row gone by the time of the save is told, and nothing changes.
    book->DB()->SQLExecute(QStringLiteral("DELETE FROM FolderRefs WHERE id = 2"));
    // The same choice is applied a second time, now without its row: the call returns false and
    // raises an alert.
    EXPECT_FALSE(pages.Apply(*choice, *book));
    EXPECT_EQ(prompts.alerts.value(0), u"There was an error finding the file reference.");
}

// Index page names whose home page would clash with a file the build writes (in any letter
// case, blanks dropped as the build drops them) are refused, with the build's alert.
TEST_F(IndexPagesTest, NamesTheBuildKeepsForItsOwnFilesAreRefused)
{
    // One call uses all three names: each refused name raises an alert and the name is asked for
    // again, until "Welcome" is accepted. The second alert shows "navindex", the name with its
    // blank already dropped.
    prompts.queuedTexts = { QStringLiteral("TOC"), QStringLiteral("nav index"), QStringLiteral("Welcome") };
    IndexPages(book.get(), model, prompts).CreateNew(*book, post);
    ASSERT_EQ(prompts.alerts.size(), 2);
    EXPECT_TRUE(prompts.alerts.at(0).startsWith(u"The home page cannot be called \"TOC\""));
    EXPECT_TRUE(prompts.alerts.at(1).startsWith(u"The home page cannot be called \"navindex\""));
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_EQ(posts.last().second.toString(), u"Welcome");
    // The settings passed in carry the accepted name without Apply having run.
    EXPECT_EQ(book->IndexFileName, u"Welcome");

    AddIndexPage(7, "Styles");
    posts.clear();
    // An existing page with such a name is refused outright: nothing is posted and the name stays
    // "Welcome". The count of 3 includes the two alerts from above.
    IndexPages(book.get(), model, prompts).UseExisting({ 7, QStringLiteral("Styles") }, *book, post);
    EXPECT_TRUE(posts.isEmpty());
    EXPECT_EQ(book->IndexFileName, u"Welcome");
    EXPECT_EQ(prompts.alerts.size(), 3);
}

} // namespace
