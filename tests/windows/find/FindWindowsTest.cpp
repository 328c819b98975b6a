// The find dialog and the results window over a small book on disk and fake page editors: a
// book search lists every hit, opening the third selects the third occurrence in its page, and
// Find Again goes on from there.

#include "../../ui/DialogTestSupport.h"
#include "TestPrompts.h"
#include "model/BookSettings.h"
#include "model/ListBoxModel.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "ui/FindHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/editor/DocumentTextArea.h"
#include "windows/editor/EditorFind.h"
#include "windows/find/FindResultsWin.h"
#include "windows/find/FindWin.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <pugixml.hpp>
#include <vector>

namespace {

using DialogTestSupport::SavePicture;

// One page in a fake editor.
class FindFakeEditor final : public FindEditor, public EditorFindView {
public:
    // SetSelText puts the text in place of the empty selection at 0, and the second Select(0, 0)
    // takes the insertion point back to the start. Without it the first search from the selection
    // could begin after the text instead of at its first character.
    explicit FindFakeEditor(const QString& text)
    {
        area.Select(0, 0);
        area.SetSelText(text);
        area.Select(0, 0);
    }
    // The three FindEditor calls go straight to the real EditorFind, which works on the area and
    // reports back through the EditorFindView methods below. So the tests run the true search code
    // and fake just the window around it.
    bool FindInWindow(const FindHandlerPtr& handler, int start) override { return find.FindInWindow(handler, start); }
    int FindText(const FindHandlerPtr& handler, int count) override { return find.FindText(handler, count); }
    void HiliteText(const QString& text) override { find.HiliteText(text); }

    void ShowFront() override { }
    void ScrollToLineOf(int) override { }
    void HandleSelChange() override { }
    // This callback does real work, since EditorFind shows a hit by selecting it. The tests read
    // the hit back from area.SelStart() and SelLength().
    void SelectQuietly(int start, int length) override { area.Select(start, length); }
    // Counted so that a test can tell a search that ran past the last hit from one that found
    // another.
    void Beep() override { ++beeps; }
    void ClearAppFind() override { }

    // The order of these members matters: the area is built on the document and the search takes
    // the area and this editor, so each must be declared after what it uses.
    QTextDocument document;
    DocumentTextArea area { &document };
    EditorFind find { area, *this };
    int beeps = 0;
};

// Stands in for the application around the find windows. It hands out the model, says which editor
// is in front, opens pages from a prepared map and keeps the current search between calls.
class FakeFindHost final : public FindHost {
public:
    ModelContext* FindModel() override { return model; }
    FindEditor* FrontFindEditor() override { return front; }
    // Opening looks the page up by id and makes its editor the front one. An id without an editor
    // returns null and also leaves no front editor, so host.front tells a test which page was
    // opened last.
    FindEditor* OpenFindEditor(const FolderRefPtr& page) override
    {
        const auto it = editors.find(page->id);
        front = it == editors.end() ? nullptr : it->second.get();
        return front;
    }
    // Returned by reference, so that a search stored through it by a window stays in the host and
    // can be read from host.current afterwards.
    FindHandlerPtr& CurrentFind() override { return current; }
    QList<FolderRefPtr> ChapterRefs() override { return chapters; }

    // The model and the front editor are borrowed: the fixture owns the model, and front points
    // into the editors map below. Replacing an editor in the map would leave an older front
    // pointer dangling.
    ModelContext* model = nullptr;
    FindEditor* front = nullptr;
    FindHandlerPtr current;
    QList<FolderRefPtr> chapters;
    std::map<qint32, std::unique_ptr<FindFakeEditor>> editors;
};

class FindWindowsTest : public ::testing::Test {
protected:
    // The root must exist and be the model's BookRef before the pages are added, because AddPage
    // hangs them under it. "word", ignoring case, occurs three times in page 2, not at all in page
    // 3 and once in page 1, so a book search has four hits.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model.SourceFolder = dir.path();
        model.CurrentBook = std::make_shared<BookSettings>();
        model.CurrentBook->SrcFolder(dir.path());
        root = std::make_shared<FolderRef>(1, QStringLiteral("Home"), 0);
        root->isIndex = true;
        model.BookRef = root;
        // The \r is the line break inside the page. The three occurrences start at 2, 10 and 28,
        // and the middle one is capitalised, which the tests use to tell matching by case from
        // ignoring it.
        AddPage(2, QStringLiteral("Getting started"), QStringLiteral("A word, a Word\rand the last word."));
        AddPage(3, QStringLiteral("Other"), QStringLiteral("Nothing to see."));
        AddPage(1, QString(), QStringLiteral("The home page has one word too."));
        host.model = &model;
        host.chapters = { root };
    }
    // The windows were given references to host and prompts, which are members of this fixture.
    // Any window a test leaves open is deleted here, before those members are destroyed.
    void TearDown() override
    {
        if (FindResultsWin* results = FindResultsWin::Current())
            delete results;
        if (FindWin* find = FindWin::Open())
            delete find;
    }

    // Puts one page in every place the windows look: the tree, the model's dictionary, an XML file
    // named after the id and a fake editor with the same text. Calling it again with a used id
    // writes over the file and replaces the editor, which the tests of long searches do with page
    // 3.
    void AddPage(qint32 id, const QString& name, const QString& text)
    {
        // Id 1 is the root itself. It gets no new node and keeps the name "Home" from SetUp; the
        // dictionary entry simply points to the root.
        if (id != 1) {
            auto node = std::make_shared<FolderRef>(id, name, 1);
            root->SetValue(id, node);
            model.RefDict.SetValue(id, node);
        } else
            model.RefDict.SetValue(1, root);
        auto editor = std::make_unique<FindFakeEditor>(text);
        PageFileContent content;
        content.textFont = QStringLiteral("Helvetica");
        content.fontSize = 12;
        content.title = name;
        content.plainText = text;
        content.rtf = editor->area.RTFData();
        const auto doc = PageDocument::Build(content);
        // A failed assertion leaves just this helper, not the calling test, and then no editor is
        // registered for the id.
        ASSERT_TRUE(doc->save_file(QDir(dir.path()).filePath(QStringLiteral("%1.xml").arg(id)).toUtf8().constData()));
        host.editors[id] = std::move(editor);
    }

    QTemporaryDir dir;
    ModelContext model;
    FolderRefPtr root;
    FakeFindHost host;
    TestPrompts prompts;
};

TEST_F(FindWindowsTest, ABookSearchListsEveryHitAndOpensEach)
{
    // Made with new and not deleted here, since the dialog goes away by itself after a search with
    // hits. What is still open at the end is removed by TearDown.
    auto* find = new FindWin(host, prompts);
    find->init();
    // With no editor in front there is no choice of scope: the book button is checked but greyed.
    // CurrentWindowSearchesTheFrontEditor shows the other state, with rb(1) checked.
    EXPECT_FALSE(find->rb(0)->isEnabled()) << "no editor open";
    EXPECT_TRUE(find->rb(0)->isChecked());
    // Row 0 stands for the whole book and row 1 for the root, the one entry in host.chapters.
    EXPECT_EQ(find->ChapterScopePM()->count(), 2);
    // Find stays disabled while the field is empty, and the first typed text enables it.
    EXPECT_FALSE(find->FindBtn()->isEnabled());
    QTest::keyClicks(find->ef(), QStringLiteral("word"));
    EXPECT_TRUE(find->FindBtn()->isEnabled());
    SavePicture(find, QStringLiteral("FindWin"));

    QTest::keyClick(find->ef(), Qt::Key_Return);
    // The results window is there as soon as the key click returns, while the dialog may need some
    // turns of the event loop to go. That is why the dialog's end is waited for and the results
    // are not.
    FindResultsWin* results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([] { return FindWin::Open() == nullptr; }, 5000)) << "hits close the dialog";
    EXPECT_EQ(results->st()->text(), QStringLiteral("Search results for \"word\""));
    EXPECT_EQ(results->focusWidget(), results->lb()) << "the hits take the keys";
    // One hit from page 1 and three from page 2; page 3 adds no row.
    ASSERT_EQ(results->List().ListCount(), 4) << "the home page counts too";
    EXPECT_EQ(results->List().Cell(0, 0), QStringLiteral("ID: 1-Home"));
    EXPECT_EQ(results->List().Cell(1, 0), QStringLiteral("ID: 2-Getting started"));
    // Column 1 holds the text from the hit onward. Row 2 is the second hit of page 2, where the
    // line ends right after "Word", so nothing follows it.
    EXPECT_EQ(results->List().Cell(2, 1), QStringLiteral("Word"));
    EXPECT_EQ(results->List().Cell(3, 1), QStringLiteral("word."));
    results->resize(520, 240);
    SavePicture(results, QStringLiteral("FindResultsWin"));

    // Return opens the first hit, chosen as the list opens.
    QTest::keyClick(results->lb(), Qt::Key_Return);
    ASSERT_EQ(host.front, host.editors[1].get());
    EXPECT_EQ(host.editors[1]->area.SelStart(), host.editors[1]->area.Text().indexOf(QStringLiteral("word")));

    // The third hit of page 2 is its third occurrence.
    const QModelIndex third = results->lb()->model()->index(3, 0);
    // Row 0 belongs to the home page, so rows 1 to 3 are the hits of page 2 and row 3 is its
    // third. The search for the last lower-case "word" in the text gives 28, the same place.
    results->lb()->setCurrentIndex(third);
    QTest::keyClick(results->lb(), Qt::Key_Return);
    FindFakeEditor& page = *host.editors[2];
    EXPECT_EQ(page.area.SelStart(), page.area.Text().lastIndexOf(QStringLiteral("word")));
    EXPECT_EQ(page.area.SelLength(), 4);

    // Find Again in that editor goes on with the same search: past the last hit it wraps.
    EXPECT_TRUE(page.find._EditFindAgain_Action());
    EXPECT_EQ(page.beeps, 1);
    page.find._EditFindAgain_Action();
    EXPECT_EQ(page.area.SelStart(), 2);
}

// The hits follow the window's edges; the line above them keeps its place and width.
TEST_F(FindWindowsTest, TheResultsFollowTheWindowAndTheirLabelKeepsItsWidth)
{
    auto* find = new FindWin(host, prompts);
    find->init();
    QTest::keyClicks(find->ef(), QStringLiteral("word"));
    QTest::keyClick(find->ef(), Qt::Key_Return);
    FindResultsWin* results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results));
    // At a width of 420 the list and the label are both 380 wide, which would hide a label that
    // stretches. At 700 the list grows to 660 and the label must still be 380.
    for (const QSize& size : { QSize(420, 220), QSize(700, 400) }) {
        SCOPED_TRACE(size.width());
        results->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return results->size() == size; }, 5000));
        // Lets pending layout events run before positions are read; the window can have its new
        // size while its children still have the old one.
        QApplication::processEvents();
        // mapTo gives positions relative to the results window, whichever widget is the direct
        // parent of the label or the list.
        const QRect label(results->st()->mapTo(results, QPoint(0, 0)), results->st()->size());
        const QRect list(results->lb()->mapTo(results, QPoint(0, 0)), results->lb()->size());
        EXPECT_EQ(label.left(), 20);
        EXPECT_EQ(label.width(), 380);
        EXPECT_EQ(list.left(), 20);
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In a window
        // 420 wide the list covers columns 20 to 399, and 420 - 399 - 1 = 20. The bottom edge is
        // worked out the same way.
        EXPECT_EQ(results->width() - list.right() - 1, 20);
        EXPECT_EQ(results->height() - list.bottom() - 1, 20);
    }
    results->close();
}

// A screen reader on the hits reads each row as what was found and on which page, and Escape closes
// the window, as it closes the other dialogs.
TEST_F(FindWindowsTest, EachHitReadsWhatWasFoundAndWhereAndEscapeClosesTheResults)
{
    auto* find = new FindWin(host, prompts);
    find->init();
    QTest::keyClicks(find->ef(), QStringLiteral("word"));
    QTest::keyClick(find->ef(), Qt::Key_Return);
    // A QPointer turns null when the window is deleted. After Escape the window may be hidden or
    // already gone, and the wait at the end accepts either without touching a dead object.
    QPointer<FindResultsWin> results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(results->lb());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->tableInterface(), nullptr);
    // The expected name joins the match and the page with a comma, in the opposite order of the
    // columns. Row 0 keeps the full stop of its sentence, hence the "., " in the middle.
    const struct {
        int row;
        const char* reads;
    } rows[] = { { 0, "word too., ID: 1-Home" }, { 2, "Word, ID: 2-Getting started" } };
    for (const auto& row : rows) {
        // The cell of column 0 is asked, and its name must cover both columns, so a reader
        // standing there hears the whole row.
        QAccessibleInterface* cell = list->tableInterface()->cellAt(row.row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(row.reads));
    }

    results->activateWindow();
    // The window has to be active before the key is sent, or Escape might not take the way it
    // takes for a person at the keyboard.
    ASSERT_TRUE(QTest::qWaitForWindowActive(results));
    QTest::keyClick(results->lb(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&results] { return results.isNull() || !results->isVisible(); }, 5000));
}

// A search of countless hits lists a bounded number of them and says so under the heading.
TEST_F(FindWindowsTest, ASearchOfCountlessHitsListsItsBoundAndSaysSo)
{
    // Hits may overlap: 150,000 letters hold 149,999 places where "aa" starts, but just 75,000
    // pairs side by side. The expected 100,000 rows can therefore be reached only when overlapping
    // hits count.
    AddPage(3, QStringLiteral("Long"), QString(150'000, u'a'));
    // DoFind is called directly, without a dialog, and has filled the results window by the time
    // it returns.
    FindWin::DoFind(
        std::make_shared<FindHandler>(QStringLiteral("aa"), FindHandler::kEntireFolder, false), host, prompts);
    FindResultsWin* results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->List().ListCount(), 100'000);
    EXPECT_EQ(results->st()->text(),
        QStringLiteral("Search results for \"aa\"\nThe search stopped at the first 100,000 hits."));
}

// Escape stops a long search: the hits found until then are listed, and the heading says that
// the search was stopped.
TEST_F(FindWindowsTest, EscapeStopsALongSearch)
{
    // Long enough that reading it takes more than one of the search's turns.
    AddPage(3, QStringLiteral("Long"), QStringLiteral("word ").repeated(300'000));
    // The posted Escape needs a live window as its receiver. It waits in the queue until DoFind
    // lets the event loop run, and Qt then deletes the event, which is why it is made with new.
    QWidget window;
    window.show();
    // Delivered at the search's first turn of the event loop, as a key the writer presses.
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    FindWin::DoFind(
        std::make_shared<FindHandler>(QStringLiteral("word"), FindHandler::kEntireFolder, false), host, prompts);
    FindResultsWin* results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    // The page holds 300,000 hits, well past the bound of 100,000. Fewer rows than the bound show
    // that the key ended the search, not the limit.
    EXPECT_LT(results->List().ListCount(), 100'000);
    EXPECT_TRUE(results->st()->text().endsWith(
        QStringLiteral("\nThe search was stopped; these are the hits found until then.")))
        << results->st()->text().toStdString();
}

TEST_F(FindWindowsTest, ResultsSortByEitherColumnAndKeepTheWhereWidth)
{
    // Page 10 is added before page 9 on purpose: the unsorted list follows the order in the tree,
    // so "ID: 9-Nine" comes last although its id is smaller.
    AddPage(10, QStringLiteral("Ten"), QStringLiteral("word"));
    AddPage(9, QStringLiteral("Nine"), QStringLiteral("word"));
    auto* find = new FindWin(host, prompts);
    find->init();
    QTest::keyClicks(find->ef(), QStringLiteral("word"));
    QTest::keyClick(find->ef(), Qt::Key_Return);
    FindResultsWin* results = FindResultsWin::Current();
    ASSERT_NE(results, nullptr);
    ListBoxModel& list = results->List();
    // Reads a whole column in the order now shown. The list is captured by reference, so each call
    // after a sort sees the new order.
    const auto column = [&list](int index) {
        QStringList cells;
        for (int row = 0; row < list.ListCount(); ++row)
            cells.append(list.Cell(row, index));
        return cells;
    };
    EXPECT_EQ(column(0).first(), QStringLiteral("ID: 1-Home")) << "search order until sorted";
    EXPECT_EQ(column(0).last(), QStringLiteral("ID: 9-Nine"));

    // "Where" sorts as text ignoring case; "Match" by character codes, capitals first.
    results->lb()->sortByColumn(0, Qt::AscendingOrder);
    // Compared as text, not as numbers: "ID: 1-" comes before "ID: 10" because the hyphen has a
    // lower code than the digit 0, and "10" comes before "2".
    EXPECT_EQ(column(0),
        QStringList({ QStringLiteral("ID: 1-Home"), QStringLiteral("ID: 10-Ten"),
            QStringLiteral("ID: 2-Getting started"), QStringLiteral("ID: 2-Getting started"),
            QStringLiteral("ID: 2-Getting started"), QStringLiteral("ID: 9-Nine") }));
    results->lb()->sortByColumn(1, Qt::AscendingOrder);
    // The capital W has a lower code than w, so "Word" leads. After the common "word" the shorter
    // text comes first, then space, comma and full stop in the order of their codes.
    EXPECT_EQ(column(1),
        QStringList({ QStringLiteral("Word"), QStringLiteral("word"), QStringLiteral("word"),
            QStringLiteral("word too."), QStringLiteral("word, a Word"), QStringLiteral("word.") }));

    // A sorted row still opens its own hit: the third of page 2.
    const QModelIndex last = results->lb()->model()->index(5, 0);
    // Row 5 is now "word.", the last occurrence in page 2. Opening it must select position 28,
    // which shows that the row carries its own hit and does not rely on its place in the list.
    results->lb()->setCurrentIndex(last);
    EXPECT_EQ(results->lb()->currentIndex().row(), 5);
    QTest::keyClick(results->lb(), Qt::Key_Return);
    FindFakeEditor& page = *host.editors[2];
    EXPECT_EQ(page.area.SelStart(), page.area.Text().lastIndexOf(QStringLiteral("word")));

    // The width the writer gives "Where" is the next window's.
    results->lb()->setColumnWidth(0, 173);
    results->close();
    // The old window must be gone before the next is made, so that the width read below can come
    // just from what was remembered and not from a window still open.
    ASSERT_TRUE(QTest::qWaitFor([] { return FindResultsWin::Current() == nullptr; }, 5000));
    auto* next = new FindResultsWin(host, prompts);
    EXPECT_EQ(next->lb()->columnWidth(0), 173);
}

// Return presses Find and Escape Close from the controls that leave those keys alone, as in a
// dialog; a focused Close button takes Return for itself.
TEST_F(FindWindowsTest, ReturnAndEscapeReachTheButtonsFromEveryControl)
{
    struct Case {
        const char* name;
        // A function instead of a pointer, because each case builds its own dialog and the control
        // exists only then.
        std::function<QWidget*(FindWin&)> control;
        Qt::Key key;
        bool searches;
    };
    const std::vector<Case> cases {
        { "Return in Match case", [](FindWin& w) -> QWidget* { return w.MatchCaseCB(); }, Qt::Key_Return, true },
        { "Enter in a scope", [](FindWin& w) -> QWidget* { return w.rb(0); }, Qt::Key_Enter, true },
        { "Return in the chapters", [](FindWin& w) -> QWidget* { return w.ChapterScopePM(); }, Qt::Key_Return, true },
        { "Return on Close", [](FindWin& w) -> QWidget* { return w.CloseBtn(); }, Qt::Key_Return, false },
        { "Escape in Match case", [](FindWin& w) -> QWidget* { return w.MatchCaseCB(); }, Qt::Key_Escape, false },
        { "Escape in the field", [](FindWin& w) -> QWidget* { return w.ef(); }, Qt::Key_Escape, false },
    };
    // Each round starts with a new dialog and the text typed in, since Find is disabled on an
    // empty field and Return could not search.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* find = new FindWin(host, prompts);
        find->init();
        QTest::keyClicks(find->ef(), QStringLiteral("word"));
        QWidget* control = c.control(*find);
        control->setFocus();
        QTest::keyClick(control, c.key);
        // Read right after the key, before any waiting: a search has its results window by then,
        // while the Close and Escape cases must have none.
        EXPECT_EQ(FindResultsWin::Current() != nullptr, c.searches);
        EXPECT_TRUE(QTest::qWaitFor([] { return FindWin::Open() == nullptr; }, 5000)) << "the dialog ends";
        // Without this the next round would see the old results window and take it for its own.
        // Deleting null is harmless, so cases without results need no check.
        delete FindResultsWin::Current();
        delete FindWin::Open();
    }
}

TEST_F(FindWindowsTest, NoHitsBeepAndKeepTheDialog)
{
    auto* find = new FindWin(host, prompts);
    find->init();
    QTest::keyClicks(find->ef(), QStringLiteral("absent"));
    QTest::mouseClick(find->FindBtn(), Qt::LeftButton);
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(FindWin::Open(), find);
    EXPECT_EQ(FindResultsWin::Current(), nullptr);

    // Restricted to the root's subtree by its row, the root's own page is left out.
    find->ef()->setText(QStringLiteral("home page"));
    // "home page" occurs just in the text of page 1. Row 1 searches below the root and so misses
    // it and beeps a second time; row 0 takes in the whole book and finds it once.
    find->ChapterScopePM()->setCurrentIndex(1);
    QTest::mouseClick(find->FindBtn(), Qt::LeftButton);
    EXPECT_EQ(prompts.beeps, 2);
    find->ChapterScopePM()->setCurrentIndex(0);
    QTest::mouseClick(find->FindBtn(), Qt::LeftButton);
    ASSERT_NE(FindResultsWin::Current(), nullptr);
    EXPECT_EQ(FindResultsWin::Current()->List().ListCount(), 1);
}

TEST_F(FindWindowsTest, CurrentWindowSearchesTheFrontEditor)
{
    // The front editor must be set before init, which picks the scope from it and greys the
    // chapter menu for a search of the current window.
    host.front = host.editors[2].get();
    auto* find = new FindWin(host, prompts);
    find->init();
    EXPECT_TRUE(find->rb(1)->isChecked());
    EXPECT_FALSE(find->ChapterScopePM()->isEnabled());
    find->MatchCaseCB()->setChecked(true);
    QTest::keyClicks(find->ef(), QStringLiteral("Word"));
    QTest::mouseClick(find->FindBtn(), Qt::LeftButton);
    // With Match case on, the lower-case "word" at 2 is passed over and the capitalised one at 10
    // is selected.
    EXPECT_EQ(host.editors[2]->area.SelStart(), 10);
    EXPECT_EQ(FindWin::Open(), find) << "a current-window search leaves the dialog open";
    // The search is left in the host, where a later Find Again can pick it up with its case
    // setting.
    ASSERT_TRUE(host.current);
    EXPECT_TRUE(host.current->MatchCase);
}

} // namespace

namespace {

TEST_F(FindWindowsTest, TheDialogHasACloseBoxAndKeepsItsSize)
{
    auto* find = new FindWin(host, prompts);
    find->init();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(find));
    const Qt::WindowFlags flags = find->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QSize shown = find->size();
    // Equal minimum and maximum sizes are what fixes the dialog. Qt clamps the resize below to
    // them, so asking for 200 by 150 more changes nothing.
    EXPECT_EQ(find->minimumSize(), find->maximumSize());
    EXPECT_GE(find->centralWidget()->width(), 346);
    EXPECT_GE(find->centralWidget()->height(), 217);
    find->resize(shown + QSize(200, 150));
    EXPECT_EQ(find->size(), shown);
}

TEST_F(FindWindowsTest, TabNeverStopsOnTheHelpButton)
{
    auto* find = new FindWin(host, prompts);
    find->init();
    // Without an active window there is no focus widget, and the loop below would have nothing to
    // send its keys to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(find));
    // Text in the field enables Find, so it takes part in the Tab order too; disabled controls are
    // skipped.
    QTest::keyClicks(find->ef(), QStringLiteral("word"));
    find->ef()->setFocus();
    for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Backtab }) {
        for (int step = 0; step < 12; ++step) {
            // The key goes to whatever has the focus at that moment, so the walk moves on by
            // itself. The backward walk starts where the forward one ended.
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_NE(QApplication::focusWidget(), static_cast<QWidget*>(find->HelpBtn())) << "step " << step;
        }
    }
}

} // namespace
