/*
 * Checks the preferences window and the rules that turn stored values into what it shows. The
 * first four tests call PrefsRules alone with fixed values; the others open a real winPrefs over a
 * store in a temporary folder, work its controls and look at the store, the widgets or the fake
 * host. The store is reached through static calls, so SetUp loads the test's own file before a
 * window opens, and TearDown loads again once the window is gone. Modal panels are answered by a
 * timer that is set before the click or signal that opens them.
 */
#include "windows/prefs/PrefsRules.h"
#include "windows/prefs/winPrefs.h"

#include "QuietAppHost.h"
#include "TestSupport.h"

#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/DocumentFontsHost.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontAndSizeCC.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace Keys = PreferenceKeys;

// Stands in for the application: update checks and help requests are only written down, in the
// order they come, so a test can compare the whole list and also see a call too many.
class PrefsHost final : public QuietAppHost {
public:
    // One state serves whatever menu bar is asked about.
    MenuState& StateOf(const MenuBarDesc& /*bar*/) override { return state; }
    void HandleCheckForUpdates(bool checkNow) override { checks.append(checkNow); }
    void ShowAppHelp(const QString& pageID, const QString& /*anchor*/, const QString& /*third*/) override
    {
        helpShown.append(pageID);
    }
    MenuState state { MenuDescription::AppMenu() };
    QList<bool> checks;
    QStringList helpShown;
};

// Plays the book's font list; a test fills names before it opens the window.
class PrefsFonts final : public DocumentFontsHost {
public:
    QStringList DocumentFonts() const override { return names; }
    void AddDocumentFont(const QString& name) override { names.append(name); }
    QStringList names;
};

// A new fixture, and with it a new empty folder, is made for each test, so nothing stored by one
// test reaches the next.
class PrefsWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
    }
    // The window is deleted here, while host and fonts, which it was given by reference and
    // pointer, still exist. If the test has closed it already, the QPointer is null and the delete
    // does nothing.
    void TearDown() override
    {
        delete window;
        Preferences::Load();
    }

    // Makes and shows a window and remembers it in window. An earlier window is not deleted by
    // this, so a test that opens several must close or delete each one before the next.
    winPrefs* Open()
    {
        // The help lookup marks its key, so that "RTF" gives "id-RTF" and a test can tell a
        // looked-up ID from a bare topic name.
        window = new winPrefs(host, &fonts, [](const QString& key) {
            QString id(QStringLiteral("id-"));
            id += key;
            return id;
        });
        window->show();
        return window;
    }

    // Writes a picture only when the environment variable names a folder; in an ordinary run it
    // does nothing, and a failed save fails no test.
    static void SavePicture(QWidget* widget, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUILLORY_SCREENSHOTS");
        if (!folder.isEmpty())
            widget->grab().save(QDir(folder).filePath(name));
    }

    QTemporaryDir dir;
    PrefsHost host;
    PrefsFonts fonts;
    // Turns null by itself when the window is destroyed, which is how the tests see that closing
    // also deletes it.
    QPointer<winPrefs> window;
};

TEST(PrefsRules, TabSpacesShowTwoForZeroAndAboveTwelve)
{
    // Zero and anything above 12 show as 2, with 12 and 13 on either side of the limit. A negative
    // number is not corrected: -5 stays "-5".
    const std::pair<qint32, const char*> cases[]
        = { { 0, "2" }, { 1, "1" }, { 12, "12" }, { 13, "2" }, { 99, "2" }, { -5, "-5" } };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(PrefsRules::TabSpacesText(stored), QString::fromLatin1(shown)) << stored;
}

TEST(PrefsRules, TypedTextStoresItsLeadingNumber)
{
    // Text without a leading number counts as 0, also a lone minus sign, and what follows the
    // number is dropped: "4x" gives 4.
    const std::pair<const char*, qint32> cases[] = { { "", 0 }, { "12", 12 }, { "-", 0 }, { "-3", -3 }, { "4x", 4 } };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(PrefsRules::TypedInteger(QString::fromLatin1(text)), value) << text;
}

TEST(PrefsRules, LastCheckReadsOnlyTheSQLForm)
{
    const QLocale c(QLocale::C);
    const QDateTime when(QDate(2026, 12, 16), QTime(2, 20, 19));
    // The expected text is built with the same locale as the call, so the test fixes the order,
    // date then blank then time, and not how the locale writes them.
    EXPECT_EQ(PrefsRules::LastCheckedText(QStringLiteral("2026-12-16 02:20:19"), c),
        c.toString(when.date(), QLocale::ShortFormat) + u' ' + c.toString(when.time(), QLocale::ShortFormat));
    // Beside plain nonsense these are near misses: a date without a time, digits without leading
    // zeros, and a month 13 with a day 40 in the right pattern.
    for (const char* bad : { "", "0", "2026-12-16", "2026-1-6 2:20:19", "2026-13-40 02:20:19", "yesterday" })
        EXPECT_EQ(PrefsRules::LastCheckedText(QString::fromLatin1(bad), c), QStringLiteral("Not checked.")) << bad;
}

TEST(PrefsRules, StoredValuesShownByTheirRules)
{
    // An empty text means the default colour, not black; six hexadecimal digits are read as red,
    // green and blue.
    EXPECT_EQ(PrefsRules::TranslationColor(QString()).rgb, 0xEDC89Cu);
    EXPECT_EQ(PrefsRules::TranslationColor(QStringLiteral("0A0B0C")).rgb, 0x0A0B0Cu);
    // Only the part before the tab character is shown; a text without a tab is shown whole.
    EXPECT_EQ(PrefsRules::ViewerAppShown(QStringLiteral("kate\t/usr/bin")), QStringLiteral("kate"));
    EXPECT_EQ(PrefsRules::ViewerAppShown(QStringLiteral("gedit")), QStringLiteral("gedit"));
}

// The first opening on an empty store shows the defaults and leaves every key stored, the
// tab spaces and the heading size as the window showed them.
TEST_F(PrefsWinTest, FirstOpeningStoresEveryKeyAsShown)
{
    winPrefs* prefs = Open();
    EXPECT_EQ(prefs->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_EQ(prefs->tp->count(), 5);
    EXPECT_EQ(prefs->tp->currentIndex(), 0);
    EXPECT_EQ(prefs->TabFld->text(), QStringLiteral("2"));
    EXPECT_EQ(prefs->TranslationColorRect->FillColor().rgb, 0xEDC89Cu);
    EXPECT_TRUE(prefs->SeeAlsoFld->text().isEmpty());
    EXPECT_TRUE(prefs->HTMLEditorNameLbl->text().isEmpty());
    EXPECT_TRUE(prefs->lblLastThisCheck->text().isEmpty());
    EXPECT_EQ(prefs->lblLastChecked->text(), QStringLiteral("Not checked."));
    EXPECT_EQ(prefs->RTFHeadingFontSize->SizeMenu()->currentText(), QStringLiteral("13"));
    EXPECT_FALSE(prefs->btns->isVisible());
    EXPECT_FALSE(prefs->MacFontSize->isVisible());
    EXPECT_FALSE(prefs->progUpdates->isVisible());
    SavePicture(prefs, QStringLiteral("winPrefs.png"));
    // The heading font is stored as shown, although its tab was never opened.
    const QString headingFont = prefs->RTFHeadingFontSize->FontMenu()->currentText();
    // An empty name here would let the comparison with the stored font pass without proving
    // anything.
    ASSERT_FALSE(headingFont.isEmpty());
    prefs->close();
    // The window goes away only after the event loop has run, so the test waits for the pointer to
    // turn null before it reads the store.
    QTRY_VERIFY(window == nullptr);

    for (const QString& key :
        { Keys::kAutosaveForPreview, Keys::kConvertAllSpaces, Keys::kTidyExportErrors, Keys::kTidyPreviewErrors,
            Keys::kRemoveInvisibleItems, Keys::kRTFTitles, Keys::kRTFTitleLabels, Keys::kRTFIDs, Keys::kRTFIDLabels,
            Keys::kRTFImageReferences, Keys::kRTFLinks, Keys::kCheckUpdateAtStartup }) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key.toStdString();
        // The fallback is the opposite of the expected value, so a missing key cannot pass for a
        // stored false. The "x" and -1 below serve the same end.
        EXPECT_FALSE(Preferences::BooleanValue(key, true)) << key.toStdString();
    }
    EXPECT_EQ(Preferences::StringValue(Keys::kRTFSaveFont, QString()), headingFont);
    for (const QString& key : { Keys::kSeeAlsoText, Keys::kTranslationTagColor, Keys::kHTMLViewerApp,
             Keys::kLastUpdateMessage, Keys::kLastUpdateCheck }) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key.toStdString();
        EXPECT_EQ(Preferences::StringValue(key, QStringLiteral("x")), QString()) << key.toStdString();
    }
    EXPECT_EQ(Preferences::IntegerValue(Keys::kTabSpaces, -1), 2);
    EXPECT_EQ(Preferences::IntegerValue(Keys::kRTFTextSize, -1), 13);
    // A new store starts with the readable text defaults.
    EXPECT_EQ(
        Preferences::StringValue(Keys::kDefaultTextFont, QString()), QStringLiteral("Helvetica, Arial, sans-serif"));
    EXPECT_EQ(Preferences::IntegerValue(Keys::kDefaultTextSize, -1), 12);
}

// The heading font popup lists the book's document fonts first, so a stored document font that
// is not installed is shown as itself, and choosing one stores it.
TEST_F(PrefsWinTest, TheHeadingFontListsTheDocumentFontsFirst)
{
    fonts.names = { QStringLiteral("Book Face One"), QStringLiteral("Book Face Two") };
    Preferences::SetStringValue(Keys::kRTFSaveFont, QStringLiteral("Book Face Two"));
    winPrefs* prefs = Open();
    const FontPopupMenu* menu = prefs->RTFHeadingFontSize->FontMenu();
    // Two names come from the book; the third entry shows that other fonts still follow them.
    ASSERT_GE(menu->count(), 3);
    EXPECT_EQ(menu->itemText(0), QStringLiteral("Book Face One"));
    EXPECT_EQ(menu->itemText(1), QStringLiteral("Book Face Two"));
    EXPECT_EQ(menu->currentText(), QStringLiteral("Book Face Two"));

    prefs->tp->setCurrentIndex(2);
    // The popup stands on entry 1, so going to entry 0 is a real change and sends the signal that
    // stores the font.
    prefs->RTFHeadingFontSize->FontMenu()->setCurrentIndex(0);
    EXPECT_EQ(Preferences::StringValue(Keys::kRTFSaveFont, {}), QStringLiteral("Book Face One"));
}

// Opening alone writes the corrected number back: a stored 13 is shown as 2 and is 2 in the store
// before anything is typed or closed.
TEST_F(PrefsWinTest, StoredTabSpacesAreShownAndWrittenBackByTheRule)
{
    const std::pair<qint32, qint32> cases[] = { { 0, 2 }, { 1, 1 }, { 12, 12 }, { 13, 2 }, { 99, 2 }, { -5, -5 } };
    for (const auto& [stored, shown] : cases) {
        Preferences::SetIntegerValue(Keys::kTabSpaces, stored);
        winPrefs* prefs = Open();
        EXPECT_EQ(prefs->TabFld->text(), QString::number(shown)) << stored;
        // The fallback 100 is none of the expected numbers, so a missing key would show.
        EXPECT_EQ(Preferences::IntegerValue(Keys::kTabSpaces, 100), shown) << stored;
        // Deleted at once, without closing, so that the next round opens a new window on its own
        // stored number.
        delete prefs;
    }
}

TEST_F(PrefsWinTest, EveryChangeIsStoredAtOnceAndCloseUndoesNothing)
{
    Preferences::SetStringValue(Keys::kLastUpdateCheck, QStringLiteral("2026-12-16 02:20:19"));
    // The \t is a tab character: the stored text is "kate", a tab and "extra".
    Preferences::SetStringValue(Keys::kHTMLViewerApp, QStringLiteral("kate\textra"));
    winPrefs* prefs = Open();
    EXPECT_NE(prefs->lblLastChecked->text(), QStringLiteral("Not checked."));
    EXPECT_EQ(prefs->HTMLEditorNameLbl->text(), QStringLiteral("kate"));

    prefs->TabFld->clear();
    // An emptied field stores 0 as typed; the rule that shows 2 for 0 is for opening the window
    // and does not step in here.
    EXPECT_EQ(Preferences::IntegerValue(Keys::kTabSpaces, -1), 0);
    prefs->TabFld->setFocus();
    QTest::keyClicks(prefs->TabFld, QStringLiteral("1"));
    // The store is read after every key: "1" stores 1, and the "2" after it makes the field "12"
    // and stores 12.
    EXPECT_EQ(Preferences::IntegerValue(Keys::kTabSpaces, -1), 1);
    QTest::keyClicks(prefs->TabFld, QStringLiteral("2"));
    EXPECT_EQ(Preferences::IntegerValue(Keys::kTabSpaces, -1), 12);

    prefs->tp->setCurrentIndex(0);
    QTest::keyClicks(prefs->SeeAlsoFld, QStringLiteral("See"));
    EXPECT_EQ(Preferences::StringValue(Keys::kSeeAlsoText, {}), QStringLiteral("See"));
    prefs->SeeAlsoFld->clear();
    EXPECT_EQ(Preferences::StringValue(Keys::kSeeAlsoText, QStringLiteral("x")), QString());

    prefs->tp->setCurrentIndex(2);
    // Titles are switched on and off again with the label box ticked in between. The label keeps
    // its tick and stays enabled, so the two boxes do not depend on each other.
    QTest::mouseClick(prefs->RTFTitlesCheck, Qt::LeftButton);
    QTest::mouseClick(prefs->TitleLabelCheck, Qt::LeftButton);
    QTest::mouseClick(prefs->RTFTitlesCheck, Qt::LeftButton);
    EXPECT_FALSE(Preferences::BooleanValue(Keys::kRTFTitles, true));
    EXPECT_TRUE(Preferences::BooleanValue(Keys::kRTFTitleLabels, false));
    EXPECT_TRUE(prefs->TitleLabelCheck->isEnabled());
    prefs->RTFHeadingFontSize->SizeMenu()->setCurrentIndex(
        prefs->RTFHeadingFontSize->SizeMenu()->findText(QStringLiteral("24")));
    EXPECT_EQ(Preferences::IntegerValue(Keys::kRTFTextSize, -1), 24);

    prefs->tp->setCurrentIndex(4);
    QTest::mouseClick(prefs->chkSUCheckAtStartup, Qt::LeftButton);
    EXPECT_TRUE(Preferences::BooleanValue(Keys::kCheckUpdateAtStartup, false));
    QTest::mouseClick(prefs->btnUpdateCheck, Qt::LeftButton);
    // A single entry also shows that neither opening the window nor ticking the startup box asked
    // for a check.
    EXPECT_EQ(host.checks, QList<bool> { true });
    prefs->SetLastThisCheck(QStringLiteral("2026-12-18 10:00:00"));
    // This label shows the text exactly as handed over, unlike lblLastChecked, which goes through
    // the locale's date form.
    EXPECT_EQ(prefs->lblLastThisCheck->text(), QStringLiteral("2026-12-18 10:00:00"));

    prefs->close();
    QTRY_VERIFY(window == nullptr);
    EXPECT_EQ(Preferences::IntegerValue(Keys::kTabSpaces, -1), 12);
    EXPECT_TRUE(Preferences::BooleanValue(Keys::kRTFTitleLabels, false));
    // The stored text stays as it was; only a new choice replaces it.
    EXPECT_EQ(Preferences::StringValue(Keys::kHTMLViewerApp, {}), QStringLiteral("kate\textra"));
}

TEST_F(PrefsWinTest, TabsSetTheHelpTopicAndShowTabBringsTheWindowUp)
{
    winPrefs* prefs = Open();
    // Until a tab is changed the button has a topic of its own, not the "Text entry" topic of the
    // first tab.
    EXPECT_EQ(prefs->HelpBtn->HelpID, QStringLiteral("id-Text Window Preferences"));
    const char* topics[] = { "Text entry", "HTML", "RTF", "Troubleshooting", "Updates" };
    // Every step goes to a tab other than the current one. Starting with 0 would change nothing,
    // since a tab widget sends no signal for the tab it already shows.
    for (int tab : { 2, 0, 4, 1, 3 }) {
        prefs->tp->setCurrentIndex(tab);
        EXPECT_EQ(prefs->HelpBtn->HelpID, QStringLiteral("id-") + QString::fromLatin1(topics[tab]));
        EXPECT_EQ(prefs->HelpBtn->WinHelp, prefs->HelpBtn->HelpID);
    }
    prefs->tp->setCurrentIndex(2);
    QTest::mouseClick(prefs->HelpBtn, Qt::LeftButton);
    EXPECT_EQ(host.helpShown, QStringList { QStringLiteral("id-RTF") });

    // Hidden first, so that ShowTab has to show the window as well as change the tab.
    prefs->hide();
    prefs->ShowTab(3);
    EXPECT_TRUE(prefs->isVisible());
    EXPECT_EQ(prefs->tp->currentIndex(), 3);
    EXPECT_EQ(prefs->HelpBtn->HelpID, QStringLiteral("id-Troubleshooting"));
}

TEST_F(PrefsWinTest, FileCloseIsOnAndClosesTheWindow)
{
    winPrefs* prefs = Open();
    // A separate state from the host's, so the enabled item can only come from the call on the
    // next line.
    MenuState state(MenuDescription::AppMenu());
    prefs->EnableMenuItems(state);
    ASSERT_NE(state.Item(QStringLiteral("FileClose")), nullptr);
    EXPECT_TRUE(state.Item(QStringLiteral("FileClose"))->enabled);
    EXPECT_TRUE(prefs->MenuHandlers()->Run(QStringLiteral("FileClose"), -1));
    QTRY_VERIFY(window == nullptr);
}

// The colour picker's choice is stored as six upper-case hexadecimal digits; a cancel changes
// nothing.
TEST_F(PrefsWinTest, ColourPickerStoresHexOrNothing)
{
    winPrefs* prefs = Open();
    // The picker is modal and the signal below returns only once it is closed. The timer must
    // therefore be set first; it fires inside the picker's own event loop.
    QTimer::singleShot(0, prefs, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select a color for translation tag text"));
        dialog->setCurrentColor(QColor(0x12, 0xAB, 0xEF));
        dialog->accept();
    });
    // The signal is sent directly in place of a mouse click on the rectangle.
    Q_EMIT prefs->TranslationColorRect->Pressed();
    EXPECT_EQ(Preferences::StringValue(Keys::kTranslationTagColor, {}), QStringLiteral("12ABEF"));
    EXPECT_EQ(prefs->TranslationColorRect->FillColor().rgb, 0x12ABEFu);

    QTimer::singleShot(0, prefs, [] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Another colour is picked before the cancel, so a picker result stored by mistake would
        // replace 12ABEF and be seen.
        dialog->setCurrentColor(Qt::black);
        dialog->reject();
    });
    Q_EMIT prefs->TranslationColorRect->Pressed();
    EXPECT_EQ(Preferences::StringValue(Keys::kTranslationTagColor, {}), QStringLiteral("12ABEF"));
}

// The preview finds the program by its file name, so that is all that is stored.
TEST_F(PrefsWinTest, ChosenApplicationStoresItsFileName)
{
    const QString program = dir.filePath(QStringLiteral("my-viewer"));
    ASSERT_TRUE(TestSupport::WriteFile(program, "#!/bin/sh\n"));
    // The owner's execute permission is what makes this file a program; its content is never run
    // here.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    winPrefs* prefs = Open();
    prefs->tp->setCurrentIndex(3);
    QTimer::singleShot(0, prefs, [program] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->windowTitle(), QStringLiteral("Choose Text Editor"));
        panel->selectFile(program);
        // QFileDialog declares accept as protected, while in QDialog it is public. The cast only
        // gets past that: the call is virtual and still runs the file dialog's own accept.
        static_cast<QDialog*>(panel)->accept();
    });
    QTest::mouseClick(prefs->HTMLEditorChooseBtn, Qt::LeftButton);
    EXPECT_EQ(Preferences::StringValue(Keys::kHTMLViewerApp, {}), QStringLiteral("my-viewer"));
    EXPECT_EQ(prefs->HTMLEditorNameLbl->text(), QStringLiteral("my-viewer"));

    // The second round cancels, and the earlier choice must stay stored.
    QTimer::singleShot(0, prefs, [] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        panel->reject();
    });
    QTest::mouseClick(prefs->HTMLEditorChooseBtn, Qt::LeftButton);
    EXPECT_EQ(Preferences::StringValue(Keys::kHTMLViewerApp, {}), QStringLiteral("my-viewer"));
}

// The panel lists the folders and the programs of the folder it shows, as its own view has them,
// and no other file.
TEST_F(PrefsWinTest, ChooseListsTheProgramsOfAFolder)
{
    const QString program = dir.filePath(QStringLiteral("my-viewer"));
    ASSERT_TRUE(TestSupport::WriteFile(program, "#!/bin/sh\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A file without execute permission, the one that must be missing from the list; the folder
    // "tools" must be in it.
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath(QStringLiteral("notes.txt")), "text"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("tools")));
    winPrefs* prefs = Open();
    prefs->tp->setCurrentIndex(3);
    QStringList listed;
    // Taking listed by reference works because the click below does not return before the panel is
    // closed, so the variable outlives the lambda's run.
    QTimer::singleShot(0, prefs, [this, &listed] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(panel, nullptr);
        panel->setDirectory(dir.path());
        // The panel closes whatever it lists, so that a wrong list fails and does not hang.
        if (auto* view = panel->findChild<QListView*>(QStringLiteral("listView"))) {
            // Reads the rows under the view's root index through the view's own model, so whatever
            // that model filters out is not counted.
            const auto rows = [view] {
                QStringList names;
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    names.append(view->model()->index(row, 0, root).data().toString());
                // Sorted so that the comparison does not depend on the order in which the panel
                // shows folders and files.
                names.sort();
                return names;
            };
            // Qt's file dialog reads a folder in the background, so the rows arrive some time
            // after setDirectory. The wait ends at two rows or after five seconds.
            EXPECT_TRUE(QTest::qWaitFor([&rows] { return rows().size() >= 2; }, 5000));
            listed = rows();
        }
        panel->reject();
    });
    QTest::mouseClick(prefs->HTMLEditorChooseBtn, Qt::LeftButton);
    EXPECT_EQ(listed, (QStringList { QStringLiteral("my-viewer"), QStringLiteral("tools") }));
}

// Leaving only closes: by the visible Close button and by Escape, and nothing is written then.
TEST_F(PrefsWinTest, CloseAndEscapeCloseTheWindow)
{
    // The first round uses the button, the second Escape; the trace names the round when a check
    // fails.
    for (const bool byEscape : { false, true }) {
        SCOPED_TRACE(byEscape ? "Escape" : "Close");
        QPointer<winPrefs> prefs = Open();
        prefs->show();
        ASSERT_TRUE(prefs->CloseBtn->isVisibleTo(prefs));
        // Escape is sent to the tab widget, not the window, so it also has to find its way from a
        // child to the window.
        if (byEscape)
            QTest::keyClick(prefs->tp, Qt::Key_Escape);
        else
            QTest::mouseClick(prefs->CloseBtn, Qt::LeftButton);
        // Waits until the window is destroyed, not just hidden, before the next round opens
        // another.
        QTRY_VERIFY(prefs == nullptr);
    }
}

} // namespace
