/*
 * Runs export jobs on a worker thread over a temporary copy of a sample book and checks what comes
 * back to the thread that started them. The fixture loads the book, a test starts a job and then
 * keeps the event loop turning until the runner is idle, and only then are results, files and
 * recorded messages compared. Recording prompts and a recording progress display take the place of
 * the windows, while the job's own callbacks run on the worker. Tests that must act in the middle
 * of a build hold the worker inside a step callback with a pair of atomic flags. The last two
 * tests need no book: they cover saving open editors before an export and the menu state during a
 * job.
 */
#include "windows/project/BuildRunner.h"

#include "TestPrompts.h"
#include "TestSupport.h"
#include "export/BookBuild.h"
#include "export/ExportToHTML.h"
#include "model/BookFontUpdate.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "windows/project/PromptRelay.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Records the reports that reach the display, with the thread each arrived on.
class RecordingProgress final : public Progress {
public:
    QStringList steps;
    QList<QThread*> threads;
    void ShowProgress(const QString& step, qint64, qint64, const QString&) override
    {
        // Both lists grow together, so threads[i] is the thread that delivered steps[i]. They have
        // no lock; the tests read them after the job has ended.
        steps.append(step);
        threads.append(QThread::currentThread());
    }
};

// A copy of the sample book, loaded as the project window loads it, building into a folder
// beside it.
class BuildRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests damage the book on purpose, deleting a picture or truncating a page, so each one
        // works on its own copy.
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("sample"));
        ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), copy));
        site = QDir(dir.path()).filePath(QStringLiteral("site"));
        ASSERT_TRUE(QDir().mkpath(site));
        book = std::make_shared<BookSettings>(QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")));
        // Set before Read, which takes the context. This is also the pointer that the tests expect
        // to find again once a build is over.
        context.prompts = &prompts;
        ASSERT_TRUE(book->Read(context));
        // Set after Read, so that the temporary folder is the destination in force whatever the
        // book's own settings hold.
        book->DestFolder(site);
        ASSERT_TRUE(BookBuild::LoadPageTree(context, list, book));
    }

    // The parameters carry plain pointers to the fixture's book and context and share no
    // ownership. A test therefore has to see its job end before the fixture goes away.
    BuildBookParams Params()
    {
        BuildBookParams params;
        params.book = book.get();
        params.model = &context;
        return params;
    }
    bool WaitForEnd()
    {
        // qWaitFor handles this thread's events while it polls, and the worker's reports need that
        // to arrive here; a plain sleep would hold them up. The result is false if the job still
        // runs after 30000 ms.
        return QTest::qWaitFor([this] { return !runner.Running(); }, 30000);
    }
    // One page's file is taken as the sign of an export. It shows that this page was written, not
    // that the whole book was.
    bool Built() const { return QFileInfo::exists(QDir(site).filePath(QStringLiteral("html/100000.html"))); }

    // Members are destroyed in reverse order: the runner goes first, while the prompts and
    // progress it was built with still exist, and the folder is removed last.
    QTemporaryDir dir;
    QString site;
    TestPrompts prompts;
    RecordingProgress progress;
    ModelContext context;
    HierList list { &context };
    std::shared_ptr<BookSettings> book;
    BuildRunner runner { prompts, progress };
};

TEST_F(BuildRunnerTest, TheBuildRunsOnAWorkerAndEverythingComesBackToThisThread)
{
    ExportToHTMLResult result;
    // The connection lasts as long as the runner but writes to a local, so the build has to end
    // before the test body returns.
    QObject::connect(
        &runner, &BuildRunner::BuildFinished, &runner, [&result](const ExportToHTMLResult& r) { result = r; });
    QThread* workerThread = nullptr;
    BuildBookParams params = Params();
    // Unlike the progress display, onStep is called directly on the worker. The pointer it writes
    // is read only after the wait below.
    params.onStep = [&workerThread](const QString&) { workerThread = QThread::currentThread(); };
    ASSERT_TRUE(runner.StartBuild(params));
    // While it runs the book's own questions go through the relay.
    EXPECT_EQ(context.prompts, &runner.Relay());
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
    EXPECT_TRUE(Built());
    EXPECT_EQ(context.prompts, &prompts);
    // Without this check, a callback that was never called would leave null, and the comparison
    // after it would pass for nothing.
    ASSERT_NE(workerThread, nullptr);
    EXPECT_NE(workerThread, QThread::currentThread());
    // An empty list would let the loop below pass without checking anything, and last() needs at
    // least one entry.
    ASSERT_FALSE(progress.steps.isEmpty());
    for (QThread* thread : progress.threads)
        EXPECT_EQ(thread, QThread::currentThread());
    // The display is ended.
    EXPECT_TRUE(progress.steps.last().isEmpty());
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();
    // The closing message arrives as a question, not an alert, which is why the alerts can be
    // empty after a successful build.
    EXPECT_EQ(prompts.questions.last(), QStringLiteral("Export complete"));
}

TEST_F(BuildRunnerTest, TheBuildsReportIsShownAsAMessage)
{
    // Only the file goes; the book still refers to the picture, so the build has something to
    // report.
    ASSERT_TRUE(QFile::remove(QDir(book->ImageFolder).filePath(QStringLiteral("figure-003.png"))));
    ASSERT_TRUE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
    ASSERT_EQ(prompts.alerts.size(), 1) << prompts.alerts.join(u'|').toStdString();
    EXPECT_TRUE(prompts.alerts.first().contains(
        QStringLiteral("The image \"figure-003.png\" is missing from the book's images folder.")));
    // This picture is still in the folder, so naming it would mean that the report lists more than
    // what is missing.
    EXPECT_FALSE(prompts.alerts.first().contains(QStringLiteral("figure-002.png")));
}

TEST_F(BuildRunnerTest, CancelMidBuildStopsAtTheNextStep)
{
    ExportToHTMLResult result;
    QObject::connect(
        &runner, &BuildRunner::BuildFinished, &runner, [&result](const ExportToHTMLResult& r) { result = r; });
    // The two flags form a handshake: the worker raises inStep and waits, this thread cancels and
    // then raises cancelled to let it go.
    std::atomic_bool inStep { false };
    std::atomic_bool cancelled { false };
    QStringList steps;
    BuildBookParams params = Params();
    // The worker holds at its first step until this thread has cancelled.
    params.onStep = [&](const QString& step) {
        steps.append(step);
        // Only the first step holds the worker. Later ones are just recorded, to show how far the
        // build went if the status is wrong.
        if (steps.size() > 1)
            return;
        inStep.store(true);
        while (!cancelled.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    ASSERT_TRUE(runner.StartBuild(params));
    ASSERT_TRUE(QTest::qWaitFor([&inStep] { return inStep.load(); }, 10000));
    // Cancel has to come before the flag is raised. The other way round, the worker could leave
    // its step and move on before the cancel was known.
    runner.Cancel();
    cancelled.store(true);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(result.status, ExportToHTMLResult::Status::Cancelled) << steps.join(u'|').toStdString();
    EXPECT_FALSE(Built());
    EXPECT_FALSE(prompts.questions.contains(QStringLiteral("Export complete")));

    // The next build starts afresh.
    ASSERT_TRUE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
    // The connection made at the top is still in place, so result now holds the second build's
    // outcome.
    EXPECT_EQ(result.status, ExportToHTMLResult::Status::Built);
}

// A cancel after the destination was emptied says what the build left there and that the next
// Export writes the book whole, which it does.
TEST_F(BuildRunnerTest, ACancelAfterTheEmptyingSaysWhatItLeft)
{
    ExportToHTMLResult result;
    QObject::connect(
        &runner, &BuildRunner::BuildFinished, &runner, [&result](const ExportToHTMLResult& r) { result = r; });
    // A complete first build fills the destination, so that the second has something to empty, and
    // supplies the path of the home page.
    ASSERT_TRUE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
    const QString home = result.homePage;
    ASSERT_TRUE(QFileInfo::exists(home)) << home.toStdString();
    std::atomic_bool inStep { false };
    std::atomic_bool cancelled { false };
    BuildBookParams params = Params();
    // The worker holds as it starts on the pages until this thread has cancelled.
    params.onStep = [&](const QString& step) {
        // Steps before the pages pass freely. Holding only here places the cancel after the
        // destination has been emptied.
        if (step != QString::fromUtf16(ExportToHTML::kStepPages))
            return;
        inStep.store(true);
        while (!cancelled.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // Drops whatever the first build reported, so that the count of one below belongs to the
    // cancelled build alone.
    prompts.alerts.clear();
    ASSERT_TRUE(runner.StartBuild(params));
    ASSERT_TRUE(QTest::qWaitFor([&inStep] { return inStep.load(); }, 10000));
    runner.Cancel();
    cancelled.store(true);
    ASSERT_TRUE(WaitForEnd());
    // The file was seen to exist after the first build, so its absence shows that the folder
    // really was emptied.
    EXPECT_FALSE(QFileInfo::exists(home));
    ASSERT_EQ(prompts.alerts.size(), 1) << prompts.alerts.join(u'|').toStdString();
    const QString told = prompts.alerts.first();
    // The message is matched in two pieces, which leaves the text between the opening bracket and
    // the semicolon open. The folder is compared in the platform's own path style.
    const QStringList parts = { QStringLiteral("The export was stopped at \"Converting pages\". The destination "
                                               "folder \"")
            + QDir::toNativeSeparators(site)
            + QStringLiteral("\" was emptied for it and holds only part of the book ("),
        QStringLiteral("; not written yet, or only in part: the pages, the home page and the contents, the style "
                       "sheet, the pictures and the extras. The next Export writes the book there whole.") };
    for (const QString& part : parts)
        EXPECT_TRUE(told.contains(part)) << told.toStdString();

    prompts.alerts.clear();
    ASSERT_TRUE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(QFileInfo::exists(home));
    EXPECT_TRUE(Built());
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();
}

TEST_F(BuildRunnerTest, OneJobAtATime)
{
    ASSERT_TRUE(runner.StartBuild(Params()));
    EXPECT_FALSE(runner.StartBuild(Params()));
    // The second runner gets its own recorders, so that anything it showed despite being refused
    // would be found there and not among the first runner's reports.
    TestPrompts otherPrompts;
    RecordingProgress otherProgress;
    BuildRunner other(otherPrompts, otherProgress);
    // Nor a second runner in the process.
    EXPECT_FALSE(other.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(otherProgress.steps.isEmpty());
}

TEST_F(BuildRunnerTest, QuitWaitsForTheWorkerAndShowsNothingMore)
{
    int quits = 0;
    // Starts as true, so the check below passes only if the callback ran and found the runner
    // already idle.
    bool runningAtQuit = true;
    ASSERT_TRUE(runner.StartBuild(Params()));
    // At once when nothing runs; here only once the worker has finished.
    runner.QuitWhenDone([&] {
        ++quits;
        runningAtQuit = runner.Running();
    });
    // The callback must not run inside the call while the worker is busy; it comes later, while
    // the wait below handles events.
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(QTest::qWaitFor([&quits] { return quits == 1; }, 30000));
    EXPECT_FALSE(runningAtQuit);
    // Its question was answered No unasked: the destination was not emptied.
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_FALSE(Built());

    // With nothing running the callback is called before QuitWhenDone returns: the count goes from
    // 1 to 2 with no wait in between.
    runner.QuitWhenDone([&quits] { ++quits; });
    EXPECT_EQ(quits, 2);
}

// The book-wide font update runs as a job: on a worker, one job at a time, its progress and its
// alert shown on this thread, the window told when it starts and when it ends.
TEST_F(BuildRunnerTest, TheBookFontUpdateRunsAsAJob)
{
    // Changed in memory only. The job is expected to write this name into the pages' textfont
    // attribute.
    context.baseFont = QStringLiteral("Lucida Grande");
    const QString source = book->SrcFolder();
    const auto file
        = [&source](qint32 id) { return QDir(source).filePath(QString::number(id) + QStringLiteral(".xml")); };
    // Kept for its name, which the expected alert puts before the ID.
    const FolderRefPtr broken = context.RefDict.Value(100003);
    ASSERT_TRUE(broken);
    QFile page(file(100003));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Replaces the page with a bare root element, which the update has to report as a problem
    // while still handling the other pages.
    page.write("<root textfont=\"Helvetica\"/>");
    page.close();

    // The spy is created before the job so that it also catches the signal sent at the start.
    QSignalSpy running(&runner, &BuildRunner::RunningChanged);
    QThread* worker = nullptr;
    BookFontUpdate::Params params = BookFontUpdate::ParamsFor(context, context.BookRef);
    // The job owns a copy of the parameters and is mutable because it completes that copy on the
    // worker, with the prompts, progress and cancel flag the runner hands it.
    ASSERT_TRUE(runner.StartJob(QStringLiteral("BookFontUpdate"),
        [params, &worker](UserPrompts& relay, Progress& shown, const std::atomic_bool& cancel) mutable {
            worker = QThread::currentThread();
            params.prompts = &relay;
            params.progress = &shown;
            params.cancel = &cancel;
            BookFontUpdate::UpdateFontsForAllPages(params);
        }));
    EXPECT_TRUE(runner.Running());
    EXPECT_FALSE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());

    ASSERT_NE(worker, nullptr);
    EXPECT_NE(worker, QThread::currentThread());
    // Exactly one signal for the start and one for the end; the build refused in between must not
    // add any.
    ASSERT_EQ(running.size(), 2);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_FALSE(running.at(1).at(0).toBool());
    ASSERT_FALSE(progress.steps.isEmpty());
    for (QThread* thread : progress.threads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_TRUE(progress.steps.last().isEmpty());
    EXPECT_EQ(prompts.alerts,
        QStringList { QStringLiteral("There was a problem updating the following pages:\n\n") + broken->name
            + QStringLiteral(" (ID: 100003)") });
    // Page 100000 has the new font although page 100003 failed, so one bad page does not stop the
    // update.
    EXPECT_EQ(
        PageFiles::GetPageRootAttribute(file(100000), QStringLiteral("textfont")), QStringLiteral("Lucida Grande"));
    EXPECT_FALSE(Built());
}

TEST_F(BuildRunnerTest, TheWholeBookRTFExportRunsTheSameWay)
{
    const QString file = QDir(dir.path()).filePath(QStringLiteral("book.rtf"));
    // The path that the prompts give when the export asks where to save.
    prompts.saveFileAnswer = file;
    QSignalSpy running(&runner, &BuildRunner::RunningChanged);
    ASSERT_TRUE(runner.StartSaveAllToRTF(context, {}));
    EXPECT_TRUE(runner.Running());
    // The wait cursor shows while the thread writes; the arrow is back at its end.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QFileInfo(file).size() > 0);
    // Without a library, the placeholders of the sample's pages are named before the end.
    EXPECT_TRUE(prompts.alerts.last().startsWith(QStringLiteral("The placeholder \"")));
    EXPECT_TRUE(prompts.alerts.last().endsWith(QStringLiteral(").\n") + SaveRTFThread::kDoneMessage))
        << prompts.alerts.last().toStdString();
    ASSERT_EQ(running.size(), 2);
    EXPECT_TRUE(progress.steps.contains(QStringLiteral("Saving...")));

    // A quit stops the export and shows nothing more.
    prompts.alerts.clear();
    ASSERT_TRUE(runner.StartSaveAllToRTF(context, {}));
    int quits = 0;
    runner.QuitWhenDone([&quits] { ++quits; });
    ASSERT_TRUE(QTest::qWaitFor([&quits] { return quits == 1; }, 30000));
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();

    // A cancelled save asks for no file and starts nothing.
    prompts.saveFileAnswer.clear();
    EXPECT_FALSE(runner.StartSaveAllToRTF(context, {}));
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // A build can start straight away, which shows that the abandoned save did not leave the
    // runner occupied.
    EXPECT_TRUE(runner.StartBuild(Params()));
    ASSERT_TRUE(WaitForEnd());
}

TEST(BuildRunnerEditors, UnsavedEditorsAreSavedBeforeTheBuild)
{
    const QString question = QStringLiteral("Quillory needs to save changes to all open text editing windows before "
                                            "exporting. Would you like to continue?");
    const QString failure = QStringLiteral(
        "There was a problem saving changes to a page. Please save changes manually and try exporting again.");
    struct Case {
        const char* name;
        QList<bool> saves; // each editor's save result
        bool agree;
        bool goesOn;
        // How many of the save callbacks were called, whatever they returned.
        int tried;
        bool asked;
        bool failureTold;
    };
    // In the last case the first save fails and the second is still called: tried is 2, the
    // failure is told and the export does not go on. In the declined case no save is called, so
    // tried stays 0.
    const Case cases[] = {
        { "no editors", {}, true, true, 0, false, false },
        { "declined", { true, true }, false, false, 0, true, false },
        { "all saved", { true, true }, true, true, 2, true, false },
        { "one fails, both tried", { false, true }, true, false, 2, true, true },
    };
    for (const Case& c : cases) {
        TestPrompts prompts;
        prompts.confirmAnswer = c.agree;
        int tried = 0;
        std::vector<std::function<bool()>> saves;
        // Each callback keeps its own copy of ok, since the loop variable is gone by the time it
        // is called, but all of them share the one counter.
        for (bool ok : c.saves)
            saves.push_back([&tried, ok] {
                ++tried;
                return ok;
            });
        EXPECT_EQ(BuildRunner::SaveDirtyEditors(saves, prompts), c.goesOn) << c.name;
        EXPECT_EQ(tried, c.tried) << c.name;
        EXPECT_EQ(prompts.questions.contains(question), c.asked) << c.name;
        EXPECT_EQ(prompts.alerts.contains(failure), c.failureTold) << c.name;
    }
}

TEST(BuildRunnerMenus, WhileAJobRunsOnlyQuitAndHelpStayOn)
{
    MenuState state(MenuDescription::AppMenu());
    state.ResetEnabling([](const QString&) { return true; });
    // These are switched on first, so that finding the export and save items off afterwards can be
    // put down to the call under test.
    for (const char* name : { "FileExport", "FileQuit", "HelpAboutQuillory", "FileSaveAll", "BatchSaveAllToRTFFile" })
        state.Enable(QString::fromLatin1(name), true);
    BuildRunner::EnableMenuItemsWhileRunning(state);
    for (const char* name :
        { "FileExport", "FileSaveAll", "BatchSaveAllToRTFFile", "EditCut", "NewNewPageItem", "WindowShowTools" })
        EXPECT_FALSE(state.Item(QString::fromLatin1(name))->enabled) << name;
    EXPECT_TRUE(state.Item(QStringLiteral("FileQuit"))->enabled);
    EXPECT_TRUE(state.Item(QStringLiteral("HelpAboutQuillory"))->enabled);
}

} // namespace
