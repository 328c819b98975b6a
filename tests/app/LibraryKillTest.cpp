// Library edits outlive the process: an item stored with its editor's OK is in the library file
// when the process is killed right after, and a termination request quits as File > Quit does.
// The application runs in a child process (this test program, running only the child test) that
// stores the item and waits to be ended; the test then starts the application again on the same
// preferences and support folder.

#include "../ui/DialogTestSupport.h"
#include "AppFixture.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "ui/MenuCommands.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

const char kChildHome[] = "QUILLORY_LIBRARY_CHILD_HOME";
const QByteArray kStored = "library item stored";

void UseHome(const QString& home)
{
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral("data")).toUtf8());
}

class LibraryKillChild : public AppFixture { };

// Run only in the child: stores the placeholder "Killed" through the palette's editor, says so,
// and runs until the process is ended.
TEST_F(LibraryKillChild, StoresAPlaceholderAndRuns)
{
    const QString home = qEnvironmentVariable(kChildHome);
    if (home.isEmpty())
        GTEST_SKIP() << "the child of LibraryKillTest";
    UseHome(home);
    StartApp();
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        QTest::keyClicks(dialog->KeyField(), QStringLiteral("Killed"));
        QTest::keyClicks(dialog->TextField(), QStringLiteral("Still here"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Killed")));
    std::printf("%s\n", kStored.constData());
    std::fflush(stdout);
    QApplication::exec();
    EXPECT_TRUE(app->QuitInited);
}

class LibraryKillTest : public AppFixture { };

TEST_F(LibraryKillTest, AnItemStoredWithOKOutlivesAKillAndATerminationQuits)
{
    for (const int signal : { SIGKILL, SIGTERM }) {
        SCOPED_TRACE(signal);
        const QString home = dir.filePath(QStringLiteral("home-") + QString::number(signal));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/tmp")));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildHome), home);
        // What the child leaves when it is killed stays inside the test's folder.
        environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
            { QStringLiteral("--gtest_filter=LibraryKillChild.StoresAPlaceholderAndRuns") });
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        while (!output.contains(kStored) && child.waitForReadyRead(30000))
            output += child.readAll();
        ASSERT_TRUE(output.contains(kStored)) << output.toStdString();

        ASSERT_EQ(::kill(pid_t(child.processId()), signal), 0);
        ASSERT_TRUE(child.waitForFinished(30000));
        output += child.readAll();
        if (signal == SIGTERM) {
            // Ended by its own quit, not by the signal.
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        }

        UseHome(home);
        StartApp();
        ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Killed")));
        EXPECT_EQ(
            app->Library()->PlaceholderDict.Value(QStringLiteral("Killed"))->FullText(), QStringLiteral("Still here"));
        StopApp();
    }
}

} // namespace
