#include "AppFixture.h"
#include "TestSupport.h"

#include "windows/prefs/winPrefs.h"
#include "windows/reports/LogWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

using PrefsAndReportsAppTest = AppFixture;

QString S(const char* text) { return QString::fromUtf8(text); }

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
