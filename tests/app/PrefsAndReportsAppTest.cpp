#include "AppFixture.h"
#include "CheckedBook.h"
#include "TestSupport.h"
#include "TestText.h"

#include "foundation/BusyScope.h"
#include "model/GlossaryEntry.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "ui/PageEditorWindow.h"
#include "ui/WindowMenuBar.h"
#include "windows/prefs/winPrefs.h"
#include "windows/project/BuildRunner.h"
#include "windows/project/PageListContainer.h"
#include "windows/reports/InfoReportWin.h"
#include "windows/reports/LogWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <thread>

namespace {

using PrefsAndReportsAppTest = AppFixture;

template <typename W> QList<W*> VisibleWindows()
{
    QList<W*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<W*>(widget); window != nullptr && window->isVisible())
            found.append(window);
    }
    return found;
}

TEST_F(PrefsAndReportsAppTest, EditPreferencesKeepsOneWindowAndOtherWindowsPickItsTab)
{
    StartApp({ book });
    app->RouteCommand(&Main(), S("EditPreferences"), -1);
    ASSERT_EQ(VisibleWindows<winPrefs>().size(), 1);
    QPointer<winPrefs> prefs = VisibleWindows<winPrefs>().first();
    EXPECT_EQ(prefs->tp->currentIndex(), 0);

    // The preview and the settings window ask for the viewer's tab; Edit > Preferences then
    // fronts the same window on the tab it shows.
    app->ShowPreferencesTab(3);
    app->RouteCommand(&Main(), S("EditPreferences"), -1);
    EXPECT_EQ(VisibleWindows<winPrefs>(), QList<winPrefs*> { prefs.data() });
    EXPECT_EQ(prefs->tp->currentIndex(), 3);

    // A check started elsewhere shows its moment in the open window.
    Q_EMIT app->LastUpdateCheckChanged(S("2026-12-18 13:00:00"));
    EXPECT_EQ(prefs->lblLastThisCheck->text(), S("2026-12-18 13:00:00"));

    prefs->close();
    QTRY_VERIFY(prefs == nullptr);
    app->ShowPreferencesTab(4);
    ASSERT_EQ(VisibleWindows<winPrefs>().size(), 1);
    EXPECT_EQ(VisibleWindows<winPrefs>().first()->tp->currentIndex(), 4);
}

TEST_F(PrefsAndReportsAppTest, BookCommandsRunByNameOnTheProjectWindow)
{
    StartApp({ book });
    const QString source = QFileInfo(book).dir().filePath(S("source"));

    app->RouteCommand(&Main(), S("BatchCheckAllPages"), -1);
    ASSERT_FALSE(appPrompts.alerts.isEmpty());
    EXPECT_TRUE(appPrompts.alerts.last().startsWith(S("All pages checked out.")));

    appPrompts.saveFileAnswer = dir.filePath(S("contents.txt"));
    app->RouteCommand(&Main(), S("FileCreateContentsList"), -1);
    EXPECT_TRUE(
        TestSupport::ReadFile(dir.filePath(S("contents.txt"))).startsWith("1\tindex\n100000\tGetting Started\n"));

    app->RouteCommand(&Main(), S("FileCreateAnchorsList"), -1);
    EXPECT_EQ(appPrompts.alerts.last(), S("There were no anchors found."));

    // A page file no node names goes to the clean-up folder; No keeps that folder in place.
    ASSERT_TRUE(TestSupport::WriteFile(QDir(source).filePath(S("999.xml")), "<root/>"));
    appPrompts.queuedConfirms = { true, false };
    app->RouteCommand(&Main(), S("BatchRemovedUnusedSourceFiles"), -1);
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(S("ZOV Cleanup/999.xml"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(source).filePath(S("999.xml"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(S("100000.xml"))));

    // With only a file the move skips, there is nothing to clean up: the clean-up folder, made
    // before the files were looked at, stays empty beside the first.
    ASSERT_TRUE(TestSupport::WriteFile(QDir(source).filePath(S("notes.XML")), "<root/>"));
    QStringList before = TestSupport::Tree(source);
    appPrompts.queuedConfirms = { true };
    app->RouteCommand(&Main(), S("BatchRemovedUnusedSourceFiles"), -1);
    EXPECT_EQ(appPrompts.alerts.last(), S("There were no unused files found in your source folder."));
    before.append(S("ZOV Cleanup1/"));
    before.sort();
    EXPECT_EQ(TestSupport::Tree(source), before);
}

QStringList ReportRows(InfoReportWin& report)
{
    QStringList rows;
    for (int row = 0; row < report.List().ListCount(); ++row)
        rows.append(report.List().Cell(row, 0));
    return rows;
}

TEST_F(PrefsAndReportsAppTest, CheckAllPagesReportsLinksPlaceholdersAndUnreadablePages)
{
    ASSERT_NO_FATAL_FAILURE(CheckedBook::AddProblems(book));
    StartApp({ book });
    app->WritableLibrary()->PlaceholderDict.SetValue(CheckedBook::kDefinedPlaceholder,
        std::make_shared<GlossaryEntry>(CheckedBook::kDefinedPlaceholder, S("Example Ltd.")));

    app->RouteCommand(&Main(), S("BatchCheckAllPages"), -1);
    ASSERT_EQ(appPrompts.alerts.size(), 1);
    EXPECT_EQ(appPrompts.alerts.first(),
        S("The following page(s) had errors that prevented reading:\n\n") + CheckedBook::kUnreadable);
    EXPECT_TRUE(appPrompts.alertBeeps.first());
    QPointer<InfoReportWin> report = app->LinkCheckWin;
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), S("Batch Page Check Report"));
    EXPECT_EQ(ReportRows(*report), CheckedBook::ReportRows());
    EXPECT_TRUE(report->List().CellTag(0, 1).toBool());
    EXPECT_FALSE(report->List().CellTag(1, 1).toBool());
    EXPECT_TRUE(report->List().CellTag(7, 1).toBool());
    SavePicture(report, S("InfoReportWin-book"));

    // Return on a problem row opens its page.
    report->lb->setFocus();
    report->lb->setCurrentIndex(report->lb->model()->index(4, 0));
    QTest::keyClick(report->lb, Qt::Key_Return);
    ASSERT_EQ(Main().OpenEditors().size(), 1);
    EXPECT_EQ(Main().OpenEditors().first()->SourceRef()->id, 100001);

    // A second run replaces the report with its own, listing the same: the first run kept the
    // link row of the deleted page.
    app->RouteCommand(&Main(), S("BatchCheckAllPages"), -1);
    QTRY_VERIFY(report == nullptr);
    ASSERT_NE(app->LinkCheckWin, nullptr);
    EXPECT_EQ(ReportRows(*app->LinkCheckWin), CheckedBook::ReportRows());
    int reports = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        reports += qobject_cast<InfoReportWin*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(PrefsAndReportsAppTest, BookWideCommandsAreOffWhileABuildOrABookCommandRuns)
{
    StartApp({ book });
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    const QStringList commands = { S("BatchCheckAllPages"), S("BatchRemovedUnusedSourceFiles"),
        S("FileImportXMLFolder"), S("FileImportXMLPage"), S("FileCreateContentsList"), S("FileCreateAnchorsList") };
    const auto enabled = [&] {
        bar->Refresh();
        QStringList on;
        for (const QString& command : commands) {
            if (bar->Action(command)->isEnabled())
                on.append(command);
        }
        return on;
    };
    ASSERT_EQ(enabled(), commands);

    // A job on the build's worker, held until the test lets it end.
    std::atomic_bool release = false;
    ASSERT_TRUE(
        Main().Builder().StartJob(S("Hold"), [&release](UserPrompts&, Progress&, const std::atomic_bool& cancel) {
            while (!release && !cancel)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
    ASSERT_TRUE(Main().Building());
    EXPECT_EQ(enabled(), QStringList());
    // Run by name all the same, they do nothing but beep.
    const int beeps = appPrompts.beeps;
    for (const QString& command : { S("BatchCheckAllPages"), S("FileCreateAnchorsList") })
        app->RouteCommand(&Main(), command, -1);
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'|').toStdString();
    EXPECT_EQ(appPrompts.beeps, beeps + 2);
    EXPECT_EQ(app->LinkCheckWin, nullptr);
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Building(); }, 30000));
    EXPECT_EQ(enabled(), commands);

    // The clean-up runs in a busy scope: while it asks, the others are off.
    QStringList enabledWhileAsking;
    appPrompts.onAsk = [&](const QString&) {
        EXPECT_TRUE(BusyScope::Busy());
        enabledWhileAsking = enabled();
    };
    appPrompts.queuedConfirms = { false };
    app->RouteCommand(&Main(), S("BatchRemovedUnusedSourceFiles"), -1);
    EXPECT_EQ(appPrompts.questions, QStringList { S("Proceed?") });
    EXPECT_EQ(enabledWhileAsking, QStringList());
    appPrompts.onAsk = nullptr;
    EXPECT_EQ(enabled(), commands);
}

// File > Import ZOV Page with a chapter selected: the page comes into that chapter, and the tree
// still shows the chapter selected.
TEST_F(PrefsAndReportsAppTest, ImportXMLPageAddsThePageToTheSelectedChapterWhichStaysSelected)
{
    const QString other = MakeBook(S("Other Book"));
    StartApp({ book });
    HierList& list = *Main().PageList();
    Main().PageCont()->SetListIndex(list.FindRowByID(100000));
    // The instruction comes first; the open dialog that follows is answered with the other book.
    appPrompts.onAsk = [&](const QString& message) {
        if (!message.startsWith(S("Select the Quillory Settings file")))
            return;
        QTimer::singleShot(0, &Main(), [other] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialog->selectFile(other);
                static_cast<QDialog*>(dialog)->accept();
            }
        });
    };
    // Its pages as offered: Getting Started, Install, ...; Install is chosen.
    appPrompts.queuedChoices = { 1 };
    app->RouteCommand(&Main(), S("FileImportXMLPage"), -1);
    appPrompts.onAsk = nullptr;

    ASSERT_EQ(appPrompts.listPrompts, QStringList { S("Select XML file") });
    const int chapter = list.FindRowByID(100000);
    const FolderRefPtr node = list.RowTag(chapter);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->Count(), 3);
    EXPECT_EQ(node->NthItem(2)->name, S("Install"));
    EXPECT_GE(node->NthItem(2)->id, 100007);
    EXPECT_EQ(list.ListIndex(), chapter);
    const QItemSelectionModel* selection = Main().PageCont()->view()->selectionModel();
    EXPECT_EQ(selection->currentIndex().row(), chapter);
    EXPECT_TRUE(selection->isRowSelected(chapter));
}

TEST_F(PrefsAndReportsAppTest, EachBuildReportOpensItsOwnLogWindowAndTheSharedOneIsReused)
{
    StartApp({ book });
    app->ShowLog({ S("Errors encountered in HTML export."), QString(), S("bad") }, S("HTML Errors: now"));
    app->ShowLog({ S("Tidy Errors Report.") }, S("Tidy Errors: now"));
    EXPECT_EQ(VisibleWindows<LogWindow>().size(), 2);
    app->ShowSharedLog({ S("one") }, S("Translation Errors"));
    app->ShowSharedLog({ S("two") }, S("Translation Errors"));
    const QList<LogWindow*> logs = VisibleWindows<LogWindow>();
    ASSERT_EQ(logs.size(), 3);
    int shared = 0;
    for (LogWindow* log : logs) {
        if (log->windowTitle() == S("Translation Errors")) {
            ++shared;
            EXPECT_EQ(log->logFld->toPlainText(), S("two"));
        }
    }
    EXPECT_EQ(shared, 1);
}

} // namespace
