// Check All Pages without its window: every page of a small book read with the checks the page
// editor makes, and what the report and the unreadable-pages alert are given.

#include "model/BatchPageCheck.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "rtf/PageCheckHooks.h"

#include "CheckedBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

class BatchPageCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settingsFile = FixtureBook::MakeProjectBook(dir.path(), QStringLiteral("Guide"));
        ASSERT_NO_FATAL_FAILURE(CheckedBook::AddProblems(settingsFile));
        book = std::make_shared<BookSettings>(settingsFile);
        context.prompts = &prompts;
        ASSERT_TRUE(book->Read(context));
        book->DBFile(book->GetDBFile());
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), context));
        context.CurrentBook = book;
        context.SourceFolder = book->SrcFolder();
        FolderRefPtr root;
        ASSERT_NO_FATAL_FAILURE(FixtureBook::LoadTree(*book, context, book->IndexFileName, root));
        library->PlaceholderDict.SetValue(CheckedBook::kDefinedPlaceholder,
            std::make_shared<GlossaryEntry>(CheckedBook::kDefinedPlaceholder, QStringLiteral("Example Ltd.")));
    }

    QStringList LinkRows() const
    {
        QStringList rows;
        for (auto rs
             = book->DB()->SQLSelect(QStringLiteral("SELECT PageID, LinkText, LinkID FROM LinksTable ORDER BY id"));
             rs != nullptr && !rs->AtEnd(); rs->MoveNext())
            rows.append(rs->TextField(1) + u'|' + rs->TextField(2) + u'|' + rs->TextField(3));
        return rows;
    }

    // The files of the source folder with their bytes.
    QStringList SourceFiles() const
    {
        QStringList files;
        const QDir source(context.SourceFolder);
        for (const QString& name : source.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files.append(name + u'=' + QString::fromLatin1(TestSupport::ReadFile(source.filePath(name)).toHex()));
        return files;
    }

    QTemporaryDir dir;
    QString settingsFile;
    TestPrompts prompts;
    ModelContext context;
    std::shared_ptr<BookSettings> book;
    std::shared_ptr<LibraryStore> library = std::make_shared<LibraryStore>();
};

TEST_F(BatchPageCheckTest, ListsEachPagesProblemsInTreeOrderAndTheUnreadablePages)
{
    const QStringList linksBefore = LinkRows();
    const QStringList filesBefore = SourceFiles();
    TestProgress progress;

    const BatchPageCheck::Result result
        = BatchPageCheck::CheckAllPages(context, PageCheckHooks::For(context, library), &progress);

    QStringList rows;
    QStringList keys;
    for (const auto& [key, text] : result.items) {
        keys.append(key);
        rows += text.split(u'\n');
        rows.append(QString());
    }
    EXPECT_EQ(keys, QStringList({ QStringLiteral("100001"), QStringLiteral("100005") }));
    EXPECT_EQ(rows, CheckedBook::ReportRows());
    EXPECT_EQ(result.unreadable, QStringList { CheckedBook::kUnreadable });
    // The check only reads: the row of the link to the deleted page stays, and no file changes.
    EXPECT_EQ(LinkRows(), linksBefore);
    EXPECT_EQ(SourceFiles(), filesBefore);
    EXPECT_TRUE(prompts.asked.isEmpty());

    // "Checking..." for every node, the one without a file too, then the display ends.
    ASSERT_EQ(progress.reports.size(), 9);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(progress.reports.at(i).step, QStringLiteral("Checking..."));
        EXPECT_EQ(progress.reports.at(i).done, i);
        EXPECT_EQ(progress.reports.at(i).total, 7);
    }
    EXPECT_TRUE(progress.reports.last().step.isEmpty());

    // A second run finds the same: nothing was taken away by the first.
    const BatchPageCheck::Result again
        = BatchPageCheck::CheckAllPages(context, PageCheckHooks::For(context, library), nullptr);
    ASSERT_EQ(again.items.size(), result.items.size());
    EXPECT_EQ(again.items.front().second, result.items.front().second);
}

// What the page reader would tell mid-run (a file it refuses, bytes it leaves out) is told once, at
// the end; a quick style the library lacks is named with its page, as a missing placeholder is.
TEST_F(BatchPageCheckTest, ToldOnceAtTheEndWithMissingQuickStyles)
{
    const QString source = context.SourceFolder;
    auto known = std::make_shared<StyleDef>();
    known->StyleName = QStringLiteral("Note");
    known->Bold = true;
    library->SetQuickStyle(QStringLiteral("Note"), known);
    CheckedBook::WritePage(source, 100002, QStringLiteral("Setup"),
        QStringLiteral("[[style=\"Warning\"]]Hot[[/style]] [[style=\"note\"]]ok[[/style]] "
                       "[[STYLE=\"Warning\"]]again[[/style]] [[style=\"Gone\"]]x[[/style]]"));
    // Bytes that are not UTF-8, and a control byte XML forbids.
    const QString about = FixtureBook::PageFile(source, 100006);
    ASSERT_TRUE(TestSupport::WriteFile(about,
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root ZOVFileVersion=\"5\" title=\"About\">"
                   "<rtfData><![CDATA[{\\rtf1 caf\xe9}]]></rtfData></root>")));
    const QString open = FixtureBook::PageFile(source, 100005);
    QByteArray openBytes = TestSupport::ReadFile(open);
    const qsizetype cdata = openBytes.indexOf("[[IMAGELINK]]");
    ASSERT_GT(cdata, 0);
    openBytes.insert(cdata, '\x01');
    ASSERT_TRUE(TestSupport::WriteFile(open, openBytes));

    const BatchPageCheck::Result result
        = BatchPageCheck::CheckAllPages(context, PageCheckHooks::For(context, library), nullptr);

    EXPECT_TRUE(prompts.asked.isEmpty()) << prompts.asked.join(u'\n').toStdString();
    ASSERT_EQ(result.unreadable.size(), 1);
    EXPECT_TRUE(result.unreadable.first().startsWith(CheckedBook::kUnreadable + QStringLiteral(": The file ")))
        << result.unreadable.first().toStdString();
    EXPECT_TRUE(result.unreadable.first().contains(QStringLiteral("not text in its encoding")))
        << result.unreadable.first().toStdString();
    std::map<QString, QString> byId(result.items.begin(), result.items.end());
    EXPECT_EQ(byId[QStringLiteral("100002")],
        QStringLiteral(
            "File ID: Page ID: 100002 \u2014 Setup\nMissing quick style: Warning\nMissing quick style: Gone"));
    EXPECT_EQ(byId[QStringLiteral("100005")],
        QStringLiteral("File ID: Page ID: 100005 \u2014 Open\nMissing image: open.png\nThe page file holds bytes that "
                       "XML forbids; they were left out of what was read."));
}

TEST_F(BatchPageCheckTest, AHeadingOfAnIdTheTreeLacksSaysMissing)
{
    EXPECT_EQ(BatchPageCheck::Heading(100001, context), QStringLiteral("File ID: Page ID: 100001 \u2014 Install"));
    EXPECT_EQ(BatchPageCheck::Heading(4242, context), QStringLiteral("File ID: (Missing)"));
}

} // namespace
