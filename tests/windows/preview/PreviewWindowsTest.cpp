// The preview window's sizes and its HTML command, the Tidy messages window and the custom size
// dialog, over a fake application and a temporary support folder.

#include "../../ui/DialogTestSupport.h"
#include "TestPrompts.h"
#include "TestText.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/PreferencesHost.h"
#include "ui/PreviewHost.h"
#include "ui/controls/ApplicationResolver.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/preview/CustomPreviewSizeWin.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/preview/StatusCanvas.h"
#include "windows/preview/TidyPreviewWin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using DialogTestSupport::SavePicture;

// A host that has no page to offer: nothing is prepared or rendered, and the ready callback is
// never called. The window's sizes and commands can then be tested without a book.
class NoPages final : public PreviewHost {
public:
    std::optional<Page> PrepareHTMLPreview(const QUrl& /*url*/) override { return std::nullopt; }
    bool RenderForLoad(const QUrl& /*url*/, std::function<void()> /*ready*/) override { return false; }
    QString PreviewFileFor(qint32 /*id*/, bool& index) override
    {
        // The caller receives this flag by reference, so it is set even though no file is
        // returned.
        index = false;
        return {};
    }
    bool EditPreviewedPage(qint32 /*id*/) override { return false; }
};

// The preferences window, shown at a tab; the writer may already have chosen a viewer there.
class FakePreferences final : public PreferencesHost {
public:
    // Stores the viewer before returning, as if the writer had picked it while the window was
    // open, so the caller can read the new choice at once. An empty chosen leaves the stored
    // viewer alone.
    void ShowPreferencesTab(int index) override
    {
        tabs.append(index);
        if (!chosen.isEmpty())
            Preferences::SetStringValue(PreferenceKeys::kHTMLViewerApp, chosen);
    }
    // Counted apart from tabs, so a test can tell a plain opening from one that asks for a
    // particular tab.
    void ShowPrefs() override { ++shown; }
    QList<int> tabs;
    int shown = 0;
    QString chosen;
};

class PreviewWindowsTest : public ::testing::Test {
protected:
    // Sizes are measured on a window that is really on screen. A failed assertion here keeps the
    // test body from running, so the tests can use Sizes() without checking it.
    void SetUp() override
    {
        win.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
        ASSERT_NE(win.Sizes(), nullptr);
    }

    QString SizesFile() const { return QDir(Globals::GetSupportFolder()).filePath(S("Default HTML Preview Styles")); }
    QSize Content() const { return win.centralWidget()->size(); }

    NoPages host;
    TestPrompts prompts;
    FakePreferences preferences;
    // Declared last because it is given the three objects above: they are built before it and
    // destroyed after it.
    HTMLPreviewWin win { host, prompts, nullptr, nullptr, &preferences };
};

TEST_F(PreviewWindowsTest, BuiltInAndCustomSizesSetTheContentArea)
{
    EXPECT_EQ(Content(), QSize(504, 505)) << "the designed size";
    win.DefaultSizeBtn_Action(1, S("iPhone With Status Bar"));
    EXPECT_EQ(Content(), QSize(320, 460));
    // The top 32 pixels are left for the controls and the bottom StatusCanvas::kHeight for the
    // status line; the web view gets the height in between.
    EXPECT_EQ(win.HView()->geometry(), QRect(0, 32, 320, 460 - StatusCanvas::kHeight - 32));
    EXPECT_EQ(win.status()->geometry(), QRect(0, 460 - StatusCanvas::kHeight, 320, StatusCanvas::kHeight));

    // Adding offers the window's size; the new size is kept, not applied.
    QSize offered;
    // Takes the place of the size dialog. The arguments are the size the dialog would start from,
    // and the returned style is what the writer would have entered.
    win.askCustomSize = [&offered](int width, int height) {
        offered = QSize(width, height);
        return std::make_shared<DefaultHTMLPreviewStyle>(S("Wide"), 900, 600);
    };
    // Row 4 is Add only while there are no custom sizes.
    win.DefaultSizeBtn_Action(4, S("Add Custom Default Size"));
    EXPECT_EQ(offered, QSize(320, 460));
    EXPECT_EQ(Content(), QSize(320, 460));
    EXPECT_TRUE(QFile(SizesFile()).exists());
    EXPECT_TRUE(win.SizeMenuRows().contains(S("Wide")));

    // The same name in another case is refused; sizes no window can take are refused too.
    win.askCustomSize = [](int, int) { return std::make_shared<DefaultHTMLPreviewStyle>(S("wide"), 10, 10); };
    win.AddCustomSize();
    EXPECT_EQ(prompts.alerts, QStringList({ S("You already have a custom size named \"wide\".") }));
    // Alerts accumulate, so they are cleared for the next comparison to see its own alert alone.
    prompts.alerts.clear();
    // One side is valid in each pair, which shows that width and height are checked separately.
    // The values lie just outside the range at 0 and 32001, with -5 for a negative width.
    for (const QSize& side : { QSize(400, 0), QSize(0, 400), QSize(-5, 300), QSize(32001, 300), QSize(300, 32001) }) {
        win.askCustomSize = [side](int, int) {
            return std::make_shared<DefaultHTMLPreviewStyle>(S("Flat"), side.width(), side.height());
        };
        win.AddCustomSize();
        EXPECT_EQ(prompts.alerts,
            QStringList({ S("A custom size must be from 1 to 32000 pixels wide and from 1 to 32000 pixels high.") }))
            << side.width() << "x" << side.height();
        EXPECT_FALSE(win.SizeMenuRows().contains(S("Flat")));
        prompts.alerts.clear();
    }

    // Wide has now taken row 4 and moved Add down. Getting 900 by 600 also shows that the refused
    // "wide" of 10 by 10 did not replace it.
    win.DefaultSizeBtn_Action(4, S("wide"));
    EXPECT_EQ(Content(), QSize(900, 600));

    // Removing asks which, then forgets it in the window and the file.
    QStringList offeredNames;
    win.chooseSizeToRemove = [&offeredNames](const QStringList& names) {
        offeredNames = names;
        return names.first();
    };
    // With one custom size the rows are three built-ins, a separator, Wide at 4, a separator, Add
    // at 6 and Remove at 7.
    win.DefaultSizeBtn_Action(7, S("Remove Custom Default Size"));
    EXPECT_EQ(offeredNames, QStringList({ S("Wide") }));
    EXPECT_FALSE(win.SizeMenuRows().contains(S("Wide")));
    QFile file(SizesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Wide"));
}

TEST_F(PreviewWindowsTest, TheHTMLCommandOpensThePreviewWithTheChosenApplication)
{
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath(S("12.html"));
    // Opening for writing creates an empty page file, and the temporary object closes it again at
    // the end of the statement.
    ASSERT_TRUE(QFile(page).open(QIODevice::WriteOnly));
    QList<LaunchCommand> launched;
    // Records the command instead of starting a program; returning true reports a successful
    // launch.
    win.launch = [&launched](const LaunchCommand& command) {
        launched.append(command);
        return true;
    };

    // Without a file: a beep.
    win.ShowHTMLSource();
    EXPECT_EQ(prompts.beeps, 1);

    win.Navigation().file = page;
    // A bare program name is enough: it is resolved to a full path ending in /sh, so the machine
    // running the test must have one.
    Preferences::SetStringValue(PreferenceKeys::kHTMLViewerApp, S("sh"));
    QTest::mouseClick(win.HTMLBtn(), Qt::LeftButton);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_TRUE(launched.first().program.endsWith(S("/sh")));
    EXPECT_EQ(launched.first().arguments, QStringList({ page }));

    Preferences::SetStringValue(PreferenceKeys::kHTMLViewerApp, S("no-such-editor-anywhere"));
    win.ShowHTMLSource();
    EXPECT_EQ(prompts.alerts, QStringList({ S("Couldn't find the launch application.") }));
    // Still the one launch from before: an application that cannot be found stops the command
    // before the launch hook.
    EXPECT_EQ(launched.size(), 1);
}

TEST_F(PreviewWindowsTest, AltClickOnHTMLOrNoViewerSendsTheWriterToChooseOne)
{
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath(S("12.html"));
    ASSERT_TRUE(QFile(page).open(QIODevice::WriteOnly));
    win.Navigation().file = page;
    const QString choose = S("Choose a text editor to view preview HTML with in Quillory Preferences.");
    struct Case {
        const char* name;
        const char* stored; // the viewer chosen before the click
        const char* chosen; // the viewer the writer has chosen once the preferences show
        // Modifier keys held during the click; Alt and Shift both ask for a new choice even if a
        // viewer is stored.
        Qt::KeyboardModifiers held;
        bool asked;
        bool launched;
    };
    // Being asked does not end the command. After the preferences call returns the stored viewer
    // is read again, so the second row launches with the "sh" just chosen, while the first still
    // has none and stops. In the last two rows chosen is empty, so the stored "sh" survives and is
    // launched.
    const Case cases[] = {
        { "no viewer yet, none chosen", "", "", Qt::NoModifier, true, false },
        { "no viewer yet, one chosen at once", "", "sh", Qt::NoModifier, true, true },
        { "a viewer, plain click", "sh", "", Qt::NoModifier, false, true },
        { "a viewer, Alt-click", "sh", "", Qt::AltModifier, true, true },
        { "a viewer, Shift-click", "sh", "", Qt::ShiftModifier, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window and its fakes serve all rows, so the stored viewer, the fake's choice and the
        // recorded calls are reset before each click.
        Preferences::SetStringValue(PreferenceKeys::kHTMLViewerApp, S(c.stored));
        preferences.chosen = S(c.chosen);
        preferences.tabs.clear();
        prompts.alerts.clear();
        prompts.alertBeeps.clear();
        QList<LaunchCommand> launched;
        win.launch = [&launched](const LaunchCommand& command) {
            launched.append(command);
            return true;
        };
        QTest::mouseClick(win.HTMLBtn(), Qt::LeftButton, c.held);
        EXPECT_EQ(prompts.alerts, c.asked ? QStringList({ choose }) : QStringList());
        // The alert is raised with its beep flag off. Alert, flag and tab belong together: a row
        // has all three or none.
        EXPECT_EQ(prompts.alertBeeps, c.asked ? QList<bool>({ false }) : QList<bool>());
        EXPECT_EQ(preferences.tabs, c.asked ? QList<int>({ PreferencesHost::kTroubleshootingTab }) : QList<int>());
        // A fatal check, because first() below must not be called on an empty list.
        ASSERT_EQ(launched.size(), c.launched ? 1 : 0);
        if (c.launched) {
            EXPECT_EQ(launched.first().arguments, QStringList({ page }));
        }
    }
    // The beep is kept for a missing file, and here a file was set before the first click.
    EXPECT_EQ(prompts.beeps, 0);

    // Edit > Preferences shows the preferences window as it was left and goes no further.
    preferences.tabs.clear();
    EXPECT_TRUE(win.MenuHandlers()->Run(MenuCommands::kEditPreferences, -1));
    EXPECT_EQ(preferences.shown, 1);
    EXPECT_TRUE(preferences.tabs.isEmpty());
}

TEST(TidyPreviewWinTest, EachDisplayReplacesTitleAndLines)
{
    // Made with new and not deleted here; the end of the test waits until Current() no longer
    // returns it.
    auto* tidy = new TidyPreviewWin;
    EXPECT_FALSE(tidy->isVisible());
    EXPECT_EQ(tidy->windowTitle(), S("Tidy Errors"));
    EXPECT_EQ(TidyPreviewWin::Current(), tidy);
    // The strings become lines joined by a newline. The text holds <!DOCTYPE>, which must appear
    // literally and not be taken for markup.
    tidy->DisplayContentsWithTitle({ S("12"), S("line 3 column 1 - Warning: missing <!DOCTYPE> declaration") },
        S("Preview Tidy Errors: Getting started"));
    EXPECT_TRUE(tidy->isVisible());
    EXPECT_EQ(tidy->windowTitle(), S("Preview Tidy Errors: Getting started"));
    EXPECT_EQ(tidy->fld()->toPlainText(), S("12\nline 3 column 1 - Warning: missing <!DOCTYPE> declaration"));
    EXPECT_TRUE(tidy->fld()->isReadOnly());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tidy));
    SavePicture(tidy, S("TidyPreviewWin"));

    // An empty list must clear the earlier messages, since a display replaces the text and does
    // not add to it.
    tidy->DisplayContentsWithTitle({}, S("Preview Tidy Errors: Other"));
    EXPECT_EQ(tidy->windowTitle(), S("Preview Tidy Errors: Other"));
    EXPECT_TRUE(tidy->fld()->toPlainText().isEmpty());
    // Asking for 20 by 20 shows that the window keeps a minimum width.
    tidy->resize(20, 20);
    EXPECT_GE(tidy->width(), 64);
    tidy->close();
    // Current() may turn null only once events have been processed after close(), so this waits up
    // to 5 seconds instead of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return TidyPreviewWin::Current() == nullptr; }, 5000));
}

TEST(CustomPreviewSizeWinTest, OKNeedsEveryFieldAndHandsBackWhatWasTyped)
{
    TestPrompts prompts;
    CustomPreviewSizeWin dialog(prompts);
    std::shared_ptr<DefaultHTMLPreviewStyle> result;
    // init does not return until the dialog is finished, so the checks are queued beforehand and
    // run in the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(dialog.widthFld()->text(), S("504"));
        EXPECT_EQ(dialog.heightFld()->text(), S("505"));
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
        QTest::keyClicks(dialog.nameFld(), S("  "));
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled()) << "white space is no name";
        // The colon, the slash and the full stop are each refused with a beep, which makes three.
        // The other characters follow the two spaces typed before, giving "  Half ".
        QTest::keyClicks(dialog.nameFld(), S("Ha:lf/. "));
        EXPECT_EQ(prompts.beeps, 3);
        EXPECT_EQ(dialog.nameFld()->text(), S("  Half "));
        EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
        dialog.heightFld()->clear();
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
        // The field accepts a minus sign, and the dialog hands -5 back as typed. The range of 1 to
        // 32000 is enforced by the preview window's AddCustomSize.
        QTest::keyClicks(dialog.heightFld(), S("-5"));
        SavePicture(&dialog, S("CustomPreviewSizeWin"));
        // This click ends init. Without it the test would wait in the dialog for good.
        QTest::mouseClick(dialog.btns()->OKBtn(), Qt::LeftButton);
    });
    result = dialog.init(504, 505);
    ASSERT_TRUE(result);
    // The spaces around the name are trimmed in the result, though the field still showed them.
    EXPECT_EQ(result->name, S("Half"));
    EXPECT_EQ(result->WinWidth, 504);
    EXPECT_EQ(result->WinHeight, -5);

    CustomPreviewSizeWin cancelled(prompts);
    QTimer::singleShot(0, &cancelled, [&] {
        QTest::keyClicks(cancelled.nameFld(), S("Gone"));
        cancelled.heightFld()->setText(S("-"));
        // FieldsSize reads the fields while the dialog is open, so the value can be checked
        // although closing yields no result.
        EXPECT_EQ(cancelled.FieldsSize()->WinHeight, 0) << "a lone minus is no number";
        cancelled.close();
    });
    EXPECT_FALSE(cancelled.init(300, 200)) << "the close box hands back nothing";
}

} // namespace
