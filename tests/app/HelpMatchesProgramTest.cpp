// The help book and the tutorial name only what the program has: every menu path they give is in
// the menus as the running application shows them, every control they name is in a window, and
// every "?" button opens the help page about its window.

#include "AppFixture.h"

#include "app/AppHelp.h"
#include "app/AppMenuRules.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/controls/ShowHelpBtn.h"
#include "windows/editor/MetaDataWin.h"
#include "windows/editor/TextWin.h"
#include "windows/find/FindWin.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/images/PicSizerWin.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/HTMLEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/library/StylesEditorDlg.h"
#include "windows/library/TableHelperWin.h"
#include "windows/prefs/winPrefs.h"
#include "windows/project/PageListContainer.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/winSettings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

namespace HelpMatchesProgram {

QString ReadAll(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// The help's words and the program's compared without access keys, a closing colon or the
// difference between "..." and its single character.
QString Plain(QString text)
{
    text.remove(u'&');
    text.replace(QStringLiteral("\u2026"), QStringLiteral("..."));
    text = text.trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

struct Named {
    QString page;
    QString text;
};

// Every **bold** run of the page texts of the help book and the tutorial: a menu path when it
// holds " > ", else the name of a control, a menu or a key.
QList<Named> BoldRuns()
{
    static const QRegularExpression bold(QStringLiteral(R"re(\*\*(.+?)\*\*)re"));
    QList<Named> runs;
    const QDir root(QStringLiteral(QUILLORY_SOURCE_DIR "/../resources/help"));
    QDirIterator files(root.path(), { QStringLiteral("*.txt") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (!file.contains(QStringLiteral("/pages/")))
            continue;
        const QString text = ReadAll(file).replace(u'\n', u' ');
        for (const QRegularExpressionMatch& match : bold.globalMatch(text))
            runs.append({ root.relativeFilePath(file), match.captured(1) });
    }
    return runs;
}

// The item the path names in the bar, through its menus by their captions; null when none.
const MenuItemDesc* ItemAt(const MenuBarDesc& bar, const QStringList& path)
{
    const std::vector<MenuItemDesc>* items = &bar.menus;
    const MenuItemDesc* found = nullptr;
    for (const QString& caption : path) {
        found = nullptr;
        for (const MenuItemDesc& item : *items) {
            if (item.kind != MenuItemKind::Separator && Plain(item.text) == Plain(caption))
                found = &item;
        }
        if (found == nullptr)
            return nullptr;
        items = &found->children;
    }
    return found;
}

// What a window shows and reads out: its title, the texts and names of its controls, the items
// of its lists, menus and tabs.
void CollectTexts(QWidget* window, QSet<QString>& texts)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    const auto add = [&texts](const QString& text) {
        if (!Plain(text).isEmpty())
            texts.insert(Plain(text));
    };
    for (QWidget* widget : std::as_const(widgets)) {
        add(widget->windowTitle());
        add(widget->accessibleName());
        add(widget->toolTip());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(button->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(label->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(group->title());
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                add(combo->itemText(i));
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view != nullptr && view->model() != nullptr) {
            for (int row = 0; row < view->model()->rowCount(); ++row)
                add(view->model()->index(row, 0).data().toString());
        }
    }
}

// Takes the help pages the application hands to the desktop.
class PageCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void Open(const QUrl& url) { urls.append(url); }
};

class HelpMatchesProgramTest : public AppFixture {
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
    void Start()
    {
        AppOptions options = NoInstance();
        options.helpViewer = false;
        StartApp({ book }, options);
        ASSERT_TRUE(Main().HasBook());
    }
    winSettings* Settings()
    {
        if (app->SettingsWindow == nullptr)
            app->RouteCommand(&Main(), QStringLiteral("FileEditHelpBookSettings"), -1);
        return app->SettingsWindow;
    }
    static void SetTarget(winSettings* settings, const QString& target)
    {
        for (QComboBox* combo : settings->findChildren<QComboBox*>()) {
            if (combo->accessibleName() == u"Display target")
                combo->setCurrentText(target);
        }
    }
    // The title of the help page the window's "?" opens.
    std::string HelpTitle(QWidget* window)
    {
        const QList<ShowHelpBtn*> buttons = window->findChildren<ShowHelpBtn*>();
        if (buttons.size() != 1)
            return std::to_string(buttons.size()) + " help buttons";
        // A help button takes its page when it first shows.
        static_cast<QWidget*>(buttons.first())->show();
        catcher.urls.clear();
        buttons.first()->click();
        if (catcher.urls.size() != 1)
            return "no page";
        static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"));
        return title.match(ReadAll(catcher.urls.first().toLocalFile())).captured(1).toStdString();
    }
    PageCatcher catcher;
};

// Each menu path of the help is an item of the menus that the running application shows.
TEST_F(HelpMatchesProgramTest, EveryMenuPathOfTheHelpIsInTheMenus)
{
    Start();
    // The menus as shown with a book open and nothing held down.
    MenuState shown(MenuDescription::AppMenu());
    AppMenuFacts facts;
    facts.hasMainWin = true;
    facts.bookLoaded = true;
    facts.pageRowCount = 1;
    AppMenuRules::Apply(shown, nullptr, facts);
    int paths = 0;
    for (const Named& run : BoldRuns()) {
        if (!run.text.contains(QStringLiteral(" > ")))
            continue;
        ++paths;
        const QStringList path = run.text.split(QStringLiteral(" > "));
        const MenuItemDesc* item = ItemAt(MenuDescription::AppMenu(), path);
        EXPECT_NE(item, nullptr) << run.page.toStdString() << ": no menu item " << run.text.toStdString();
        if (item != nullptr && item->kind != MenuItemKind::Submenu) {
            const MenuItemState* state = shown.Item(item->name, item->index);
            EXPECT_TRUE(state == nullptr || state->visible)
                << run.page.toStdString() << ": hidden menu item " << run.text.toStdString();
        }
    }
    EXPECT_GT(paths, 40);
}

// Each control, menu or key the help names in bold is in one of the windows it describes.
TEST_F(HelpMatchesProgramTest, EveryControlTheHelpNamesIsInAWindow)
{
    Start();
    QSet<QString> texts;
    for (const MenuItemDesc& menu : MenuDescription::AppMenu().menus)
        texts.insert(Plain(menu.text));
    CollectTexts(&Main(), texts);
    Main().FindInList(Main().GetRefFromID(100002), false);
    Main().PageCont()->EditBtn()->click();
    auto* editor = dynamic_cast<TextWin*>(Main().GetOpenTextWin(100002));
    ASSERT_NE(editor, nullptr);
    CollectTexts(editor, texts);
    winSettings* settings = Settings();
    ASSERT_NE(settings, nullptr);
    for (const QString& target : { QStringLiteral("Web Browser"), QStringLiteral("Apple Help Viewer"),
             QStringLiteral("CHM (Windows HTML Viewer)") }) {
        SetTarget(settings, target);
        CollectTexts(settings, texts);
    }
    app->ShowPrefs();
    ASSERT_NE(app->PrefsWindow, nullptr);
    CollectTexts(app->PrefsWindow, texts);
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("EditFind"), -1));
    ASSERT_NE(FindWin::Open(), nullptr);
    CollectTexts(FindWin::Open(), texts);
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("WindowShowMetaDataPalette"), -1));
    ASSERT_NE(app->MetaWin, nullptr);
    CollectTexts(app->MetaWin, texts);
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("WindowShowTools"), -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    CollectTexts(app->ToolsPalette, texts);
    TableHelperWin table(app->LibraryEditors());
    CollectTexts(&table, texts);
    HTMLEditDlg snippet(app->LibraryEditors());
    CollectTexts(&snippet, texts);
    GlossaryEditDlg glossary(app->LibraryEditors());
    CollectTexts(&glossary, texts);
    GlossaryEditDlg placeholder(app->LibraryEditors());
    placeholder.Prepare(nullptr, QStringLiteral("Placeholder"));
    CollectTexts(&placeholder, texts);
    StylesEditorDlg style(app->LibraryEditors().style, *app);
    CollectTexts(&style, texts);
    PicSizerWin sizer(appPrompts, app.get(), QString());
    CollectTexts(&sizer, texts);
    ImageDialogHosts imageHosts;
    imageHosts.prompts = &appPrompts;
    imageHosts.libraries = app.get();
    imageHosts.help = app.get();
    ImagewinSettings image(std::move(imageHosts));
    CollectTexts(&image, texts);
    // The "?" buttons read "?" once shown.
    texts.insert(QStringLiteral("?"));

    int named = 0;
    for (const Named& run : BoldRuns()) {
        if (run.text.contains(QStringLiteral(" > ")))
            continue;
        ++named;
        EXPECT_TRUE(texts.contains(Plain(run.text)))
            << run.page.toStdString() << ": no control " << run.text.toStdString();
    }
    EXPECT_GT(named, 15);
}

// Each "?" button opens the help page about its window, not the help's start page or another
// window's page.
TEST_F(HelpMatchesProgramTest, EveryHelpButtonOpensThePageAboutItsWindow)
{
    Start();
    EXPECT_EQ(HelpTitle(&Main()), "The project window");
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("EditFind"), -1));
    EXPECT_EQ(HelpTitle(FindWin::Open()), "Finding text");
    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("WindowShowMetaDataPalette"), -1));
    EXPECT_EQ(HelpTitle(app->MetaWin), "Adding keywords for indexing");
    TableHelperWin table(app->LibraryEditors());
    EXPECT_EQ(HelpTitle(&table), "Using the Table Helper");
    HTMLEditDlg snippet(app->LibraryEditors());
    EXPECT_EQ(HelpTitle(&snippet), "HTML Snippet Library");
    GlossaryEditDlg glossary(app->LibraryEditors());
    EXPECT_EQ(HelpTitle(&glossary), "Glossary Library");
    GlossaryEditDlg placeholder(app->LibraryEditors());
    placeholder.Prepare(nullptr, QStringLiteral("Placeholder"));
    EXPECT_EQ(HelpTitle(&placeholder), "Placeholder library");
    StylesEditorDlg style(app->LibraryEditors().style, *app);
    EXPECT_EQ(HelpTitle(&style), "QuickStyle Library");

    // The preferences: the page of the tab on show.
    app->ShowPrefs();
    ASSERT_NE(app->PrefsWindow, nullptr);
    auto* tabs = app->PrefsWindow->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    const std::pair<const char*, const char*> prefsPages[] = {
        { "Text entry", "Text entry" },
        { "HTML", "HTML" },
        { "RTF", "RTF" },
        { "Troubleshooting", "Troubleshooting" },
        { "Updates", "Updates" },
    };
    ASSERT_EQ(tabs->count(), int(std::size(prefsPages)));
    for (int i = tabs->count() - 1; i >= 0; --i) {
        tabs->setCurrentIndex(i);
        EXPECT_EQ(Plain(tabs->tabText(i)), QString::fromUtf8(prefsPages[i].first));
        EXPECT_EQ(HelpTitle(app->PrefsWindow), prefsPages[i].second) << prefsPages[i].first;
    }

    // The book settings: the page of the settings page on show, for each target.
    const QHash<QString, QString> settingsPages = {
        { QStringLiteral("Folders"), QStringLiteral("Setting the Help Book target") },
        { QStringLiteral("Libraries"), QStringLiteral("Setting Help book default libraries") },
        { QStringLiteral("Text"), QStringLiteral("Setting text characteristics") },
        { QStringLiteral("HTML Links"), QStringLiteral("Setting HTML link characteristics") },
        { QStringLiteral("Keyword Auto-gen"), QStringLiteral("Setting keyword auto-generation rules") },
        { QStringLiteral("Format"), QStringLiteral("Format options") },
        { QStringLiteral("Contents Location"), QStringLiteral("Contents Location options") },
        { QStringLiteral("Contents Format"), QStringLiteral("Contents Format options") },
        { QStringLiteral("Navigation Links"), QStringLiteral("Navigation Link options") },
        { QStringLiteral("Apple Settings"), QStringLiteral("Apple Settings") },
        { QStringLiteral("Apple Bundle"), QStringLiteral("Apple Bundle") },
        { QStringLiteral("Search Options"), QStringLiteral("CHM Search options") },
    };
    // The CHM target's own page in the row of the web and Apple Format page.
    const QHash<QString, QString> chmPages = { { QStringLiteral("Format"), QStringLiteral("CHM format options") } };
    const bool opened = app->SettingsWindow == nullptr;
    winSettings* settings = Settings();
    ASSERT_NE(settings, nullptr);
    // Until another page is shown, the window tells how a settings file is made.
    if (opened) {
        EXPECT_EQ(HelpTitle(settings), "Creating a settings file");
    }
    auto* chooser = settings->findChild<SettingsOptionCC*>();
    ASSERT_NE(chooser, nullptr);
    for (const QString& target : { QStringLiteral("Apple Help Viewer"), QStringLiteral("CHM (Windows HTML Viewer)") }) {
        SetTarget(settings, target);
        chooser->SelectRow(chooser->RowCount() - 1);
        const bool chm = target.startsWith(QStringLiteral("CHM"));
        for (int row = 0; row < chooser->RowCount(); ++row) {
            chooser->SelectRow(row);
            const QString name = chooser->RowText(row);
            SCOPED_TRACE(QString(target + QStringLiteral(": ") + name).toStdString());
            ASSERT_TRUE(settingsPages.contains(name));
            EXPECT_EQ(HelpTitle(settings),
                (chm && chmPages.contains(name) ? chmPages.value(name) : settingsPages.value(name)).toStdString());
        }
    }
}

} // namespace HelpMatchesProgram

#include "HelpMatchesProgramTest.moc"
