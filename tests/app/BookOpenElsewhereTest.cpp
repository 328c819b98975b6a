// A book that another Quillory process holds open, as from another desktop login with a runtime
// folder of its own: opening it here says which process holds it and where, and opens it only
// when the writer says so. The mark leaves nothing in the book's folder and goes with its process.

#include "AppFixture.h"
#include "TestSupport.h"
#include "windows/project/FilesListContainer.h"

#include <QDirIterator>
#include <QProcess>
#include <QSysInfo>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

const char kChildBook[] = "QUILLORY_HOLDING_CHILD_BOOK";
const QByteArray kHeld = "book held open";

class BookHoldChild : public AppFixture { };

// Run only in the child: opens the parent's book, says so, and runs until it is killed.
TEST_F(BookHoldChild, OpensTheBookAndRuns)
{
    const QString held = qEnvironmentVariable(kChildBook);
    if (held.isEmpty())
        GTEST_SKIP() << "the child of BookOpenElsewhereTest";
    StartApp({ held });
    ASSERT_TRUE(Main().HasBook());
    std::printf("%s\n", kHeld.constData());
    std::fflush(stdout);
    QApplication::exec();
}

class BookOpenElsewhereTest : public AppFixture {
protected:
    // Every path below the book's folder.
    QStringList BookFolderFiles() const
    {
        QStringList files;
        const QString folder = QFileInfo(book).absolutePath();
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
    bool Listed()
    {
        for (int row = 0; row < Main().filesCont()->RowCount(); ++row) {
            if (QFileInfo(Main().filesCont()->RowFile(row)) == QFileInfo(book))
                return true;
        }
        return false;
    }
};

TEST_F(BookOpenElsewhereTest, TheWriterIsToldWhoHoldsItAndOpensItOnlyWhenTheySaySo)
{
    // Another login: its own runtime, configuration and data folders.
    const QString login = dir.filePath(QStringLiteral("other-login"));
    ASSERT_TRUE(QDir().mkpath(login + QStringLiteral("/runtime")));
    ASSERT_EQ(::chmod(QFile::encodeName(login + QStringLiteral("/runtime")).constData(), 0700), 0);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildBook), book);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), login + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("HOME"), login);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
        { QStringLiteral("--gtest_filter=BookHoldChild.OpensTheBookAndRuns") });
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    while (!output.contains(kHeld) && child.waitForReadyRead(60000))
        output += child.readAll();
    ASSERT_TRUE(output.contains(kHeld)) << output.toStdString();
    const QStringList filesBefore = BookFolderFiles();

    StartApp();
    const auto open = [this](qint32 answer) {
        appPrompts.buttonAlerts.clear();
        appPrompts.queuedButtons = { answer };
        Main().HandleOpenFile(book, false);
    };
    open(UserPrompts::kActionButton);
    ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
    const auto& question = appPrompts.buttonAlerts[0];
    EXPECT_TRUE(question.message.contains(QStringLiteral("\"Test Book.zo5i\" is open in another Quillory: process ")
        + QString::number(child.processId()) + QStringLiteral(" on the computer \"") + QSysInfo::machineHostName()
        + u'"'))
        << question.message.toStdString();
    EXPECT_EQ(
        question.captions, (QStringList { QStringLiteral("Don't Open"), QString(), QStringLiteral("Open Anyway") }));
    // Don't Open, the answer that Return gives: the book is not listed here.
    EXPECT_FALSE(Listed());
    EXPECT_FALSE(Main().HasBook());

    open(UserPrompts::kAlternateButton);
    EXPECT_EQ(appPrompts.buttonAlerts.size(), 1);
    EXPECT_TRUE(Listed());
    EXPECT_TRUE(Main().HasBook());
    StopApp();

    // The holder dies without a word: its mark goes with it.
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(30000));
    StartApp();
    open(UserPrompts::kActionButton);
    EXPECT_TRUE(appPrompts.buttonAlerts.isEmpty()) << appPrompts.buttonAlerts[0].message.toStdString();
    EXPECT_TRUE(Listed());
    EXPECT_EQ(BookFolderFiles(), filesBefore);
}

} // namespace
