// The list choosers: selection, OK enabling, Escape and the close box, and each mode's answer.

#include "DialogTestSupport.h"

#include "ui/DialogPrompts.h"
#include "ui/dialogs/ListChooserWin.h"
#include "ui/dialogs/LoadSetWin.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using DialogTestSupport::KeyTarget;
using DialogTestSupport::WhenShown;

namespace {

// Gives the texts as the dialog shows them, which may differ from the strings passed to it.
QStringList Rows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

// Item views take their mouse events on the viewport, and visualItemRect answers in its
// coordinates. The list must be shown already, or the rectangle would not be laid out. The single
// click comes first, as it does in a real double click.
void DoubleClickRow(QListWidget* list, int row)
{
    QWidget* viewport = list->viewport();
    const QPoint place = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, place);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, place);
}

TEST(ListChooserWin, EscapeDoesNothingAndTheCloseBoxAnswersEmpty)
{
    ListChooserWin chooser;
    bool stillOpenAfterEscape = false;
    // Registered before init, since init returns only when the dialog has closed. The callback
    // acts on the open dialog and leaves what it saw in the locals for the checks afterwards.
    WhenShown<ListChooserWin>([&](ListChooserWin* shown) {
        QTest::keyClick(KeyTarget(shown), Qt::Key_Escape);
        // Escape must leave the dialog open, so close() is what ends init, with an empty answer.
        stillOpenAfterEscape = shown->isVisible();
        shown->close();
    });
    const QStringList items { QStringLiteral("Index"), QStringLiteral("Glossary") };
    EXPECT_EQ(chooser.init(items, QString(), QStringLiteral("Delete Index"), QStringLiteral("Index to delete:"),
                  QStringLiteral("Delete"), QStringLiteral("Cancel")),
        QString());
    EXPECT_TRUE(stillOpenAfterEscape);
}

TEST(ListChooserWin, PreselectsTheLastEqualItemAndAnswersItsText)
{
    ListChooserWin chooser;
    // Starts at a value that cannot pass, so the check fails if the callback never runs.
    int selectedRow = -1;
    bool okEnabled = false;
    QString title;
    WhenShown<ListChooserWin>([&](ListChooserWin* shown) {
        selectedRow = shown->lb()->currentRow();
        okEnabled = shown->btns()->OKBtn()->isEnabled();
        title = shown->windowTitle();
        EXPECT_EQ(shown->lbl()->text(), QStringLiteral("Size to remove:"));
        EXPECT_EQ(shown->btns()->OKBtn()->text(), QStringLiteral("Remove"));
        EXPECT_EQ(shown->btns()->CancelBtn()->text(), QStringLiteral("Keep"));
        DialogTestSupport::SavePicture(shown, QStringLiteral("ListChooserWin"));
        QTest::keyClick(KeyTarget(shown), Qt::Key_Return);
    });
    const QStringList items { QStringLiteral("Phone"), QStringLiteral("Tablet"), QStringLiteral("Desktop"),
        QStringLiteral("TABLET"), QStringLiteral("Wide") };
    // "tablet" equals row 1 and row 3 when case is ignored. The later one wins, and the answer has
    // the list's spelling, "TABLET", not that of the argument.
    EXPECT_EQ(chooser.init(items, QStringLiteral("tablet"), QStringLiteral("Preview Sizes"),
                  QStringLiteral("Size to remove:"), QStringLiteral("Remove"), QStringLiteral("Keep")),
        QStringLiteral("TABLET"));
    EXPECT_EQ(selectedRow, 3);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(title, QStringLiteral("Preview Sizes"));
}

TEST(ListChooserWin, NoMatchSelectsTheFirstRowAndADoubleClickChooses)
{
    ListChooserWin chooser;
    int selectedRow = -1;
    WhenShown<ListChooserWin>([&](ListChooserWin* shown) {
        selectedRow = shown->lb()->currentRow();
        // Row 2 is chosen without touching OK, so the answer "c" shows that a double click both
        // selects and accepts; the preselected row 0 would have given "a".
        DoubleClickRow(shown->lb(), 2);
    });
    const QStringList items { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    EXPECT_EQ(chooser.init(
                  items, QStringLiteral("zzz"), QString(), QString(), QStringLiteral("OK"), QStringLiteral("Cancel")),
        QStringLiteral("c"));
    EXPECT_EQ(selectedRow, 0);
}

TEST(LoadSetWin, EscapeCancels)
{
    LoadSetWin chooser;
    bool closedByEscape = false;
    WhenShown<LoadSetWin>([&](LoadSetWin* shown) {
        // A row is selected first, so the invalid answer comes from Escape and not from an empty
        // selection.
        shown->lb()->setCurrentRow(0);
        QTest::keyClick(KeyTarget(shown), Qt::Key_Escape);
        closedByEscape = !shown->isVisible();
    });
    EXPECT_FALSE(chooser.init({ QStringLiteral("Set one") }).isValid());
    EXPECT_TRUE(closedByEscape);
}

TEST(LoadSetWin, OKFollowsTheSelectionAndAnswersTheRowWhole)
{
    LoadSetWin chooser;
    std::vector<bool> states;
    QStringList rows;
    WhenShown<LoadSetWin>([&](LoadSetWin* shown) {
        rows = Rows(shown->lb());
        states.push_back(shown->btns()->OKBtn()->isEnabled());
        shown->lb()->setCurrentRow(1);
        states.push_back(shown->btns()->OKBtn()->isEnabled());
        // This leaves row 1 current in Qt's sense but unselected, so OK has to follow the
        // selection and not the current row.
        shown->lb()->clearSelection();
        states.push_back(shown->btns()->OKBtn()->isEnabled());
        // Selects row 1 again, since Return can accept only with OK enabled.
        shown->lb()->setCurrentRow(1);
        DialogTestSupport::SavePicture(shown, QStringLiteral("LoadSetWin"));
        QTest::keyClick(KeyTarget(shown), Qt::Key_Return);
    });
    const QStringList items { QStringLiteral("Standard styles"), QStringLiteral("12-Print styles") };
    // In this mode the text comes back whole: the "12-" in front is neither hidden nor read as an
    // id.
    EXPECT_EQ(chooser.init(items), QVariant(QStringLiteral("12-Print styles")));
    EXPECT_EQ(states, (std::vector<bool> { false, true, false }));
    EXPECT_EQ(rows, items);
}

TEST(LoadSetWin, ImportModeAnswersTheRowsId)
{
    // Only the first dash splits: "12-Before-and-after" gives id 12 and shows "Before-and-after".
    // "Loose" has no dash, so its row is blank and its id 0.
    const QStringList items { QStringLiteral("12-Before-and-after"), QStringLiteral("0-Home"),
        QStringLiteral("Loose") };
    struct Case {
        int row;
        qint32 answer;
    };
    // Row -1 stands for Cancel. Cancel, the id 0 of "Home" and the missing id of "Loose" all
    // answer 0, so a caller cannot tell them apart by the answer.
    for (const Case c : { Case { 0, 12 }, Case { 1, 0 }, Case { 2, 0 }, Case { -1, 0 } }) {
        SCOPED_TRACE(c.row);
        LoadSetWin chooser;
        QStringList rows;
        QSize size;
        WhenShown<LoadSetWin>([&](LoadSetWin* shown) {
            rows = Rows(shown->lb());
            size = shown->size();
            if (c.row < 0) {
                shown->btns()->CancelBtn()->click();
                return;
            }
            shown->lb()->setCurrentRow(c.row);
            shown->btns()->OKBtn()->click();
        });
        EXPECT_EQ(chooser.XMLImportFolderInit(items, true), c.answer);
        // The dialog object outlives its closing, so the title can still be read here.
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select XML file"));
        EXPECT_EQ(rows, (QStringList { QStringLiteral("Before-and-after"), QStringLiteral("Home"), QString() }));
        EXPECT_EQ(size, QSize(360, 400));
    }
}

TEST(LoadSetWin, DataIndexModeListsExistingFilesByNameAndAnswersThePath)
{
    QTemporaryDir dir;
    // The inner dot checks that only the last suffix is cut: "book.v2.sqlite" is listed as
    // "book.v2".
    const QString first = QDir(dir.path()).filePath(QStringLiteral("book.v2.sqlite"));
    const QString second = QDir(dir.path()).filePath(QStringLiteral("old.sqlite"));
    // The files stay empty, as the chooser only needs them to exist; each is closed at the end of
    // its pass.
    for (const QString& path : { first, second }) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("gone.sqlite"));
    LoadSetWin chooser;
    QStringList rows;
    QSize size;
    WhenShown<LoadSetWin>([&](LoadSetWin* shown) {
        rows = Rows(shown->lb());
        size = shown->size();
        DoubleClickRow(shown->lb(), 1);
    });
    // The empty and the missing path get no row, so row 1 is the fourth path given. The answer
    // must come from the path kept for the row, not from the row number applied to the argument.
    EXPECT_EQ(chooser.DataIndexSearchInit({ first, QString(), missing, second }), second);
    EXPECT_EQ(rows, (QStringList { QStringLiteral("book.v2"), QStringLiteral("old") }));
    EXPECT_EQ(size, QSize(360, 300));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Choose a data index"));
}

// The core's data-index question reaches the chooser when no answerer is installed.
TEST(LoadSetWin, ServesTheDataIndexQuestionOfThePrompts)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("copy.sqlite"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The test never holds the dialog itself: prompts opens it, and WhenShown finds it by its
    // type.
    WhenShown<LoadSetWin>([](LoadSetWin* shown) {
        shown->lb()->setCurrentRow(0);
        shown->btns()->OKBtn()->click();
    });
    DialogPrompts prompts;
    EXPECT_EQ(prompts.DataIndexSearchInit({ file }), file);
}

TEST(LoadSetWin, ServesTheImportQuestionOfThePromptsWithOKOnlyOnceARowIsChosen)
{
    const QStringList names { QStringLiteral("Setup-and-use"), QStringLiteral("Index") };
    struct Case {
        int row;
        qint32 answer;
    };
    // Here the answer is the row number, and Escape gives -1, so choosing row 0 stays distinct
    // from cancelling.
    for (const Case c : { Case { 1, 1 }, Case { 0, 0 }, Case { -1, -1 } }) {
        SCOPED_TRACE(c.row);
        QString title;
        QStringList rows;
        QSize size;
        // Starts true so that the check for false fails if the callback never runs.
        bool okAtOpening = true;
        WhenShown<LoadSetWin>([&](LoadSetWin* shown) {
            title = shown->windowTitle();
            rows = Rows(shown->lb());
            size = shown->size();
            okAtOpening = shown->btns()->OKBtn()->isEnabled();
            if (c.row < 0) {
                QTest::keyClick(KeyTarget(shown), Qt::Key_Escape);
                // Escape has ended the dialog, so no row may be set afterwards.
                return;
            }
            shown->lb()->setCurrentRow(c.row);
            QTest::keyClick(KeyTarget(shown), Qt::Key_Return);
        });
        DialogPrompts prompts;
        // Names are passed through unsplit, unlike in the import mode above, so "Setup-and-use" is
        // listed in full.
        EXPECT_EQ(prompts.ChooseFromList(QStringLiteral("Select XML folder"), names), c.answer);
        EXPECT_EQ(title, QStringLiteral("Select XML folder"));
        EXPECT_EQ(rows, names) << "a name's own \"-\" stays";
        EXPECT_EQ(size, QSize(360, 400));
        EXPECT_FALSE(okAtOpening);
    }
}

} // namespace
