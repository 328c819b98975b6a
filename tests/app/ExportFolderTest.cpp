// The project window's build: started from the window, run on a worker thread, its questions
// answered on the window's thread, its progress in the window's display, stopped by Stop and by
// a quit.

#include "AppFixture.h"
#include "TestSupport.h"
#include "platform/PreferenceKeys.h"

#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Preferences.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "windows/project/BuildRunner.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/ProgressDisplay.h"
#include "windows/project/PromptRelay.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The question before the destination is emptied names the folder and what goes to the Trash:
// here the earlier build's page, which no build of the sample wrote.
bool IsEmptyingQuestion(const QString& message)
{
    return message.startsWith(QStringLiteral("Quillory needs to move 1 file in the destination folder \""))
        && message.contains(QStringLiteral("to the Trash: \"earlier.html\"."));
}

qsizetype EmptyingQuestions(const QStringList& asked)
{
    return std::count_if(asked.cbegin(), asked.cend(), IsEmptyingQuestion);
}

class ExportFolderTest : public AppFixture {
protected:
    // A copy of the sample book whose site goes to a folder beside it, which holds one file of an
    // earlier build.
    void SetUp() override
    {
        AppFixture::SetUp();
        MakeSample();
    }

    void MakeSample()
    {
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("sample"));
        QDir(copy).removeRecursively();
        QDir(QDir(dir.path()).filePath(QStringLiteral("site"))).removeRecursively();
        ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), copy));
        sample = QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i"));
        site = QDir(dir.path()).filePath(QStringLiteral("site"));
        ASSERT_TRUE(QDir().mkpath(site));
        QFile earlier(QDir(site).filePath(QStringLiteral("earlier.html")));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("<p>an earlier build</p>");
        earlier.close();
        BookSettings settings(sample);
        ModelContext context;
        ASSERT_TRUE(settings.Read(context));
        settings.DestFolder(site);
        ASSERT_TRUE(settings.Write(context));
    }

    void StartWithSample()
    {
        StartApp({ sample });
        ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    }

    bool Built() const { return QFileInfo::exists(QDir(site).filePath(QStringLiteral("html/100000.html"))); }
    bool EarlierKept() const { return QFileInfo::exists(QDir(site).filePath(QStringLiteral("earlier.html"))); }
    bool WaitForEnd()
    {
        return QTest::qWaitFor([this] { return !Main().Building(); }, 30000);
    }

    // Waits, without running the event loop, until the worker waits for an answer that this
    // thread has not yet been asked.
    bool WorkerWaitsForAnswer()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Main().Builder().Relay().Waiting()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    QString sample;
    QString site;
};

TEST_F(ExportFolderTest, ExportReturnsAtOnceAndTheWorkersQuestionIsAnsweredOnTheWindowsThread)
{
    StartWithSample();
    QThread* windowThread = QThread::currentThread();
    QList<QThread*> askedOn;
    // Yes to emptying the destination; every message acknowledged.
    appPrompts.onAsk = [&](const QString&) { askedOn.append(QThread::currentThread()); };
    // The event loop runs while the book builds.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&ticks] { ++ticks; });
    ticker.start(0);
    QSignalSpy running(&Main().Builder(), &BuildRunner::RunningChanged);

    Main().ExportFolder(false);
    // The worker's first question waits for this thread, so the build cannot have ended yet.
    EXPECT_TRUE(Main().Building());
    EXPECT_TRUE(appPrompts.asked.isEmpty());
    ASSERT_TRUE(WaitForEnd());

    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(Built());
    EXPECT_FALSE(EarlierKept());
    ASSERT_GE(appPrompts.asked.size(), 2);
    EXPECT_TRUE(IsEmptyingQuestion(appPrompts.asked.first())) << appPrompts.asked.first().toStdString();
    EXPECT_EQ(appPrompts.asked.last(), QStringLiteral("Export complete"));
    for (QThread* thread : askedOn)
        EXPECT_EQ(thread, windowThread);
    ASSERT_EQ(running.size(), 2);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_FALSE(running.at(1).at(0).toBool());
}

TEST_F(ExportFolderTest, ProgressArrivesInTheDisplayAndEndsHidden)
{
    StartWithSample();
    QProgressBar* bar = Main().progressDisplay()->bar();
    QLabel* info = Main().progressDisplay()->info();
    // Each value the bar takes, with the message beside it and the thread that set it.
    struct Seen {
        QString message;
        int value;
        int maximum;
    };
    QList<Seen> seen;
    bool offThread = false;
    bool pictured = false;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
        offThread = offThread || QThread::currentThread() != bar->thread();
        seen.append({ info->text(), value, bar->maximum() });
        // The picture is taken once the bar has been drawn, while it still shows.
        if (!pictured && value * 3 >= bar->maximum()) {
            QMetaObject::invokeMethod(
                bar,
                [&] {
                    if (!pictured && bar->isVisible() && bar->maximum() > 0) {
                        pictured = true;
                        SavePicture(&Main(), QStringLiteral("winMain-building"));
                    }
                },
                Qt::QueuedConnection);
        }
    });
    bool stopShown = false;
    appPrompts.onAsk
        = [&](const QString&) { stopShown = stopShown || Main().progressDisplay()->stopButton()->isVisible(); };
    Main().show();
    Main().ExportFolder(false);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(Built());

    EXPECT_FALSE(offThread);
    EXPECT_TRUE(stopShown);
    ASSERT_FALSE(seen.isEmpty());
    // Within one measured phase the bar only moves forward, and it gets somewhere.
    int furthest = 0;
    for (qsizetype i = 1; i < seen.size(); ++i) {
        if (seen[i].message == seen[i - 1].message && seen[i].maximum == seen[i - 1].maximum && seen[i].maximum > 0) {
            EXPECT_GE(seen[i].value, seen[i - 1].value) << seen[i].message.toStdString();
        }
        furthest = std::max(furthest, seen[i].value);
    }
    EXPECT_GT(furthest, 0);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(info->text().isEmpty());
    EXPECT_FALSE(Main().progressDisplay()->stopButton()->isVisible());
}

TEST_F(ExportFolderTest, WhileBuildingTheBookCommandsAreOffAndComeBackAfter)
{
    StartWithSample();
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    QStringList seenDuring;
    appPrompts.onAsk = [&](const QString& message) {
        if (IsEmptyingQuestion(message)) {
            bar->Refresh();
            for (const char* name : { "FileExport", "FileOpenHelpBook", "FileClose", "BatchSaveAllToRTFFile" }) {
                if (bar->Action(QString::fromLatin1(name))->isEnabled())
                    seenDuring.append(QString::fromLatin1(name));
            }
            if (Main().filesCont()->isEnabled())
                seenDuring.append(QStringLiteral("filesCont"));
            if (!bar->Action(QStringLiteral("FileQuit"))->isEnabled())
                seenDuring.append(QStringLiteral("FileQuit off"));
            // A second build is refused while one runs, and so is another book.
            Main().ExportFolder(false);
            Main().HandleOpenFile(book, false);
        }
    };
    Main().ExportFolder(false);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(seenDuring.isEmpty()) << seenDuring.join(u' ').toStdString();
    EXPECT_EQ(EmptyingQuestions(appPrompts.asked), 1);
    EXPECT_TRUE(Built());
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);
    bar->Refresh();
    EXPECT_TRUE(bar->Action(QStringLiteral("FileExport"))->isEnabled());
    EXPECT_TRUE(Main().filesCont()->isEnabled());
}

TEST_F(ExportFolderTest, StopAnswersTheWaitingQuestionNoAndBuildsNothing)
{
    StartWithSample();
    Main().ExportFolder(false);
    ASSERT_TRUE(WorkerWaitsForAnswer());
    QTest::mouseClick(Main().progressDisplay()->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForEnd());
    // The question was never shown: Stop answered it.
    EXPECT_EQ(EmptyingQuestions(appPrompts.asked), 0);
    EXPECT_FALSE(Built());
    EXPECT_TRUE(EarlierKept());
    EXPECT_TRUE(Main().filesCont()->isEnabled());
}

TEST_F(ExportFolderTest, QuitDuringABuildWaitsForTheWorkerThenQuits)
{
    StartWithSample();
    Main().ExportFolder(false);
    ASSERT_TRUE(WorkerWaitsForAnswer());
    // File > Quit: the build stops first and the quit goes on once the worker has ended.
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileQuit"), -1));
    EXPECT_FALSE(app->QuitInited);
    EXPECT_TRUE(Main().Building());
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->QuitInited; }, 30000));
    EXPECT_EQ(EmptyingQuestions(appPrompts.asked), 0);
    EXPECT_TRUE(EarlierKept());
    EXPECT_FALSE(Built());
    // Quit keeps the book for the next start.
    EXPECT_FALSE(Preferences::StringValue(PreferenceKeys::kLastFileOpened, QString()).isEmpty());
}

TEST_F(ExportFolderTest, ClosingTheWindowDuringABuildAsksOnceAndQuitsAfterIt)
{
    StartWithSample();
    QPointer<winMain> window = app->MainWin;
    window->show();
    window->ExportFolder(false);
    ASSERT_TRUE(WorkerWaitsForAnswer());
    // Yes to "Quit?"; the build's question is never shown.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return app->QuitInited; }, 30000));
    EXPECT_EQ(appPrompts.asked, QStringList { QStringLiteral("Quit?") });
    EXPECT_TRUE(EarlierKept());
    EXPECT_TRUE(window == nullptr || !window->isVisible());
}

TEST_F(ExportFolderTest, WithoutABookNothingStarts)
{
    // No book selected: a beep only.
    StartApp();
    Main().ExportFolder(false);
    EXPECT_FALSE(Main().Building());
    EXPECT_TRUE(appPrompts.asked.isEmpty());
    // A book whose database is damaged is told once when it opens, before its settings window
    // opens, and no build starts.
    BookSettings settings(book);
    ModelContext context;
    ASSERT_TRUE(settings.Read(context));
    ASSERT_TRUE(TestSupport::WriteFile(settings.GetDBFile(), "not a database"));
    Main().HandleOpenFile(book, false);
    Main().ExportFolder(false);
    EXPECT_FALSE(Main().Building());
    ASSERT_FALSE(appPrompts.asked.isEmpty());
    EXPECT_TRUE(appPrompts.asked.first().startsWith(QStringLiteral("The index database \"")
        + QDir::toNativeSeparators(settings.GetDBFile())
        + QStringLiteral("\" cannot be read: file is not a database.")))
        << appPrompts.asked.join(u'\n').toStdString();
    EXPECT_EQ(appPrompts.asked.filter(QStringLiteral("cannot be read")).size(), 1);
    EXPECT_NE(app->SettingsWindow, nullptr);
}

TEST_F(ExportFolderTest, SaveAllToRTFFileWritesTheBookOnAWorkerToo)
{
    StartWithSample();
    appPrompts.saveFileAnswer = QDir(dir.path()).filePath(QStringLiteral("book.rtf"));
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("BatchSaveAllToRTFFile"), -1));
    EXPECT_TRUE(Main().Building());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_GT(QFileInfo(appPrompts.saveFileAnswer).size(), 0);
    // The application's library here holds none of the sample's placeholders: each is named
    // before the end.
    ASSERT_EQ(appPrompts.asked.size(), 2) << appPrompts.asked.join(u'\n').toStdString();
    EXPECT_EQ(appPrompts.asked.first(), QStringLiteral("Save RTF as..."));
    QStringList lines = appPrompts.asked.last().split(u'\n');
    EXPECT_EQ(lines.takeLast(), QStringLiteral("Done saving to RTF file."));
    EXPECT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(line.contains(QStringLiteral(", which the library does not hold, was written as empty text in ")))
            << line.toStdString();
}

TEST_F(ExportFolderTest, TheApplicationGoingAwayDuringABuildStopsTheWorker)
{
    StartWithSample();
    Main().ExportFolder(false);
    ASSERT_TRUE(WorkerWaitsForAnswer());
    StopApp();
    EXPECT_TRUE(EarlierKept());
}

// A colleague's commit adds a page to the book, and in the second case also sends its site to
// another folder; the writer pulls it while the book is open. Export asks, reads the book again
// and builds it as its files now hold it, never the book read before the pull.
TEST_F(ExportFolderTest, AnExportAfterAPullBuildsTheBookAsItsFilesNowHoldIt)
{
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    const auto git = [&run](const QString& folder, const QStringList& arguments) {
        run(QStringLiteral("git"),
            QStringList { QStringLiteral("-C"), folder, QStringLiteral("-c"), QStringLiteral("user.name=Writer"),
                QStringLiteral("-c"), QStringLiteral("user.email=writer@example.org") }
                + arguments);
    };
    const QString bookFolder = QFileInfo(sample).absolutePath();
    const QString colleague = QDir(dir.path()).filePath(QStringLiteral("colleague"));
    const QString otherSite = QDir(dir.path()).filePath(QStringLiteral("other site"));
    const QString newPage = QStringLiteral("html/900001.html");
    for (const bool moveSite : { false, true }) {
        SCOPED_TRACE(moveSite);
        MakeSample();
        QDir(colleague).removeRecursively();
        QDir(otherSite).removeRecursively();
        git(bookFolder, { QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main") });
        git(bookFolder, { QStringLiteral("add"), QStringLiteral("-A") });
        git(bookFolder,
            { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("book") });
        run(QStringLiteral("git"), { QStringLiteral("clone"), QStringLiteral("-q"), bookFolder, colleague });
        run(QStringLiteral("sqlite3"),
            { QDir(colleague).filePath(QStringLiteral("pages/Quillory_Sample_Book.zodb")),
                QStringLiteral("INSERT INTO FolderRefs(id, ParentID, sortOrder, name, checked, dontIndex, isIndex, "
                               "directory) VALUES(900001, 1, 99, 'From Main', 0, 0, 0, 0)") });
        ASSERT_TRUE(QFile::copy(QDir(colleague).filePath(QStringLiteral("pages/100001.xml")),
            QDir(colleague).filePath(QStringLiteral("pages/900001.xml"))));
        if (moveSite) {
            BookSettings theirs(QDir(colleague).filePath(QFileInfo(sample).fileName()));
            ModelContext context;
            ASSERT_TRUE(theirs.Read(context));
            ASSERT_TRUE(QDir().mkpath(otherSite));
            theirs.DestFolder(otherSite);
            ASSERT_TRUE(theirs.Write(context));
        }
        git(colleague, { QStringLiteral("add"), QStringLiteral("-A") });
        git(colleague,
            { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("theirs") });

        StartWithSample();
        git(bookFolder,
            { QStringLiteral("pull"), QStringLiteral("-q"), QStringLiteral("--ff-only"), colleague,
                QStringLiteral("main") });
        appPrompts.asked.clear();
        appPrompts.buttonAlerts.clear();
        Main().ExportFolder(false);
        ASSERT_TRUE(WaitForEnd());
        ASSERT_GE(appPrompts.buttonAlerts.size(), 1);
        EXPECT_TRUE(
            appPrompts.buttonAlerts[0].message.contains(QStringLiteral("was changed on disk by another program")))
            << appPrompts.buttonAlerts[0].message.toStdString();
        EXPECT_EQ(appPrompts.buttonAlerts[0].captions[0], QStringLiteral("Read Again"));
        const QString builtIn = moveSite ? otherSite : site;
        EXPECT_TRUE(QFileInfo::exists(QDir(builtIn).filePath(newPage))) << appPrompts.asked.join(u'|').toStdString();
        EXPECT_TRUE(QFileInfo::exists(QDir(builtIn).filePath(QStringLiteral("html/100000.html"))));
        if (moveSite) {
            EXPECT_FALSE(QFileInfo::exists(QDir(site).filePath(QStringLiteral("html/100000.html"))));
        }
        EXPECT_EQ(appPrompts.asked.last(), QStringLiteral("Export complete"));
        ASSERT_NE(Main().GetRefFromID(900001), nullptr);
        StopApp();
    }
}

// The settings file is written over while the build runs (at the worker's question about the
// destination): the build ends without saying it is complete, and says what changed.
TEST_F(ExportFolderTest, ABookChangedOnDiskDuringTheBuildIsNotCalledComplete)
{
    StartWithSample();
    appPrompts.onAsk = [this](const QString& message) {
        if (IsEmptyingQuestion(message)) {
            ASSERT_TRUE(TestSupport::WriteFile(sample, TestSupport::ReadFile(sample) + "\n"));
        }
    };
    Main().ExportFolder(false);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(Built());
    EXPECT_FALSE(appPrompts.asked.contains(QStringLiteral("Export complete")))
        << appPrompts.asked.join(u'|').toStdString();
    EXPECT_EQ(appPrompts.alerts
                  .filter(QStringLiteral("was changed on disk by another program while it was being "
                                         "exported: its settings file."))
                  .size(),
        1)
        << appPrompts.alerts.join(u'|').toStdString();
}

} // namespace
