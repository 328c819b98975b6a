// The settings window offscreen: opening a book leaves Save off, an edit turns it on, Save
// writes the settings file and has the project window read it again, Cancel leaves the file as
// it was, a new book is made with its database, index page and images folder, and the chooser
// follows the target.

#include "QtPrinting.h"
#include "SettingsWindowFixture.h"

#include "TestSupport.h"
#include "ui/AccessibleControls.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/FolderSelectorContainer.h"
#include "windows/settings/IndexFileControlsContainer.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/SettingsTitleContainer.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

TEST_F(SettingsWindowTest, OpeningABookChangesNothingUntilAnEdit)
{
    const QString file = MakeBook();
    winSettings* w = Window();
    w->init(file);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), u"\"Guide\" Settings");
    EXPECT_EQ(w->size(), QSize(700, 385));
    EXPECT_EQ(w->TargetPop()->currentText(), kWebTarget);
    EXPECT_EQ(w->chooser()->RowCount(), 9);
    EXPECT_FALSE(w->btns()->OKBtn()->isEnabled());
    EXPECT_FALSE(w->Session().Dirty());
    EXPECT_TRUE(prompts.alerts.isEmpty());

    QLineEdit* title = w->FolderCont()->TitleCont()->TitleEF();
    EXPECT_EQ(title->text(), u"Guide");
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Manual"));
    EXPECT_EQ(w->Book()->Title(), u"Manual");
    EXPECT_TRUE(w->btns()->OKBtn()->isEnabled());
    SavePicture(w, QStringLiteral("winSettings"));
}

TEST_F(SettingsWindowTest, SaveWritesTheFileAndReloadsTheBook)
{
    const QString file = MakeBook();
    winSettings* w = Window();
    w->init(file);
    w->HandleCHMContainerSettings(QStringLiteral("WinLeft"), 40.0);
    QTest::mouseClick(w->btns()->OKBtn(), Qt::LeftButton);
    EXPECT_EQ(Attribute(file, "winleft"), u"40");
    EXPECT_EQ(host.opened, QStringList { file });
    EXPECT_EQ(host.reloads, QList<bool> { true });
    EXPECT_EQ(host.savedNew, QList<bool> { false });
    QTRY_VERIFY(window == nullptr);
}

TEST_F(SettingsWindowTest, CancelLeavesTheFileAsItWas)
{
    const QString file = MakeBook();
    const QByteArray before = TestSupport::ReadFile(file);
    // The project window's own settings of the book.
    host.project = true;
    host.model.CurrentBook = std::make_shared<BookSettings>(file);
    ASSERT_TRUE(host.model.CurrentBook->Read(host.model));
    winSettings* w = Window();
    w->init(file);
    EXPECT_NE(w->Book(), host.model.CurrentBook.get());
    QTest::keyClicks(w->FolderCont()->TitleCont()->TitleEF(), QStringLiteral(" changed"));
    w->TargetPop()->setCurrentIndex(1);
    QTest::mouseClick(w->btns()->CancelBtn(), Qt::LeftButton);
    EXPECT_EQ(TestSupport::ReadFile(file), before);
    EXPECT_EQ(host.model.CurrentBook->Title(), u"Guide");
    EXPECT_EQ(host.model.CurrentBook->Target(), kWebTarget);
    EXPECT_TRUE(host.opened.isEmpty());
    QTRY_VERIFY(window == nullptr);

    // The next opening shows the book as stored.
    Window()->init(file);
    EXPECT_EQ(window->Book()->Title(), u"Guide");
    EXPECT_EQ(window->TargetPop()->currentText(), kWebTarget);
}

TEST_F(SettingsWindowTest, TheWindowClosesOnlyBySaveOrCancel)
{
    winSettings* w = Window();
    w->init(MakeBook());
    w->close();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(SettingsWindowTest, ChooserFollowsTheTarget)
{
    winSettings* w = Window();
    w->init(MakeBook(kAppleTarget));
    EXPECT_EQ(w->chooser()->RowCount(), 11);
    w->SelectChooserRow(8);
    EXPECT_EQ(w->tp()->currentIndex(), 8);

    w->TargetPop()->setCurrentIndex(1);
    EXPECT_EQ(w->Book()->Target(), kCHMTarget);
    EXPECT_EQ(w->chooser()->RowCount(), 7);
    EXPECT_EQ(w->chooser()->RowText(6), u"Search Options");
    EXPECT_EQ(w->tp()->currentIndex(), 0);
    EXPECT_EQ(w->HelpBtn()->HelpID, u"help:Setting the Help Book target");
    EXPECT_TRUE(w->Session().Dirty());
    EXPECT_TRUE(w->HelpBtn()->isVisible());

    w->SelectChooserRow(5);
    EXPECT_EQ(w->tp()->currentIndex(), 6);
    EXPECT_EQ(w->HelpBtn()->HelpID, u"help:CHM format options");
    w->SelectChooserRow(6);
    EXPECT_EQ(w->tp()->currentIndex(), 5);
    EXPECT_EQ(w->HelpBtn()->HelpID, u"help:CHM Search options");
}

// The help button first tells how a settings file is made, for a book and for a new one; once
// another page has been shown it follows the page, the first page included.
TEST_F(SettingsWindowTest, HelpTellsHowASettingsFileIsMadeUntilAnotherPageIsShown)
{
    for (const bool newBook : { false, true }) {
        SCOPED_TRACE(newBook ? "new book" : "book");
        menus.pages.clear();
        winSettings* w = Window();
        if (newBook)
            w->initNewBook(QStringLiteral("Manual"), dir.path());
        else
            w->init(MakeBook());
        ASSERT_TRUE(w->HelpBtn()->isVisible());
        QTest::mouseClick(w->HelpBtn(), Qt::LeftButton);
        w->SelectChooserRow(3);
        QTest::mouseClick(w->HelpBtn(), Qt::LeftButton);
        w->SelectChooserRow(0);
        QTest::mouseClick(w->HelpBtn(), Qt::LeftButton);
        EXPECT_EQ(menus.pages,
            QStringList({ QStringLiteral("help:Creating a settings file"),
                QStringLiteral("help:Setting HTML link characteristics"),
                QStringLiteral("help:Setting the Help Book target") }));
        QTest::mouseClick(w->btns()->CancelBtn(), Qt::LeftButton);
        QTRY_VERIFY(window == nullptr);
    }
}

TEST_F(SettingsWindowTest, GuardsDecideWhichPostsCount)
{
    winSettings* w = Window();
    w->init(MakeBook());
    SettingsSession& session = w->Session();
    // Before the target's pages are in place, HTML posts are dropped; CHM posts are stored.
    session.ContainerInited = false;
    const bool frames = w->Book()->UseFrames;
    w->HandleHTMLContainerSettings(QStringLiteral("FrameCheck"), !frames);
    EXPECT_EQ(w->Book()->UseFrames, frames);
    EXPECT_FALSE(session.Dirty());
    w->HandleCHMContainerSettings(QStringLiteral("WinTop"), 9.0);
    EXPECT_EQ(w->Book()->WinTop, 9);
    EXPECT_TRUE(session.Dirty());
    session.ContainerInited = true;
    // An unknown key still marks the book changed.
    w->HandleLinkStyleContainerSettings(QStringLiteral("nosuchkey"), 1);
    EXPECT_TRUE(session.Dirty());
}

TEST_F(SettingsWindowTest, ANewBookIsWrittenWithItsDatabaseIndexPageAndImages)
{
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Manual/source"));
    const QString site = QDir(dir.path()).filePath(QStringLiteral("site"));
    QDir().mkpath(source);
    QDir().mkpath(site);
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("Manual")));
    // A page editor opened before has set the application's base font.
    host.project = true;
    host.model.baseFont = QStringLiteral("Geneva");
    winSettings* w = Window();
    w->initNewBook(QStringLiteral("Manual.ZO5I"), QDir(dir.path()).filePath(QStringLiteral("Manual")));
    EXPECT_EQ(w->windowTitle(), u"\"Manual\" Settings");
    EXPECT_EQ(w->TargetPop()->currentText(), kAppleTarget);
    EXPECT_TRUE(w->Session().Dirty());

    dialogs.folders = { source, site };
    QTest::mouseClick(w->FolderCont()->SrcFolderControls()->ChooseBtn(), Qt::LeftButton);
    QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
    EXPECT_EQ(dialogs.folderPrompts.first(), u"Select Quillory source file folder");
    EXPECT_EQ(w->Book()->SrcFolder(), source);
    EXPECT_EQ(w->Book()->DestFolder(), site);
    EXPECT_EQ(w->Book()->ImageFolder, QDir(source).filePath(QStringLiteral("images")));
    EXPECT_TRUE(w->btns()->OKBtn()->isEnabled()) << prompts.alerts.join(u'|').toStdString();
    SavePicture(w, QStringLiteral("winSettings-newbook"));

    QTest::mouseClick(w->btns()->OKBtn(), Qt::LeftButton);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Manual/Manual.zo5i"));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(Attribute(file, "title"), u"Manual");
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(QStringLiteral("Manual.zodb"))));
    EXPECT_TRUE(QFileInfo(QDir(source).filePath(QStringLiteral("images"))).isDir());
    const QString indexId = Attribute(file, "indexfileid");
    EXPECT_TRUE(QFileInfo::exists(QDir(source).filePath(indexId + QStringLiteral(".xml")))) << indexId.toStdString();
    EXPECT_EQ(Attribute(QDir(source).filePath(indexId + QStringLiteral(".xml")), "textfont"), u"Geneva");
    EXPECT_EQ(host.savedNew, QList<bool> { true });
    EXPECT_EQ(host.opened, QStringList { file });
}

TEST_F(SettingsWindowTest, CancelOnANewBookWritesNothing)
{
    winSettings* w = Window();
    w->initNewBook(QStringLiteral("Draft"), dir.path());
    QTest::mouseClick(w->btns()->CancelBtn(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Draft.zo5i"))));
}

// A destination no build may write into (the home folder, a system folder) is refused when it is
// chosen, with the build's own message; an ordinary folder is still taken afterwards.
TEST_F(SettingsWindowTest, ADestinationNoBuildMayUseIsRefusedWhenChosen)
{
    winSettings* w = Window();
    w->init(MakeBook());
    const QString before = w->Book()->DestFolder();
    const QString other = QDir(dir.path()).filePath(QStringLiteral("site2"));
    QDir().mkpath(other);
    dialogs.folders = { QDir::homePath(), QStringLiteral("/usr"), other };
    for (const QString& refused : { QDir::homePath(), QStringLiteral("/usr") }) {
        QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
        ASSERT_FALSE(prompts.alerts.isEmpty());
        EXPECT_TRUE(prompts.alerts.last().startsWith(
            QStringLiteral("Quillory does not build into the folder \"") + QDir::toNativeSeparators(refused)))
            << prompts.alerts.last().toStdString();
        EXPECT_EQ(w->Book()->DestFolder(), before);
        EXPECT_FALSE(w->Session().Dirty());
    }
    EXPECT_EQ(prompts.alerts.size(), 2);
    QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
    EXPECT_EQ(w->Book()->DestFolder(), other);
    EXPECT_EQ(prompts.alerts.size(), 2);
    EXPECT_TRUE(w->btns()->OKBtn()->isEnabled());
}

// A settings file whose source folder is gone opens with the folder warning, and nothing the
// writer does before choosing a source folder writes the file.
TEST_F(SettingsWindowTest, ABookWithoutItsSourceFolderIsToldAndNotWritten)
{
    const QString file = MakeBook();
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        ASSERT_TRUE(QDir(book.SrcFolder()).removeRecursively());
    }
    const QByteArray before = TestSupport::ReadFile(file);
    winSettings* w = Window();
    w->init(file);
    EXPECT_EQ(prompts.alerts,
        QStringList { QStringLiteral("The source folder setting is invalid. Please select a new one.") });
    QTest::keyClicks(w->FolderCont()->TitleCont()->TitleEF(), QStringLiteral(" changed"));
    EXPECT_TRUE(w->Session().Dirty());
    QTest::mouseClick(w->btns()->OKBtn(), Qt::LeftButton);
    EXPECT_EQ(TestSupport::ReadFile(file), before);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(host.saved.isEmpty());
}

// The folder warning is told once while the window stays open, however often it loads the book
// (as Settings pressed again does); the next window tells it again.
TEST_F(SettingsWindowTest, TheFolderWarningIsToldOnceWhileTheWindowIsOpen)
{
    const QString file = MakeBook();
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        ASSERT_TRUE(QDir(book.DestFolder()).removeRecursively());
    }
    const QStringList told { QStringLiteral("The destination folder setting is invalid. Please select a new one.") };
    winSettings* w = Window();
    w->init(file);
    w->init(file);
    w->init(file);
    EXPECT_EQ(prompts.alerts, told);
    QTest::mouseClick(w->btns()->CancelBtn(), Qt::LeftButton);
    QTRY_VERIFY(window == nullptr);

    Window()->init(file);
    EXPECT_EQ(prompts.alerts, told + told);
}

// The window opens on the book's title with all of it selected, also once the folder warning has
// been answered; the list of pages keeps the keys while the arrow keys go from page to page, and
// the target box keeps them while the arrows choose a target.
TEST_F(SettingsWindowTest, TheKeysStartOnTheTitleAndStayWhereTheWriterIs)
{
    const QString file = MakeBook();
    {
        ModelContext model;
        BookSettings book(file);
        ASSERT_TRUE(book.Read(model));
        ASSERT_TRUE(QDir(book.DestFolder()).removeRecursively());
    }
    winSettings* w = Window();
    w->init(file);
    ASSERT_EQ(prompts.alerts.size(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* title = w->FolderCont()->TitleCont()->TitleEF();
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_FALSE(title->text().isEmpty());
    EXPECT_EQ(title->selectedText(), title->text());

    QListView* pages = w->chooser()->OptionsList();
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualRect(pages->model()->index(0, 0)).center());
    ASSERT_EQ(QApplication::focusWidget(), pages);
    for (int row = 1; row < 4; ++row) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(w->chooser()->SelectedRow(), row);
        EXPECT_EQ(w->tp()->currentIndex(), w->chooser()->RowPage(row));
        EXPECT_EQ(QApplication::focusWidget(), pages);
    }

    QComboBox* target = w->TargetPop();
    target->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), target);
    // What a screen reader is told: no row of the list of pages takes the keys.
    static QStringList told;
    told.clear();
    QAccessible::setActive(true);
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::Focus)
            told.append(event->object() != nullptr ? event->object()->objectName() : QString());
    });
    const bool last = target->currentIndex() == target->count() - 1;
    for (const Qt::Key arrow : { last ? Qt::Key_Up : Qt::Key_Down, last ? Qt::Key_Down : Qt::Key_Up }) {
        const int before = target->currentIndex();
        QTest::keyClick(target, arrow);
        EXPECT_NE(target->currentIndex(), before);
        EXPECT_EQ(QApplication::focusWidget(), target) << "after the target " << target->currentText().toStdString();
    }
    QAccessible::installUpdateHandler(previous);
    QAccessible::setActive(false);
    EXPECT_FALSE(told.contains(pages->objectName())) << told.join(u',').toStdString();
}

// After a folder chooser, and after the alert that refuses its folder, the keys are back on the
// Choose button that opened it: Space opens that chooser again, not the next one.
TEST_F(SettingsWindowTest, AfterAChooserTheKeysAreBackOnItsButton)
{
    const QString file = MakeBook();
    winSettings* w = Window();
    w->init(file);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString other = QDir(dir.path()).filePath(QStringLiteral("other site"));
    ASSERT_TRUE(QDir().mkpath(other));
    // Taken; refused as the source folder; refused as a folder no build writes into.
    dialogs.folders = { other, w->Book()->SrcFolder(), QFileInfo(QDir::homePath()).absolutePath() };
    QPushButton* choose = w->FolderCont()->DestFolderControls()->ChooseBtn();
    choose->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        ASSERT_EQ(QApplication::focusWidget(), choose);
        QTest::keyClick(choose, Qt::Key_Space);
        EXPECT_EQ(dialogs.folderPrompts.value(press), u"Choose destination folder");
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, choose) << (focus != nullptr ? focus->accessibleName().toStdString() : "nothing");
    }
    EXPECT_EQ(prompts.alerts.size(), 2) << prompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(w->Book()->DestFolder(), QString());
}

// A title that cannot name the database file (it holds "/") refuses the source folder with the
// database's message: no source folder, no database file, no Save.
TEST_F(SettingsWindowTest, ATitleThatCannotNameTheDatabaseRefusesTheSourceFolder)
{
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Manual/source"));
    QDir().mkpath(source);
    QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("site")));
    winSettings* w = Window();
    w->initNewBook(QStringLiteral("Manual"), QDir(dir.path()).filePath(QStringLiteral("Manual")));
    QLineEdit* title = w->FolderCont()->TitleCont()->TitleEF();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Sales/Marketing"));
    dialogs.folders = { source, QDir(dir.path()).filePath(QStringLiteral("site")) };
    QTest::mouseClick(w->FolderCont()->SrcFolderControls()->ChooseBtn(), Qt::LeftButton);
    QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
    ASSERT_FALSE(prompts.alerts.isEmpty());
    EXPECT_EQ(prompts.alerts.first(),
        u"The data index file name \"Sales/Marketing\" cannot be used as a file name in the Source folder.");
    EXPECT_TRUE(w->Book()->SrcFolder().isEmpty());
    EXPECT_FALSE(w->btns()->OKBtn()->isEnabled());
    EXPECT_TRUE(QDir(source).isEmpty());
}

// A destination the folder rules refuse (inside the source folder) leaves the settings without a
// destination: the field shows none, and the window says why Save is off.
TEST_F(SettingsWindowTest, ARefusedDestinationShowsAnEmptyFieldAndWhySaveIsOff)
{
    winSettings* w = Window();
    w->init(MakeBook());
    EXPECT_TRUE(w->SaveRefusal()->text().isEmpty());
    const QString inside = QDir(w->Book()->SrcFolder()).filePath(QStringLiteral("out"));
    QDir().mkpath(inside);
    dialogs.folders = { inside };
    QTest::mouseClick(w->FolderCont()->DestFolderControls()->ChooseBtn(), Qt::LeftButton);
    ASSERT_EQ(prompts.alerts.size(), 1);
    EXPECT_TRUE(prompts.alerts.first().startsWith(u"The settings file cannot be saved within"));
    EXPECT_TRUE(w->Book()->DestFolder().isEmpty());
    EXPECT_TRUE(w->FolderCont()->DestFolderControls()->path()->file().isEmpty());
    EXPECT_FALSE(w->btns()->OKBtn()->isEnabled());
    EXPECT_EQ(w->SaveRefusal()->text(), u"To save, choose a destination folder.");
}

// The index page commands need the project window's tree of the book they change: without it
// they say so and change nothing.
TEST_F(SettingsWindowTest, IndexPageCommandsWithoutTheBooksTreeAreRefused)
{
    const QString file = MakeBook();
    host.project = true;
    host.model.CurrentBook = std::make_shared<BookSettings>(file);
    ASSERT_TRUE(host.model.CurrentBook->Read(host.model));
    winSettings* w = Window();
    w->init(file);
    IndexFileControlsContainer* controls = w->FolderCont()->IndexFileControls();
    QMenu menu;
    controls->BuildMenu(menu);
    prompts.queuedTexts = { QStringLiteral("Second") };
    controls->HandleSetIndex(menu.actions().value(0));
    EXPECT_EQ(prompts.alerts, QStringList { QStringLiteral("Can't access information on current index.") });
    // The name was never asked for.
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_FALSE(w->Session().pendingIndex.has_value());
    EXPECT_EQ(w->Book()->IndexFileName, host.model.CurrentBook->IndexFileName);
}

} // namespace

namespace {

// Every combo box of every page, for each target, is labelled by what it is for and named by its
// value, as Qt reads a combo box.
TEST_F(SettingsWindowTest, EveryComboBoxIsLabelledByWhatItIsFor)
{
    AccessibleControls::Install();
    const QString file = MakeBook();
    for (const QString& target : { kAppleTarget, kCHMTarget, kWebTarget }) {
        SCOPED_TRACE(target.toStdString());
        {
            ModelContext model;
            BookSettings book(file);
            ASSERT_TRUE(book.Read(model));
            book.Target(target);
            ASSERT_TRUE(book.Write(model));
        }
        delete window.data();
        winSettings* w = Window();
        w->init(file);
        w->show();
        for (int row = 0; row < w->chooser()->RowCount(); ++row) {
            w->SelectChooserRow(row);
            const auto boxes = w->tp()->currentWidget()->findChildren<QComboBox*>();
            for (QComboBox* box : boxes) {
                if (!box->isVisibleTo(w))
                    continue;
                QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
                const auto labels = read->relations(QAccessible::Label);
                const QString label = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
                EXPECT_FALSE(label.isEmpty())
                    << w->chooser()->RowText(row).toStdString() << ": a box has no label; it reads as "
                    << read->text(QAccessible::Name).toStdString();
                EXPECT_EQ(read->text(QAccessible::Name), box->currentText()) << label.toStdString();
            }
        }
    }
}

} // namespace
