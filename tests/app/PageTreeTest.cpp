// The project window's page tree on a book made by the test: what it shows, and the commands
// that change it, checked in the book's database and files.

#include "AppFixture.h"
#include "TestSupport.h"
#include "model/HierList.h"
#include "platform/Preferences.h"
#include "ui/ListBoxItemModel.h"
#include "ui/PageEditorWindow.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/PageDragData.h"
#include "windows/project/PageListContainer.h"
#include "windows/settings/winSettings.h"

#include "ui/WindowMenuBar.h"
#include "ui/controls/HCMenu.h"
#include "ui/controls/LockingDisclosureArrow.h"
#include "ui/controls/ObjectDragger.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>
#include <initializer_list>

namespace {

// Turns UTF-8 literals into a list, so that a test can compare rows or prompts in one step. The
// comparison covers order and length, so an extra row or an unexpected prompt fails it too.
QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromUtf8(name));
    return list;
}

// A page editor standing in for the real one: a plain window that may refuse to close, in the
// application's registry while it lives.
class FakeEditor final : public QWidget, public PageEditorWindow, public RegisteredWindow {
public:
    // The host keeps a pointer to this object from the constructor until the destructor. The page,
    // the host and the flags are declared before id, so they are set by the time RegisterWindow
    // runs.
    FakeEditor(FolderRefPtr page, MenusHost& host)
        : pPage(std::move(page))
        , pHost(host)
        , id(host.RegisterWindow(this, true))
    {
        // An accepted close schedules the deletion instead of deleting at once. A test that wants
        // to see the object gone has to deliver the deferred delete event first.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    // The host is held by reference and is used here, so it has to outlive the editor.
    ~FakeEditor() override { pHost.UnregisterWindow(id); }
    QWidget* Widget() override { return this; }
    QString WindowMenuText() const override { return windowTitle(); }
    PageEditorWindow* AsPageEditor() override { return this; }
    QWidget* EditorWidget() override { return this; }
    FolderRefPtr SourceRef() const override { return pPage; }
    bool IsDirty() const override { return false; }
    // Nothing is written to disk: the result is just the opposite of failSave, which lets a test
    // play a failed save without touching the file.
    bool SaveFile() override { return !failSave; }
    void SetTitle(const FolderRef& node) override { setWindowTitle(node.name); }
    bool HasSelectedText() const override { return selected; }
    bool SelectionInTag() const override { return inTag; }
    int LinkFieldWidth() const override { return 180; }
    void LinkFromList() override { ++linkedFromList; }
    bool refuseClose = false;
    bool failSave = false;
    bool selected = false;
    bool inTag = false;
    int linkedFromList = 0;

protected:
    // An ignored event makes QWidget::close() answer false and leaves the window alive. Acceptance
    // also sets off the deletion asked for in the constructor.
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }

private:
    FolderRefPtr pPage;
    MenusHost& pHost;

public:
    // Public, since tests pass it to WindowActivated to bring this editor to the front. It has to
    // stay declared after pPage and pHost, because members are initialised in the order of their
    // declaration.
    const WindowId id;
};

class PageTreeTest : public AppFixture {
protected:
    // Opens the fixture's book before each test. A failed ASSERT here makes the framework skip the
    // test body, so the tests can use Cont() and List() without checking for a book. The prompts
    // of the start are dropped, which lets a test compare the whole of appPrompts.asked with its
    // own.
    void SetUp() override
    {
        AppFixture::SetUp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
        appPrompts.asked.clear();
    }

    PageListContainer& Cont() { return *Main().PageCont(); }
    HierList& List() { return *Main().PageList(); }
    QString Source() const { return QDir(dir.path()).filePath(QStringLiteral("Test Book/source")); }
    QString DBFile() const { return QDir(Source()).filePath(QStringLiteral("Test_Book.zodb")); }

    // The names of the visible rows, top to bottom.
    QStringList Rows()
    {
        QStringList names;
        // Column 0 is the name, column 1 the item count and column 2 the check mark. Pages in a
        // collapsed chapter have no row, so a position in this list is also the row number that
        // List() and Cont() take.
        for (int row = 0; row < List().ListCount(); ++row)
            names.append(List().Cell(row, 0));
        return names;
    }

    // One query through the sqlite3 program, so that the check reads what is on disk.
    QString Sql(const QString& query) const
    {
        // The program prints its default form: columns joined by a bar and rows on separate lines.
        // A page with parent 100000 and directory 0 reads as "100000|0". The same call also runs
        // statements that change the database from outside the application.
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { DBFile(), query });
        // This is false when the program cannot be started as well as when it takes over ten
        // seconds, so the sqlite3 program has to be on the path.
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    void Select(const QString& name)
    {
        // Finds visible rows only: indexOf gives -1 for a page in a collapsed chapter, so the
        // chapter has to be expanded first. With equal names the upper row wins.
        const int row = Rows().indexOf(name);
        // The ASSERT leaves this helper only. The calling test goes on with the selection it had
        // before.
        ASSERT_GE(row, 0) << qPrintable(name);
        Cont().SetListIndex(row);
    }

    // Sends the command by name with the project window as its target. Page commands work on the
    // current selection, so tests call Select first.
    void Command(const char* name) { app->RouteCommand(&Main(), QLatin1String(name), -1); }

    // Opens the tree's contextual menu over the selected row, as a right click does, and chooses
    // the item with that caption (none for an empty one). Answers the captions shown.
    QStringList ChooseFromContextualMenu(const QString& caption)
    {
        QStringList shown;
        // The tracker takes the place of the popup, which would otherwise wait for a user. It
        // records the captions and returns the chosen action, or null as if the menu had been
        // dismissed.
        const HCMenu::Tracker previous
            = HCMenu::SetTracker([&shown, &caption](QMenu& menu, const QPoint&, QAction*) -> QAction* {
                  QAction* chosen = nullptr;
                  for (QAction* action : menu.actions()) {
                      shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
                      if (!caption.isEmpty() && action->text() == caption)
                          chosen = action;
                  }
                  return chosen;
              });
        QTableView* view = Cont().view();
        // The rectangle is in viewport coordinates, so the event goes to the viewport and not to
        // the view. A row has to be selected, since an invalid index has an empty rectangle.
        const QPoint at = view->visualRect(view->model()->index(Cont().ListIndex(), 0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        // sendEvent returns after the event has been handled, so the tracker has already filled
        // the list of captions at this point.
        QApplication::sendEvent(view->viewport(), &click);
        // The lambda holds references to this function's local list and to its argument. It has to
        // be taken out before the return, or a later menu would write through dead references.
        HCMenu::SetTracker(previous);
        return shown;
    }

    void ExpandEverything()
    {
        // The shortcut is handled by the tree view, so the view gets the focus before the key is
        // sent. Nested chapters open too: the book goes from 4 rows to 8.
        Cont().view()->setFocus();
        QTest::keyClick(Cont().view(), Qt::Key_Right, Qt::ControlModifier);
    }
};

TEST_F(PageTreeTest, TheOpenBookShowsItsTopLevelWithTheIndexPageSelected)
{
    EXPECT_EQ(Rows(), Names({ "index", "Getting Started", "Reference", "About" }));
    EXPECT_EQ(Cont().ListIndex(), 0);
    EXPECT_EQ(Main().findChild<QLabel*>(QStringLiteral("info"))->text(), QStringLiteral("Item ID: 1"));
    // Counts the direct children. Getting Started holds Install and Setup, which have no rows yet.
    EXPECT_EQ(List().Cell(1, 1), QStringLiteral("2 items"));
    EXPECT_TRUE(Cont().ExpandBtn()->isEnabled());
    // The arrow stands for the whole tree. It is closed here although the index row is expanded,
    // because the chapters below it are not.
    EXPECT_FALSE(Cont().ExpandBtnOpen());
    EXPECT_TRUE(Cont().NewPgBtn()->isEnabled());
    EXPECT_TRUE(Cont().EditBtn()->isEnabled());
    // The view shows the list's rows as they are.
    EXPECT_EQ(Cont().view()->model()->rowCount(), 4);
    EXPECT_EQ(Cont().view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Mark"));
}

TEST_F(PageTreeTest, CtrlArrowsExpandAndCollapseTheWholeTreeWithoutResettingTheView)
{
    // The spy has to exist before the first change. A model reset would clear the view's
    // selection, so an empty spy at the end shows that rows were inserted and removed one by one
    // or in runs.
    QSignalSpy resets(Cont().view()->model(), &QAbstractItemModel::modelReset);
    Select(QStringLiteral("About"));
    ExpandEverything();
    // Commands lies inside Reference and is opened as well, which brings in Open. About moves from
    // row 3 to row 7.
    EXPECT_EQ(
        Rows(), Names({ "index", "Getting Started", "Install", "Setup", "Reference", "Commands", "Open", "About" }));
    EXPECT_TRUE(Cont().ExpandBtnOpen());
    // The selection stays on its page while rows come in above it.
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("About"));
    // The view keeps a selection of its own beside the list index, and the two have to name the
    // same row after the insertions.
    EXPECT_EQ(Cont().view()->selectionModel()->selectedRows().constFirst().row(), Cont().ListIndex());

    QTest::keyClick(Cont().view(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Rows(), Names({ "index", "Getting Started", "Reference", "About" }));
    // The top-level pages are children of the index page. Collapsing it too would leave 1 row
    // instead of 4, so it stays expanded.
    EXPECT_TRUE(List().Expanded(0));
    EXPECT_FALSE(Cont().ExpandBtnOpen());

    // A plain arrow acts on the selected row only.
    Select(QStringLiteral("Reference"));
    // Opens Reference alone. Commands appears but stays closed, so Open has no row and the count
    // is 5.
    QTest::keyClick(Cont().view(), Qt::Key_Right);
    EXPECT_EQ(Rows(), Names({ "index", "Getting Started", "Reference", "Commands", "About" }));
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(PageTreeTest, TheMenuExpandsAllAndTheArrowFollowsSingleRows)
{
    Command("ViewExpandAll");
    EXPECT_EQ(Rows().size(), 8);
    EXPECT_TRUE(Cont().ExpandBtnOpen());
    // Closing the one nested chapter hides Open, 8 rows to 7, and that is enough to turn the arrow
    // back to closed.
    List().SetExpanded(Rows().indexOf(QStringLiteral("Commands")), false);
    EXPECT_FALSE(Cont().ExpandBtnOpen());
    EXPECT_EQ(Rows().size(), 7);
    Command("ViewCollapseAll");
    EXPECT_EQ(Rows().size(), 4);
}

TEST_F(PageTreeTest, NewPageFromTheMenuGoesIntoTheSelectedChapterWithItsFile)
{
    // The chapters open below the new row stay open: rows are found again by their nodes.
    Select(QStringLiteral("Reference"));
    QTest::keyClick(Cont().view(), Qt::Key_Right);
    Select(QStringLiteral("Getting Started"));
    // Queued texts answer the name prompts in turn. An empty queue stands for a cancelled prompt,
    // as used at the end of this test.
    appPrompts.queuedTexts = { QStringLiteral("Troubleshooting") };
    Command("NewNewPageItem");
    EXPECT_EQ(appPrompts.asked, Names({ "Page name?" }));
    // The new page comes after Setup as the last child. Its chapter was closed and has been opened
    // to show it, while Commands is still visible from the expansion made earlier.
    EXPECT_EQ(Rows(),
        Names({ "index", "Getting Started", "Install", "Setup", "Troubleshooting", "Reference", "Commands", "About" }));
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("Troubleshooting"));
    EXPECT_EQ(List().Cell(1, 1), QStringLiteral("3 items"));
    const QString id = Sql(QStringLiteral("SELECT id FROM FolderRefs WHERE name = 'Troubleshooting'"));
    // The highest id in the book is 100006, that of About, and the new node gets the next one.
    // Tests that name 100007 rely on the book keeping its 8 nodes.
    EXPECT_EQ(id, QStringLiteral("100007"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID, directory FROM FolderRefs WHERE id = 100007")),
        QStringLiteral("100000|0"));
    // The new node is already in the database, so there is nothing left to save.
    EXPECT_FALSE(Main().isWindowModified());

    // The page file is well-formed XML with the title and an empty text.
    QProcess xmllint;
    const QString file = QDir(Source()).filePath(QStringLiteral("100007.xml"));
    xmllint.start(
        QStringLiteral("xmllint"), { QStringLiteral("--xpath"), QStringLiteral("string(/root/@title)"), file });
    ASSERT_TRUE(xmllint.waitForFinished(10000));
    // xmllint leaves with a nonzero code when the file cannot be parsed, so this is the check for
    // well-formed XML. The title is compared separately.
    EXPECT_EQ(xmllint.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), QStringLiteral("Troubleshooting"));

    // A cancelled name makes nothing.
    appPrompts.queuedTexts.clear();
    Command("NewNewChapterItem");
    // The 8 nodes of the book plus Troubleshooting. The cancelled chapter added none.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("9"));
}

// The count cell says "items" whatever the count, one child included.
TEST_F(PageTreeTest, TheFirstPageOfANewChapterCountsAsOneItems)
{
    Select(QStringLiteral("About"));
    appPrompts.queuedTexts = { QStringLiteral("Appendix") };
    Command("NewNewChapterItem");
    const int chapter = Rows().indexOf(QStringLiteral("Appendix"));
    ASSERT_GE(chapter, 0);
    EXPECT_EQ(List().Cell(chapter, 1), QStringLiteral("0 items"));
    // The selection decides the parent: with the new chapter selected the page goes inside it,
    // while with About selected it would go beside About.
    Select(QStringLiteral("Appendix"));
    appPrompts.queuedTexts = { QStringLiteral("Glossary of terms") };
    Command("NewNewPageItem");
    // The row is looked up again by name, as inserting and expanding can move it.
    EXPECT_EQ(List().Cell(Rows().indexOf(QStringLiteral("Appendix")), 1), QStringLiteral("1 items"));
}

TEST_F(PageTreeTest, ANewPageWhoseFileCannotBeWrittenLeavesNoRowAndNoNode)
{
    // The next page's file name is a link into a folder that does not exist: it looks free, but
    // the page file cannot be written there.
    ASSERT_TRUE(QFile::link(QDir(dir.path()).filePath(QStringLiteral("missing/100007.xml")),
        QDir(Source()).filePath(QStringLiteral("100007.xml"))));
    Select(QStringLiteral("Getting Started"));
    // The chapter is expanded before the rows are recorded, so that a leftover child row would
    // show up in the comparison.
    QTest::keyClick(Cont().view(), Qt::Key_Right);
    const QStringList before = Rows();
    appPrompts.queuedTexts = { QStringLiteral("Troubleshooting") };
    Command("NewNewPageItem");
    EXPECT_EQ(appPrompts.asked, Names({ "Page name?", "There was a problem saving the source file for this page." }));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("8"));
    // The node has to be gone from memory as well as from the database: the lookup by id finds
    // nothing and the chapter is back to its 2 children.
    EXPECT_EQ(Main().GetRefFromID(100007), nullptr);
    EXPECT_EQ(Main().GetRefFromID(100000)->Count(), 2);
    EXPECT_EQ(List().Cell(1, 1), QStringLiteral("2 items"));
}

TEST_F(PageTreeTest, ANewEditorThatCannotSaveItsPageIsClosed)
{
    // A QPointer turns null when its object is destroyed, so it can be tested after the editor is
    // gone, where a plain pointer would dangle.
    QPointer<FakeEditor> made;
    app->SetEditorFactory([this, &made](const FolderRefPtr& node, std::shared_ptr<BookSettings>) {
        made = new FakeEditor(node, *app);
        made->failSave = true;
        return static_cast<PageEditorWindow*>(made.data());
    });
    Select(QStringLiteral("About"));
    appPrompts.queuedTexts = { QStringLiteral("Colophon") };
    Command("NewNewPageItem");
    // The page itself stays; its editor is gone rather than left hidden.
    EXPECT_TRUE(Rows().contains(QStringLiteral("Colophon")));
    // Closing only posts the deletion. Outside a running event loop it has to be delivered by
    // asking for this event type, otherwise the editor would still exist at the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull());
    EXPECT_TRUE(Main().OpenEditors().isEmpty());
    EXPECT_EQ(Main().GetOpenTextWin(100007), nullptr);
}

TEST_F(PageTreeTest, NewChapterOnAPageGoesBesideIt)
{
    Select(QStringLiteral("About"));
    appPrompts.queuedTexts = { QStringLiteral("Appendix") };
    Cont().NewChapterBtn()->click();
    // Parent 1 is the index page, the parent of About, and directory 1 marks a chapter. A page
    // cannot hold children, so the new node becomes its sibling.
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID, directory FROM FolderRefs WHERE name = 'Appendix'")),
        QStringLiteral("1|1"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Appendix")));
    // The index page had 3 children: Getting Started, Reference and About. The new chapter makes
    // 4.
    EXPECT_EQ(List().Cell(0, 1), QStringLiteral("4 items"));
}

TEST_F(PageTreeTest, RenameStoresTheNameAndShowsIt)
{
    Select(QStringLiteral("About"));
    appPrompts.queuedTexts = { QStringLiteral("About This Book") };
    Cont().RenameBtn()->click();
    EXPECT_EQ(appPrompts.asked, Names({ "Item name?" }));
    EXPECT_EQ(Rows().last(), QStringLiteral("About This Book"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT name FROM FolderRefs WHERE id = 100006")), QStringLiteral("About This Book"));
}

TEST_F(PageTreeTest, AClickedCheckMarkIsStoredAtOnce)
{
    const int row = Rows().indexOf(QStringLiteral("Reference"));
    QTableView* view = Cont().view();
    // Column 2 holds the check mark. The click goes to the centre of that cell, in viewport
    // coordinates.
    const QRect cell = view->visualRect(view->model()->index(row, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view->model()->index(row, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Sql(QStringLiteral("SELECT checked FROM FolderRefs WHERE id = 100003")), QStringLiteral("1"));
    // Saved at once: no unsaved mark, and the book's last update stamped.
    EXPECT_FALSE(Main().isWindowModified());
    EXPECT_FALSE(Sql(QStringLiteral("SELECT LastUpdate FROM FileInfoTable")).isEmpty());

    // Clear all checks reaches the marks of rows never shown.
    Sql(QStringLiteral("SELECT 1"));
    // Reference is collapsed, so its first child, Commands, has no row. Its mark is set on the
    // node itself, while the mark of Reference is already stored from the click.
    Main().PageList()->RowTag(row)->NthItem(0)->checked = true;
    Main().HandleContextualMenuAction(QStringLiteral("Clear all checks"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE checked <> 0")), QStringLiteral("0"));
}

TEST_F(PageTreeTest, CutAndPasteMovesAPageIntoAnotherChapter)
{
    ExpandEverything();
    Select(QStringLiteral("Install"));
    // A cut takes away the row and puts the id on the clipboard. The parent stored in the database
    // changes only when the page is pasted.
    Command("EditCut");
    EXPECT_FALSE(Rows().contains(QStringLiteral("Install")));
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->data(QLatin1String(PageDragData::kCutType)), QByteArray("100001"));

    // Commands already holds Open, so the pasted page is expected directly below it, as the last
    // child.
    Select(QStringLiteral("Commands"));
    Command("EditPaste");
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100001")), QStringLiteral("100004"));
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("Install"));
    EXPECT_EQ(Rows().indexOf(QStringLiteral("Install")), Rows().indexOf(QStringLiteral("Open")) + 1);

    // A chapter pasted into itself goes nowhere. Its row comes back when the tree is read again.
    Select(QStringLiteral("Reference"));
    Command("EditCut");
    // Reading the tree again brings back Reference and with it Commands, which is needed as the
    // target. The cut itself is still remembered.
    EXPECT_TRUE(Main().HandleFilesListChange());
    Command("ViewExpandAll");
    Select(QStringLiteral("Commands"));
    Command("EditPaste");
    // Commands is a child of Reference, so the move would have made a loop cut off from the index
    // page. The parent stays 1.
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100003")), QStringLiteral("1"));
}

TEST_F(PageTreeTest, ADeletedChapterTakesItsPagesRowsAndFilesToTheTrash)
{
    ExpandEverything();
    Select(QStringLiteral("Reference"));
    // The first answer agrees to the deletion, the second to moving the page files to the trash.
    appPrompts.queuedConfirms = { true, true };
    Command("EditDelete");
    ASSERT_EQ(appPrompts.asked.size(), 2);
    EXPECT_EQ(appPrompts.asked.at(0), QStringLiteral("Are you sure you want to delete this folder and its contents?"));
    EXPECT_TRUE(appPrompts.asked.at(1).startsWith(
        QStringLiteral("Would you like to move the source files for the deleted pages to the trash?")));
    // The chapter goes with its whole subtree: Reference, Commands inside it and Open inside that.
    // Of 8 nodes 5 remain.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE id IN (100003, 100004, 100005)")),
        QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("5"));
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/");
    // Checks that the data folder lies inside the test's own directory, so that the files looked
    // for below are not those of the user's trash.
    EXPECT_TRUE(trash.startsWith(dir.path()));
    for (const char* file : { "100003.xml", "100004.xml", "100005.xml" }) {
        EXPECT_TRUE(QFileInfo::exists(trash + QLatin1String(file))) << file;
        // The files are moved and not copied, so they must be missing from the source folder too.
        EXPECT_FALSE(QFileInfo::exists(QDir(Source()).filePath(QLatin1String(file)))) << file;
    }
    // The selected row is gone, and the selection falls back to the index page.
    EXPECT_EQ(Cont().ListIndex(), 0);
    EXPECT_FALSE(Rows().contains(QStringLiteral("Commands")));
}

TEST_F(PageTreeTest, PageFilesThatCannotGoToTheTrashAreNamedInOneAlert)
{
    // A file where the Trash folder should be: nothing can be moved there.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Opening a file for writing does not create its folder, so the data folder has to exist
    // before the blocker is made.
    QDir().mkpath(data);
    QFile blocker(data + QStringLiteral("/Trash"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Select(QStringLiteral("About"));
    appPrompts.queuedConfirms = { true, true };
    Command("EditDelete");
    ASSERT_EQ(appPrompts.asked.size(), 3);
    EXPECT_EQ(appPrompts.asked.at(0), QStringLiteral("Are you sure you want to delete this page?"));
    // The third entry is an alert and uses up no queued answer.
    EXPECT_EQ(appPrompts.asked.at(2), QStringLiteral("These page files could not be moved to the Trash:\n100006.xml"));
    EXPECT_TRUE(QFileInfo::exists(QDir(Source()).filePath(QStringLiteral("100006.xml"))));
    // The deletion from the book stands even though the file could not be moved: the row is gone
    // and the file is still in the source folder.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE id = 100006")), QStringLiteral("0"));
}

TEST_F(PageTreeTest, AFailedRemovalOfTheRowsStopsTheDeletion)
{
    // Another connection takes the table away: that change is asked about, and, written over,
    // the deletion of the rows fails.
    Sql(QStringLiteral("ALTER TABLE FolderRefs RENAME TO Elsewhere"));
    Select(QStringLiteral("Reference"));
    // The second answer stays unused. The deletion stops at the database error, before the
    // question about the trash, so that question is missing from the expected prompts.
    appPrompts.queuedConfirms = { true, true };
    appPrompts.queuedButtons = { UserPrompts::kAlternateButton };
    Command("EditDelete");
    EXPECT_EQ(appPrompts.asked,
        Names({ "Are you sure you want to delete this folder and its contents?",
            "The contents of the book \"Test Book\" were changed in its index database by another program since "
            "they were read.",
            "There was a problem deleting database entries." }));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Reference")));
    EXPECT_TRUE(QFileInfo::exists(QDir(Source()).filePath(QStringLiteral("100003.xml"))));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM Elsewhere")), QStringLiteral("8"));
}

TEST_F(PageTreeTest, TheCutListKeepsTheLastSixteenActions)
{
    ExpandEverything();
    Select(QStringLiteral("Install"));
    Command("EditCut");
    // With the cut of Install this makes 17 cuts for a list that holds 16, so the oldest one is
    // dropped.
    for (int cut = 0; cut < 16; ++cut) {
        // The cut has removed the row of About. Reading the tree again brings it back, so that the
        // same page can be cut in every round.
        ASSERT_TRUE(Main().HandleFilesListChange());
        Select(QStringLiteral("About"));
        Command("EditCut");
    }
    // The first cut fell out of the list: its id on the clipboard pastes nothing.
    auto* data = new QMimeData;
    // Puts the id of Install on the clipboard by hand, because the cuts of About have replaced
    // what the first cut left there.
    data->setData(QLatin1String(PageDragData::kCutType), QByteArray("100001\tfrom the first cut"));
    QGuiApplication::clipboard()->setMimeData(data);
    Select(QStringLiteral("Reference"));
    Command("EditPaste");
    // The parent is still Getting Started. The paste is ignored without an alert.
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100001")), QStringLiteral("100000"));
    EXPECT_TRUE(appPrompts.asked.isEmpty());
}

TEST_F(PageTreeTest, PasteOfAnIdThatWasNeverCutDoesNothing)
{
    auto* data = new QMimeData;
    // This is the id of Open, a page that exists. The paste still does nothing, since an id has to
    // come from a remembered cut as well.
    data->setData(QLatin1String(PageDragData::kCutType), QByteArray("100005"));
    QGuiApplication::clipboard()->setMimeData(data);
    Select(QStringLiteral("About"));
    Command("EditPaste");
    EXPECT_TRUE(appPrompts.asked.isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100005")), QStringLiteral("100004"));
    // Without a selected row the paste says where it needs to go.
    Cont().SetListIndex(-1);
    Command("EditPaste");
    EXPECT_EQ(appPrompts.asked, Names({ "Select a location to paste to." }));
}

TEST_F(PageTreeTest, AnEditorThatStaysOpenInsideADeletedChapterStopsTheDeletion)
{
    app->SetEditorFactory(
        [this](const FolderRefPtr& node, std::shared_ptr<BookSettings>) { return new FakeEditor(node, *app); });
    ExpandEverything();
    // Opens an editor on Open, two levels below the chapter to be deleted, so the search for open
    // editors has to go through the whole subtree.
    PageEditorWindow* editor = Main().EditText(Main().GetRefFromID(100005));
    ASSERT_NE(editor, nullptr);
    Main().EditWinLoc(editor);
    static_cast<FakeEditor*>(editor)->refuseClose = true;
    Select(QStringLiteral("Reference"));
    appPrompts.queuedConfirms = { true };
    Command("EditDelete");
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("8"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Open")));
    // Only the first question was asked. The refused close ends the deletion before any row is
    // removed and before the trash is mentioned.
    EXPECT_EQ(appPrompts.asked.size(), 1);
    static_cast<FakeEditor*>(editor)->refuseClose = false;
    // Deleting the object directly sends no close event. The destructor takes it out of the
    // registry while the application still exists.
    delete static_cast<FakeEditor*>(editor);
}

TEST_F(PageTreeTest, TheIndexPageIsNeverDeleted)
{
    Cont().SetListIndex(0);
    // The button can be pressed on the index page and answers with an alert, without asking for
    // confirmation. The menu command is disabled for that row instead.
    Cont().DeleteBtn()->click();
    EXPECT_EQ(appPrompts.asked, Names({ "The index page cannot be deleted." }));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("8"));
}

TEST_F(PageTreeTest, ADraggedRowCarriesItsPageLinkToTheFrontEditor)
{
    QMimeData data;
    // Before any editor opened, the drag is refused.
    EXPECT_FALSE(Main().HandleDragRow(data, 3));
    app->SetEditorFactory(
        [this](const FolderRefPtr& node, std::shared_ptr<BookSettings>) { return new FakeEditor(node, *app); });
    PageEditorWindow* editor = Main().EditText(Main().GetRefFromID(100002));
    ASSERT_NE(editor, nullptr);
    // The editor registers as it opens; then the same page gives the same editor.
    EXPECT_FALSE(Main().EditWinLoc(editor).has_value());
    // Editors are matched by page id. This is a different object with another name, but id 100002
    // finds the editor that is already open.
    EXPECT_EQ(Main().EditText(std::make_shared<FolderRef>(100002, QStringLiteral("copy"), 0)), editor);
    // The drag takes its target from the front editor, so the new one has to be activated first.
    app->WindowActivated(static_cast<FakeEditor*>(editor)->id);
    Main().Editing = true;
    Select(QStringLiteral("About"));
    EXPECT_TRUE(Main().HandleDragRow(data, 3));
    // The link is the page id, a colon and a space, then the page name.
    EXPECT_EQ(data.data(QLatin1String(PageDragData::kLinkType)), QByteArray("100006: About"));
    // The drag shows the link as wide as the editor's link field and one row high.
    const QPixmap picture = Main().DragPicture(3);
    // 180 is the width that FakeEditor reports for its link field.
    EXPECT_EQ(picture.width(), 180);
    EXPECT_EQ(picture.height(), Cont().view()->rowHeight(0));
    delete static_cast<FakeEditor*>(editor);
    // The destructor has unregistered the editor. With no target left, the picture is null and
    // there is no front window.
    EXPECT_TRUE(Main().DragPicture(3).isNull());
    EXPECT_EQ(Main().FrontWindow(), nullptr);
}

TEST_F(PageTreeTest, MenusFollowTheSelectedPageRow)
{
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    Cont().SetListIndex(0);
    // The enabled states are worked out on a refresh, so one is needed after each change of the
    // selection before they are read.
    bar->Refresh();
    EXPECT_FALSE(bar->Action(QStringLiteral("EditDelete"))->isEnabled());
    EXPECT_FALSE(bar->Action(QStringLiteral("EditCut"))->isEnabled());
    EXPECT_TRUE(bar->Action(QStringLiteral("NewNewPageItem"))->isEnabled());
    // Find searches the open book from the project window too.
    EXPECT_TRUE(bar->Action(QStringLiteral("EditFind"))->isEnabled());
    Cont().SetListIndex(2);
    bar->Refresh();
    EXPECT_TRUE(bar->Action(QStringLiteral("EditDelete"))->isEnabled());
    EXPECT_TRUE(bar->Action(QStringLiteral("EditPaste"))->isEnabled());
}

TEST_F(PageTreeTest, ConvertingRebuildsTheTreeAndKeepsWhatWasExpanded)
{
    Select(QStringLiteral("Reference"));
    QTest::keyClick(Cont().view(), Qt::Key_Right);
    Select(QStringLiteral("About"));
    // Chosen from the tree's own contextual menu, with its help item on top.
    EXPECT_EQ(ChooseFromContextualMenu(QStringLiteral("Convert to chapter")),
        Names({ "Help", "-", "New Page", "New Chapter", "Delete Item", "Rename item", "-", "Convert to chapter", "-",
            "Show HTML preview", "Clear all checks" }));
    EXPECT_EQ(Sql(QStringLiteral("SELECT directory FROM FolderRefs WHERE id = 100006")), QStringLiteral("1"));
    // The conversion builds the tree anew. Commands still has a row, so Reference was opened again
    // afterwards.
    EXPECT_TRUE(Rows().contains(QStringLiteral("Commands")));
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("About"));
    EXPECT_TRUE(List().RowIsFolder(Cont().ListIndex()));
    // An empty chapter below the index page converts back.
    EXPECT_TRUE(
        ChooseFromContextualMenu(QStringLiteral("Convert to page")).contains(QStringLiteral("Convert to page")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT directory FROM FolderRefs WHERE id = 100006")), QStringLiteral("0"));
    // The caption is matched without regard to case.
    EXPECT_TRUE(Main().HandleContextualMenuAction(QStringLiteral("convert to CHAPTER")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT directory FROM FolderRefs WHERE id = 100006")), QStringLiteral("1"));
    // An unknown caption is reported as not handled, which tells the caller that no action was
    // taken.
    EXPECT_FALSE(Main().HandleContextualMenuAction(QStringLiteral("Something else")));
}

TEST_F(PageTreeTest, TheContextualMenuActsOnItsChosenItemAndNothingOnDismissal)
{
    Select(QStringLiteral("Reference"));
    // Dismissed: nothing happens.
    EXPECT_FALSE(ChooseFromContextualMenu(QString()).isEmpty());
    EXPECT_TRUE(appPrompts.asked.isEmpty());
    // The index page offers no conversion.
    Cont().SetListIndex(0);
    const QStringList shown = ChooseFromContextualMenu(QString());
    EXPECT_FALSE(shown.contains(QStringLiteral("Convert to page")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Convert to chapter")));
    Select(QStringLiteral("About"));
    appPrompts.queuedTexts = { QStringLiteral("Colophon") };
    ChooseFromContextualMenu(QStringLiteral("Rename item"));
    EXPECT_EQ(appPrompts.asked, Names({ "Item name?" }));
    EXPECT_EQ(Sql(QStringLiteral("SELECT name FROM FolderRefs WHERE id = 100006")), QStringLiteral("Colophon"));
}

// With text selected in the top editor the menu ends with "Link page to selected text", off while
// the selection lies inside a markup tag; choosing it presses the editor's "Link from list".
TEST_F(PageTreeTest, TheContextualMenuLinksTheSelectedTextOfTheTopEditor)
{
    app->SetEditorFactory(
        [this](const FolderRefPtr& node, std::shared_ptr<BookSettings>) { return new FakeEditor(node, *app); });
    // The cast down is valid because the factory set above makes nothing but FakeEditor objects.
    auto* editor = static_cast<FakeEditor*>(Main().EditText(Main().GetRefFromID(100002)));
    ASSERT_NE(editor, nullptr);
    app->WindowActivated(editor->id);
    Select(QStringLiteral("About"));
    // The editor is in front but has no selected text, so the item is left out and not merely
    // disabled.
    EXPECT_FALSE(ChooseFromContextualMenu(QString()).contains(QStringLiteral("Link page to selected text")));
    editor->selected = true;
    const QStringList shown = ChooseFromContextualMenu(QString());
    ASSERT_GE(shown.size(), 2);
    // The item comes last, after a separator of its own.
    EXPECT_EQ(shown.mid(shown.size() - 3), Names({ "Clear all checks", "-", "Link page to selected text" }));
    // The captions collected from the popup do not tell whether an item is enabled, so the state
    // is read from the menu's pairs of caption and flag. The menu is built again on each call and
    // follows the editor's flags. A missing caption also gives false.
    const auto enabled = [this] {
        for (const auto& [caption, on] : Main().Core().ContextualMenu())
            if (caption == u"Link page to selected text")
                return on;
        return false;
    };
    EXPECT_TRUE(enabled());
    editor->inTag = true;
    EXPECT_FALSE(enabled());
    editor->inTag = false;
    ChooseFromContextualMenu(QStringLiteral("Link page to selected text"));
    // Choosing the item calls the editor exactly once. The earlier dismissed menus left the
    // counter at 0.
    EXPECT_EQ(editor->linkedFromList, 1);
    delete editor;
}

TEST_F(PageTreeTest, FindInListExpandsTheChaptersAboveThePage)
{
    // Open lies in Commands inside Reference. Both are expanded to reach it, and Getting Started
    // stays closed, which is why Install must have no row.
    Main().FindInList(Main().GetRefFromID(100005), false);
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("Open"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Commands")));
    EXPECT_FALSE(Rows().contains(QStringLiteral("Install")));
    Main().FindInList(Main().GetRefFromID(1), false);
    EXPECT_EQ(Cont().ListIndex(), 0);
    // Neither 0 nor an id missing from the book has a node. The lookup answers null, which callers
    // have to expect.
    EXPECT_EQ(Main().GetRefFromID(0), nullptr);
    EXPECT_EQ(Main().GetRefFromID(424242), nullptr);
}

TEST_F(PageTreeTest, AnEditorWithoutAWindowIsNoEditor)
{
    // With no factory there is no editor to make, and EditText answers null.
    app->SetEditorFactory({});
    EXPECT_EQ(Main().EditText(Main().GetRefFromID(100001)), nullptr);
    app->SetEditorFactory([this](const FolderRefPtr& node, std::shared_ptr<BookSettings>) {
        auto* editor = new FakeEditor(node, *app);
        // Built without its window, as for a page whose file is missing.
        struct Windowless final : PageEditorWindow {
            explicit Windowless(FakeEditor* e)
                : inner(e)
            {
            }
            // The wrapper owns the editor inside. Deleting it through the base pointer also takes
            // the FakeEditor out of the registry.
            ~Windowless() override { delete inner; }
            // The null widget is what makes this count as no editor, although the factory returned
            // an object.
            QWidget* EditorWidget() override { return nullptr; }
            FolderRefPtr SourceRef() const override { return inner->SourceRef(); }
            bool IsDirty() const override { return false; }
            bool SaveFile() override { return true; }
            void SetTitle(const FolderRef&) override { }
            FakeEditor* inner;
        };
        return static_cast<PageEditorWindow*>(new Windowless(editor));
    });
    EXPECT_EQ(Main().EditText(Main().GetRefFromID(100001)), nullptr);
    EXPECT_TRUE(Main().OpenEditors().isEmpty());
}

TEST_F(PageTreeTest, SaveSettingsAsWritesACopyBesideTheBook)
{
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("Test Book/Test Book copy.zo5i"));
    appPrompts.saveFileAnswer = copy;
    Command("FileSaveSettingsAs");
    EXPECT_EQ(appPrompts.asked, Names({ "Save settings as..." }));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(Main().HasBook());
    // Not over the book's own settings file.
    appPrompts.asked.clear();
    // The answer is now the path of the open book itself. The file dialog still comes first, and
    // the refusal follows as a second prompt.
    appPrompts.saveFileAnswer = book;
    Command("FileSaveSettingsAs");
    EXPECT_EQ(appPrompts.asked,
        Names({ "Save settings as...",
            "You cannot save a copy over the existing source file for the current settings." }));
}

TEST_F(PageTreeTest, SettingsWithoutADestinationFolderAreRefusedBeforeTheBookCloses)
{
    auto changed = std::make_shared<BookSettings>(book);
    ModelContext context;
    ASSERT_TRUE(changed->Read(context));
    // The source folder exists and only the destination is empty, so the alert can come from the
    // destination alone.
    changed->SrcFolder(dir.path());
    changed->DestFolder(QString());
    Main().HandlewinSettingsSave(changed, false);
    EXPECT_EQ(appPrompts.asked,
        Names({ "There was a problem with the source or destination folder you specified in your book settings." }));
    // The folders are checked before the open book is closed. In the other order a refused change
    // would leave the window without a book.
    EXPECT_TRUE(Main().HasBook());
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);
}

TEST_F(PageTreeTest, TheSampleBookShowsItsWholeTreeExpanded)
{
    // A copy, since opening a book writes to its database.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("sample"));
    ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), copy));
    Main().HandleOpenFile(QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")), false);
    ASSERT_TRUE(Main().HasBook());
    // A fixed size keeps the saved picture the same from run to run.
    Main().resize(712, 596);
    Command("ViewExpandAll");
    EXPECT_TRUE(Cont().ExpandBtnOpen());
    EXPECT_GT(Rows().size(), 10);
    Cont().SetListIndex(3);
    // Lets pending layout and painting finish before the picture is taken.
    QApplication::processEvents();
    SavePicture(&Main(), QStringLiteral("winMain"));
}

} // namespace

namespace {

using BookOpeningTest = AppFixture;

TEST_F(BookOpeningTest, ADamagedDatabaseIsToldAndTheBookIsNotLoaded)
{
    const QString damaged = MakeBook(QStringLiteral("Damaged"));
    const QString db = QDir(dir.path()).filePath(QStringLiteral("Damaged/source/Damaged.zodb"));
    ASSERT_TRUE(QFileInfo::exists(db));
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An SQLite file starts with a fixed header text. A block of x characters has none, so SQLite
    // answers that the file is not a database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The application starts only after the damage is done. This is why the test uses the plain
    // fixture and not PageTreeTest, which opens its book during set-up.
    StartApp({ damaged });
    // One alert, in the database manager's words and naming the book; the settings are not blamed.
    // Then the book's settings window opens, with its own word on the book's folders.
    ASSERT_FALSE(appPrompts.asked.isEmpty());
    EXPECT_EQ(appPrompts.asked.first(),
        QStringLiteral("The index database \"") + QDir::toNativeSeparators(db)
            + QStringLiteral("\" cannot be read: file is not a database. Quillory left it as it is.\n\nThe index "
                             "database of the book \"Damaged\" (")
            + QDir::toNativeSeparators(db) + QStringLiteral(") could not be opened, so the book was not loaded."));
    // Counts the prompts that mention the index database. A second alert about the same failure
    // from another layer would make it 2.
    EXPECT_EQ(appPrompts.asked.filter(QStringLiteral("index database")).size(), 1);
    ASSERT_NE(app->SettingsWindow, nullptr);
    EXPECT_EQ(app->SettingsWindow->Book()->File(), damaged);
    EXPECT_FALSE(Main().HasBook());
    EXPECT_EQ(Main().PageCont()->ListCount(), 0);
    // The damaged file is left as it was.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte for byte the same as written above: the failed opening neither repaired nor replaced
    // the file.
    EXPECT_EQ(file.readAll(), QByteArray(4096, 'x'));
}

TEST_F(BookOpeningTest, ADatabaseNameThatLeavesTheSourceFolderOpensNothing)
{
    const QString hostile = MakeBook(QStringLiteral("Hostile"));
    {
        // The block ends the life of these settings before the application opens the same file.
        BookSettings settings(hostile);
        ModelContext context;
        ASSERT_TRUE(settings.Read(context));
        // From Hostile/source, two steps up lead to the test's own folder, so the database would
        // be created there as escaped.zodb. The checks below look in that folder and also one step
        // up, in Hostile.
        settings.DBFileName = QStringLiteral("../../escaped");
        ASSERT_TRUE(settings.Write(context));
    }
    StartApp({ hostile });
    EXPECT_FALSE(Main().HasBook());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("escaped.zodb"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Hostile/escaped.zodb"))));
}

} // namespace

namespace {

using ProjectWindowLayoutTest = AppFixture;

TEST_F(ProjectWindowLayoutTest, TheSplitterDragIsStoredAndBroughtBackAtTheNextOpening)
{
    StartApp({ book });
    ObjectDragger* bar = Main().dragger();
    QWidget* books = Main().filesCont();
    QWidget* tree = Main().PageCont();
    // The first opening: the books list at its shortest, the bar below it, the tree below that.
    EXPECT_FALSE(bar->Vertical);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. The gap
    // is 4 above the bar and 2 below it.
    EXPECT_EQ(books->geometry().bottom() + 1 + 4, bar->y());
    EXPECT_EQ(bar->geometry().bottom() + 1 + 2, tree->y());
    EXPECT_EQ(bar->x(), books->x());
    EXPECT_EQ(bar->width(), books->width());
    const int treeBottom = tree->geometry().bottom();

    // Mouse positions are relative to the bar, so the grip is its centre and the drag distances
    // are added to it.
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(0, 60));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 60));
    const int dropped = bar->y();
    EXPECT_GT(dropped, 100);
    EXPECT_EQ(books->geometry().bottom() + 1 + 4, dropped);
    EXPECT_EQ(tree->geometry().bottom(), treeBottom);
    // The stored value is the lower edge of the books list and not the top of the bar, hence the 4
    // taken off. With the bar at 164 it would be 160.
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("MainDraggerPosition"), 0), dropped - 4);

    // Far down the bar stops near the tree's minimum of 100 (less the bar's gap).
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(0, 2000));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 2000));
    // The tree's minimum is 100, less the gap of 4 above the bar: 96. Without the limit a drag of
    // 2000 would push the tree out of the window.
    EXPECT_GE(tree->height(), 96);
    EXPECT_EQ(tree->geometry().bottom(), treeBottom);
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    // Asks for a top edge of 60 wherever the bar stands now: at y 300 the mouse moves up by 240.
    QTest::mouseMove(bar, grip - QPoint(0, bar->y() - 60));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip - QPoint(0, bar->y() - 60));
    // The position is read back and not assumed to be 60, since the bar may be stopped before it
    // gets there.
    const int stored = bar->y();
    EXPECT_EQ(Preferences::IntegerValue(QStringLiteral("MainDraggerPosition"), 0), stored - 4);

    // A taller window lengthens the tree and widens both lists and the bar; the books list keeps
    // its height.
    const int booksHeight = books->height();
    Main().resize(Main().width() + 100, Main().height() + 120);
    QApplication::processEvents();
    EXPECT_EQ(books->height(), booksHeight);
    // The whole added height goes to the tree, so its lower edge moves down by the same 120.
    EXPECT_EQ(tree->geometry().bottom(), treeBottom + 120);
    EXPECT_EQ(bar->width(), books->width());
    EXPECT_EQ(tree->width(), books->width());

    // This ends the first window, so bar, books and tree must not be used after it. The checks
    // below ask Main() for the new widgets.
    StopApp();
    StartApp({ book });
    // The new window gets the position from the preferences, which outlast the restart. The books
    // list comes back at its old height for the same reason.
    EXPECT_EQ(Main().dragger()->y(), stored);
    EXPECT_EQ(Main().filesCont()->height(), booksHeight);
    SavePicture(&Main(), QStringLiteral("winMain-splitter"));
}

} // namespace
