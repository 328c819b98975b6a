/*
 * Runs the whole application in the test process and checks starting, quitting, opening,
 * exporting, menus and the hand-over between two launches. A typical test prepares files,
 * preferences or environment variables, calls StartApp(), sends commands by name through
 * RouteCommand(), and then reads windows, files and the questions recorded in appPrompts. Whatever
 * the start is to find must be in place before StartApp(). StopApp() followed by StartApp() stands
 * for a restart: both runs use the same temporary folders, so preferences carry over. Work that
 * ends later, such as a build or a window's deletion, is waited for with a time limit.
 */
#include "AppFixture.h"
#include "TestSupport.h"

#include "TestSupport.h"
#include "app/AboutWin.h"
#include "app/SingleInstance.h"
#include "app/SplashWin.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"
#include "ui/WindowMenuBar.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/editor/TextWin.h"
#include "windows/find/FindWin.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/PageListContainer.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <QThread>

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns a visible top-level window of the type, or null. A window that is closed but not deleted
// yet is hidden and does not count. With several open, Qt promises no order, so callers must not
// rely on getting the newest.
template <typename W> W* OpenWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<W*>(widget); window != nullptr && window->isVisible())
            return window;
    }
    return nullptr;
}

using AppTest = AppFixture;

// The book that the next start reopens; empty when none.
QString LastFileOpened()
{
    // The preference holds base64 text; the decoded bytes go through SaveInfo::Resolve, which
    // gives the path. With nothing stored the function returns early and resolves nothing.
    const QString stored = Preferences::StringValue(PreferenceKeys::kLastFileOpened, QString());
    return stored.isEmpty() ? QString() : SaveInfo::Resolve(QByteArray::fromBase64(stored.toLatin1()));
}

TEST_F(AppTest, AFirstStartShowsAnEmptyProjectWindow)
{
    // SetUp() points the configuration and data folders into an empty temporary folder, so this
    // start finds no preferences. The check of kAppInited passes false as the default, so true can
    // only come from a stored value.
    Application& a = StartApp();
    ASSERT_NE(a.MainWin, nullptr);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().filesCont()->RowCount(), 0);
    EXPECT_EQ(Main().WindowMenuText(), QStringLiteral("Quillory"));
    EXPECT_FALSE(a.bStartingUp);
    EXPECT_TRUE(Preferences::BooleanValue(PreferenceKeys::kAppInited, false));
    EXPECT_TRUE(appPrompts.asked.isEmpty());
}

TEST_F(AppTest, ABookOpenedOnTheCommandLineIsReopenedAfterARestart)
{
    StartApp({ book });
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 0);
    EXPECT_EQ(Main().WindowMenuText(), QStringLiteral("Quillory - Test Book"));
    EXPECT_TRUE(Main().filesCont()->list()->item(0)->text().startsWith(QStringLiteral("Test Book.zo5i \u2014 ")));
    // The plain winMain picture is the sample book's expanded tree (PageTreeTest).
    SavePicture(&Main(), QStringLiteral("winMain-reopened"));

    // Quit keeps the book for the next start.
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileQuit"), -1));
    EXPECT_TRUE(app->QuitInited);
    EXPECT_TRUE(app->isQuitting);
    // Ends the first run completely. The next start is given no files, so the book it shows can
    // only come from what the quit stored.
    StopApp();

    Application& again = StartApp();
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), book);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 0);
    EXPECT_EQ(again.Recent().Items(), QStringList { book });
}

// Commands that only read never write the book: a whole-book search, twice, and the translation
// file over a page file holding bytes XML forbids leave the page file and the database as they
// were, the translation file is written, and the writer is told once which page it is. Saving the
// page in its editor writes the repair and keeps the file as it was beside it.
TEST_F(AppTest, CommandsThatOnlyReadLeaveADamagedPageAsItWas)
{
    const QString source = QFileInfo(book).absolutePath() + QStringLiteral("/source");
    const QString page = source + QStringLiteral("/100001.xml");
    QByteArray bytes = TestSupport::ReadFile(page);
    ASSERT_TRUE(bytes.contains("Install"));
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, "\x01all" would read the a as part of the number and give a different byte.
    bytes.replace("Install",
        "Inst\x01"
        "all");
    ASSERT_TRUE(TestSupport::WriteFile(page, bytes));
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().CurrentBook()->baselanguage = QStringLiteral("English");
    const QStringList databases = QDir(source).entryList({ QStringLiteral("*.zodb") }, QDir::Files);
    // One database is expected, so comparing that one file covers the stored index.
    ASSERT_EQ(databases.size(), 1);
    const QString database = QDir(source).filePath(databases.first());
    // Taken after the book has opened, so that anything the opening writes is not blamed on the
    // commands. The list of names includes hidden files and would show a leftover temporary file
    // as well as a new copy of the page.
    const QByteArray storedBefore = TestSupport::ReadFile(database);
    const QStringList filesBefore = QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name);

    for (int run = 0; run < 2; ++run)
        FindWin::DoFind(std::make_shared<FindHandler>(QStringLiteral("needle"), FindHandler::kEntireFolder, false),
            *app, appPrompts);
    const QString translation = dir.filePath(QStringLiteral("Test Book Translation.zotf"));
    // The command asks where to save, so the answer has to be in place before it is sent.
    appPrompts.saveFileAnswer = translation;
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("TranslationSaveTranslationFile"), -1));
    // The file is finished after the command has returned. First the closing alert is awaited,
    // then the end of the build, and only then are the page and the database compared.
    QTRY_VERIFY_WITH_TIMEOUT(appPrompts.alerts.contains(QStringLiteral("The translation file is complete.")), 10000);
    ASSERT_TRUE(QFileInfo(translation).isFile()) << appPrompts.alerts.join(u'\n').toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(!Main().Building(), 10000);
    EXPECT_TRUE(TestSupport::ReadFile(translation).contains("Install"))
        << TestSupport::ReadFile(translation).toStdString();

    EXPECT_EQ(TestSupport::ReadFile(page), bytes);
    EXPECT_EQ(TestSupport::ReadFile(database), storedBefore);
    EXPECT_EQ(QDir(source).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
    const QStringList told = appPrompts.alerts.filter(QStringLiteral("holds bytes that XML forbids"));
    // Two searches and the translation all read the damaged page, yet the message comes once. It
    // names the page by title and id.
    ASSERT_EQ(told.size(), 1) << appPrompts.alerts.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"Install\" (100001)"))) << told[0].toStdString();

    // The editor shows the page without the bytes, told so, and its save writes the repair.
    auto* editor = static_cast<TextWin*>(Main().EditText(Main().GetRefFromID(100001)));
    ASSERT_NE(editor, nullptr);
    // Opening the editor tells the writer again, which brings the count from one to two.
    EXPECT_EQ(appPrompts.alerts.filter(QStringLiteral("holds bytes that XML forbids")).size(), 2);
    // The text in the editor already differs from the file, so the editor counts as changed before
    // anything is typed. The file keeps its old bytes until SaveFile().
    EXPECT_TRUE(editor->IsDirty());
    EXPECT_EQ(TestSupport::ReadFile(page), bytes);
    ASSERT_TRUE(editor->SaveFile());
    EXPECT_FALSE(TestSupport::ReadFile(page).contains('\x01'));
    EXPECT_TRUE(TestSupport::ReadFile(page).contains("Install"));
    // The save keeps the damaged bytes next to the page under the added ending .orig, so the
    // repair loses nothing.
    EXPECT_EQ(TestSupport::ReadFile(page + QStringLiteral(".orig")), bytes);
    editor->close();
}

TEST_F(AppTest, QuitWithTwoBooksOpenReopensTheSelectedOne)
{
    const QString other = MakeBook(QStringLiteral("Other"));
    // The book opened last is the selected one, hence index 1. Only that book is stored by the
    // quit, and the restart shows a single row.
    StartApp({ other, book });
    ASSERT_EQ(Main().filesCont()->ListIndex(), 1);
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileQuit"), -1));
    EXPECT_TRUE(app->QuitInited);
    StopApp();
    StartApp();
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), book);
}

TEST_F(AppTest, ClosingTheBookForgetsItAndADeletedBookOpensNothing)
{
    StartApp({ book });
    // Close applies to a book only while the books list has the focus. The command name is in
    // lower case on purpose of the check below: names are matched without regard to case.
    Main().filesCont()->list()->setFocus();
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("fileclose"), -1));
    EXPECT_EQ(Main().filesCont()->RowCount(), 0);
    // The default "x" tells the two cases apart: a missing preference would return "x", while an
    // emptied one returns the empty string.
    EXPECT_EQ(Preferences::StringValue(PreferenceKeys::kLastFileOpened, QStringLiteral("x")), QString());

    // A deleted book named in the preference gives an empty window and no message.
    Preferences::SetStringValue(PreferenceKeys::kLastFileOpened, QString::fromLatin1(book.toUtf8().toBase64()));
    Preferences::Save();
    QFile::remove(book);
    StopApp();
    StartApp();
    EXPECT_EQ(Main().filesCont()->RowCount(), 0);
    EXPECT_TRUE(appPrompts.asked.isEmpty());
}

TEST_F(AppTest, OpeningTheSameBookTwiceKeepsOneRowAndABadFileIsTold)
{
    // Naming the book twice gives one row. Opening it again later selects the row it already has,
    // which brings the index back to 0.
    StartApp({ book, book });
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);

    const QString other = MakeBook(QStringLiteral("Other"));
    Main().HandleOpenFile(other, false);
    EXPECT_EQ(Main().filesCont()->RowCount(), 2);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 1);
    // The newest book stands first in this list, while the rows of the project window keep the
    // order of opening.
    EXPECT_EQ(app->Recent().NewestFirst(), (QStringList { other, book }));
    Main().HandleOpenFile(book, false);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 0);

    const QString notSettings = QDir(dir.path()).filePath(QStringLiteral("notes.zo5i"));
    QFile file(notSettings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a settings file");
    file.close();
    // The ending is right but the content is not. The file is refused after reading, with one
    // message and no third row.
    Main().HandleOpenFile(notSettings, false);
    EXPECT_EQ(
        appPrompts.asked, QStringList { QStringLiteral("There was a problem reading the Help Book settings file.") });
    EXPECT_EQ(Main().filesCont()->RowCount(), 2);
}

TEST_F(AppTest, ExportBuildsTheSelectedBook)
{
    // A copy of the sample book, so that the build writes into the copy.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("sample"));
    ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), copy));
    const QString sample = QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i"));
    // The build will not write inside the source folder; the site goes beside it.
    const QString site = QDir(dir.path()).filePath(QStringLiteral("site"));
    ASSERT_TRUE(QDir().mkpath(site));
    {
        // The destination is written into the copy's settings before the application starts,
        // because the application reads them from the file when it opens the book. Read() comes
        // first so that Write() puts back the other settings too.
        BookSettings settings(sample);
        ModelContext context;
        ASSERT_TRUE(settings.Read(context));
        settings.DestFolder(site);
        ASSERT_TRUE(settings.Write(context));
    }
    StartApp({ sample });
    ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    // Item states are worked out on Refresh(), so they are brought up to date before being read.
    bar->Refresh();
    EXPECT_TRUE(bar->Action(QStringLiteral("FileExport"))->isEnabled());
    // The project window takes Save Settings As once a book is loaded.
    EXPECT_TRUE(bar->Action(QStringLiteral("FileSaveSettingsAs"))->isEnabled());

    // Yes to emptying the destination.
    EXPECT_FALSE(app->RouteCommand(&Main(), QStringLiteral("FileExport"), -1));
    // The command returned false although it started the export, so its result does not tell
    // success. The build runs on after it, and the test waits up to 30 seconds for it to end.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Main().Building(); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(QDir(site).filePath(QStringLiteral("html/100000.html"))))
        << appPrompts.asked.join(u'|').toStdString();
    EXPECT_EQ(appPrompts.asked.last(), QStringLiteral("Export complete"));
    // The progress bar must be hidden again once the build is over.
    EXPECT_FALSE(Main().findChild<QProgressBar*>(QStringLiteral("pbar"))->isVisible());
}

// The sample book as scripts/run.sh sets it up: copied, with the folder beside the copy that its
// settings name as the destination. Export builds it there as it is.
TEST_F(AppTest, TheSampleBookExportsIntoTheFolderBesideItsCopy)
{
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("sample-book"));
    ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), copy));
    // The folder names matter here: the copy is "sample-book", and the settings lead to
    // "sample-book-site" beside it. The check of DestFolder() below fails if either name changes.
    const QString site = copy + QStringLiteral("-site");
    ASSERT_TRUE(QDir().mkpath(site));
    StartApp({ QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")) });
    ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    EXPECT_EQ(Main().CurrentBook()->DestFolder(), site);

    app->RouteCommand(&Main(), QStringLiteral("FileExport"), -1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Main().Building(); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(QDir(site).filePath(QStringLiteral("QuillorySampleBook.html"))))
        << appPrompts.asked.join(u'|').toStdString();
    EXPECT_EQ(appPrompts.asked.last(), QStringLiteral("Export complete"));
}

TEST_F(AppTest, DroppingSettingsFilesOpensTheFirst)
{
    StartApp();
    const QString other = MakeBook(QStringLiteral("Other"));
    QWidget* viewport = Main().filesCont()->list()->viewport();
    // Three files are dropped at once. The text file is passed over, the first settings file is
    // opened and the second ignored, so one row remains. The text file need not exist, since its
    // ending already rules it out.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("notes.txt"))),
        QUrl::fromLocalFile(book), QUrl::fromLocalFile(other) });
    // The events are sent straight to the list's viewport, which is where Qt delivers drags over
    // an item view. The enter event is sent first, as in a real drag.
    QDragEnterEvent enterBooks(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enterBooks);
    EXPECT_TRUE(enterBooks.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), book);

    // Nothing but settings files is taken.
    QMimeData text;
    text.setUrls({ QUrl::fromLocalFile(QDir(dir.path()).filePath(QStringLiteral("notes.txt"))) });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(AppTest, CommandsGoByNameToTheWindowThenTheApplication)
{
    StartApp({ book });
    // The application takes About; every choice opens another about box.
    EXPECT_FALSE(app->RouteCommand(&Main(), QStringLiteral("HELPABOUTQUILLORY"), -1));
    EXPECT_FALSE(app->RouteCommand(&Main(), QStringLiteral("HelpAboutQuillory"), -1));
    // Both spellings of the command reached the application, so two boxes are open. A result of
    // false from RouteCommand() does not mean that nothing happened.
    int abouts = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        abouts += qobject_cast<AboutWin*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    EXPECT_EQ(abouts, 2);
    AboutWin* about = OpenWindow<AboutWin>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->vst->text().startsWith(QStringLiteral("v. 0.")));
    SavePicture(about, QStringLiteral("AboutWin"));
    // The about box takes Close itself.
    EXPECT_FALSE(app->RouteCommand(about, QStringLiteral("FileClose"), -1));
    // Two boxes were open, so another one may still be found. The wait is for this one to be gone,
    // not for there to be none.
    QTRY_COMPARE(OpenWindow<AboutWin>() != about, true);
    // Nobody takes an item of a window that does not exist yet.
    EXPECT_FALSE(app->RouteCommand(&Main(), QStringLiteral("FileSaveAsRTF"), -1));
}

TEST_F(AppTest, EveryAboutBoxOpensInTheMiddleOfTheMainScreen)
{
    StartApp();
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The second round shows that a later box is placed in the middle as well and not beside the
    // place of the first.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(app->RouteCommand(&Main(), QStringLiteral("HelpAboutQuillory"), -1));
        AboutWin* about = OpenWindow<AboutWin>();
        ASSERT_NE(about, nullptr);
        // Both sides are an odd number of pixels, so a centre may be rounded; the checks below
        // allow one pixel either way.
        EXPECT_EQ(about->centralWidget()->size(), QSize(399, 301));
        const QPoint offset = about->frameGeometry().center() - middle;
        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
        about->close();
        // Waits until this box is no longer found, so that the next round cannot measure it again.
        QTRY_VERIFY(OpenWindow<AboutWin>() != about);
    }
}

TEST_F(AppTest, TheStatusStripShowsProgress)
{
    StartApp();
    auto* bar = Main().findChild<QProgressBar*>(QStringLiteral("pbar"));
    auto* label = Main().findChild<QLabel*>(QStringLiteral("proginfo"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    Main().ShowProgress(QStringLiteral("Exporting..."), 5, 20, QStringLiteral("Page 5"));
    EXPECT_TRUE(bar->isVisible());
    // 5 of 20 is a quarter. Comparing four times the value with the maximum holds whatever scale
    // the bar uses inside.
    EXPECT_EQ(bar->value() * 4, bar->maximum());
    EXPECT_EQ(label->text(), QStringLiteral("Exporting... Page 5"));
    Main().ShowProgress(QStringLiteral("Saving..."), 0, 0, QString());
    // A total of 0 means that the length is unknown. With its maximum at 0, Qt's progress bar
    // shows a busy indicator instead of a share.
    EXPECT_EQ(bar->maximum(), 0);
    Main().EndProgress();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(AppTest, ADisabledShortcutDoesNothing)
{
    StartApp({ book });
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    ASSERT_NE(bar, nullptr);
    // Close needs the focus in the books list.
    QTableView* pages = Main().PageCont()->view();
    // Focus takes effect only in the active window, so the window is activated before the page
    // list is given the focus.
    Main().activateWindow();
    pages->setFocus();
    QTest::keyClick(pages, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_FALSE(bar->Action(QStringLiteral("FileClose"))->isEnabled());

    Main().filesCont()->list()->setFocus();
    // The same keys with the focus in the books list do close the book, so the first half did not
    // pass merely because the keys went nowhere.
    QTest::keyClick(Main().filesCont()->list(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Main().filesCont()->RowCount(), 0);
}

TEST_F(AppTest, TheUndoItemsReadAsDescribedOnceTheFocusLeavesAField)
{
    StartApp({ book });
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    ASSERT_NE(bar, nullptr);
    // The texts are read from the menu at each call, because Refresh() changes them with the focus
    // and with the field's history.
    auto undoText = [bar] { return bar->Action(QStringLiteral("EditUndo"))->text(); };
    auto redoText = [bar] { return bar->Action(QStringLiteral("EditRedo"))->text(); };
    auto* field = new SelectAllEditField(Main().centralWidget());
    field->show();
    Main().activateWindow();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Intro"));
    bar->Refresh();
    // While the field has the focus, its own undo history names the step. After the undo the same
    // name appears on the redo item.
    EXPECT_EQ(undoText(), QStringLiteral("Undo Typing"));
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("EditUndo"), -1));
    bar->Refresh();
    EXPECT_EQ(redoText(), QStringLiteral("Redo Typing"));
    EXPECT_TRUE(bar->Action(QStringLiteral("EditRedo"))->isEnabled());

    Main().filesCont()->list()->setFocus();
    bar->Refresh();
    // The list has no history, so the items return to the texts of the menu description, with
    // their mnemonics, and Redo is off although the field still has a step to redo.
    EXPECT_EQ(undoText(), QStringLiteral("&Undo"));
    EXPECT_EQ(redoText(), QStringLiteral("&Redo"));
    EXPECT_FALSE(bar->Action(QStringLiteral("EditRedo"))->isEnabled());

    // Back in the field, its history names the step again.
    field->setFocus();
    bar->Refresh();
    EXPECT_EQ(redoText(), QStringLiteral("Redo Typing"));
    delete field;
}

TEST_F(AppTest, MenusFollowTheRulesAsTheyOpen)
{
    StartApp();
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    EXPECT_TRUE(bar->Action(QStringLiteral("FileOpenHelpBook"))->isEnabled());
    EXPECT_TRUE(bar->Action(QStringLiteral("FileQuit"))->isEnabled());
    // A new book is made from the project window at any time.
    EXPECT_TRUE(bar->Action(QStringLiteral("FileNewHelpBook"))->isEnabled());
    EXPECT_FALSE(bar->Action(QStringLiteral("UntitledSeparator6"))->isVisible());
    EXPECT_EQ(bar->Action(QStringLiteral("EditPreferences"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_EQ(
        bar->Action(QStringLiteral("ViewCollapseAll"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Up")));
    // NoRole keeps Qt from moving the item to the application menu on macOS by guessing from its
    // text.
    EXPECT_EQ(bar->Action(QStringLiteral("FileQuit"))->menuRole(), QAction::NoRole);

    // The Window menu lists the project window, and Open Recent the books, as they open.
    QMenu* windowMenu = bar->Menu(QStringLiteral("WindowMenu"));
    // The menu is filled when it is about to show, so the signal is sent by hand to fill it
    // without opening it. It is sent again after the book has opened, because the window's title
    // has changed by then.
    Q_EMIT windowMenu->aboutToShow();
    EXPECT_EQ(windowMenu->actions().last()->text(), QStringLiteral("Quillory"));
    Main().HandleOpenFile(book, false);
    Q_EMIT windowMenu->aboutToShow();
    EXPECT_EQ(windowMenu->actions().last()->text(), QStringLiteral("Quillory - Test Book"));
    QMenu* recent = bar->Menu(QStringLiteral("FileOpenRecent"));
    Q_EMIT recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions().first()->text(), QStringLiteral("Test Book.zo5i"));

    // The Batch menu opens once the book's tree shows.
    bar->Refresh();
    EXPECT_TRUE(bar->Action(QStringLiteral("FileBatch"))->isEnabled());
    EXPECT_TRUE(bar->Action(QStringLiteral("BatchSaveAllToRTFFile"))->isEnabled());
}

TEST_F(AppTest, TheProjectWindowsRulesHoldForTheApplicationsItemsToo)
{
    StartApp();
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    // Each question refreshes the bar first, as the answers depend on the selection and on the
    // search held at that moment.
    const auto enabled = [bar](const QString& name) {
        bar->Refresh();
        return bar->Action(name)->isEnabled();
    };
    // Without a book nothing reads one.
    for (const QString& name : { MenuCommands::kFileTranslation, MenuCommands::kWindowShowAnchorsWindow,
             MenuCommands::kFileCreateAnchorsList, MenuCommands::kEditCopy, MenuCommands::kEditFindAgain })
        EXPECT_FALSE(enabled(name)) << qPrintable(name);

    Main().HandleOpenFile(book, false);
    ASSERT_TRUE(Main().HasBook());
    for (const QString& name : { MenuCommands::kFileTranslation, MenuCommands::kWindowShowAnchorsWindow,
             MenuCommands::kFileCreateAnchorsList })
        EXPECT_TRUE(enabled(name)) << qPrintable(name);

    // Copy wants a row below the index page, and copies its page link.
    Main().PageCont()->SetListIndex(0);
    EXPECT_FALSE(enabled(MenuCommands::kEditCopy));
    Main().PageCont()->SetListIndex(1);
    ASSERT_TRUE(enabled(MenuCommands::kEditCopy));
    const FolderRefPtr node = Main().PageList()->RowTag(1);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kEditCopy, -1));
    // The link is the page's id, a colon, a blank and the title shown in the row. The clipboard
    // carries it twice: as plain text, and as UTF-8 under the application's own type.
    const QString link = QString::number(node->id) + QStringLiteral(": ") + Main().PageList()->Cell(1, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    EXPECT_EQ(
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("application/x-quillory-lnkd")), link.toUtf8());

    // Find Again repeats the search the application holds: the book's pages hold no such text.
    EXPECT_FALSE(enabled(MenuCommands::kEditFindAgain));
    // The search is put into the application directly, without the find dialog. Holding one is
    // what enables the command.
    app->FindHdlr = std::make_shared<FindHandler>(QStringLiteral("zebra"), FindHandler::kEntireFolder, false);
    ASSERT_TRUE(enabled(MenuCommands::kEditFindAgain));
    // The number of beeps is noted first, so the check covers this command alone: a search without
    // a match gives one beep.
    const int beeps = appPrompts.beeps;
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kEditFindAgain, -1));
    EXPECT_EQ(appPrompts.beeps, beeps + 1);
}

TEST_F(AppTest, AnUnusableSupportFolderIsSaidAtStartUpAndWhenTheQuitCannotSaveTheLibrary)
{
    const QString message
        = QStringLiteral("Quillory cannot access the Application Support folder and cannot continue.");
    // The data folder named by a plain file: no support folder can be made inside it.
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("data-is-a-file"));
    ASSERT_TRUE(TestSupport::WriteFile(blocker, QByteArray("not a folder")));
    // Replaces the value from SetUp() and has to come before StartApp(), which looks for the
    // support folder.
    qputenv("XDG_DATA_HOME", blocker.toUtf8());
    StartApp();
    // The library, the recent books and NavBar.css share one alert, with a beep.
    EXPECT_EQ(appPrompts.alerts.count(message), 1) << qPrintable(appPrompts.alerts.join(u'|'));
    // The prompts keep a beep flag for each alert at the same position, so the flag is found
    // through the alert's index.
    EXPECT_EQ(appPrompts.alertBeeps.value(appPrompts.alerts.indexOf(message)), true);

    // The quit cannot save the library and says so rather than passing as done.
    appPrompts.alerts.clear();
    // Answers yes to the question whether to quit, so that the quit reaches the saving of the
    // library.
    appPrompts.confirmAnswer = true;
    app->QuitApplication();
    EXPECT_TRUE(app->QuitInited);
    EXPECT_EQ(appPrompts.alerts, QStringList { message });
    // The plain file is still a file: the application has not replaced it with a folder to get its
    // way.
    EXPECT_TRUE(QFileInfo(blocker).isFile());
}

TEST_F(AppTest, ARefusedQuitLeavesTheApplicationRunningWithLiveMenus)
{
    StartApp({ book });
    // Closing the project window asks first; No keeps everything.
    appPrompts.queuedConfirms = { false };
    app->QuitApplication();
    EXPECT_EQ(appPrompts.asked, QStringList { QStringLiteral("Quit?") });
    // The refusal has to leave no trace: if one of these flags stayed set, the menus would stop
    // following the rules and later commands would meet an application that believes it is ending.
    EXPECT_FALSE(app->QuitInited);
    EXPECT_FALSE(app->abort);
    EXPECT_FALSE(app->isQuitting);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);

    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    // Shows that the quit can be tried again, and the about box below that commands still reach
    // the application.
    EXPECT_TRUE(bar->Action(QStringLiteral("FileQuit"))->isEnabled());
    EXPECT_FALSE(app->RouteCommand(&Main(), QStringLiteral("HelpAboutQuillory"), -1));
    EXPECT_NE(OpenWindow<AboutWin>(), nullptr);

    // Yes closes the book, which only File > Quit keeps for the next start, and the quit goes ahead.
    appPrompts.queuedConfirms = { true };
    app->QuitApplication();
    EXPECT_TRUE(app->QuitInited);
    // This quit goes through QuitApplication() and not the File menu's command, so closing the
    // book has cleared the preference.
    EXPECT_EQ(LastFileOpened(), QString());
}

TEST_F(AppTest, TheEndOfTheDesktopSessionQuitsWithoutAQuestionAndKeepsTheBook)
{
    StartApp({ book });
    // Drops whatever the start may have asked, so that the check below covers the end of the
    // session alone.
    appPrompts.asked.clear();
    // True lets the session end. The quit is prepared at this point already, with the book stored
    // for the next start.
    EXPECT_TRUE(app->CommitData());
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << qPrintable(appPrompts.asked.join(u'|'));
    EXPECT_TRUE(app->QuitInited);
    EXPECT_EQ(LastFileOpened(), book);
    StopApp();
    StartApp();
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), book);
}

TEST_F(AppTest, AnEditorThatKeepsItsChangesRefusesTheEndOfTheSession)
{
    StartApp({ book });
    PageEditorWindow* editor = Main().EditText(Main().GetRefFromID(100006));
    ASSERT_NE(editor, nullptr);
    Main().ShowEditor(editor);
    // Marks the page as changed without typing, which is enough for the editor to ask about
    // saving.
    static_cast<TextWin*>(editor)->IsDirty(true);
    appPrompts.saveChoice = UserPrompts::SaveChoice::Cancel;
    // Cancel makes CommitData() return false. The quit is given up completely: no flag stays set,
    // and both the book and its editor remain open.
    EXPECT_FALSE(app->CommitData());
    EXPECT_FALSE(app->QuitInited);
    EXPECT_FALSE(app->isQuitting);
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().OpenEditors().size(), 1);
    // Takes the mark off again, so that ending the application in TearDown() has no changed editor
    // to deal with.
    static_cast<TextWin*>(editor)->IsDirty(false);
}

// A quit asks every editor with changes before it closes any: a Cancel leaves them all open, one
// answered Save saved and one answered Don't Save still changed; with no Cancel the quit goes
// ahead and asks nothing twice.
TEST_F(AppTest, AQuitAsksEveryEditorFirstAndACancelClosesNone)
{
    using Choice = UserPrompts::SaveChoice;
    // The answers are used in order, one for each editor. With Save and then Cancel, the first
    // editor is saved and one stays changed; with Don't Save and then Cancel, both do. The last
    // number is not looked at when the quit goes ahead.
    const struct {
        const char* name;
        QList<Choice> answers;
        bool quits;
        int stillChanged;
    } cases[] = {
        { "Save, then Cancel", { Choice::Save, Choice::Cancel }, false, 1 },
        { "Don't Save, then Cancel", { Choice::DontSave, Choice::Cancel }, false, 2 },
        { "Don't Save twice", { Choice::DontSave, Choice::DontSave }, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartApp({ book });
        // Guarded pointers, because an editor may be deleted when it closes; later steps test them
        // for null.
        QList<QPointer<TextWin>> editors;
        for (const qint32 id : { 100006, 100001 }) {
            auto* editor = dynamic_cast<TextWin*>(Main().EditText(Main().GetRefFromID(id)));
            ASSERT_NE(editor, nullptr);
            Main().ShowEditor(editor);
            editor->IsDirty(true);
            editors.append(editor);
        }
        appPrompts.saveQuestions.clear();
        appPrompts.queuedSaveChoices = c.answers;
        app->RouteCommand(&Main(), QStringLiteral("FileQuit"), -1);
        // Two editors give two questions, also when the quit goes ahead: closing them afterwards
        // does not ask again.
        EXPECT_EQ(appPrompts.saveQuestions.size(), 2);
        EXPECT_EQ(app->QuitInited, c.quits);
        if (!c.quits) {
            ASSERT_EQ(Main().OpenEditors().size(), 2);
            EXPECT_EQ(int(std::count_if(editors.cbegin(), editors.cend(),
                          [](const QPointer<TextWin>& e) { return e != nullptr && e->IsDirty(); })),
                c.stillChanged);
            // An editor answered Don't Save asks again when it is closed later.
            appPrompts.saveQuestions.clear();
            // Every remaining question is now answered with Cancel. An editor already saved closes
            // without asking, so the number of questions equals the number of editors still
            // changed.
            appPrompts.saveChoice = UserPrompts::SaveChoice::Cancel;
            for (const QPointer<TextWin>& editor : editors)
                editor->close();
            EXPECT_EQ(appPrompts.saveQuestions.size(), c.stillChanged);
            for (const QPointer<TextWin>& editor : editors) {
                if (editor != nullptr)
                    editor->IsDirty(false);
            }
        }
        // Each case starts an application of its own, so the one before it is ended here and not
        // left to TearDown().
        StopApp();
    }
}

TEST_F(AppTest, AQuitDuringStartUpIsRefused)
{
    AppOptions options = NoInstance();
    // A delay of a minute keeps the application in its start-up for the whole test. StartApp()
    // cannot be used, because it waits five seconds for the start-up to finish and would fail.
    options.launchDelay = 60000;
    app = std::make_unique<Application>(argc, argv, options);
    ASSERT_TRUE(app->Start({}));
    EXPECT_TRUE(app->bStartingUp);
    // True means that the close is refused.
    EXPECT_TRUE(app->Event_CancelClose());
    EXPECT_FALSE(app->QuitInited);
    EXPECT_FALSE(app->MainWin->isVisible());
}

TEST_F(AppTest, ASecondLaunchHandsItsBookToTheRunningOne)
{
    AppOptions options = NoInstance();
    options.singleInstance = true;
    // The process id in the name keeps test runs on the same machine from reaching each other's
    // instance.
    options.instanceName = QStringLiteral("quillory-test-%1").arg(QCoreApplication::applicationPid());
    StartApp({}, options);
    EXPECT_EQ(Main().filesCont()->RowCount(), 0);

    bool handed = false;
    // HandOver() waits for the running instance, whose answer comes from this thread's event loop.
    // The second launch therefore has a thread of its own while the wait below keeps the loop
    // turning; calling it here directly would block both sides.
    std::unique_ptr<QThread> launch(QThread::create([&] {
        SingleInstance later(options.instanceName);
        handed = later.HandOver({ book, QStringLiteral("relative/ignored.zo5i") });
    }));
    launch->start();
    QTRY_VERIFY_WITH_TIMEOUT(launch->isFinished(), 10000);
    EXPECT_TRUE(handed);
    // Only the absolute path opens a book, so the window gets one row although two names were
    // sent.
    QTRY_COMPARE(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), book);
}

// A book handed over by a second launch that names no images folder: its settings open to mend
// it, and the settings window stays in front of the project window the hand-over raises.
TEST_F(AppTest, TheSettingsWindowAHandedOverBookOpensStaysInFront)
{
    AppOptions options = NoInstance();
    options.singleInstance = true;
    options.instanceName = QStringLiteral("quillory-test-front-%1").arg(QCoreApplication::applicationPid());
    StartApp({}, options);
    {
        // The settings are changed while no book is open. The application reads them only when the
        // book is handed over below.
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.ImageFolder.clear();
        ASSERT_TRUE(settings.Write(model));
    }

    bool handed = false;
    std::unique_ptr<QThread> launch(QThread::create([&] {
        SingleInstance later(options.instanceName);
        handed = later.HandOver({ book });
    }));
    launch->start();
    QTRY_VERIFY_WITH_TIMEOUT(launch->isFinished(), 10000);
    ASSERT_TRUE(handed);
    // The book opens some time after the hand-over has returned, so both the window's existence
    // and its being visible are waited for.
    QTRY_VERIFY(app->SettingsWindow != nullptr && app->SettingsWindow->isVisible());
    EXPECT_TRUE(appPrompts.alerts.join(u'|').contains(QStringLiteral("make sure an image source folder")))
        << appPrompts.alerts.join(u'|').toStdString();
    // Once every activation asked for has been made, the settings window is the front one.
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(app->SettingsWindow.data()));
    app->SettingsWindow->close();
}

// Throws from its event handling, as a faulty handler would.
class Faulty final : public QObject {
public:
    bool event(QEvent* event) override
    {
        // Only the test's own event throws. Everything else goes to QObject, so the object's
        // ordinary events still work.
        if (event->type() == QEvent::User)
            throw std::out_of_range("broken handler");
        return QObject::event(event);
    }
};

TEST_F(AppTest, ExceptionsReachingTheEventLoopAreToldOnceAndTheProgramGoesOn)
{
    StartApp();
    Faulty faulty;
    QEvent first(QEvent::User);
    QEvent second(QEvent::User);
    // The exception does not get out of sendEvent(): the application catches it on the way and the
    // call returns false. The second event throws the same way but adds no alert.
    EXPECT_FALSE(QCoreApplication::sendEvent(&faulty, &first));
    EXPECT_FALSE(QCoreApplication::sendEvent(&faulty, &second));
    // The bug reporter's alert, once; "OK" ends the report.
    ASSERT_EQ(appPrompts.asked.size(), 1);
    ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
    EXPECT_EQ(appPrompts.buttonAlerts.first().message, QStringLiteral("An Unknown Error Occurred"));
    // A std::out_of_range is reported under the name OutOfBoundsException, together with the place
    // where it was caught.
    EXPECT_EQ(appPrompts.buttonAlerts.first().explanation,
        QStringLiteral("OutOfBoundsException occurred in App.UnhandledException"));
    EXPECT_TRUE(Main().isVisible());
}

// Takes the URLs the application hands to the desktop.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices calls this slot by its name, "Open", so the class needs Q_OBJECT and the
    // .moc include further down. Renaming the slot means changing the string where the handler is
    // set.
    void Open(const QUrl& url) { urls.append(url); }
};

TEST_F(AppTest, EmailSupportOpensAMailWithAnEncodedSubject)
{
    StartApp();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "Open");
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("HelpEmailSupport"), -1));
    // The handler is taken away before the first assertion that could leave the test. The catcher
    // lives on the stack, and a handler left behind would point to an object that is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first().toString(QUrl::FullyEncoded),
        QStringLiteral("mailto:support@quillory.org?subject=Quillory%20Feedback"));
}

TEST(SingleInstance, MessagesKeepOnlyAbsolutePathsUpToTheCap)
{
    // Names are separated by line ends. The relative name and the empty lines are dropped, and
    // reading goes on after an empty line. Paths are tidied, so /c/../d.zo5i arrives as /d.zo5i.
    EXPECT_EQ(SingleInstance::ParseMessage("/a/b.zo5i\nrelative.zo5i\n\n/c/../d.zo5i\n\n"),
        (QStringList { QStringLiteral("/a/b.zo5i"), QStringLiteral("/d.zo5i") }));
    QByteArray many;
    // 300 names are more than the cap, so the result has exactly kMaxFiles entries.
    for (int i = 0; i < 300; ++i)
        many += "/book" + QByteArray::number(i) + ".zo5i\n";
    EXPECT_EQ(SingleInstance::ParseMessage(many).size(), SingleInstance::kMaxFiles);
}

TEST_F(AppTest, TheSplashWindowClosesByItselfOrOnAClick)
{
    StartApp();
    // The guarded pointer turns null when the window is deleted, so the wait shows that the splash
    // window removes itself and is not merely hidden.
    QPointer<SplashWin> splash = new SplashWin;
    splash->show();
    EXPECT_TRUE(splash->st->text().contains(QString::number(QDate::currentDate().year())));
    SavePicture(splash, QStringLiteral("SplashWin"));
    QTRY_VERIFY_WITH_TIMEOUT(splash == nullptr, 4000);

    QPointer<SplashWin> clicked = new SplashWin;
    clicked->show();
    QTest::mouseClick(clicked, Qt::LeftButton);
    QTRY_VERIFY(clicked == nullptr);
}

} // namespace

#include "AppTest.moc"

namespace {

// A library file that could not be read at start is told, and the quit writes the libraries
// without losing it.
TEST_F(AppTest, TheQuitWritesTheLibrariesAndKeepsAnUnreadableFile)
{
    const QString folder = Globals::GetLibraryFilesFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString glossary = QDir(folder).filePath(LibraryStore::kGlossaryFile);
    // The elements are never closed, so the reader has to give up on the file.
    const QByteArray damaged = "<root><item>";
    QFile file(glossary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    StartApp();
    // One message for one damaged file, and it names that file. The other library files do not
    // exist yet and cause none.
    ASSERT_EQ(appPrompts.asked.size(), 1);
    EXPECT_TRUE(appPrompts.asked.at(0).contains(LibraryStore::kGlossaryFile));
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileQuit"), -1));
    ASSERT_TRUE(app->QuitInited);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The quit would have had to replace a file that it could not read, so it leaves the bytes
    // alone and tells the user a second time.
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_TRUE(appPrompts.asked.last().startsWith(QStringLiteral("There is a problem saving the Glossary")));
    // The trouble with the glossary does not hold up the other libraries: their files are written
    // all the same.
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(LibraryStore::kPlaceholdersFile)));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(LibraryStore::kQuickStylesFile)));
}

} // namespace

namespace {

// Opens the FIFO for writing once, after the time: a reader blocked on it then goes on, so that a
// test of a hang ends and fails rather than hang itself.
class FifoWatchdog {
public:
    FifoWatchdog(QString fifo, std::chrono::seconds after)
        : pThread([this, fifo = std::move(fifo), after] {
            std::unique_lock lock(pMutex);
            // wait_for returns true as soon as Stop() has set the flag, and the thread then ends
            // without touching the FIFO. It returns false only when the time runs out first.
            if (pDone.wait_for(lock, after, [this] { return pStopped; }))
                return;
            // With O_NONBLOCK, opening a FIFO for writing fails when nobody has it open for
            // reading, so success means that a reader was there. Opening lets a blocked reader go
            // on, and closing at once gives it the end of the file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            pFired = fd >= 0;
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    // A std::thread that is still joinable when destroyed ends the program, so leaving the test
    // early must join it too. Calling Stop() twice is allowed, since the second call finds nothing
    // to join.
    ~FifoWatchdog() { Stop(); }
    // True when a reader had to be set free.
    bool Stop()
    {
        {
            // The flag is set under the lock, so the change cannot fall between the thread's test
            // of the flag and its going to sleep, where the notification would be missed.
            std::lock_guard lock(pMutex);
            pStopped = true;
        }
        pDone.notify_all();
        if (pThread.joinable())
            pThread.join();
        // Read after the join, so the thread has finished writing it and no lock is needed.
        return pFired;
    }

private:
    std::mutex pMutex;
    std::condition_variable pDone;
    bool pStopped = false;
    bool pFired = false;
    // Declared last because members are built in the order of declaration: the thread starts at
    // once and uses the mutex, the condition and the flags, which must exist by then.
    std::thread pThread;
};

// A FIFO in place of the preferences file neither blocks the start nor is replaced: the run keeps
// its preferences to itself and says why.
TEST_F(AppTest, APreferencesFileThatIsAFIFOIsPassedOverAndTold)
{
    // The store the set-up bound writes itself out when it is let go: let it go first.
    Preferences::Load(dir.filePath(QStringLiteral("elsewhere.ini")));
    const QString folder = dir.filePath(QStringLiteral("config/org.quillory.Quillory"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString fifo = QDir(folder).filePath(QStringLiteral("org.quillory.Quillory.ini"));
    // mkfifo fails when the name is taken, so a file that may lie there already is removed first.
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Started before the application, whose start is the step that might block on the FIFO.
    FifoWatchdog watchdog(fifo, std::chrono::seconds(10));

    StartApp();
    // False means that the start got through by itself; true would mean that the watchdog had to
    // release a reader.
    EXPECT_FALSE(watchdog.Stop());
    EXPECT_TRUE(Main().isVisible());
    ASSERT_FALSE(appPrompts.asked.isEmpty());
    EXPECT_TRUE(appPrompts.asked.first().contains(QStringLiteral("is not a regular file, so it was not read")))
        << appPrompts.asked.first().toStdString();
    // Changes a preference, so that the quit has something to write and the check of the FIFO
    // afterwards means something.
    Preferences::SetBooleanValue(QStringLiteral("HostileTestKey"), true);
    app->QuitApplication();
    EXPECT_TRUE(app->QuitInited);
    struct stat st { };
    // lstat looks at the name itself and does not follow a link, so both a regular file and a link
    // put in its place would show.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A library file with parts the reader passes over is left exactly as it was by a quit that
// changed none of its items.
TEST_F(AppTest, ALibraryFileWithUnknownPartsSurvivesTheQuitUnchanged)
{
    const QString folder = Globals::GetLibraryFilesFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString file = QDir(folder).filePath(LibraryStore::kPlaceholdersFile);
    // The file holds a comment, an unknown attribute, an entry without texts and an unknown
    // element. Writing the items out afresh would lose such parts, so equal bytes at the end show
    // that the file was not rewritten.
    const QByteArray handMade = "<?xml version=\"1.0\"?>\n<!-- kept by hand -->\n<root>\n"
                                "\t<glossaryentry abbrev=\"Product\" fullText=\"Quillory\" note=\"mine\" />\n"
                                "\t<glossaryentry abbrev=\"\" fullText=\"\" />\n\t<group name=\"later\" />\n</root>\n";
    ASSERT_TRUE(TestSupport::WriteFile(file, handMade));

    StartApp();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileQuit"), -1));
    ASSERT_TRUE(app->QuitInited);
    // The limit catches a quit that still ends but has stalled on the way.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(TestSupport::ReadFile(file), handMade);
    // No copy marked "(previous)" may appear either, since nothing was replaced.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("(previous)")), QStringList());
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'\n').toStdString();
}

// Where the single-instance socket lies: in the user's own private runtime folder, else in a
// private folder of the user's own, never where another user can take the name first.
TEST(SingleInstance, TheSocketLiesInAPrivateFolderOfTheUsers)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString privateRuntime = QDir(tmp.path()).filePath(QStringLiteral("runtime"));
    const QString sharedRuntime = QDir(tmp.path()).filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(privateRuntime));
    ASSERT_TRUE(QDir().mkpath(sharedRuntime));
    // The modes are set explicitly, because those of a folder made by mkpath depend on the umask
    // of whoever runs the test.
    ASSERT_EQ(::chmod(QFile::encodeName(privateRuntime).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(sharedRuntime).constData(), 0777), 0);
    const QString temp = QDir(tmp.path()).filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    // The fallback folder carries the user's id in its name and lies in the temporary folder,
    // which TMPDIR moves into the test's own folder below.
    const QString own = QDir(temp).filePath(QStringLiteral("quillory-") + QString::number(::getuid()));

    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.toUtf8());
    // A runtime folder of mode 0700 is used as it is. One open to all is passed over in favour of
    // the user's own folder, just as when the variable is not set.
    const struct {
        const char* name;
        QString runtime;
        QString folder;
    } cases[] = {
        { "private runtime folder", privateRuntime, privateRuntime },
        { "runtime folder open to all", sharedRuntime, own },
        { "no runtime folder", QString(), own },
    };
    for (const auto& c : cases) {
        if (c.runtime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", c.runtime.toUtf8());
        const QString name = SingleInstance::DefaultName();
        EXPECT_EQ(QFileInfo(name).absolutePath(), c.folder) << c.name;
        struct stat st { };
        // The folder must exist once the name has been asked for: in the second case DefaultName()
        // has made it, with mode 0700, and the third case finds it there.
        ASSERT_EQ(::lstat(QFile::encodeName(c.folder).constData(), &st), 0) << c.name;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << c.name;
    }
    // A folder of that name that is not private is not used.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    // The runtime variable is still unset from the last case, so the fallback folder is the only
    // choice. At mode 0755 it is refused, and the empty name says that there is no place for the
    // socket.
    EXPECT_EQ(SingleInstance::DefaultName(), QString());

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    // qgetenv returns a null array for a variable that was not set, as opposed to one set to
    // nothing. Unsetting it in that case gives later tests the environment they would have had.
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", savedTemp);
    if (savedTemp.isNull())
        qunsetenv("TMPDIR");
}

// A server that another user listens on under the name learns nothing: not even the name of the
// book, and the launch goes on as the first instance.
TEST(SingleInstance, AServerOfAnotherUserIsSentNothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "listening as another user needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        GTEST_SKIP() << "there is no user \"nobody\" to listen as";
    // The ids are copied out at once, because getpwnam returns a record that a later call may
    // overwrite.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // QTemporaryDir makes a folder for its owner alone; the other user has to be able to create
    // the socket in it.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(QDir(tmp.path()).filePath(QStringLiteral("squatted")));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The length must be strictly smaller, which leaves room for the closing zero that the zeroed
    // address already holds.
    ASSERT_LT(size_t(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    // Two pipes link the processes: through the first the child says that it is listening, through
    // the second it reports how many bytes it was sent.
    int ready[2];
    int received[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(received), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child gives up its group before its user, since without root it could no longer change
    // the group. It leaves through _exit so that no destructor or test report of the parent's runs
    // twice; the codes 2 and 3 tell which step failed.
    if (child == 0) {
        // Only plain system calls from here on.
        if (::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(server, 1) != 0)
            ::_exit(3);
        (void)!::write(ready[1], "r", 1);
        ::alarm(20);
        // The alarm set just before ends the child if no connection comes, so the parent's waitpid
        // cannot wait for ever.
        const int connection = ::accept(server, nullptr, nullptr);
        char buffer[4096];
        qint64 total = 0;
        // Counts until the other side closes the connection. When accept fails, the loop does not
        // run and the total stays 0.
        for (ssize_t n; connection >= 0 && (n = ::read(connection, buffer, sizeof buffer)) > 0;)
            total += n;
        (void)!::write(received[1], &total, sizeof total);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(received[1]);
    char signal = 0;
    // The parent has closed its own writing ends, so if the child ends early this read returns 0
    // and the test fails instead of waiting.
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the other user's server did not start";

    SingleInstance later(QFile::decodeName(path));
    // The hand-over is refused because of who owns the server, and Refusal() gives the reason as
    // text.
    EXPECT_FALSE(later.HandOver({ QStringLiteral("/secret/book.zo5i") }, 3000));
    EXPECT_TRUE(later.Refusal().contains(QStringLiteral("belongs to another user"))) << later.Refusal().toStdString();
    // Starts at -1, so a count that never arrived cannot pass for the 0 bytes expected.
    qint64 total = -1;
    EXPECT_EQ(::read(received[0], &total, sizeof total), ssize_t(sizeof total));
    EXPECT_EQ(total, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit with code 0 shows that the child went through all its steps; an end by the
    // alarm would not count as an exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(ready[0]);
    ::close(received[0]);
}

} // namespace
