// The Table Helper's text, its dialog over a text field, and the column widths dialog.

#include "LibraryEditorFakes.h"

#include "../../ui/DialogTestSupport.h"
#include "model/UserDefCSS.h"
#include "platform/Preferences.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/controls/StyleBevelBtn.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/library/ColWidthContainer.h"
#include "windows/library/TableCellWidthsWin.h"
#include "windows/library/TableHelperWin.h"
#include "windows/library/TableTags.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Builds the expected text of one data row, with cells numbered from 1, so the tests compare the
// generator with text made here. cellAttributes lands directly after "<td" and so has to bring its
// own leading space, as in " class=\"X\"". With no columns the loop is skipped and the row is just
// its comment and an empty tr pair.
QString Row(int r, int columns, const QString& cellAttributes = QString())
{
    QString line = QStringLiteral("<!--ROW %1 --><tr>").arg(r);
    for (int c = 1; c <= columns; ++c)
        line += QStringLiteral("<td%1>R%2C%3 cell text</td>").arg(cellAttributes).arg(r).arg(c);
    return line + QStringLiteral("</tr>\n");
}

TEST(TableTags, TheDefaultTable)
{
    TableTags::TableLayout layout;
    layout.columns = 3;
    layout.rows = 4;
    const QString text = TableTags::InsertTableTags(layout);
    EXPECT_EQ(text,
        QStringLiteral("<table>\n") + Row(1, 3) + Row(2, 3) + Row(3, 3) + Row(4, 3) + QStringLiteral("</table>\n"));
    // Row 1 is also spelled out in full, so a slip in Row that matched one in the generator would
    // still show.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<!--ROW 1 --><tr><td>R1C1 cell text</td><td>R1C2 cell text</td><td>R1C3 cell text</td></tr>\n")));
}

// Each case sets up one layout and compares the whole output, which pins the order of attributes
// and the line breaks as well as the tags.
TEST(TableTags, HeadingClassBorderWidthsAndWrapper)
{
    struct Case {
        const char* name;
        TableTags::TableLayout layout;
        QString expected;
    };
    // Sets just the two counts; the other members keep their defaults, so a case shows the effect
    // of what it sets itself.
    const auto layout = [](qint32 columns, qint32 rows) {
        TableTags::TableLayout s;
        s.columns = columns;
        s.rows = rows;
        return s;
    };
    TableTags::TableLayout heading = layout(3, 1);
    heading.heading = true;
    TableTags::TableLayout styled = layout(2, 1);
    styled.heading = true;
    styled.cellClass = QStringLiteral("X");
    // The border is text, not a number: "0" is written out as border="0", while the layouts that
    // leave it unset give a plain table tag.
    TableTags::TableLayout border = layout(1, 0);
    border.border = QStringLiteral("0");
    // Four columns but three widths. "50%" is written, "abc" and "0" hold no usable number and get
    // no attribute, and the fourth column has no entry to read, so it stays plain too.
    TableTags::TableLayout widths = layout(4, 1);
    widths.widths = QStringList { QStringLiteral("50%"), QStringLiteral("abc"), QStringLiteral("0") };
    // The list is one shorter than the column count, so the third cell carries the class alone.
    TableTags::TableLayout classAndWidth = layout(3, 1);
    classAndWidth.cellClass = QStringLiteral("box");
    classAndWidth.widths = QStringList { QStringLiteral("120"), QStringLiteral("20%") };
    // With no columns the row is still written, empty. The wrapper's closing tag ends the text
    // without a line break, unlike the table's own closing tag.
    TableTags::TableLayout wrapped = layout(0, 1);
    wrapped.wrapper = true;
    // A negative count must not stop the heading row from being written; it comes out with no
    // cells, just as for 0.
    TableTags::TableLayout negative = layout(-2, 0);
    negative.heading = true;
    const Case cases[] = {
        { "a heading row of three columns", heading,
            QStringLiteral("<table>\n<!--HEADING ROW--><tr><th>C1  Heading</th><th>C2  Heading</th><th>C3  "
                           "Heading</th></tr>\n")
                + Row(1, 3) + QStringLiteral("</table>\n") },
        { "a cell class: on the heading row and every data cell", styled,
            QStringLiteral("<table>\n<!--HEADING ROW--><tr class=\"X\"><th>C1  Heading</th><th>C2  Heading</th></tr>\n")
                + Row(1, 2, QStringLiteral(" class=\"X\"")) + QStringLiteral("</table>\n") },
        { "border 0 and no rows", border, QStringLiteral("<table border=\"0\">\n</table>\n") },
        { "widths with and without a number", widths,
            QStringLiteral("<table>\n<!--ROW 1 --><tr><td width=\"50%\">R1C1 cell text</td><td>R1C2 cell "
                           "text</td><td>R1C3 cell text</td><td>R1C4 cell text</td></tr>\n</table>\n") },
        { "the class comes before the width", classAndWidth,
            QStringLiteral("<table>\n<!--ROW 1 --><tr><td class=\"box\" width=\"120\">R1C1 cell text</td><td "
                           "class=\"box\" width=\"20%\">R1C2 cell text</td><td class=\"box\">R1C3 cell "
                           "text</td></tr>\n</table>\n") },
        { "the wrapper, no columns", wrapped,
            QStringLiteral("<ZOVHTML>\n<table>\n<!--ROW 1 --><tr></tr>\n</table>\n</ZOVHTML>") },
        { "negative columns count as none", negative,
            QStringLiteral("<table>\n<!--HEADING ROW--><tr></tr>\n</table>\n") },
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, which would otherwise show two long strings and no
        // hint of the layout behind them.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableTags::InsertTableTags(c.layout), c.expected);
    }
}

// The generator has a bound of its own, kMaxCount, apart from the dialog's cap of 100. 250 rows
// lie above the cap and below the bound, so they are written in full.
TEST(TableTags, CountsBeyondTheFieldsCapAreWrittenUpToTheGeneratorsBound)
{
    TableTags::TableLayout layout;
    layout.columns = 1;
    layout.rows = 250;
    EXPECT_EQ(TableTags::InsertTableTags(layout).count(QStringLiteral("<!--ROW ")), 250);
    // Two billion still fits a qint32, so the layout holds it as given and it is the generator
    // that has to stop at kMaxCount; without that the loop would try to build a text far too large
    // for memory.
    layout.rows = 2'000'000'000;
    EXPECT_EQ(TableTags::InsertTableTags(layout).count(QStringLiteral("<!--ROW ")), TableTags::kMaxCount);
    layout.rows = 1;
    // Fourteen digits do not fit a qint32. ReadNumber must still give a large positive number
    // here: had the value wrapped round to a negative one, no cells would be written and the count
    // would be 0 instead of kMaxCount.
    layout.columns = TableTags::ReadNumber(QStringLiteral("99999999999999"));
    EXPECT_EQ(TableTags::InsertTableTags(layout).count(QStringLiteral("<td>")), TableTags::kMaxCount);
}

TEST(TableTags, NumbersAndTheWidthsHelpTag)
{
    // The number is read from the front of the text and ends at the first character that cannot
    // belong to it: "1-2" gives 1 and "25%" gives 25. A leading space is skipped, a leading minus
    // counts, and text with no number at its front gives 0.
    const std::pair<const char*, qint32> numbers[]
        = { { "", 0 }, { "abc", 0 }, { "12", 12 }, { "-3", -3 }, { "1-2", 1 }, { " 7x", 7 }, { "25%", 25 } };
    for (const auto& [text, value] : numbers)
        EXPECT_EQ(TableTags::ReadNumber(QString::fromLatin1(text)), value) << text;

    const QStringList widths { QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("25%"), QStringLiteral("1"),
        QStringLiteral("2") };
    // The second argument is the table's column count and limits how many widths are named. 9 is
    // more than the list holds, so just the five there are appear, and -1 names none but keeps the
    // label.
    EXPECT_EQ(TableTags::CellWidthsHelpTag(widths, 3), QStringLiteral("Cell widths: 25%, 50%, 25%"));
    EXPECT_EQ(TableTags::CellWidthsHelpTag(widths, 2), QStringLiteral("Cell widths: 25%, 50%"));
    EXPECT_EQ(TableTags::CellWidthsHelpTag(widths, 9), QStringLiteral("Cell widths: 25%, 50%, 25%, 1, 2"));
    EXPECT_EQ(TableTags::CellWidthsHelpTag(widths, -1), QStringLiteral("Cell widths: "));
    EXPECT_EQ(TableTags::CellWidthsHelpTag({}, 3), QStringLiteral("Cell widths: "));
    // Eleven commas mean twelve widths, so the tag stops at twelve although both the list and the
    // count say fifteen. Twelve is also the largest number of fields the widths dialog shows.
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen.append(QString::number(i));
    EXPECT_EQ(TableTags::CellWidthsHelpTag(fifteen, 15).count(u','), 11);
}

// Gives each test a text field to insert into, the faked hosts the dialog is built on and a
// library with a single cell style, "grid".
class TableHelperWinTest : public ::testing::Test, protected LibraryEditorFakes {
protected:
    void SetUp() override
    {
        // The two check boxes are kept in the preferences, which outlive a dialog and a test.
        // Without this reset a test that left the heading box on would change the starting state
        // of the next, and a click there would turn the box off instead of on.
        Preferences::SetBooleanValue(TableHelperWin::kAddHeadingRowKey, false);
        Preferences::SetBooleanValue(TableHelperWin::kIncludeZOVHTMLKey, false);
        // As the single style it becomes item 1 of the style menu; value 0 is what the menu holds
        // at the start.
        auto css = std::make_shared<UserDefCSS>(QStringLiteral("grid"));
        libraries.store->CSSDict.SetValue(css->KeyName(), css);
    }
    QTextEdit page;
};

TEST_F(TableHelperWinTest, InsertReplacesTheSelectionWithTheTableAndCloses)
{
    page.setPlainText(QStringLiteral("before SELECTED after"));
    QTextCursor cursor = page.textCursor();
    // "before " is seven characters and "SELECTED" eight, so positions 7 to 15 cover exactly the
    // word to be replaced and leave the spaces on both sides.
    cursor.setPosition(7);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    page.setTextCursor(cursor);

    // The dialog is destroyed after it closes, so it is held by a QPointer, which turns null at
    // that moment. Until then Instance hands out the same dialog again.
    QPointer<TableHelperWin> dialog = TableHelperWin::Instance(Hosts());
    EXPECT_EQ(TableHelperWin::Instance(Hosts()), dialog.data());
    dialog->init(&page);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->btns()->OKBtn()->text(), QStringLiteral("Insert"));
    EXPECT_TRUE(dialog->btns()->OKBtn()->isEnabled());
    EXPECT_EQ(dialog->CellWidthsBtn()->toolTip(), QStringLiteral("Cell widths: "));
    EXPECT_TRUE(dialog->BorderFld()->text().isEmpty());
    EXPECT_EQ(dialog->StyleMenuBtn()->MenuValue(), 0);

    // The box stores its state as soon as it is clicked, before Insert is pressed, so the choice
    // would survive a Cancel as well.
    QTest::mouseClick(dialog->HeadingRowCB(), Qt::LeftButton);
    EXPECT_TRUE(Preferences::BooleanValue(TableHelperWin::kAddHeadingRowKey, false));
    dialog->ColFld()->setText(QStringLiteral("2"));
    dialog->RowFld()->setText(QStringLiteral("1"));
    DialogTestSupport::SavePicture(dialog, QStringLiteral("TableHelperWin"));
    QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);

    // The table's text ends in a line break, which is why " after" begins a line of its own.
    EXPECT_EQ(page.toPlainText(),
        QStringLiteral("before <table>\n<!--HEADING ROW--><tr><th>C1  Heading</th><th>C2  Heading</th></tr>\n")
            + Row(1, 2) + QStringLiteral("</table>\n after"));
    // The deletion is not expected to be finished when the click returns; the macro runs the event
    // loop until the pointer is null or the time is up.
    QTRY_VERIFY(dialog == nullptr);

    // A new use starts afresh but for the check boxes.
    TableHelperWin* again = TableHelperWin::Instance(Hosts());
    again->init(&page);
    EXPECT_TRUE(again->HeadingRowCB()->isChecked());
    EXPECT_FALSE(again->ZOVHTMLTagsCB()->isChecked());
    // The 2 typed in the first use is gone and the field is back at 3, whereas the heading box
    // returns from the preferences.
    EXPECT_EQ(again->ColFld()->text(), QStringLiteral("3"));
    const QString before = page.toPlainText();
    QTest::mouseClick(again->btns()->CancelBtn(), Qt::LeftButton);
    EXPECT_EQ(page.toPlainText(), before);
}

// Insert is switched by the field that changed last, looking at that field's own content, and not
// by checking the fields together. A change to this rule alters when a table without rows can be
// inserted.
TEST_F(TableHelperWinTest, InsertFollowsTheFieldChangedLast)
{
    TableHelperWin dialog(Hosts());
    dialog.init(&page);
    dialog.show();
    // Setting and then clearing the field makes a real change to empty. That disables Insert even
    // though the border may be left out and was empty when the dialog opened with Insert enabled.
    dialog.BorderFld()->setText(QStringLiteral("1"));
    dialog.BorderFld()->clear();
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
    dialog.RowFld()->setText(QStringLiteral("2"));
    EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
    dialog.RowFld()->clear();
    EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
    // With no rows the border field's change enables Insert: a table without data rows.
    QTest::keyClicks(dialog.BorderFld(), QStringLiteral("2"));
    EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
    // The cleared row field is read as 0, so the layout stays usable with an empty field.
    EXPECT_EQ(dialog.Layout().rows, 0);
    EXPECT_EQ(dialog.Layout().border, QStringLiteral("2"));
}

TEST_F(TableHelperWinTest, ACountOverAHundredIsCappedWhenTheFieldIsLeft)
{
    TableHelperWin dialog(Hosts());
    dialog.init(&page);
    dialog.show();
    // Setting the text moves no focus, so the cap has not been applied yet; Layout reads the field
    // directly.
    dialog.RowFld()->setText(QStringLiteral("250"));
    // Still in the field, the count is used as typed.
    EXPECT_EQ(dialog.Layout().rows, 250);
    // The event is sent straight to the field, so the check does not depend on the window being
    // active or on where the focus really is. The same event object serves both fields.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dialog.RowFld(), &leave);
    EXPECT_EQ(dialog.RowFld()->text(), QStringLiteral("100"));
    // A count under the cap is left as it was typed.
    dialog.ColFld()->setText(QStringLiteral("99"));
    QApplication::sendEvent(dialog.ColFld(), &leave);
    EXPECT_EQ(dialog.ColFld()->text(), QStringLiteral("99"));
}

TEST_F(TableHelperWinTest, TheCellStyleAndTheWidthsReachTheTable)
{
    TableHelperWin dialog(Hosts());
    dialog.init(&page);
    dialog.show();
    // Item 1 is the "grid" style that SetUp stored.
    dialog.StyleMenuBtn()->SetMenuValue(1);
    // The answer has to be arranged before the action is called, because the action does not
    // return until the modal widths dialog has been closed.
    DialogTestSupport::WhenShown<TableCellWidthsWin>([](TableCellWidthsWin* widths) {
        widths->Columns().at(0)->SetText(QStringLiteral("30%"));
        QTest::mouseClick(widths->btns()->OKBtn(), Qt::LeftButton);
    });
    dialog.CellWidthsBtn_Action();
    // One entry comes back for each of the three columns, and the two fields left alone arrive as
    // "0", which the generator treats as no width.
    EXPECT_EQ(dialog.CellWidths(), (QStringList { QStringLiteral("30%"), QStringLiteral("0"), QStringLiteral("0") }));
    EXPECT_EQ(dialog.CellWidthsBtn()->toolTip(), QStringLiteral("Cell widths: 30%, 0, 0"));
    // Fewer columns shorten the tool tip but not the stored list: it keeps its three entries, so
    // the count used for display and the size of the list may differ.
    dialog.ColFld()->setText(QStringLiteral("1"));
    EXPECT_EQ(dialog.CellWidthsBtn()->toolTip(), QStringLiteral("Cell widths: 30%"));
    EXPECT_EQ(dialog.CellWidths().size(), 3);
    const TableTags::TableLayout layout = dialog.Layout();
    EXPECT_EQ(layout.cellClass, QStringLiteral("grid"));
    EXPECT_TRUE(TableTags::InsertTableTags(layout).contains(QStringLiteral("<td class=\"grid\" width=\"30%\">")));

    // Cancelling the widths dialog leaves no widths.
    DialogTestSupport::WhenShown<TableCellWidthsWin>(
        [](TableCellWidthsWin* widths) { QTest::mouseClick(widths->btns()->CancelBtn(), Qt::LeftButton); });
    // The widths accepted above are still stored at this point, so an empty list afterwards shows
    // that Cancel clears them rather than keeping the earlier choice.
    dialog.CellWidthsBtn_Action();
    EXPECT_TRUE(dialog.CellWidths().isEmpty());
    EXPECT_EQ(dialog.CellWidthsBtn()->toolTip(), QStringLiteral("Cell widths: "));
}

// init takes a null field, and Insert then has nowhere to put the table: it gives one beep and the
// dialog still closes and is destroyed.
TEST_F(TableHelperWinTest, WithoutAFieldInsertOnlyBeepsAndCloses)
{
    QPointer<TableHelperWin> dialog = TableHelperWin::Instance(Hosts());
    dialog->init(nullptr);
    QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    EXPECT_EQ(prompts.beeps, 1);
    QTRY_VERIFY(dialog == nullptr);
}

TEST(TableCellWidthsWin, FieldsRowsAndHeightFollowTheCount)
{
    struct Case {
        qint32 count;
        int fields;
        int height;
    };
    // The count is held between 1 and 12 and the fields stand three to a row. One row needs a
    // height of 144 and each further row adds 42: 4 fields take two rows and 186, 9 take three and
    // 228, 12 take four and 270.
    const Case cases[] = { { -1, 1, 144 }, { 0, 1, 144 }, { 1, 1, 144 }, { 3, 3, 144 }, { 4, 4, 186 }, { 9, 9, 228 },
        { 12, 12, 270 }, { 13, 12, 270 } };
    TestPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        TableCellWidthsWin dialog(prompts);
        dialog.Prepare(c.count, { QStringLiteral("10"), QStringLiteral("20%") });
        EXPECT_EQ(dialog.Columns().size(), c.fields);
        EXPECT_EQ(dialog.height(), c.height);
        // The button row keeps its distance from the bottom edge, so it has to move down whenever
        // the dialog grows.
        EXPECT_EQ(dialog.btns()->y(), c.height - 46);
        for (int k = 1; k <= c.fields; ++k) {
            const ColWidthContainer* column = dialog.Columns().at(k - 1);
            // Fields fill a row from left to right before the next begins. For k = 5 the remainder
            // of 4 by 3 is 1 and the quotient is 1, so the field stands at x = 20 + 139 = 159 and
            // y = 46 + 42 = 88.
            EXPECT_EQ(column->pos(), QPoint(20 + 139 * ((k - 1) % 3), 46 + 42 * ((k - 1) / 3)));
            EXPECT_EQ(column->st()->text(), QStringLiteral("Col %1:").arg(k));
        }
        EXPECT_EQ(dialog.Columns().at(0)->GetWidth(), QStringLiteral("10"));
        // Two widths were handed in, so a second field shows "20%" and a third, having no entry,
        // stays empty. The guards keep at() inside the list for the smaller counts.
        if (c.fields > 1) {
            EXPECT_EQ(dialog.Columns().at(1)->GetWidth(), QStringLiteral("20%"));
        }
        if (c.fields > 2) {
            EXPECT_TRUE(dialog.Columns().at(2)->GetWidth().isEmpty());
        }
        if (c.count == 4) {
            dialog.show();
            DialogTestSupport::SavePicture(&dialog, QStringLiteral("TableCellWidthsWin"));
        }
    }
}

TEST(TableCellWidthsWin, OKReturnsEveryFieldAndCancelNothing)
{
    TestPrompts prompts;
    {
        // The block ends the first dialog's life before the second is made, so the second answer
        // cannot find the first dialog.
        DialogTestSupport::WhenShown<TableCellWidthsWin>([](TableCellWidthsWin* shown) {
            EXPECT_TRUE(shown->btns()->OKBtn()->isEnabled());
            // Of the eight keys the field takes 4, 5 and %, leaving "45%". The letter a, the
            // space, the comma, the period and the x are refused with one beep each, which makes
            // the five beeps counted below.
            QTest::keyClicks(shown->Columns().at(1)->ef(), QStringLiteral("4a5 %,.x"));
            QTest::mouseClick(shown->btns()->OKBtn(), Qt::LeftButton);
        });
        TableCellWidthsWin dialog(prompts);
        // 13 is cut to 12 fields, and the answer has an entry for each of them, with empty text
        // for those left blank.
        const QStringList widths = dialog.init(13, { QStringLiteral("1") });
        ASSERT_EQ(widths.size(), 12);
        EXPECT_EQ(widths.at(0), QStringLiteral("1"));
        EXPECT_EQ(widths.at(1), QStringLiteral("45%"));
        EXPECT_TRUE(widths.at(11).isEmpty());
        EXPECT_EQ(prompts.beeps, 5);
    }
    DialogTestSupport::WhenShown<TableCellWidthsWin>(
        [](TableCellWidthsWin* shown) { QTest::keyClick(shown->Columns().at(0)->ef(), Qt::Key_Escape); });
    TableCellWidthsWin dialog(prompts);
    // Escape counts as Cancel, and the answer is an empty list, not the two widths that were
    // passed in.
    EXPECT_TRUE(dialog.init(3, { QStringLiteral("1"), QStringLiteral("2") }).isEmpty());
}

// Digits and the percent sign pass, and so do control keys such as backspace, tab and return,
// which the field needs for editing and leaving. With the second argument true a letter passes
// too, although letters are refused when it is false.
TEST(ColWidthContainer, TypedKeys)
{
    for (const char* key : { "a", " ", ",", ".", "\x7f" })
        EXPECT_TRUE(ColWidthContainer::KeyRefused(QString::fromLatin1(key), false)) << key;
    // The key is reported by its code, since control characters would not be readable in the
    // message.
    for (const char* key : { "0", "9", "%", "\x08", "\x09", "\r", "\x1c" })
        EXPECT_FALSE(ColWidthContainer::KeyRefused(QString::fromLatin1(key), false)) << int(key[0]);
    EXPECT_FALSE(ColWidthContainer::KeyRefused(QStringLiteral("v"), true));
}

} // namespace
