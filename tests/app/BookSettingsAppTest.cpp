// The book settings window in the running application: Settings opens it on the selected book,
// Save writes the settings file and the project window shows the book as saved; New makes a book
// that opens in the project window.

#include "AppFixture.h"
#include "QtPrinting.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsTitleContainer.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

using BookSettingsAppTest = AppFixture;

TEST_F(BookSettingsAppTest, SettingsEditsTheSelectedBookAndSaveReloadsIt)
{
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("site")));
    {
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.DestFolder(QDir(dir.path()).filePath(QStringLiteral("site")));
        ASSERT_TRUE(settings.Write(model));
    }
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    QAction* settingsItem = bar->Action(QStringLiteral("FileEditHelpBookSettings"));
    ASSERT_TRUE(settingsItem->isEnabled());
    settingsItem->trigger();
    QPointer<winSettings> window = app->SettingsWindow;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The window edits a copy: the project window's book is untouched until Save.
    QLineEdit* title = window->FolderCont()->TitleCont()->TitleEF();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Renamed"));
    EXPECT_EQ(Main().CurrentBook()->Title(), u"Test Book");
    QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    ASSERT_TRUE(Main().HasBook());
    EXPECT_EQ(Main().CurrentBook()->Title(), u"Renamed");
}

TEST_F(BookSettingsAppTest, NewMakesABookThatOpensInTheProjectWindow)
{
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("Manual"));
    QDir().mkpath(folder + QStringLiteral("/source"));
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("site")));
    StartApp();
    appPrompts.queuedSaveFiles = { folder + QStringLiteral("/Manual.zo5i") };
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    bar->Action(QStringLiteral("FileNewHelpBook"))->trigger();
    QPointer<winSettings> window = app->SettingsWindow;
    ASSERT_NE(window, nullptr);
    window->FolderCont()->SourceFolderChosen(folder + QStringLiteral("/source"), false);
    window->FolderCont()->DestinationFolderChosen(QDir(dir.path()).filePath(QStringLiteral("site")));
    ASSERT_TRUE(window->btns()->OKBtn()->isEnabled()) << appPrompts.alerts.join(u'|').toStdString();
    QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    ASSERT_TRUE(Main().HasBook());
    EXPECT_EQ(Main().CurrentBook()->File(), folder + QStringLiteral("/Manual.zo5i"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/source/Manual.zodb")));
}

} // namespace
