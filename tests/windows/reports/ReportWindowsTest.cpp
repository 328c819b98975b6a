/*
 * Exercises the report windows with real widgets, along with the text rules beneath them. The
 * fixture points the preferences at a file in a temporary folder for each test. ReportsTestHost
 * and TestPrompts stand in for the application and the user, and record what the windows ask of
 * them. A click or key press can thus be followed from the widget to a recorded request or a file
 * on disk. Closing a window may delete it, so tests that close through the menu hold it in a
 * QPointer.
 */
#include "TestText.h"
#include "windows/reports/InfoReportWin.h"
#include "windows/reports/LogRules.h"
#include "windows/reports/LogWindow.h"
#include "windows/reports/ReportItems.h"
#include "windows/reports/StatusWin.h"

#include "QuietAppHost.h"
#include "TestPrompts.h"
#include "TestSupport.h"

#include "platform/Preferences.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/ReportsHost.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Serves as both hosts an InfoReportWin takes, which is why the tests pass it twice. Only page
// requests are recorded; the log and link check calls do nothing.
class ReportsTestHost final : public QuietAppHost, public ReportsHost {
public:
    // Every menu bar shares one state here.
    MenuState& StateOf(const MenuBarDesc& /*bar*/) override { return state; }
    void ShowLog(const QStringList& /*lines*/, const QString& /*title*/) override { }
    void ShowSharedLog(const QStringList& /*lines*/, const QString& /*title*/) override { }
    void ShowLinkCheckReport(const std::vector<ReportItem>& /*items*/) override { }
    bool GoToReportedPage(qint32 id, const QString& text) override
    {
        // Joined as "id|text", so one string comparison checks both: page 7 with "x" gives "7|x".
        opened.append(QString::number(id) + u'|' + text);
        return true;
    }
    MenuState state { MenuDescription::AppMenu() };
    QStringList opened;
};

// Saves a picture only if the environment variable names a folder, so an ordinary run writes none.
// A failed save goes unreported and does not fail the test.
void SaveReportPicture(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name));
}

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failure here makes GoogleTest skip the test's body, so no window is built on missing
        // preferences.
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(S("prefs.ini")));
    }
    // Runs before the members are destroyed, so the preferences move off the temporary file while
    // its folder still exists.
    void TearDown() override { Preferences::Load(); }

    QTemporaryDir dir;
    ReportsTestHost host;
    TestPrompts prompts;
};

// The name is the part before the colon, a hyphen, then the rest with slashes and its first colon
// made into dots. In the first case ": " splits the title, so the rest's first colon is the one in
// 2:20. Without a blank after the colon, or with no colon, the rest is the whole title:
// "Report:12/16/26" uses up the one replacement on its own colon, and 2:20:19 stays as it is.
TEST(LogRules, SuggestedNameTakesThePrefixAndOnlyTheFirstColonOfTheRest)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Tidy Errors: 12/16/26 2:20:19 AM", "Tidy Errors-12.16.26 2.20:19 AM.txt" },
        { "Translation Errors", "Translation Errors-Translation Errors.txt" },
        { "Report:12/16/26 2:20:19 AM", "Report-Report.12.16.26 2:20:19 AM.txt" },
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(LogRules::SuggestedFileName(S(title)), S(name)) << title;
}

TEST(LogRules, ThreeBlanksBecomeATab)
{
    // Blanks are taken in threes from the left: four give a tab and one blank, six give two tabs,
    // and two stay. A tab already there is kept.
    EXPECT_EQ(LogRules::FileText(S("a    b      c  d\te")), S("a\t b\t\tc  d\te"));
}

TEST(ReportItems, HeadingsSeparatorsAndRepeatedTextsShowOnce)
{
    ReportItems items;
    items.Append(S("Head one\nBroken link: \"x\"\n\nMissing image: a.png"), S("7"));
    // This item and the next hold no text; together they add one separator row.
    items.Append(S(""), S("8"));
    items.Append(S("\n"), S("9"));
    items.Append(S("Head one\nBroken link: \"x\"\n\nMissing image: a.png"), S("10"));
    // The second line differs from the first only in case, and it counts as a heading too.
    items.Append(S("Head two\nhead TWO"), S("11"));
    // A text for a key already present replaces the old one but keeps its place, so key 7 still
    // comes before 10. With its first text gone, the same text under key 10 is shown in full.
    items.Append(S("Head one again\nMissing placeholder: p"), S("7"));
    std::vector<std::tuple<QString, QString, bool>> rows;
    for (const ReportItems::Row& row : items.Rows())
        rows.emplace_back(row.text, row.key, row.heading);
    const std::vector<std::tuple<QString, QString, bool>> expected {
        { S("Head one again"), S("7"), true },
        { S("Missing placeholder: p"), S("7"), false },
        { QString(), QString(), false },
        { QString(), QString(), false },
        { S("Head one"), S("10"), true },
        { S("Broken link: \"x\""), S("10"), false },
        { S("Missing image: a.png"), S("10"), false },
        { QString(), QString(), false },
        { S("Head two"), S("11"), true },
        { S("head TWO"), S("11"), true },
        { QString(), QString(), false },
    };
    EXPECT_EQ(rows, expected);
    // The angle brackets and the outer blanks go; the words between them stay.
    EXPECT_EQ(ReportItems::SearchText(S("  Missing page: <40> ")), S("Missing page: 40"));
}

// Follows one log through display, a good save, a failed save and closing.
TEST_F(ReportWindowsTest, LogWindowShowsSavesAndClosesByFileClose)
{
    QPointer<LogWindow> log = new LogWindow(host, prompts);
    EXPECT_EQ(log->windowTitle(), S("Log"));
    // The empty string becomes a blank line. The three blanks before "bad" stay on screen and turn
    // into a tab only in the saved file.
    log->DisplayContentsWithTitle({ S("Errors encountered in HTML export."), QString(), S("page 1:   bad") },
        S("Tidy Errors: 12/16/26 2:20:19 AM"));
    // Nothing here called show: displaying the contents brings the window up.
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->logFld->toPlainText(), S("Errors encountered in HTML export.\n\npage 1:   bad"));
    EXPECT_FALSE(log->btns->OKBtn()->isDefault());
    // The window reuses an OK and Cancel pair under other captions, so OKBtn saves and CancelBtn
    // prints.
    EXPECT_EQ(log->btns->OKBtn()->text(), S("Save"));
    EXPECT_EQ(log->btns->CancelBtn()->text(), S("Print"));
    SaveReportPicture(log, S("LogWindow.png"));

    const QString file = dir.filePath(S("log.txt"));
    prompts.saveFileAnswer = file;
    QTest::mouseClick(log->btns->OKBtn(), Qt::LeftButton);
    // Recorded as the dialog's prompt and the suggested name, joined by a bar; the name follows
    // from the window's title by LogRules.
    EXPECT_EQ(prompts.saveDialogs, QStringList { S("Save file as...|Tidy Errors-12.16.26 2.20:19 AM.txt") });
    ASSERT_EQ(prompts.saveRequests.size(), 1);
    EXPECT_EQ(prompts.saveRequests.constFirst().title, S("Save ") + log->windowTitle());
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("Errors encountered in HTML export.\n\npage 1:\tbad"));

    // The folder does not exist, so the file cannot be opened and the user must be told.
    prompts.saveFileAnswer = dir.filePath(S("missing/folder/log.txt"));
    QTest::mouseClick(log->btns->OKBtn(), Qt::LeftButton);
    EXPECT_EQ(prompts.alerts, QStringList { S("There is a problem saving the file.") });

    MenuState state(MenuDescription::AppMenu());
    log->EnableMenuItems(state);
    EXPECT_TRUE(state.Item(S("FileClose"))->enabled);
    EXPECT_TRUE(log->MenuHandlers()->Run(S("FileClose"), -1));
    // Deletion may wait for the event loop, so this keeps handling events until the QPointer
    // clears.
    QTRY_VERIFY(log == nullptr);
}

// Printed to PDF: every page carries its number, and an entry taller than a page is split over
// pages rather than cut off.
TEST_F(ReportWindowsTest, LogWindowPrintsNumberedPages)
{
    // Counts page objects in the raw PDF bytes. The character after "/Page" matters: without it
    // "/Type /Pages", the node that groups the pages, would be counted as well.
    const auto pagesOf = [](const QByteArray& pdf) {
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ")
            + pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
    };
    LogWindow log(host, prompts);
    // Each call writes over the same file and reads it back, so the counts do not add up across
    // calls.
    const auto print = [&](const QStringList& lines) {
        log.DisplayContentsWithTitle(lines, S("Log"));
        const QString file = dir.filePath(S("print.pdf"));
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        log.PrintOn(printer);
        return TestSupport::ReadFile(file);
    };
    // An empty log still prints one page.
    EXPECT_EQ(pagesOf(print({})), 1);
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many.append(S("Line %1 of the report").arg(i));
    const int manyPages = pagesOf(print(many));
    EXPECT_GT(manyPages, 2);
    // One entry as tall as the many lines together.
    QString tall;
    // Makes 3600 words with no line break, so only wrapping within the one entry can fill several
    // pages.
    for (int i = 0; i < 300; ++i)
        tall += S("word%1 ").arg(i).repeated(12);
    EXPECT_GT(pagesOf(print({ tall })), 2);
}

TEST_F(ReportWindowsTest, InfoReportListsItemsAndOpensThePageOfARow)
{
    QPointer<InfoReportWin> report = new InfoReportWin(
        host, host, S("Batch Page Check Report"), S("These issues have been found:"), S("LinkCheck"));
    report->Append(S("File ID: Page ID: 7 \u2014 Seven\nBroken link: \"<to> nowhere\"\nMissing image: a.png"), S("7"));
    report->Append(S("File ID: (Missing)\nMissing placeholder: p"), S("99"));
    report->DisplayItems();
    report->show();
    EXPECT_EQ(report->windowTitle(), S("Batch Page Check Report"));
    EXPECT_EQ(report->st->text(), S("These issues have been found:"));
    // The first item gives three lines and a separator, the second two lines and a separator: 4 +
    // 3 = 7 rows.
    ASSERT_EQ(report->List().ListCount(), 7);
    // The tag in column 1 marks headings: true for the "File ID" row, false for the broken link
    // under it.
    EXPECT_TRUE(report->List().CellTag(0, 1).toBool());
    EXPECT_FALSE(report->List().CellTag(1, 1).toBool());
    SaveReportPicture(report, S("InfoReportWin.png"));

    report->lb->setFocus();
    report->lb->setCurrentIndex(report->lb->model()->index(1, 0));
    QTest::keyClick(report->lb, Qt::Key_Return);
    // The host gets the item's key and the row's text in its search form, without the angle
    // brackets.
    EXPECT_EQ(host.opened, QStringList { S("7|Broken link: \"to nowhere\"") });
    // The separator row opens nothing; a double click opens like Return.
    report->lb->setCurrentIndex(report->lb->model()->index(3, 0));
    QTest::keyClick(report->lb, Qt::Key_Enter);
    EXPECT_EQ(host.opened.size(), 1);
    // Rows 4 to 6 belong to the second item: heading, placeholder line, separator. Row 5 must
    // therefore open page 99.
    const QRect rect = report->lb->visualRect(report->lb->model()->index(5, 0));
    // A test double click is the second click only: the first press comes before it.
    QTest::mouseClick(report->lb->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(report->lb->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(host.opened.last(), S("99|Missing placeholder: p"));

    EXPECT_TRUE(report->MenuHandlers()->Run(S("FileClose"), -1));
    QTRY_VERIFY(report == nullptr);
}

// A row that the list's width cuts short shows its whole text as a tip; one that fits shows none.
TEST_F(ReportWindowsTest, InfoReportRowsCutShortShowTheirWholeTextAsATip)
{
    QPointer<InfoReportWin> report = new InfoReportWin(
        host, host, S("Batch Page Check Report"), S("These issues have been found:"), S("LinkCheck"));
    const QString longName = S("A page whose name is far longer than any report window is wide, ").repeated(3);
    report->Append(S("File ID: Page ID: 7 \u2014 ") + longName + S("\nMissing image: a.png"), S("7"));
    report->DisplayItems();
    report->show();
    // The rows need their final geometry, as both the tip's position and the question whether a
    // row is cut short depend on the width.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report));
    // The tip's text, or nothing while none was shown: the row that fits is asked first.
    const auto tipAt = [&](int row) {
        const QRect rect = report->lb->visualRect(report->lb->model()->index(row, 0));
        // Sent straight to the viewport in place of a real hover, which would depend on the
        // pointer and on a delay.
        QHelpEvent help(QEvent::ToolTip, rect.center(), report->lb->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(report->lb->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(1), QString());
    EXPECT_EQ(tipAt(0), S("File ID: Page ID: 7 \u2014 ") + longName);
    // QToolTip keeps one tip for the whole application, so it is cleared before another test can
    // read it.
    QToolTip::hideText();
    report->close();
}

// Building the window must not show it; init does. The second init replaces the text and leaves
// the size at 194 by 68, even though the message has to wrap.
TEST_F(ReportWindowsTest, StatusWindowShowsOnlyOnInitAndKeepsItsSize)
{
    StatusWin status;
    EXPECT_FALSE(status.isVisible());
    EXPECT_TRUE(status.windowFlags().testFlag(Qt::Tool));
    status.init(S("first"));
    status.init(S("A message far longer than the label is wide, which wraps within it rather than growing it."));
    EXPECT_TRUE(status.isVisible());
    EXPECT_TRUE(status.st()->text().startsWith(S("A message")));
    EXPECT_EQ(status.size(), QSize(194, 68));
}

} // namespace
