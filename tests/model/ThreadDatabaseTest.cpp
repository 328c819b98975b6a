#include "model/ThreadDatabase.h"

#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/ModelContext.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

class ThreadDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ctx.prompts = &ui;
        book = std::make_shared<BookSettings>();
        book->SrcFolder(dir.path());
        book->DBFileName = QStringLiteral("Thread Book");
        book->DBFile(book->GetDBFile());
        ASSERT_TRUE(DBManager::OpenDatabase(book.get(), ctx));
        ASSERT_TRUE(book->DB()->SQLExecute(
            QStringLiteral("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, dontIndex, isIndex, "
                           "directory) VALUES(1, 0, 0, 'Index', 0, 0, 1, 1)")));
        ctx.CurrentBook = book;
    }

    // How many descriptors of this process have the book's database file open.
    int OpenOnTheFile() const
    {
        const QString file = QFileInfo(book->DBFile()).canonicalFilePath();
        int count = 0;
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            count += fd.symLinkTarget() == file ? 1 : 0;
        return count;
    }

    QTemporaryDir dir;
    TestPrompts ui;
    ModelContext ctx;
    std::shared_ptr<BookSettings> book;
};

// A thread's connection is opened by its first read, so a thread that never reads the book opens
// none; once opened, the thread reads through it rather than the book's own.
TEST_F(ThreadDatabaseTest, OpensItsConnectionAtTheThreadsFirstRead)
{
    const int shared = OpenOnTheFile();
    ASSERT_GE(shared, 1);
    int beforeRead = -1;
    int afterRead = -1;
    bool ownConnection = false;
    bool rowRead = false;
    std::thread reader([&] {
        ThreadDatabase own(*book);
        beforeRead = OpenOnTheFile();
        Database* db = ProjectLoading::GetDB(ctx);
        ownConnection = db != nullptr && db != book->DB();
        const auto rows = db != nullptr ? db->SQLSelect(QStringLiteral("SELECT name FROM FolderRefs")) : nullptr;
        rowRead = rows && !rows->AtEnd() && rows->TextField(QStringLiteral("name")) == QStringLiteral("Index");
        afterRead = OpenOnTheFile();
        EXPECT_TRUE(own.Connected());
    });
    reader.join();
    EXPECT_EQ(beforeRead, shared);
    EXPECT_TRUE(ownConnection);
    EXPECT_TRUE(rowRead);
    EXPECT_GT(afterRead, shared);
    EXPECT_EQ(OpenOnTheFile(), shared);
    // Outside the thread's life, the book's own connection again.
    EXPECT_EQ(ProjectLoading::GetDB(ctx), book->DB());
}

} // namespace
