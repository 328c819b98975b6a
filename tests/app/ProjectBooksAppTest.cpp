// Opening, switching and closing books in the running application, and the windows that belong to
// a book: its search results, its preview, its anchors palette and its settings window.

#include "AppFixture.h"
#include "TestSupport.h"
#include "model/HierList.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/find/FindResultsWin.h"
#include "windows/find/FindWin.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/links/AnchorListWin.h"
#include "windows/links/LinksWin.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/PageListContainer.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTreeView>

namespace {

constexpr qint32 kInstall = 100001;
constexpr qint32 kGettingStarted = 100000;
constexpr qint32 kAbout = 100006;

class ProjectBooksAppTest : public AppFixture {
public:
    // Rewrites a book's settings file with the change made.
    static void ChangeSettings(const QString& file, const std::function<void(BookSettings&)>& change)
    {
        ModelContext model;
        BookSettings settings(file);
        ASSERT_TRUE(settings.Read(model));
        change(settings);
        ASSERT_TRUE(settings.Write(model));
    }

    // The index database file that the book's settings name.
    static QString DatabaseOf(const QString& file)
    {
        ModelContext model;
        BookSettings settings(file);
        EXPECT_TRUE(settings.Read(model));
        return settings.GetDBFile();
    }

protected:
    void TearDown() override
    {
        if (app != nullptr) {
            for (PageEditorWindow* editor : Main().OpenEditors()) {
                if (auto* win = dynamic_cast<TextWin*>(editor)) {
                    win->IsDirty(false);
                    win->close();
                }
            }
        }
        AppFixture::TearDown();
    }

    // The page's editor as the writer opens it: its row selected, then Edit.
    TextWin* OpenFromTree(qint32 id)
    {
        Main().FindInList(Main().GetRefFromID(id), false);
        Main().PageCont()->EditBtn()->click();
        return dynamic_cast<TextWin*>(Main().GetOpenTextWin(id));
    }

    void TypeSaveAndClose(qint32 id, const QString& text)
    {
        TextWin* editor = OpenFromTree(id);
        ASSERT_NE(editor, nullptr);
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), text);
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        editor->close();
        QTRY_VERIFY(Main().GetOpenTextWin(id) == nullptr);
    }

    // Double-clicks the results row, as the writer opens a hit.
    static void DoubleClickRow(FindResultsWin* results, int row)
    {
        QTreeView* view = results->lb();
        const QModelIndex index = view->model()->index(row, 0);
        view->scrollTo(index);
        const QPoint at = view->visualRect(index).center();
        // A double-click comes after the press that chose the row.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // Clicks a row of the books list, as the writer switches books.
    void ClickBook(int row)
    {
        QListWidget* list = Main().filesCont()->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // The book the next start reopens; empty when none.
    static QString LastFileOpened()
    {
        const QString stored = Preferences::StringValue(PreferenceKeys::kLastFileOpened, QString());
        return stored.isEmpty() ? QString() : SaveInfo::Resolve(QByteArray::fromBase64(stored.toLatin1()));
    }

    // The settings window's book file; empty when the window is not open.
    QString SettingsWindowBook() const
    {
        winSettings* window = app->SettingsWindow;
        return window != nullptr && window->isVisible() && window->Book() != nullptr ? window->Book()->File()
                                                                                     : QString();
    }

    bool BookLoaded(const QString& file)
    {
        return Main().HasBook() && Main().CurrentBook() != nullptr && Main().CurrentBook()->File() == file
            && Main().PageList()->ListCount() > 1 && Main().PageCont()->NewChapterBtn()->isEnabled();
    }
};

// Two books made alike hold pages of the same ids. A hit of book A's search opens A's page only:
// with book B selected it tells the writer and opens nothing; closing A closes its search results
// and its preview.
TEST_F(ProjectBooksAppTest, SearchResultsOpenOnlyTheBookTheyWereFoundIn)
{
    QUILLORY_WEB_ENGINE_TEST();
    const QString bookA = MakeBook(QStringLiteral("Book A"));
    const QString bookB = MakeBook(QStringLiteral("Book B"));
    StartApp({ bookA });
    ASSERT_TRUE(BookLoaded(bookA));
    Main().show();
    ASSERT_NO_FATAL_FAILURE(TypeSaveAndClose(kAbout, QStringLiteral("an apple a day")));

    FindWin::DoFind(
        std::make_shared<FindHandler>(QStringLiteral("apple"), FindHandler::kEntireFolder, false), *app, appPrompts);
    QPointer<FindResultsWin> results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->List().ListCount(), 1);

    Main().HandleOpenFile(bookB, false);
    ASSERT_TRUE(BookLoaded(bookB));
    ASSERT_NE(results, nullptr) << "a switch keeps the results";
    appPrompts.alerts.clear();
    DoubleClickRow(results, 0);
    EXPECT_TRUE(Main().OpenEditors().isEmpty()) << "book B's page of that id opened";
    ASSERT_EQ(appPrompts.alerts.size(), 1);
    EXPECT_TRUE(appPrompts.alerts[0].contains(QStringLiteral("\"Book A\""))) << appPrompts.alerts[0].toStdString();

    // Back in book A the hit opens A's page at the hit.
    ClickBook(0);
    ASSERT_TRUE(BookLoaded(bookA));
    DoubleClickRow(results, 0);
    auto* editor = dynamic_cast<TextWin*>(Main().GetOpenTextWin(kAbout));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ef()->toPlainText().contains(QStringLiteral("an apple a day")));
    EXPECT_EQ(editor->ef()->textCursor().selectedText(), QStringLiteral("apple"));
    editor->close();
    QTRY_VERIFY(Main().GetOpenTextWin(kAbout) == nullptr);

    // Closing book A closes the windows that show it.
    QPointer<HTMLPreviewWin> preview = app->PreviewWin();
    ASSERT_NE(preview, nullptr);
    preview->show();
    ASSERT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileClose, -1));
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    QTRY_VERIFY(results == nullptr);
    QTRY_VERIFY(preview == nullptr);

    // Book B, opened once more, shows its own pages and no results of A's.
    Main().HandleOpenFile(bookB, false);
    ASSERT_TRUE(BookLoaded(bookB));
    EXPECT_EQ(FindResultsWin::Current(), nullptr);
}

// A book that cannot load, spoilt in one way, and the start of what the writer is told of it.
struct LoadFailure {
    const char* name;
    void (*spoil)(const QString& file);
    // Given the book's settings file.
    QString (*told)(const QString& file);
};

void PrintTo(const LoadFailure& failure, std::ostream* out) { *out << failure.name; }

class ProjectBooksLoadFailureTest : public ProjectBooksAppTest, public ::testing::WithParamInterface<LoadFailure> { };

// After the alert for a book that cannot load, its settings window opens, and the book selected
// before comes back with its tree, whether the book was opened or chosen in the books list.
TEST_P(ProjectBooksLoadFailureTest, ItsSettingsOpenAndTheEarlierBookComesBack)
{
    const QString good = MakeBook(QStringLiteral("Good"));
    const QString bad = MakeBook(QStringLiteral("Bad"));
    ASSERT_NO_FATAL_FAILURE(GetParam().spoil(bad));
    StartApp({ good });
    ASSERT_TRUE(BookLoaded(good));

    appPrompts.alerts.clear();
    Main().HandleOpenFile(bad, false);
    ASSERT_FALSE(appPrompts.alerts.isEmpty());
    EXPECT_TRUE(appPrompts.alerts[0].contains(GetParam().told(bad))) << appPrompts.alerts[0].toStdString();
    EXPECT_EQ(SettingsWindowBook(), bad);
    EXPECT_EQ(Main().filesCont()->RowCount(), 2);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 0);
    EXPECT_TRUE(BookLoaded(good));
    if (app->SettingsWindow != nullptr) {
        app->SettingsWindow->btns()->CancelBtn()->click();
        QTRY_VERIFY(app->SettingsWindow == nullptr);
    }

    // Chosen in the books list: the same, and New Chapter works on the earlier book.
    appPrompts.alerts.clear();
    ClickBook(1);
    ASSERT_FALSE(appPrompts.alerts.isEmpty());
    EXPECT_TRUE(appPrompts.alerts[0].contains(GetParam().told(bad))) << appPrompts.alerts[0].toStdString();
    EXPECT_EQ(SettingsWindowBook(), bad);
    EXPECT_EQ(Main().filesCont()->ListIndex(), 0);
    ASSERT_TRUE(BookLoaded(good));
    const int rows = Main().PageList()->ListCount();
    appPrompts.queuedTexts = { QStringLiteral("Chapter Two") };
    Main().PageCont()->NewChapterBtn()->click();
    EXPECT_EQ(Main().PageList()->ListCount(), rows + 1);
}

INSTANTIATE_TEST_SUITE_P(Books, ProjectBooksLoadFailureTest,
    ::testing::Values(
        LoadFailure { "NoImageFolder",
            [](const QString& file) {
                ProjectBooksAppTest::ChangeSettings(file, [](BookSettings& settings) { settings.ImageFolder.clear(); });
            },
            [](const QString&) {
                return QStringLiteral("Check your settings for this Help book and make sure an image source folder "
                                      "has been selected.");
            } },
        LoadFailure { "UnreadableDatabase",
            [](const QString& file) {
                ASSERT_TRUE(TestSupport::WriteFile(ProjectBooksAppTest::DatabaseOf(file), QByteArray(4096, 'x')));
            },
            [](const QString& file) { return ProjectBooksAppTest::DatabaseOf(file); } },
        LoadFailure { "DatabaseMovedAway",
            [](const QString& file) {
                const QString database = ProjectBooksAppTest::DatabaseOf(file);
                ASSERT_TRUE(QFile::rename(database, database + QStringLiteral(".moved")));
            },
            [](const QString& file) { return ProjectBooksAppTest::DatabaseOf(file); } }),
    [](const ::testing::TestParamInfo<LoadFailure>& tested) { return std::string(tested.param.name); });

// A book whose index database is not where its settings say is told, naming the file; it does not
// load as an empty book.
TEST_F(ProjectBooksAppTest, AMissingDatabaseIsToldByItsName)
{
    const QString database = DatabaseOf(book);
    ASSERT_TRUE(QFile::rename(database, database + QStringLiteral(".moved")));
    StartApp({ book });
    ASSERT_FALSE(appPrompts.alerts.isEmpty());
    EXPECT_TRUE(appPrompts.alerts[0].contains(database)) << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_FALSE(appPrompts.alerts[0].contains(QStringLiteral("image"))) << appPrompts.alerts[0].toStdString();
    EXPECT_FALSE(Main().HasBook());
    EXPECT_FALSE(QFileInfo::exists(database)) << "an empty database was made in its place";
}

// New Help Book leaves no book selected, also when its dialog is cancelled; the dialog has its
// title.
TEST_F(ProjectBooksAppTest, NewHelpBookClearsTheSelectionBeforeItsDialog)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    int selectedAtDialog = 0;
    appPrompts.onAsk = [&](const QString&) { selectedAtDialog = Main().filesCont()->ListIndex(); };
    appPrompts.saveFileAnswer.clear();
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    bar->Refresh();
    bar->Action(MenuCommands::kFileNewHelpBook)->trigger();
    appPrompts.onAsk = nullptr;
    ASSERT_EQ(appPrompts.saveRequests.size(), 1);
    EXPECT_EQ(appPrompts.saveRequests[0].title, QStringLiteral("New Help book settings file"));
    EXPECT_EQ(appPrompts.saveRequests[0].prompt, QStringLiteral("Create new Quillory Help book settings file"));
    EXPECT_EQ(appPrompts.saveRequests[0].suggestedName, QStringLiteral("Help.zo5i"));
    EXPECT_EQ(selectedAtDialog, -1);
    EXPECT_EQ(Main().filesCont()->ListIndex(), -1);
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(app->SettingsWindow, nullptr);
}

// Saving the tree reloads the anchors palette: a deleted chapter's anchors are gone from it.
TEST_F(ProjectBooksAppTest, DeletingAChapterTakesItsAnchorsOutOfThePalette)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    TextWin* editor = OpenFromTree(kInstall);
    ASSERT_NE(editor, nullptr);
    EditorTextArea& area = editor->Core().context.area;
    area.Select(0, 0);
    area.SetSelText(QStringLiteral("Steps follow."));
    area.Select(0, 5);
    editor->Core().tracking.TrackSelection();
    appPrompts.queuedTexts = { QStringLiteral("steps") };
    editor->Core().anchors.AddAnchor();
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    editor->close();
    QTRY_VERIFY(Main().GetOpenTextWin(kInstall) == nullptr);

    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowAnchorsWindow, -1));
    AnchorListWin* anchors = app->AnchorsWindow();
    ASSERT_NE(anchors, nullptr);
    ASSERT_EQ(anchors->Rows().ListCount(), 3);
    EXPECT_EQ(anchors->Rows().Cell(1, 0), QStringLiteral("steps"));

    Main().FindInList(Main().GetRefFromID(kGettingStarted), false);
    appPrompts.confirmAnswer = true;
    Main().PageCont()->DeleteBtn()->click();
    ASSERT_TRUE(
        appPrompts.questions.contains(QStringLiteral("Are you sure you want to delete this folder and its contents?")));
    for (int row = 0; row < Main().PageList()->ListCount(); ++row)
        ASSERT_NE(Main().PageList()->RowTag(row)->id, kGettingStarted);
    ASSERT_EQ(app->AnchorsWindow(), anchors);
    EXPECT_EQ(anchors->Rows().ListCount(), 0);
}

// Two books made alike hold pages of the same ids. A page cut in book A is not pasted into book
// B, nor does the paste move B's own page of that id; back in A the cut page is pasted as usual.
TEST_F(ProjectBooksAppTest, ACutIsPastedOnlyIntoTheBookItWasCutFrom)
{
    const QString bookA = MakeBook(QStringLiteral("Book A"));
    const QString bookB = MakeBook(QStringLiteral("Book B"));
    const auto parentOf = [](const QString& file, qint32 id) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            { DatabaseOf(file), QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = %1").arg(id) });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    };
    const auto command = [this](const QString& name) { return app->RouteCommand(&Main(), name, -1); };
    constexpr qint32 kReference = 100003;
    StartApp({ bookA });
    Main().HandleOpenFile(bookB, false);
    ClickBook(0);
    ASSERT_TRUE(BookLoaded(bookA));
    Main().FindInList(Main().GetRefFromID(kInstall), false);
    ASSERT_TRUE(command(MenuCommands::kEditCut));

    ClickBook(1);
    ASSERT_TRUE(BookLoaded(bookB));
    Main().FindInList(Main().GetRefFromID(kReference), false);
    command(MenuCommands::kEditPaste);
    EXPECT_EQ(parentOf(bookB, kInstall), QString::number(kGettingStarted)) << "book B's own page moved";
    EXPECT_EQ(Main().PageList()->FindRowByID(kInstall), -1) << "nothing was pasted under Reference";
    EXPECT_EQ(parentOf(bookA, kInstall), QString::number(kGettingStarted));

    ClickBook(0);
    ASSERT_TRUE(BookLoaded(bookA));
    Main().FindInList(Main().GetRefFromID(kInstall), false);
    ASSERT_TRUE(command(MenuCommands::kEditCut));
    Main().FindInList(Main().GetRefFromID(kReference), false);
    ASSERT_TRUE(command(MenuCommands::kEditPaste));
    EXPECT_EQ(parentOf(bookA, kInstall), QString::number(kReference));
    EXPECT_EQ(parentOf(bookB, kInstall), QString::number(kGettingStarted));
}

// The links report lists the book it was opened on. After a switch to another book made alike,
// its rows name pages of the first book: opening one says so and opens no page of the other.
TEST_F(ProjectBooksAppTest, TheLinksReportOpensPagesOnlyOfTheBookItLists)
{
    const QString bookA = MakeBook(QStringLiteral("Book A"));
    const QString bookB = MakeBook(QStringLiteral("Book B"));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
        { DatabaseOf(bookA),
            QStringLiteral("INSERT INTO LinksTable(PageID, LinkID, LinkText, start, length) "
                           "VALUES(%1, %2, 'Install', 0, 7)")
                .arg(kAbout)
                .arg(kInstall) });
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    StartApp({ bookA });
    Main().HandleOpenFile(bookB, false);
    ClickBook(0);
    ASSERT_TRUE(BookLoaded(bookA));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowLinksWindow, -1));
    QPointer<LinksWin> links = app->LinksWindow();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->Rows().ListCount(), 1);
    ASSERT_EQ(links->Rows().Cell(0, 0), QString::number(kAbout));

    ClickBook(1);
    ASSERT_TRUE(BookLoaded(bookB));
    ASSERT_FALSE(links.isNull());
    appPrompts.alerts.clear();
    links->OpenTextWin(0);
    EXPECT_EQ(Main().GetOpenTextWin(kAbout), nullptr) << "book B's page of that id was opened";
    ASSERT_EQ(appPrompts.alerts.size(), 1);
    EXPECT_EQ(appPrompts.alerts[0],
        QStringLiteral("The links window lists the links of the book \"Book A\", which is no longer selected. Show "
                       "the links window again to list the links of this book."));

    ClickBook(0);
    ASSERT_TRUE(BookLoaded(bookA));
    appPrompts.alerts.clear();
    links->OpenTextWin(0);
    EXPECT_TRUE(appPrompts.alerts.isEmpty());
    ASSERT_NE(Main().GetOpenTextWin(kAbout), nullptr);
    EXPECT_EQ(Main().GetOpenTextWin(kAbout)->SourceRef(), Main().GetRefFromID(kAbout));
}

// With no book selected the library palette goes away; the next book loaded brings it back.
TEST_F(ProjectBooksAppTest, AnEmptySelectionPutsTheLibraryPaletteAwayUntilABookLoads)
{
    StartApp({ book });
    ASSERT_TRUE(BookLoaded(book));
    ASSERT_TRUE(app->RouteCommand(&Main(), MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);

    Main().filesCont()->SetListIndex(-1);
    ASSERT_EQ(Main().CurrentBook(), nullptr);
    EXPECT_EQ(app->ToolsPalette, nullptr);
    EXPECT_TRUE(app->ShowToolsOnLaunch);

    ClickBook(0);
    ASSERT_TRUE(BookLoaded(book));
    ASSERT_NE(app->ToolsPalette, nullptr);
    EXPECT_TRUE(app->ToolsPalette->isVisible());
}

// Closing the project window forgets the book; File > Quit keeps it for the next start.
TEST_F(ProjectBooksAppTest, OnlyQuitKeepsTheBookForTheNextStart)
{
    StartApp({ book });
    ASSERT_EQ(LastFileOpened(), book);
    appPrompts.queuedConfirms = { true };
    Main().close();
    QTRY_VERIFY(app->QuitInited);
    EXPECT_EQ(appPrompts.questions, QStringList { QStringLiteral("Quit?") });
    EXPECT_EQ(LastFileOpened(), QString());
    StopApp();
    StartApp();
    EXPECT_EQ(Main().filesCont()->RowCount(), 0);

    Main().HandleOpenFile(book, false);
    ASSERT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    EXPECT_TRUE(app->QuitInited);
    EXPECT_EQ(LastFileOpened(), book);
    StopApp();
    StartApp();
    ASSERT_EQ(Main().filesCont()->RowCount(), 1);
    EXPECT_EQ(Main().filesCont()->RowFile(0), book);
}

} // namespace
