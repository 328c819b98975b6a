// The help book and the tutorial name only what the program has: every menu path they give is in
// the menus as the running application shows them, every control they name is in a window, and
// every "?" button opens the help page about its window.

#include "AppFixture.h"

#include "app/AppHelp.h"
#include "app/AppMenuRules.h"
#include "export/BookBuild.h"
#include "model/LibraryStore.h"
#include "platform/Database.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/controls/ShowHelpBtn.h"
#include "windows/editor/MetaDataWin.h"
#include "windows/editor/PageEditorCore.h"
#include "windows/editor/TextWin.h"
#include "windows/find/FindWin.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/images/PicSizerWin.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/HTMLEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/library/StylesEditorDlg.h"
#include "windows/library/TableHelperWin.h"
#include "windows/links/AnchorListWin.h"
#include "windows/prefs/winPrefs.h"
#include "windows/project/FilesListContainer.h"
#include "windows/project/PageListContainer.h"
#include "windows/project/ProjectCore.h"
#include "windows/settings/AppleBundleSettingsCC.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/winSettings.h"

#include "ui/WindowMenuBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

// Whether the text of the file (under resources/help, or the repository's docs/) says the words,
// line breaks and runs of blanks read as one blank.
bool Says(const QString& file, const QString& words)
{
    const QString root = file.startsWith(QStringLiteral("docs/"))
        ? QStringLiteral(QUILLORY_SOURCE_DIR "/../")
        : QStringLiteral(QUILLORY_SOURCE_DIR "/../resources/help/");
    return ReadAll(root + file).simplified().contains(words.simplified());
}

class HelpSentencesTest : public HelpMatchesProgramTest {
protected:
    // The open book built for the target into a folder of its own; the folder.
    QString Build(const QString& target, const QString& name)
    {
        const QString folder = QDir(dir.path()).filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        BookSettings& settings = *Main().Context().CurrentBook;
        settings.Target(target);
        TestProgress progress;
        BuildBookParams params;
        params.book = &settings;
        params.model = &Main().Context();
        params.prompts = &appPrompts;
        params.progress = &progress;
        params.library = app->Library().get();
        params.destination = folder;
        params.quiet = true;
        const ExportToHTMLResult result = BookBuild::BuildBook(params);
        EXPECT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
        return folder;
    }
    TextWin* Edit(qint32 id)
    {
        Main().FindInList(Main().GetRefFromID(id), false);
        Main().PageCont()->EditBtn()->click();
        return dynamic_cast<TextWin*>(Main().GetOpenTextWin(id));
    }
    bool Enabled(QWidget* window, const QString& command)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        bar->Refresh();
        QAction* action = bar->Action(command);
        return action != nullptr && action->isEnabled();
    }
    int AnchorRows(qint32 page)
    {
        auto rs = Main().Context().CurrentBook->DB()->SQLSelect(
            QStringLiteral("SELECT Name FROM AnchorsTable WHERE PageID = ?"), { page });
        int count = 0;
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            ++count;
        return count;
    }
};

// The help's sentences about what the program does with the settings a new book starts with,
// what a list shows and what a menu offers, each beside the check of the program that makes it
// true. A sentence changed in the text or a program changed under it fails here.
TEST_F(HelpSentencesTest, WhatTheHelpSaysOfTheProgramHolds)
{
    Start();
    const std::function<void()> contentsOffByDefault = [this] {
        // The fixture book's settings are those of a new book.
        const QString plain = Build(QStringLiteral("Web Browser"), QStringLiteral("web"));
        EXPECT_TRUE(QFileInfo(QDir(plain).filePath(QStringLiteral("toc.html"))).isFile());
        const QString home = ReadAll(QDir(plain).filePath(QStringLiteral("index.html")));
        EXPECT_FALSE(home.contains(QStringLiteral("toc.html")));
        EXPECT_FALSE(home.contains(QStringLiteral("Getting Started")));
        EXPECT_FALSE(
            ReadAll(QDir(plain).filePath(QStringLiteral("html/100001.html"))).contains(QStringLiteral("toc.html")));
        // The two boxes the tutorial names give them.
        Main().Context().CurrentBook->ContentsOnHomePage = true;
        const QString onHome = Build(QStringLiteral("Web Browser"), QStringLiteral("web-contents"));
        EXPECT_TRUE(
            ReadAll(QDir(onHome).filePath(QStringLiteral("index.html"))).contains(QStringLiteral("Getting Started")));
        Main().Context().CurrentBook->ContentsOnHomePage = false;
        Main().Context().CurrentBook->IncludeHomeLInks = true;
        const QString linked = Build(QStringLiteral("Web Browser"), QStringLiteral("web-links"));
        EXPECT_TRUE(
            ReadAll(QDir(linked).filePath(QStringLiteral("html/100001.html"))).contains(QStringLiteral("toc.html")));
        Main().Context().CurrentBook->IncludeHomeLInks = false;
    };
    const std::function<void()> chmNamesNoFiles = [this] {
        const auto project = [this](const QString& folder) {
            return ReadAll(
                QDir(folder).filePath(Main().Context().CurrentBook->Title() + QStringLiteral(" HHP File.hhp")));
        };
        const QString plain = Build(QStringLiteral("CHM (Windows HTML Viewer)"), QStringLiteral("chm"));
        EXPECT_FALSE(project(plain).isEmpty());
        EXPECT_FALSE(project(plain).contains(QStringLiteral("contents.hhc")));
        EXPECT_FALSE(project(plain).contains(QStringLiteral("helpindex.hhk")));
        Main().Context().CurrentBook->HasCHMContents = true;
        Main().Context().CurrentBook->HasCHMIndex = true;
        const QString both = Build(QStringLiteral("CHM (Windows HTML Viewer)"), QStringLiteral("chm-both"));
        EXPECT_TRUE(project(both).contains(QStringLiteral("Contents file=contents.hhc")));
        EXPECT_TRUE(project(both).contains(QStringLiteral("Index file=helpindex.hhk")));
        // The index file lists nothing: the keywords are in the pages.
        const QString index = ReadAll(QDir(both).filePath(QStringLiteral("helpindex.hhk")));
        EXPECT_TRUE(index.contains(QStringLiteral("<UL>")));
        EXPECT_FALSE(index.contains(QStringLiteral("<LI>"), Qt::CaseInsensitive));
        EXPECT_TRUE(ReadAll(QDir(both).filePath(QStringLiteral("html/100001.htm")))
                        .contains(QStringLiteral("application/x-oleobject")));
        Main().Context().CurrentBook->HasCHMContents = false;
        Main().Context().CurrentBook->HasCHMIndex = false;
    };
    const std::function<void()> bundleFieldsGreyed = [this] {
        winSettings* settings = Settings();
        ASSERT_NE(settings, nullptr);
        SetTarget(settings, QStringLiteral("Apple Help Viewer"));
        auto* page = settings->findChild<AppleBundleSettingsCC*>();
        ASSERT_NE(page, nullptr);
        QCheckBox* bundle = nullptr;
        for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
            if (box->text() == u"Output as Help bundle")
                bundle = box;
        }
        QLineEdit* identifier = nullptr;
        for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
            if (field->accessibleName() == u"Bundle identifier")
                identifier = field;
        }
        ASSERT_NE(bundle, nullptr);
        ASSERT_NE(identifier, nullptr);
        EXPECT_FALSE(bundle->isChecked());
        EXPECT_FALSE(identifier->isEnabled());
        bundle->click();
        EXPECT_TRUE(identifier->isEnabled());
    };
    const std::function<void()> pageAnchorListedNowhere = [this] {
        TextWin* editor = Edit(100002);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditAddPageAnchor, -1));
        EXPECT_TRUE(editor->Core().context.area.Text().startsWith(QStringLiteral("[[anchor name=\"Setup\"]]")));
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        EXPECT_EQ(AnchorRows(100002), 0);
        ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowAnchorsWindow, -1));
        ASSERT_NE(app->AnchorsWindow(), nullptr);
        EXPECT_EQ(app->AnchorsWindow()->Rows().ListCount(), 0);
        // Create Anchor's anchor is listed once the page is saved.
        EditorTextArea& area = editor->Core().context.area;
        area.Select(0, 0);
        area.SetSelText(QStringLiteral("Steps follow."));
        area.Select(int(area.Text().indexOf(QStringLiteral("Steps"))), 5);
        editor->Core().tracking.TrackSelection();
        appPrompts.queuedTexts = { QStringLiteral("steps") };
        editor->Core().anchors.AddAnchor();
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        EXPECT_EQ(AnchorRows(100002), 1);
        ASSERT_NE(app->AnchorsWindow(), nullptr);
        QStringList rows;
        for (int row = 0; row < app->AnchorsWindow()->Rows().ListCount(); ++row)
            rows.append(app->AnchorsWindow()->Rows().Cell(row, 0));
        EXPECT_TRUE(rows.contains(QStringLiteral("steps"))) << rows.join(u'|').toStdString();
        EXPECT_FALSE(rows.contains(QStringLiteral("Setup"))) << rows.join(u'|').toStdString();
        ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowAnchorsWindow, -1));
    };
    const std::function<void()> booksRowShowsTheSource = [this] {
        const auto* books = Main().findChild<FilesListContainer*>();
        ASSERT_NE(books, nullptr);
        const QListWidget* list = books->list();
        ASSERT_EQ(list->count(), 1);
        const BookSettings& settings = *Main().Context().CurrentBook;
        EXPECT_EQ(
            list->item(0)->text(), QFileInfo(book).fileName() + QStringLiteral(" \u2014 ") + settings.SrcFolder());
        EXPECT_NE(settings.SrcFolder(), QFileInfo(book).absolutePath());
    };
    const std::function<void()> deleteOnlyInATag = [this] {
        TextWin* editor = Edit(100001);
        ASSERT_NE(editor, nullptr);
        EditorTextArea& area = editor->Core().context.area;
        area.Select(0, 0);
        area.SetSelText(QStringLiteral("Plain words."));
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        area.Select(2, 3);
        editor->Core().tracking.TrackSelection();
        EXPECT_FALSE(Enabled(editor, MenuCommands::kEditDelete));
        EXPECT_TRUE(Enabled(editor, MenuCommands::kEditSelectAll));
    };

    const struct {
        const char* file;
        const char* words;
        const std::function<void()>& check;
    } claims[] = {
        { "Quillory 5.0 Tutorial/pages/building.txt",
            "with the settings a new book starts with no page shows the contents or links to them: on the settings "
            "window's **Contents Location** page tick **Contents on Home page**",
            contentsOffByDefault },
        { "Quillory 5.0 Tutorial/pages/building.txt",
            "with the settings a new book starts with, the project names neither its contents file nor its index "
            "file.",
            chmNamesNoFiles },
        { "Quillory 5.0 Tutorial/pages/building.txt",
            "The index file itself stays empty: the keywords are in each page", chmNamesNoFiles },
        { "Quillory 5.0 Tutorial/pages/linking-pages.txt",
            "**Edit > Add Page Anchor** is another thing: it puts an anchor named after the page's title at the very "
            "start of the page, which no list shows",
            pageAnchorListedNowhere },
        { "Quillory Help/pages/writing-pages.txt",
            "**Edit > Add Page Anchor** only puts an anchor named after the page's title at the very start of the "
            "page: no list shows it",
            pageAnchorListedNowhere },
        { "Quillory Help/pages/project-window.txt",
            "the name of its settings file and, after a dash, its source folder", booksRowShowsTheSource },
        { "docs/user-guide.md",
            "Edit > Delete removes the tag the selection lies in (a picture, a quick style, a placeholder or a "
            "translation tag) and is greyed anywhere else",
            deleteOnlyInATag },
        // Last: the settings window stays open.
        { "Quillory 5.0 Tutorial/pages/building.txt",
            "tick **Output as Help bundle**: the bundle's fields stay greyed until it is ticked.", bundleFieldsGreyed },
    };
    // Each check runs once, for the first of the sentences it stands behind.
    QSet<const std::function<void()>*> checked;
    for (const auto& claim : claims) {
        SCOPED_TRACE(std::string(claim.file) + ": " + claim.words);
        EXPECT_TRUE(Says(QString::fromUtf8(claim.file), QString::fromUtf8(claim.words)));
        if (!checked.contains(&claim.check)) {
            checked.insert(&claim.check);
            claim.check();
        }
    }
}

} // namespace HelpMatchesProgram

#include "HelpMatchesProgramTest.moc"
