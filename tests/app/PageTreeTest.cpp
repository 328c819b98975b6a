// The project window's page tree on a book made by the test: what it shows, and the commands
// that change it, checked in the book's database and files.

#include "AppFixture.h"
#include "model/HierList.h"
#include "ui/ListBoxItemModel.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/PageDragData.h"
#include "windows/project/PageEditorWindow.h"
#include "windows/project/PageListContainer.h"

#include "ui/WindowMenuBar.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace {

QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromUtf8(name));
    return list;
}

// A page editor standing in for the real one: a plain window that may refuse to close.
class FakeEditor final : public QWidget, public PageEditorWindow {
public:
    explicit FakeEditor(FolderRefPtr page)
        : pPage(std::move(page))
    {
        setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* EditorWidget() override { return this; }
    FolderRefPtr SourceRef() const override { return pPage; }
    bool IsDirty() const override { return false; }
    bool SaveFile() override { return true; }
    void SetTitle(const FolderRef& node) override { setWindowTitle(node.name); }
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            event->accept();
    }

private:
    FolderRefPtr pPage;
};

class PageTreeTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
        answerer.asked.clear();
    }

    PageListContainer& Cont() { return *Main().PageCont(); }
    HierList& List() { return *Main().PageList(); }
    QString Source() const { return QDir(dir.path()).filePath(QStringLiteral("Test Book/source")); }
    QString DBFile() const { return QDir(Source()).filePath(QStringLiteral("Test_Book.zodb")); }

    // The names of the visible rows, top to bottom.
    QStringList Rows()
    {
        QStringList names;
        for (int row = 0; row < List().ListCount(); ++row)
            names.append(List().Cell(row, 0));
        return names;
    }

    // One query through the sqlite3 program, so that the check reads what is on disk.
    QString Sql(const QString& query) const
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { DBFile(), query });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    void Select(const QString& name)
    {
        const int row = Rows().indexOf(name);
        ASSERT_GE(row, 0) << qPrintable(name);
        Cont().SetListIndex(row);
    }

    void Command(const char* name) { app->RouteCommand(&Main(), QLatin1String(name), -1); }

    void ExpandEverything()
    {
        Cont().view()->setFocus();
        QTest::keyClick(Cont().view(), Qt::Key_Right, Qt::ControlModifier);
    }
};

TEST_F(PageTreeTest, TheOpenBookShowsItsTopLevelWithTheIndexPageSelected)
{
    EXPECT_EQ(Rows(), Names({ "index", "Getting Started", "Reference", "About" }));
    EXPECT_EQ(Cont().ListIndex(), 0);
    EXPECT_EQ(Main().findChild<QLabel*>(QStringLiteral("info"))->text(), QStringLiteral("Item ID: 1"));
    EXPECT_EQ(List().Cell(1, 1), QStringLiteral("2 items"));
    EXPECT_TRUE(Cont().ExpandBtn()->isEnabled());
    EXPECT_FALSE(Cont().ExpandBtnOpen());
    EXPECT_TRUE(Cont().NewPgBtn()->isEnabled());
    EXPECT_TRUE(Cont().EditBtn()->isEnabled());
    // The view shows the list's rows as they are.
    EXPECT_EQ(Cont().view()->model()->rowCount(), 4);
    EXPECT_EQ(Cont().view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Mark"));
}

TEST_F(PageTreeTest, CtrlArrowsExpandAndCollapseTheWholeTreeWithoutResettingTheView)
{
    QSignalSpy resets(Cont().view()->model(), &QAbstractItemModel::modelReset);
    Select(QStringLiteral("About"));
    ExpandEverything();
    EXPECT_EQ(
        Rows(), Names({ "index", "Getting Started", "Install", "Setup", "Reference", "Commands", "Open", "About" }));
    EXPECT_TRUE(Cont().ExpandBtnOpen());
    // The selection stays on its page while rows come in above it.
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("About"));
    EXPECT_EQ(Cont().view()->selectionModel()->selectedRows().constFirst().row(), Cont().ListIndex());

    QTest::keyClick(Cont().view(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Rows(), Names({ "index", "Getting Started", "Reference", "About" }));
    EXPECT_TRUE(List().Expanded(0));
    EXPECT_FALSE(Cont().ExpandBtnOpen());

    // A plain arrow acts on the selected row only.
    Select(QStringLiteral("Reference"));
    QTest::keyClick(Cont().view(), Qt::Key_Right);
    EXPECT_EQ(Rows(), Names({ "index", "Getting Started", "Reference", "Commands", "About" }));
    EXPECT_TRUE(resets.isEmpty());
}

TEST_F(PageTreeTest, TheMenuExpandsAllAndTheArrowFollowsSingleRows)
{
    Command("ViewExpandAll");
    EXPECT_EQ(Rows().size(), 8);
    EXPECT_TRUE(Cont().ExpandBtnOpen());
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
    answerer.texts = { QStringLiteral("Troubleshooting") };
    Command("NewNewPageItem");
    EXPECT_EQ(answerer.asked, Names({ "Page name?" }));
    EXPECT_EQ(Rows(),
        Names({ "index", "Getting Started", "Install", "Setup", "Troubleshooting", "Reference", "Commands", "About" }));
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("Troubleshooting"));
    EXPECT_EQ(List().Cell(1, 1), QStringLiteral("3 items"));
    const QString id = Sql(QStringLiteral("SELECT id FROM FolderRefs WHERE name = 'Troubleshooting'"));
    EXPECT_EQ(id, QStringLiteral("100007"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID, directory FROM FolderRefs WHERE id = 100007")),
        QStringLiteral("100000|0"));
    EXPECT_FALSE(Main().isWindowModified());

    // The page file is well-formed XML with the title and an empty text.
    QProcess xmllint;
    const QString file = QDir(Source()).filePath(QStringLiteral("100007.xml"));
    xmllint.start(
        QStringLiteral("xmllint"), { QStringLiteral("--xpath"), QStringLiteral("string(/root/@title)"), file });
    ASSERT_TRUE(xmllint.waitForFinished(10000));
    EXPECT_EQ(xmllint.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(), QStringLiteral("Troubleshooting"));

    // A cancelled name makes nothing.
    answerer.texts.clear();
    Command("NewNewChapterItem");
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("9"));
}

TEST_F(PageTreeTest, NewChapterOnAPageGoesBesideIt)
{
    Select(QStringLiteral("About"));
    answerer.texts = { QStringLiteral("Appendix") };
    Cont().NewChapterBtn()->click();
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID, directory FROM FolderRefs WHERE name = 'Appendix'")),
        QStringLiteral("1|1"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Appendix")));
    EXPECT_EQ(List().Cell(0, 1), QStringLiteral("4 items"));
}

TEST_F(PageTreeTest, RenameStoresTheNameAndShowsIt)
{
    Select(QStringLiteral("About"));
    answerer.texts = { QStringLiteral("About This Book") };
    Cont().RenameBtn()->click();
    EXPECT_EQ(answerer.asked, Names({ "Item name?" }));
    EXPECT_EQ(Rows().last(), QStringLiteral("About This Book"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT name FROM FolderRefs WHERE id = 100006")), QStringLiteral("About This Book"));
}

TEST_F(PageTreeTest, AClickedCheckMarkIsStoredAtOnce)
{
    const int row = Rows().indexOf(QStringLiteral("Reference"));
    QTableView* view = Cont().view();
    const QRect cell = view->visualRect(view->model()->index(row, 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(view->model()->index(row, 2).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Sql(QStringLiteral("SELECT checked FROM FolderRefs WHERE id = 100003")), QStringLiteral("1"));
    // Saved at once: no unsaved mark, and the book's last update stamped.
    EXPECT_FALSE(Main().isWindowModified());
    EXPECT_FALSE(Sql(QStringLiteral("SELECT LastUpdate FROM FileInfoTable")).isEmpty());

    // Clear all checks reaches the marks of rows never shown.
    Sql(QStringLiteral("SELECT 1"));
    Main().PageList()->RowTag(row)->NthItem(0)->checked = true;
    Main().HandleContextualMenuAction(QStringLiteral("Clear all checks"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE checked <> 0")), QStringLiteral("0"));
}

TEST_F(PageTreeTest, CutAndPasteMovesAPageIntoAnotherChapter)
{
    ExpandEverything();
    Select(QStringLiteral("Install"));
    Command("EditCut");
    EXPECT_FALSE(Rows().contains(QStringLiteral("Install")));
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->data(QLatin1String(PageDragData::kCutType)), QByteArray("100001"));

    Select(QStringLiteral("Commands"));
    Command("EditPaste");
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100001")), QStringLiteral("100004"));
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("Install"));
    EXPECT_EQ(Rows().indexOf(QStringLiteral("Install")), Rows().indexOf(QStringLiteral("Open")) + 1);

    // A chapter pasted into itself goes nowhere. Its row comes back when the tree is read again.
    Select(QStringLiteral("Reference"));
    Command("EditCut");
    EXPECT_TRUE(Main().HandleFilesListChange());
    Command("ViewExpandAll");
    Select(QStringLiteral("Commands"));
    Command("EditPaste");
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100003")), QStringLiteral("1"));
}

TEST_F(PageTreeTest, ADeletedChapterTakesItsPagesRowsAndFilesToTheTrash)
{
    ExpandEverything();
    Select(QStringLiteral("Reference"));
    answerer.answers = { 0, 0 };
    Command("EditDelete");
    ASSERT_EQ(answerer.asked.size(), 2);
    EXPECT_EQ(answerer.asked.at(0), QStringLiteral("Are you sure you want to delete this folder and its contents?"));
    EXPECT_TRUE(answerer.asked.at(1).startsWith(
        QStringLiteral("Would you like to move the source files for the deleted pages to the trash?")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE id IN (100003, 100004, 100005)")),
        QStringLiteral("0"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("5"));
    const QString trash
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/");
    EXPECT_TRUE(trash.startsWith(dir.path()));
    for (const char* file : { "100003.xml", "100004.xml", "100005.xml" }) {
        EXPECT_TRUE(QFileInfo::exists(trash + QLatin1String(file))) << file;
        EXPECT_FALSE(QFileInfo::exists(QDir(Source()).filePath(QLatin1String(file)))) << file;
    }
    EXPECT_EQ(Cont().ListIndex(), 0);
    EXPECT_FALSE(Rows().contains(QStringLiteral("Commands")));
}

TEST_F(PageTreeTest, PageFilesThatCannotGoToTheTrashAreNamedInOneAlert)
{
    // A file where the Trash folder should be: nothing can be moved there.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(data);
    QFile blocker(data + QStringLiteral("/Trash"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Select(QStringLiteral("About"));
    answerer.answers = { 0, 0 };
    Command("EditDelete");
    ASSERT_EQ(answerer.asked.size(), 3);
    EXPECT_EQ(answerer.asked.at(0), QStringLiteral("Are you sure you want to delete this page?"));
    EXPECT_EQ(answerer.asked.at(2), QStringLiteral("These page files could not be moved to the Trash:\n100006.xml"));
    EXPECT_TRUE(QFileInfo::exists(QDir(Source()).filePath(QStringLiteral("100006.xml"))));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs WHERE id = 100006")), QStringLiteral("0"));
}

TEST_F(PageTreeTest, AFailedRemovalOfTheRowsStopsTheDeletion)
{
    // Another connection takes the table away: the deletion of the rows fails.
    Sql(QStringLiteral("ALTER TABLE FolderRefs RENAME TO Elsewhere"));
    Select(QStringLiteral("Reference"));
    answerer.answers = { 0, 0 };
    Command("EditDelete");
    EXPECT_EQ(answerer.asked,
        Names({ "Are you sure you want to delete this folder and its contents?",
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
    for (int cut = 0; cut < 16; ++cut) {
        ASSERT_TRUE(Main().HandleFilesListChange());
        Select(QStringLiteral("About"));
        Command("EditCut");
    }
    // The first cut fell out of the list: its id on the clipboard pastes nothing.
    auto* data = new QMimeData;
    data->setData(QLatin1String(PageDragData::kCutType), QByteArray("100001\tfrom the first cut"));
    QGuiApplication::clipboard()->setMimeData(data);
    Select(QStringLiteral("Reference"));
    Command("EditPaste");
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100001")), QStringLiteral("100000"));
    EXPECT_TRUE(answerer.asked.isEmpty());
}

TEST_F(PageTreeTest, PasteOfAnIdThatWasNeverCutDoesNothing)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(PageDragData::kCutType), QByteArray("100005"));
    QGuiApplication::clipboard()->setMimeData(data);
    Select(QStringLiteral("About"));
    Command("EditPaste");
    EXPECT_TRUE(answerer.asked.isEmpty());
    EXPECT_EQ(Sql(QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100005")), QStringLiteral("100004"));
    // Without a selected row the paste says where it needs to go.
    Cont().SetListIndex(-1);
    Command("EditPaste");
    EXPECT_EQ(answerer.asked, Names({ "Select a location to paste to." }));
}

TEST_F(PageTreeTest, AnEditorThatStaysOpenInsideADeletedChapterStopsTheDeletion)
{
    Main().SetEditorFactory(
        [](const FolderRefPtr& node, std::shared_ptr<BookSettings>) { return new FakeEditor(node); });
    ExpandEverything();
    PageEditorWindow* editor = Main().EditText(Main().GetRefFromID(100005));
    ASSERT_NE(editor, nullptr);
    Main().EditWinLoc(editor);
    static_cast<FakeEditor*>(editor)->refuseClose = true;
    Select(QStringLiteral("Reference"));
    answerer.answers = { 0 };
    Command("EditDelete");
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("8"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Open")));
    EXPECT_EQ(answerer.asked.size(), 1);
    static_cast<FakeEditor*>(editor)->refuseClose = false;
    delete static_cast<FakeEditor*>(editor);
}

TEST_F(PageTreeTest, TheIndexPageIsNeverDeleted)
{
    Cont().SetListIndex(0);
    Cont().DeleteBtn()->click();
    EXPECT_EQ(answerer.asked, Names({ "The index page cannot be deleted." }));
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM FolderRefs")), QStringLiteral("8"));
}

TEST_F(PageTreeTest, ADraggedRowCarriesItsPageLinkToTheFrontEditor)
{
    QMimeData data;
    // Before any editor opened, the drag is refused.
    EXPECT_FALSE(Main().HandleDragRow(data, 3));
    Main().SetEditorFactory(
        [](const FolderRefPtr& node, std::shared_ptr<BookSettings>) { return new FakeEditor(node); });
    PageEditorWindow* editor = Main().EditText(Main().GetRefFromID(100002));
    ASSERT_NE(editor, nullptr);
    // The editor registers as it opens; then the same page gives the same editor.
    EXPECT_FALSE(Main().EditWinLoc(editor).has_value());
    EXPECT_EQ(Main().EditText(std::make_shared<FolderRef>(100002, QStringLiteral("copy"), 0)), editor);
    Main().SetFrontWindow(editor);
    Main().Editing = true;
    Select(QStringLiteral("About"));
    EXPECT_TRUE(Main().HandleDragRow(data, 3));
    EXPECT_EQ(data.data(QLatin1String(PageDragData::kLinkType)), QByteArray("100006: About"));
    delete static_cast<FakeEditor*>(editor);
    EXPECT_EQ(Main().FrontWindow(), nullptr);
}

TEST_F(PageTreeTest, MenusFollowTheSelectedPageRow)
{
    WindowMenuBar* bar = WindowMenuBar::Of(&Main());
    Cont().SetListIndex(0);
    bar->Refresh();
    EXPECT_FALSE(bar->Action(QStringLiteral("EditDelete"))->isEnabled());
    EXPECT_FALSE(bar->Action(QStringLiteral("EditCut"))->isEnabled());
    EXPECT_TRUE(bar->Action(QStringLiteral("NewNewPageItem"))->isEnabled());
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
    QMenu menu;
    Main().BuildContextualMenu(menu);
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions,
        Names({ "New Page", "New Chapter", "Delete Item", "Rename item", "-", "Convert to chapter", "-",
            "Show HTML preview", "Clear all checks" }));
    EXPECT_TRUE(Main().HandleContextualMenuAction(QStringLiteral("convert to CHAPTER")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT directory FROM FolderRefs WHERE id = 100006")), QStringLiteral("1"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Commands")));
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("About"));
    EXPECT_TRUE(List().RowIsFolder(Cont().ListIndex()));
    // An empty chapter below the index page converts back.
    QMenu again;
    Main().BuildContextualMenu(again);
    EXPECT_TRUE(std::any_of(again.actions().cbegin(), again.actions().cend(),
        [](const QAction* action) { return action->text() == QStringLiteral("Convert to page"); }));
    EXPECT_TRUE(Main().HandleContextualMenuAction(QStringLiteral("Convert to page")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT directory FROM FolderRefs WHERE id = 100006")), QStringLiteral("0"));
    EXPECT_FALSE(Main().HandleContextualMenuAction(QStringLiteral("Something else")));
}

TEST_F(PageTreeTest, FindInListExpandsTheChaptersAboveThePage)
{
    Main().FindInList(Main().GetRefFromID(100005), false);
    EXPECT_EQ(List().Cell(Cont().ListIndex(), 0), QStringLiteral("Open"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Commands")));
    EXPECT_FALSE(Rows().contains(QStringLiteral("Install")));
    Main().FindInList(Main().GetRefFromID(1), false);
    EXPECT_EQ(Cont().ListIndex(), 0);
    EXPECT_EQ(Main().GetRefFromID(0), nullptr);
    EXPECT_EQ(Main().GetRefFromID(424242), nullptr);
}

TEST_F(PageTreeTest, AnEditorWithoutAWindowIsNoEditor)
{
    Main().SetEditorFactory({});
    EXPECT_EQ(Main().EditText(Main().GetRefFromID(100001)), nullptr);
    Main().SetEditorFactory([](const FolderRefPtr& node, std::shared_ptr<BookSettings>) {
        auto* editor = new FakeEditor(node);
        // Built without its window, as for a page whose file is missing.
        struct Windowless final : PageEditorWindow {
            explicit Windowless(FakeEditor* e)
                : inner(e)
            {
            }
            ~Windowless() override { delete inner; }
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
    answerer.saveFile = copy;
    Command("FileSaveSettingsAs");
    EXPECT_EQ(answerer.asked, Names({ "Save settings as..." }));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(Main().HasBook());
    // Not over the book's own settings file.
    answerer.asked.clear();
    answerer.saveFile = book;
    Command("FileSaveSettingsAs");
    EXPECT_EQ(answerer.asked,
        Names({ "Save settings as...",
            "You cannot save a copy over the existing source file for the current settings." }));
}

TEST_F(PageTreeTest, SettingsWithoutADestinationFolderAreRefusedBeforeTheBookCloses)
{
    auto changed = std::make_shared<BookSettings>(book);
    ModelContext context;
    ASSERT_TRUE(changed->Read(context));
    changed->SrcFolder(dir.path());
    changed->DestFolder(QString());
    Main().HandlewinSettingsSave(changed, false);
    EXPECT_EQ(answerer.asked,
        Names({ "There was a problem with the source or destination folder you specified in your book settings." }));
    EXPECT_TRUE(Main().HasBook());
    EXPECT_EQ(Main().filesCont()->RowCount(), 1);
}

TEST_F(PageTreeTest, TheSampleBookShowsItsWholeTreeExpanded)
{
    // A copy, since opening a book writes to its database.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("sample"));
    QDir().mkpath(copy);
    for (const QFileInfo& file : QDir(QStringLiteral(QUILLORY_SAMPLE_BOOK)).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), QDir(copy).filePath(file.fileName())));
    QDir().mkpath(QDir(copy).filePath(QStringLiteral("images")));
    Main().HandleOpenFile(QDir(copy).filePath(QStringLiteral("Quillory Sample Book.zo5i")), false);
    ASSERT_TRUE(Main().HasBook());
    Main().resize(712, 596);
    Command("ViewExpandAll");
    EXPECT_TRUE(Cont().ExpandBtnOpen());
    EXPECT_GT(Rows().size(), 10);
    Cont().SetListIndex(3);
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
    file.write(QByteArray(4096, 'x'));
    file.close();
    StartApp({ damaged });
    EXPECT_TRUE(answerer.asked.contains(QStringLiteral("There was a problem opening the database.")));
    EXPECT_TRUE(
        answerer.asked.contains(QStringLiteral("There seems to be an incorrect data index file reference in "
                                               "your settings file. Please try resetting your Source folder.")));
    EXPECT_FALSE(Main().HasBook());
    EXPECT_EQ(Main().PageCont()->ListCount(), 0);
}

TEST_F(BookOpeningTest, ADatabaseNameThatLeavesTheSourceFolderOpensNothing)
{
    const QString hostile = MakeBook(QStringLiteral("Hostile"));
    {
        BookSettings settings(hostile);
        ModelContext context;
        ASSERT_TRUE(settings.Read(context));
        settings.DBFileName = QStringLiteral("../../escaped");
        ASSERT_TRUE(settings.Write(context));
    }
    StartApp({ hostile });
    EXPECT_FALSE(Main().HasBook());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("escaped.zodb"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("Hostile/escaped.zodb"))));
}

} // namespace
