// The book settings window in the running application: Settings opens it on the selected book,
// Save writes the settings file and the project window shows the book as saved; New makes a book
// that opens in the project window.

#include "AppFixture.h"
#include "QtPrinting.h"
#include "TestSupport.h"
#include "export/BookBuild.h"
#include "model/HierList.h"
#include "platform/Database.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/project/FilesListContainer.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/HTMLContentContainer.h"
#include "windows/settings/IndexFileControlsContainer.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/SettingsTitleContainer.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

class BookSettingsAppTest : public AppFixture {
protected:
    winSettings* OpenSettings()
    {
        WindowMenuBar* bar = WindowMenuBar::Of(&Main());
        bar->Refresh();
        QAction* settingsItem = bar->Action(QStringLiteral("FileEditHelpBookSettings"));
        EXPECT_TRUE(settingsItem->isEnabled());
        settingsItem->trigger();
        return app->SettingsWindow;
    }
    // Chooses "Create New Index File" in the Folders page's Set Index menu, naming the page.
    static void CreateIndexPage(winSettings* window, const QString& name, TestPrompts& prompts)
    {
        IndexFileControlsContainer* controls = window->FolderCont()->IndexFileControls();
        ASSERT_TRUE(controls->SetIndexBtn()->isEnabled());
        QMenu menu;
        controls->BuildMenu(menu);
        prompts.queuedTexts = { name };
        controls->HandleSetIndex(menu.actions().value(0));
        EXPECT_EQ(controls->nameSt()->text(), name);
    }
    // What a build of the book as stored would find: the index page row and the tree under it.
    static QString StoredIndexPage(const QString& file)
    {
        ModelContext model;
        TestPrompts prompts;
        model.prompts = &prompts;
        auto settings = std::make_shared<BookSettings>(file);
        if (!settings->Read(model))
            return QStringLiteral("<unreadable>");
        HierList list(&model);
        if (!BookBuild::LoadPageTree(model, list, settings))
            return QStringLiteral("<no tree> ") + prompts.alerts.join(u'|');
        return settings->IndexFileName + u'@' + QString::number(settings->IndexFileID);
    }
    // The book's index database rows, one line each.
    static QStringList Rows(const BookSettings& book)
    {
        Database db;
        QStringList rows;
        if (!db.ConnectReadOnly(book.DBFile()))
            return { QStringLiteral("<no database>") };
        const auto rs = db.SQLSelect(QStringLiteral("SELECT id, name, ParentID, isIndex FROM FolderRefs ORDER BY id"));
        for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext())
            rows.append(rs->TextField(QStringLiteral("id")) + u' ' + rs->TextField(QStringLiteral("name")) + u' '
                + rs->TextField(QStringLiteral("ParentID")) + u' ' + rs->TextField(QStringLiteral("isIndex")));
        return rows;
    }

    // The book's destination, a folder "site" that exists, written into its settings file.
    void GiveTheBookASite()
    {
        const QString site = QDir(dir.path()).filePath(QStringLiteral("site"));
        ASSERT_TRUE(QDir().mkpath(site));
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.DestFolder(site);
        ASSERT_TRUE(settings.Write(model));
    }
};

TEST_F(BookSettingsAppTest, SettingsEditsTheSelectedBookAndSaveReloadsIt)
{
    ASSERT_NO_FATAL_FAILURE(GiveTheBookASite());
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

// The settings window's folder dialogs, answered in turn.
class FolderAnswers final : public SettingsDialogs {
public:
    QString ChooseFolder(const QString& /*prompt*/, const QString& /*initial*/) override
    {
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    QString ChooseFile(const QString& /*prompt*/, const QStringList& /*patterns*/) override { return {}; }
    std::optional<Color> ChooseColor(const QString& /*prompt*/, Color /*initial*/) override { return std::nullopt; }
    qint32 ChooseIndexPageToDelete(const QStringList& /*names*/) override { return -1; }
    QStringList folders;
};

// A new book whose source folder is chosen twice: the home page, the index database and the
// image folder the window made in the first folder follow it to the second, which the book then
// works on alone; the first folder is left as it was.
TEST_F(BookSettingsAppTest, ANewBookFollowsItsSourceFolderWhenItIsChosenAgain)
{
    const QString home = QDir(dir.path()).filePath(QStringLiteral("Manual"));
    const QString first = QDir(dir.path()).filePath(QStringLiteral("first"));
    const QString second = QDir(dir.path()).filePath(QStringLiteral("second"));
    const QString site = QDir(dir.path()).filePath(QStringLiteral("site"));
    for (const QString& folder : { home, first, second, site })
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(first).filePath(QStringLiteral("notes.txt")), "mine"));
    StartApp();
    appPrompts.queuedSaveFiles = { QDir(home).filePath(QStringLiteral("Manual.zo5i")) };
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    bar->Action(QStringLiteral("FileNewHelpBook"))->trigger();
    QPointer<winSettings> window = app->SettingsWindow;
    ASSERT_NE(window, nullptr);
    FolderAnswers answers;
    answers.folders = { first, second, site };
    window->SetDialogs(&answers);
    QTest::mouseClick(window->FolderCont()->SrcFolderControls()->ChooseBtn(), Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(QDir(first).filePath(QStringLiteral("Manual.zodb"))));
    QTest::mouseClick(window->FolderCont()->SrcFolderControls()->ChooseBtn(), Qt::LeftButton);
    QTest::mouseClick(window->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
    EXPECT_EQ(window->FolderCont()->SrcFolderControls()->path()->file(), second);
    EXPECT_EQ(window->FolderCont()->ImgFolderCont()->path()->file(), QDir(second).filePath(QStringLiteral("images")));
    ASSERT_TRUE(window->btns()->OKBtn()->isEnabled()) << appPrompts.alerts.join(u'|').toStdString();
    QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();

    const QString file = QDir(home).filePath(QStringLiteral("Manual.zo5i"));
    ModelContext model;
    BookSettings stored(file);
    ASSERT_TRUE(stored.Read(model));
    EXPECT_EQ(stored.SrcFolder(), second);
    EXPECT_EQ(stored.ImageFolder, QDir(second).filePath(QStringLiteral("images")));
    const QString page = QString::number(stored.IndexFileID) + QStringLiteral(".xml");
    EXPECT_EQ(StoredIndexPage(file), QStringLiteral("Manual@") + QString::number(stored.IndexFileID));
    EXPECT_EQ(QDir(second).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
        QStringList({ page, QStringLiteral("images"), QStringLiteral("Manual.zodb") }));
    EXPECT_EQ(QDir(first).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase),
        QStringList { QStringLiteral("notes.txt") });
    // The index row is the home page, not a chapter.
    ASSERT_TRUE(Main().HasBook());
    EXPECT_EQ(Rows(*Main().CurrentBook()),
        QStringList { QString::number(stored.IndexFileID) + QStringLiteral(" Manual 0 1") });
}

// A new index page chosen in the window is made only by Save: Cancel leaves the book, on disk and
// in its database, as it was, and it still builds; Save makes the page the book's index page
// without a word from the project window.
TEST_F(BookSettingsAppTest, NewIndexPageIsMadeBySaveAndCancelLeavesTheBook)
{
    ASSERT_NO_FATAL_FAILURE(GiveTheBookASite());
    const QString source = QFileInfo(book).dir().filePath(QStringLiteral("source"));
    const QStringList filesBefore = QDir(source).entryList(QDir::Files, QDir::Name);
    const QByteArray settingsBefore = TestSupport::ReadFile(book);
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    const QStringList rowsBefore = Rows(*Main().CurrentBook());
    ASSERT_EQ(StoredIndexPage(book), u"index@1");

    QPointer<winSettings> window = OpenSettings();
    ASSERT_NE(window, nullptr);
    CreateIndexPage(window, QStringLiteral("Second Index"), appPrompts);
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
    QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    EXPECT_EQ(TestSupport::ReadFile(book), settingsBefore);
    EXPECT_EQ(QDir(source).entryList(QDir::Files, QDir::Name), filesBefore);
    EXPECT_EQ(Rows(*Main().CurrentBook()), rowsBefore);
    EXPECT_EQ(StoredIndexPage(book), u"index@1");
    EXPECT_TRUE(Main().HasBookRoot());

    window = OpenSettings();
    ASSERT_NE(window, nullptr);
    CreateIndexPage(window, QStringLiteral("Second Index"), appPrompts);
    QTest::mouseClick(window->btns()->OKBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
    const QString stored = StoredIndexPage(book);
    EXPECT_TRUE(stored.startsWith(u"Second Index@")) << stored.toStdString();
    ASSERT_TRUE(Main().HasBook());
    EXPECT_TRUE(Main().HasBookRoot());
    EXPECT_EQ(Main().CurrentBook()->IndexFileName, u"Second Index");
    const qint32 id = Main().CurrentBook()->IndexFileID;
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(QString::number(id) + QStringLiteral(".xml"))));
}

// Cancel after a folder warning leaves the book listed and chosen, as it was; after New, which
// leaves no book selected, it leaves the book listed and writes nothing.
TEST_F(BookSettingsAppTest, CancelLeavesTheBooksListAsItWas)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    const QString shown = Main().CurrentBook()->File();
    // The book names no destination folder: the window warns when it opens.
    QPointer<winSettings> window = OpenSettings();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(appPrompts.alerts.isEmpty());
    QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 0);
    EXPECT_TRUE(Main().HasBook());
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), shown);

    appPrompts.queuedSaveFiles = { QDir(dir.path()).filePath(QStringLiteral("Draft.zo5i")) };
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    bar->Action(QStringLiteral("FileNewHelpBook"))->trigger();
    window = app->SettingsWindow;
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
    EXPECT_EQ(Main().filesCont()->ListIndex(), -1);
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), shown);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Draft.zo5i"))));
}

// Ticking "Include "Contents" links on pages" puts the keyboard into the link text field, so the
// writer types the text at once.
TEST_F(BookSettingsAppTest, IncludingContentsLinksTakesTheKeyboardToTheirText)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    QPointer<winSettings> window = OpenSettings();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (int row = 0; row < window->chooser()->RowCount(); ++row) {
        if (window->chooser()->RowText(row) == u"Contents Location")
            window->SelectChooserRow(row);
    }
    auto* contents = qobject_cast<HTMLContentContainer*>(window->HTMLContentCont());
    ASSERT_NE(contents, nullptr);
    QCheckBox* include = contents->Box(ContentsLocationRules::IncludeContentsLink);
    ASSERT_FALSE(include->isChecked());
    QTest::mouseClick(include, Qt::LeftButton);
    ASSERT_TRUE(include->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), contents->ContentsLinkEF());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Overview"));
    EXPECT_EQ(contents->ContentsLinkEF()->text(), u"Overview");
    QTest::mouseClick(window->btns()->CancelBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);
}

} // namespace
