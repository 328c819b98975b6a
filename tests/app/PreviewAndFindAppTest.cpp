// The preview and the find windows in the running application, driven with the keys and menu
// commands a writer uses: every command answers, and where the web engine cannot run no window
// takes the application down.

#include "AppFixture.h"
#include "TestSupport.h"
#include "app/HelpWin.h"
#include "export/PreviewRenderQueue.h"
#include "model/PageDocument.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "translation/TranslationFile.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/find/FindResultsWin.h"
#include "windows/find/FindWin.h"
#include "windows/prefs/winPrefs.h"
#include "windows/preview/HTMLPreviewWin.h"
#include "windows/preview/TidyPreviewWin.h"
#include "windows/project/PageListContainer.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsTitleContainer.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWebEngineView>

#include <unistd.h>

namespace {

class PreviewUrlCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void Open(const QUrl& url) { urls.append(url); }
};

// Whether the condition holds within the time, the events running meanwhile. (QtTest's own
// waiting macros report to a QtTest run, which these tests are not.)
bool Eventually(const std::function<bool()>& condition, int milliseconds = 5000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

class PreviewAndFindAppTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        AppFixture::TearDown();
    }

    // The item's action after the menus were refreshed for the window, as a menu opening does.
    static QAction* Item(QWidget* window, const QString& name)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        if (bar == nullptr)
            return nullptr;
        bar->Refresh();
        return bar->Action(name);
    }

    static void Command(QWidget* window, const QString& name)
    {
        QAction* action = Item(window, name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
    }

    // A key pressed in the window once it is the active one, as the writer presses it.
    static void Press(QWidget* window, QKeyCombination key)
    {
        window->activateWindow();
        ASSERT_TRUE(Eventually([&] { return window->isActiveWindow(); }));
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // The editor of the page "About", opened from the tree.
    TextWin* OpenAbout()
    {
        Main().FindInList(Main().GetRefFromID(kAbout), false);
        Main().PageCont()->EditBtn()->click();
        return dynamic_cast<TextWin*>(Main().GetOpenTextWin(kAbout));
    }

    void TypeAndSave(TextWin* editor, const QString& text)
    {
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), text);
        Command(editor, MenuCommands::kFileSave);
    }

    bool HasWindowItem(const QString& text) const
    {
        for (const WindowMenuEntry& entry : app->WindowMenuEntries()) {
            if (entry.text == text)
                return true;
        }
        return false;
    }

    static int WebViews()
    {
        int views = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            views += int(window->findChildren<QWebEngineView*>().size());
        return views;
    }

    static constexpr qint32 kAbout = 100006;
    PreviewUrlCatcher catcher;
};

const QString kNoPreviews
    = QStringLiteral("Your system does not have the necessary resources to display HTML previews.");

// Where the engine would end the process (as root with its sandbox on), neither the tree's nor the
// editor's preview makes a web view: the writer is told and keeps every window; help opens in the
// browser instead.
TEST_F(PreviewAndFindAppTest, WithoutTheWebEngineNoPreviewOrHelpWindowIsMade)
{
    AppOptions options = NoInstance();
    options.webEngine = false;
    StartApp({ book }, options);
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    EXPECT_EQ(appPrompts.alerts, QStringList { kNoPreviews });

    TextWin* editor = OpenAbout();
    ASSERT_NE(editor, nullptr);
    Command(editor, MenuCommands::kWindowHTMLPreview);
    EXPECT_EQ(appPrompts.alerts, (QStringList { kNoPreviews, kNoPreviews }));
    EXPECT_EQ(app->PreviewWindow, nullptr);
    EXPECT_FALSE(HasWindowItem(QStringLiteral("HTML Preview")));

    app->ShowAppHelp(QString(), QString(), QString());
    EXPECT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(app->HelpWindow, nullptr);
    EXPECT_EQ(WebViews(), 0);
    EXPECT_NE(Main().GetOpenTextWin(kAbout), nullptr);
}

// The same as root with the sandbox on, which is what ends the process: the test would not return.
TEST_F(PreviewAndFindAppTest, AsRootWithTheEnginesSandboxOnNoWebViewIsMade)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root runs the engine's sandbox check";
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    StartApp({ book });
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    // A rendering that went ahead would show its window once it is done.
    ASSERT_TRUE(Eventually([&] { return !app->PreviewRenders().Busy(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(appPrompts.alerts, QStringList { kNoPreviews });
    EXPECT_EQ(app->PreviewWindow, nullptr);
    EXPECT_EQ(WebViews(), 0);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

// The preview lists itself in the Window menu, answers the Edit menu with the page's text, and
// opens the page in its editor after the book's settings were saved.
TEST_F(PreviewAndFindAppTest, ThePreviewsCommandsAnswer)
{
    QUILLORY_WEB_ENGINE_TEST();
    {
        // A destination, so that the settings window's Save goes through.
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.DestFolder(QDir(dir.path()).filePath(QStringLiteral("site")));
        ASSERT_TRUE(QDir().mkpath(settings.DestFolder()));
        ASSERT_TRUE(settings.Write(model));
    }
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    TextWin* editor = OpenAbout();
    ASSERT_NE(editor, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeAndSave(editor, QStringLiteral("Words for a reader")));
    editor->close();
    ASSERT_TRUE(Eventually([&] { return Main().GetOpenTextWin(kAbout) == nullptr; }));

    HTMLPreviewWin* preview = app->PreviewWin();
    ASSERT_NE(preview, nullptr);
    QSignalSpy loaded(preview, &HTMLPreviewWin::PageLoaded);
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    ASSERT_TRUE(Eventually([&] { return loaded.size() > 0 && preview->isVisible(); }, 30000));
    EXPECT_TRUE(HasWindowItem(QStringLiteral("HTML Preview")));

    // Select All, then Copy, from the Edit menu: the page's text goes to the clipboard.
    QApplication::clipboard()->clear();
    Command(preview, MenuCommands::kEditSelectAll);
    ASSERT_TRUE(Eventually([&] { return preview->HView()->hasSelection(); }, 10000));
    Command(preview, MenuCommands::kEditCopy);
    ASSERT_TRUE(Eventually(
        [&] { return QApplication::clipboard()->text().contains(QStringLiteral("Words for a reader")); }, 10000));

    // The settings window's Save gives the book a new settings object; Source still opens the page.
    Command(&Main(), QStringLiteral("FileEditHelpBookSettings"));
    QPointer<winSettings> settings = app->SettingsWindow;
    ASSERT_NE(settings, nullptr);
    const std::shared_ptr<BookSettings> before = Main().CurrentBook();
    // A title typed and typed back: the book is saved with its name unchanged.
    QLineEdit* title = settings->FolderCont()->TitleCont()->TitleEF();
    const QString name = title->text();
    title->setFocus();
    title->end(false);
    QTest::keyClicks(title, QStringLiteral("x"));
    QTest::keyClick(title, Qt::Key_Backspace);
    ASSERT_EQ(title->text(), name);
    QTest::mouseClick(settings->btns()->OKBtn(), Qt::LeftButton);
    ASSERT_TRUE(Eventually([&] { return settings == nullptr; })) << appPrompts.asked.join(u'|').toStdString();
    ASSERT_NE(Main().CurrentBook(), before);
    appPrompts.alerts.clear();
    preview->SourceBtn()->click();
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_NE(Main().GetOpenTextWin(kAbout), nullptr);

    // Ctrl+W closes the preview and takes exactly its Window menu item away.
    Press(preview, Qt::CTRL | Qt::Key_W);
    ASSERT_TRUE(Eventually([&] { return app->PreviewWindow == nullptr; }));
    EXPECT_FALSE(HasWindowItem(QStringLiteral("HTML Preview")));
    EXPECT_FALSE(app->WindowMenuEntries().empty());
}

// A right click in the preview opens no menu: the web engine's own (Back, Reload, Save page, View
// page source) would go around the preview's own history.
TEST_F(PreviewAndFindAppTest, ARightClickInThePreviewOpensNoMenu)
{
    QUILLORY_WEB_ENGINE_TEST();
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    HTMLPreviewWin* preview = app->PreviewWin();
    ASSERT_NE(preview, nullptr);
    QSignalSpy loaded(preview, &HTMLPreviewWin::PageLoaded);
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    ASSERT_TRUE(Eventually([&] { return loaded.size() > 0 && preview->isVisible(); }, 30000));
    QWidget* surface = preview->HView()->focusProxy();
    ASSERT_NE(surface, nullptr);

    const auto shownMenu = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMenu*>(window) != nullptr && window->isVisible())
                return true;
        }
        return false;
    };
    const QPoint middle = surface->rect().center();
    QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, middle);
    EXPECT_FALSE(Eventually(shownMenu, 3000));
}

// Edit > Preferences in the preview shows the preferences window as the writer left it, as the
// command does in every other window: the tab shown stays.
TEST_F(PreviewAndFindAppTest, EditPreferencesInThePreviewKeepsTheTabShown)
{
    QUILLORY_WEB_ENGINE_TEST();
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    HTMLPreviewWin* preview = app->PreviewWin();
    ASSERT_NE(preview, nullptr);
    QSignalSpy loaded(preview, &HTMLPreviewWin::PageLoaded);
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    ASSERT_TRUE(Eventually([&] { return loaded.size() > 0 && preview->isVisible(); }, 30000));

    app->ShowPreferencesTab(PreferencesHost::kTroubleshootingTab);
    ASSERT_NE(app->PrefsWindow, nullptr);
    auto* tabs = app->PrefsWindow->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    app->PrefsWindow->hide();

    Command(preview, MenuCommands::kEditPreferences);
    ASSERT_TRUE(Eventually([&] { return app->PrefsWindow != nullptr && app->PrefsWindow->isVisible(); }));
    EXPECT_EQ(tabs->currentIndex(), int(PreferencesHost::kTroubleshootingTab));
}

// The preview window shows itself once it has a page loaded: where the preview folder cannot be
// made (a file has its name) there is no preview file, the command only beeps and no empty
// window comes up.
TEST_F(PreviewAndFindAppTest, APreviewWithNothingToLoadShowsNoWindow)
{
    QUILLORY_WEB_ENGINE_TEST();
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    const QString folder = QDir(Main().CurrentBook()->SrcFolder()).filePath(QStringLiteral("Preview"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(TestSupport::WriteFile(folder, "not a folder"));
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    const int beeps = appPrompts.beeps;
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    EXPECT_TRUE(Eventually([&] { return appPrompts.beeps > beeps; }));
    QTest::qWait(500);
    EXPECT_TRUE(app->PreviewWindow == nullptr || !app->PreviewWindow->isVisible());
    EXPECT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
}

// The find dialog's scope follows the page editors; the dialog and the results window close with
// Ctrl+W, and Ctrl+F in the results calls the dialog up again.
TEST_F(PreviewAndFindAppTest, TheFindWindowsFollowTheEditorsAndAnswerTheirKeys)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Main().show();
    Press(&Main(), Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(Eventually([&] { return FindWin::Open() != nullptr; }));
    FindWin* find = FindWin::Open();
    EXPECT_FALSE(find->rb(1)->isEnabled());

    TextWin* editor = OpenAbout();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(Eventually([&] { return find->rb(1)->isEnabled(); }));
    EXPECT_TRUE(find->rb(0)->isEnabled());
    EXPECT_TRUE(find->rb(0)->isChecked()) << "the selection stays";
    ASSERT_NO_FATAL_FAILURE(TypeAndSave(editor, QStringLiteral("an apple a day")));
    find->rb(1)->click();
    editor->close();
    ASSERT_TRUE(Eventually([&] { return Main().GetOpenTextWin(kAbout) == nullptr; }));
    // The dialog keeps its scope; a search of a window that is gone only beeps.
    EXPECT_TRUE(find->rb(1)->isEnabled());
    EXPECT_TRUE(find->rb(1)->isChecked());
    const int beeps = appPrompts.beeps;
    QTest::keyClicks(find->ef(), QStringLiteral("apple"));
    QTest::keyClick(find->ef(), Qt::Key_Return);
    EXPECT_EQ(appPrompts.beeps, beeps + 1);
    EXPECT_EQ(FindResultsWin::Current(), nullptr);
    EXPECT_EQ(FindWin::Open(), find);

    Press(find, Qt::CTRL | Qt::Key_W);
    ASSERT_TRUE(Eventually([&] { return FindWin::Open() == nullptr; }));

    // A book search: its results take the keys.
    Press(&Main(), Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(Eventually([&] { return FindWin::Open() != nullptr; }));
    find = FindWin::Open();
    QTest::keyClicks(find->ef(), QStringLiteral("apple"));
    QTest::keyClick(find->ef(), Qt::Key_Return);
    ASSERT_TRUE(
        Eventually([&] { return FindResultsWin::Current() != nullptr && FindResultsWin::Current()->isVisible(); }));
    FindResultsWin* results = FindResultsWin::Current();
    EXPECT_EQ(results->List().ListCount(), 1);
    ASSERT_NE(Item(results, MenuCommands::kFileClose), nullptr);
    EXPECT_TRUE(Item(results, MenuCommands::kEditFind)->isEnabled());
    Press(results, Qt::CTRL | Qt::Key_F);
    ASSERT_TRUE(Eventually([&] { return FindWin::Open() != nullptr; }));
    FindWin::Open()->close();
    ASSERT_TRUE(Eventually([&] { return FindWin::Open() == nullptr; }));
    Press(results, Qt::CTRL | Qt::Key_W);
    ASSERT_TRUE(Eventually([&] { return FindResultsWin::Current() == nullptr; }));
}

// The book-wide File commands answer while a page editor is in front.
TEST_F(PreviewAndFindAppTest, BatchAndTranslationCommandsAnswerInAPageEditor)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    TextWin* editor = OpenAbout();
    ASSERT_NE(editor, nullptr);
    for (const QString& name : { MenuCommands::kBatchSaveAllToRTFFile, MenuCommands::kTranslationSaveTranslationFile,
             MenuCommands::kTranslationApplyTranslations }) {
        QAction* action = Item(editor, name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        EXPECT_TRUE(action->isEnabled()) << name.toStdString();
    }
    // The book has no base language: the command says so from the editor.
    Command(editor, MenuCommands::kTranslationSaveTranslationFile);
    ASSERT_TRUE(Eventually([&] { return !Main().Building(); }));
    EXPECT_EQ(appPrompts.alerts, QStringList { TranslationFile::kNoBaseLanguage });
}

// The Tidy window lists Tidy's messages, one a line, without the build report's page id line.
TEST_F(PreviewAndFindAppTest, TheTidyWindowListsOneMessageALine)
{
    QUILLORY_WEB_ENGINE_TEST();
    // A raw-HTML section that Tidy has to mend.
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Test Book/source"));
    const QString text = QStringLiteral("<ZOVHTML><b><table><tr><td>x</td></tr></table></ZOVHTML>");
    PageFileContent content = FixtureBook::PageContent(kAbout, text,
        QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
                       "\\f0\\fs24 ")
            + text + u'}');
    auto page = PageDocument::Build(content);
    ASSERT_TRUE(page);
    ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(source, kAbout), page.get()));
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    Preferences::SetBooleanValue(PreferenceKeys::kTidyPreviewErrors, true);
    Main().FindInList(Main().GetRefFromID(kAbout), false);
    Command(&Main(), MenuCommands::kWindowHTMLPreview);
    ASSERT_TRUE(Eventually(
        [&] { return TidyPreviewWin::Current() != nullptr && TidyPreviewWin::Current()->isVisible(); }, 30000));
    const QStringList lines = TidyPreviewWin::Current()->fld()->toPlainText().split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("line "))) << lines.join(u'|').toStdString();
    EXPECT_EQ(TidyPreviewWin::Current()->windowTitle(), QStringLiteral("Preview Tidy Errors: About"));
}

} // namespace

#include "PreviewAndFindAppTest.moc"
