// The project window's logic on a small book, without a window: the order of what happens when
// books open, switch and close, the commands on the page tree checked in the book's database and
// files, and what the menus and the contextual menu offer.

#include "windows/project/ProjectCore.h"
#include "FixtureBook.h"
#include "TestPrompts.h"
#include "TestSupport.h"
#include "TestText.h"
#include "foundation/BusyScope.h"
#include "foundation/Utilities.h"
#include "model/BookFontUpdate.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/HierList.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/BookSettingsHost.h"
#include "ui/BooksHost.h"
#include "ui/EditorsHost.h"
#include "ui/LibrariesHost.h"
#include "ui/PageEditorWindow.h"
#include "ui/PagePreviewHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A page editor without a window.
class FakeEditor final : public PageEditorWindow {
public:
    explicit FakeEditor(FolderRefPtr page)
        : pPage(std::move(page))
    {
    }
    QWidget* EditorWidget() override { return nullptr; }
    FolderRefPtr SourceRef() const override { return pPage; }
    bool IsDirty() const override { return dirty; }
    bool SaveFile() override
    {
        ++saves;
        if (failSave) {
            // As the page editor does: it tells its own failure.
            if (prompts != nullptr)
                prompts->myAlert(QStringLiteral("There was a problem saving this file."), true);
            return false;
        }
        dirty = false;
        return true;
    }
    void SetTitle(const FolderRef& node) override { title = node.name; }

    bool dirty = false;
    bool failSave = false;
    bool refuseClose = false;
    UserPrompts* prompts = nullptr;
    int saves = 0;
    QString title;

private:
    FolderRefPtr pPage;
};

// Everything the core shows or asks, in one log, in order.
using Log = QStringList;

// A log as one text, which a failure prints readably.
std::string Lines(const QStringList& log) { return log.join(S(" | ")).toStdString(); }

class FakeEditors final : public EditorsHost {
public:
    explicit FakeEditors(Log& log)
        : pLog(log)
    {
    }
    PageEditorWindow* OpenPage(const FolderRefPtr& node, std::shared_ptr<BookSettings> /*book*/) override
    {
        for (const auto& editor : editors) {
            if (editor->SourceRef()->id == node->id)
                return editor.get();
        }
        pLog.append(S("open editor ") + QString::number(node->id));
        editors.push_back(std::make_unique<FakeEditor>(node));
        editors.back()->failSave = failNewSaves;
        return editors.back().get();
    }
    PageEditorWindow* FrontEditor() const override { return editors.empty() ? nullptr : editors.back().get(); }
    QList<PageEditorWindow*> OpenEditors() const override
    {
        QList<PageEditorWindow*> open;
        for (const auto& editor : editors)
            open.append(editor.get());
        return open;
    }
    QList<PageEditorWindow*> EditorsFrontToBack() const override
    {
        QList<PageEditorWindow*> open = OpenEditors();
        std::reverse(open.begin(), open.end());
        return open;
    }
    bool CloseEditor(PageEditorWindow* editor) override
    {
        for (auto it = editors.begin(); it != editors.end(); ++it) {
            if (it->get() != editor)
                continue;
            if ((*it)->refuseClose)
                return false;
            pLog.append(S("close editor ") + QString::number(editor->SourceRef()->id));
            editors.erase(it);
            return true;
        }
        return true;
    }
    bool CloseAllTextWins() override
    {
        pLog.append(S("close all editors"));
        while (!editors.empty()) {
            if (!CloseEditor(editors.back().get()))
                return false;
        }
        return true;
    }

    std::vector<std::unique_ptr<FakeEditor>> editors;
    bool failNewSaves = false;

private:
    Log& pLog;
};

class FakeHosts final : public BooksHost, public LibrariesHost {
public:
    explicit FakeHosts(Log& log)
        : pLog(log)
    {
    }
    QStringList RecentItemsNewestFirst() const override { return {}; }
    void OpenRecentItem(const QString& /*file*/) override { }
    void AddToRecentItems(const QString& file) override { pLog.append(S("recent ") + QFileInfo(file).fileName()); }
    std::shared_ptr<const LibraryStore> Library() const override { return library; }

    std::shared_ptr<LibraryStore> library = std::make_shared<LibraryStore>();

private:
    Log& pLog;
};

// The books list as the window's list behaves: selecting or removing the selected row tells the
// core of the change before it returns.
class FakeView final : public ProjectView {
public:
    explicit FakeView(Log& log)
        : pLog(log)
    {
    }
    ProjectCore* core = nullptr;

    int BookCount() const override { return int(rows.size()); }
    int SelectedBook() const override { return selected; }
    void SelectBook(int row) override
    {
        pLog.append(S("select book ") + QString::number(row));
        selected = row >= 0 && row < BookCount() ? row : -1;
        Changed();
    }
    std::shared_ptr<BookSettings> BookAt(int row) const override
    {
        return row >= 0 && row < BookCount() ? rows[size_t(row)].book : nullptr;
    }
    void SetBookAt(int row, std::shared_ptr<BookSettings> book) override { rows[size_t(row)].book = std::move(book); }
    QString BookFileAt(int row) const override
    {
        return row >= 0 && row < BookCount() ? rows[size_t(row)].file : QString();
    }
    void AddBook(const QString& text, std::shared_ptr<BookSettings> book, const QString& file) override
    {
        pLog.append(S("add book ") + QFileInfo(file).fileName());
        rows.push_back({ text, std::move(book), file });
    }
    void RemoveBook(int row) override
    {
        pLog.append(S("remove book ") + QString::number(row));
        if (row == selected) {
            selected = -1;
            Changed();
        }
        rows.erase(rows.begin() + row);
        if (selected > row)
            --selected;
        last = selected;
    }
    void SetBookText(int row, const QString& text) override { rows[size_t(row)].text = text; }

    void ShowSelection() override { }
    void ShowExpandArrow(bool enabled, bool open) override
    {
        arrowEnabled = enabled;
        arrowOpen = open;
    }
    bool ExpandArrowOpen() const override { return arrowOpen; }
    void TurnExpandArrow(bool open) override
    {
        arrowOpen = open;
        core->ExpandButtonChange(open);
    }
    void ShowItemInfo(const QString& text) override { info = text; }
    void FocusPageTree() override { }
    void EnableButton(Button button, bool enabled) override { buttons[int(button)] = enabled; }
    void ShowTitle(const QString& text) override { title = text; }
    void ShowBookFile(const QString& /*file*/) override { }
    void ShowModified(bool value) override { modified = value; }
    void BringToFront() override { pLog.append(S("front")); }
    void ShowEditor(PageEditorWindow* editor) override
    {
        pLog.append(S("show editor ") + QString::number(editor->SourceRef()->id));
    }
    void Paint() override { }
    bool Building() const override { return building; }
    // Runs the update at once, as the window's job runner does on its worker.
    void UpdateFontsForAllPages(const FolderRefPtr& root) override
    {
        pLog.append(S("update fonts from ") + QString::number(root->id));
        if (model != nullptr)
            BookFontUpdate::UpdateFontsForAllPages(BookFontUpdate::ParamsFor(*model, root));
    }
    ModelContext* model = nullptr;
    void CloseWhileBuilding() override { pLog.append(S("close refused: building")); }
    void PutCut(qint32 id) override { clipboard = id; }
    std::optional<qint32> CutOnClipboard() const override { return clipboard; }

    struct Row {
        QString text;
        std::shared_ptr<BookSettings> book;
        QString file;
    };
    std::vector<Row> rows;
    int selected = -1;
    int last = -1;
    bool arrowEnabled = false;
    bool arrowOpen = false;
    QString info;
    QString title;
    bool modified = false;
    bool building = false;
    bool buttons[7] = {};
    std::optional<qint32> clipboard;

private:
    void Changed()
    {
        if (last != selected)
            core->HandleListChange(last);
        last = selected;
    }

    Log& pLog;
};

// Where the settings window would open: the settings files and rows asked for, and new books.
class FakeSettingsOpener final : public BookSettingsOpener {
public:
    void EditBookSettings(const QString& file, int row) override { edited.append(file + u'@' + QString::number(row)); }
    void NewBookSettings(const QString& name, const QString& folder) override { made.append(folder + u'/' + name); }
    QStringList edited;
    QStringList made;
};

class ProjectCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProjectLoading::ConnectPageList(context, list);
        core.SetSettingsOpener(&settingsWin);
        view.core = &core;
        view.model = &context;
        first = MakeBook(S("First"));
        second = MakeBook(S("Second"));
    }

    QString MakeBook(const QString& name) const { return FixtureBook::MakeProjectBook(dir.path(), name); }

    void OpenFirst()
    {
        core.HandleOpenFile(first, false);
        ASSERT_TRUE(core.HasBook());
        log.clear();
    }

    int Row(qint32 id) const { return list.FindRowByID(id); }

    void Select(qint32 id)
    {
        const int row = Row(id);
        ASSERT_GE(row, 0) << id;
        list.SetListIndex(row);
    }

    void ExpandAllRows()
    {
        for (int row = 0; row < list.ListCount(); ++row)
            list.SetExpanded(row, true);
    }

    // The tree as stored in the database: each row's parent, by name.
    QStringList StoredParents()
    {
        QList<FolderRefPtr> nodes;
        core.BookRef()->HierarchyRefs(nodes);
        QStringList parents;
        for (const FolderRefPtr& node : nodes) {
            const FolderRefPtr parent = core.GetRefFromID(node->parent);
            parents.append(node->name + S(" < ") + (parent ? parent->name : S("-")));
        }
        return parents;
    }

    qint64 CountRows(const QString& table, qint32 pageID)
    {
        Database* db = core.CurrentBook()->DB();
        const auto rows = db->SQLSelect(S("SELECT COUNT(*) FROM ") + table + S(" WHERE PageID = ?"), { pageID });
        return rows == nullptr || rows->AtEnd() ? -1 : rows->IntegerField(1);
    }

    QString SourceFile(qint32 id) const { return FixtureBook::PageFile(core.CurrentBook()->SrcFolder(), id); }

    QTemporaryDir dir;
    Log log;
    ModelContext context;
    HierList list { &context };
    TestPrompts prompts;
    FakeView view { log };
    FakeEditors editors { log };
    FakeHosts hosts { log };
    ProjectCore core { context, list, prompts, view, editors, hosts, hosts };
    FakeSettingsOpener settingsWin;
    QString first;
    QString second;
};

// --- Books: what happens, in order ---

TEST_F(ProjectCoreTest, OpeningABookClosesTheEditorsThenLoadsItsTree)
{
    core.HandleOpenFile(first, false);

    // Selecting the new row loads the book, and the opening loads it once more.
    EXPECT_EQ(Lines(log),
        Lines({ S("close all editors"), S("add book First.zo5i"), S("select book 0"), S("close all editors"),
            S("close all editors"), S("recent First.zo5i") }));
    ASSERT_TRUE(core.HasBook());
    EXPECT_EQ(core.CurrentBook()->Title(), S("First"));
    EXPECT_EQ(view.title, S("Quillory - First"));
    EXPECT_EQ(list.ListIndex(), 0);
    EXPECT_EQ(list.RowTag(0)->id, 1);
    EXPECT_TRUE(view.arrowEnabled);
    EXPECT_TRUE(view.buttons[int(ProjectView::Button::Close)]);
    EXPECT_TRUE(view.buttons[int(ProjectView::Button::NewPage)]);
    EXPECT_FALSE(Preferences::StringValue(S("lastfileopened"), QString()).isEmpty());
    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'\n').toStdString();
}

TEST_F(ProjectCoreTest, OpeningAListedBookOnlySelectsIt)
{
    core.HandleOpenFile(first, false);
    core.HandleOpenFile(second, false);
    log.clear();

    core.HandleOpenFile(first, false);

    EXPECT_EQ(Lines(log), Lines({ S("select book 0"), S("close all editors") }));
    EXPECT_EQ(view.rows.size(), 2u);
    EXPECT_EQ(core.CurrentBook()->Title(), S("First"));
}

// The book read again after its settings were saved keeps the writer's place: the chapters
// that were open and the page that was chosen, found again by page.
TEST_F(ProjectCoreTest, ReadingTheBookAgainKeepsTheOpenChaptersAndTheChosenPage)
{
    OpenFirst();
    ASSERT_GE(Row(100000), 0);
    list.SetExpanded(Row(100000), true);
    Select(100002);
    const int rows = list.ListCount();

    core.HandleOpenFile(first, true);

    ASSERT_GE(Row(100000), 0);
    EXPECT_TRUE(list.Expanded(Row(100000)));
    EXPECT_EQ(list.ListCount(), rows);
    ASSERT_GE(list.ListIndex(), 0);
    EXPECT_EQ(list.RowTag(list.ListIndex())->id, 100002);
}

// Opening, switching and closing with an editor open or a changed tree: the tree of the book
// left behind is saved before its editors close, and an editor that stays open keeps the book.
TEST_F(ProjectCoreTest, SwitchingAndClosingKeepTheirOrder)
{
    struct Case {
        const char* name;
        bool refuseClose;
        int action; // 0 switch to the first book, 1 close the selected book
        QStringList log;
        const char* titleAfter;
    };
    const Case cases[] = {
        { "switch", false, 0, { S("select book 0"), S("close all editors"), S("close editor 100001") }, "First" },
        { "switch refused by an editor", true, 0, { S("select book 0"), S("close all editors"), S("select book 1") },
            "Second" },
        { "close", false, 1,
            { S("close all editors"), S("close editor 100001"), S("remove book 1"), S("close all editors") }, nullptr },
        { "close refused by an editor", true, 1, { S("close all editors") }, "Second" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.rows.clear();
        view.selected = view.last = -1;
        core.HandleOpenFile(first, false);
        core.HandleOpenFile(second, false);
        ASSERT_EQ(core.CurrentBook()->Title(), S("Second"));
        FakeEditor* editor = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100001), nullptr));
        editor->refuseClose = c.refuseClose;
        log.clear();

        if (c.action == 0)
            view.SelectBook(0);
        else
            core.CloseSelectedBook();

        EXPECT_EQ(Lines(log), Lines(c.log));
        if (c.titleAfter != nullptr) {
            ASSERT_TRUE(core.CurrentBook());
            EXPECT_EQ(core.CurrentBook()->Title(), S(c.titleAfter));
            EXPECT_TRUE(core.HasBook());
        } else {
            EXPECT_FALSE(core.HasBook());
            EXPECT_EQ(view.rows.size(), 1u);
            EXPECT_TRUE(Preferences::StringValue(S("lastfileopened"), QString()).isEmpty());
        }
        // The editor is gone when the action closed it; the rest close with the list.
        editors.editors.clear();
    }
}

TEST_F(ProjectCoreTest, ClosingSavesTheChangedTreeOfTheBook)
{
    OpenFirst();
    const QString source = core.CurrentBook()->SrcFolder();
    // A change of the tree that is not stored yet.
    core.BookRef()->FindChildByID(100006)->checked = true;

    ASSERT_TRUE(core.CloseSrcFolder(false));

    EXPECT_FALSE(view.modified);
    EXPECT_FALSE(core.HasBook());
    // Read back from the database, the check mark is there.
    core.HandleOpenFile(first, false);
    ASSERT_TRUE(core.HasBook());
    EXPECT_TRUE(core.GetRefFromID(100006)->checked);
    EXPECT_EQ(core.CurrentBook()->SrcFolder(), source);
}

TEST_F(ProjectCoreTest, NothingOpensOrClosesWhileABuildRuns)
{
    OpenFirst();
    view.building = true;

    core.HandleOpenFile(second, false);
    EXPECT_FALSE(core.CloseSrcFolder(false));

    EXPECT_EQ(Lines(log), Lines({ S("close refused: building") }));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(view.rows.size(), 1u);
    EXPECT_TRUE(core.HasBook());
}

TEST_F(ProjectCoreTest, ABadSettingsFileIsToldOnceAndListsNothing)
{
    const QString bad = QDir(dir.path()).filePath(S("bad.zo5i"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a settings file");
    }
    core.HandleOpenFile(bad, false);
    core.HandleOpenFile(QDir(dir.path()).filePath(S("missing.zo5i")), false);

    EXPECT_EQ(prompts.alerts.size(), 1) << prompts.alerts.join(u'\n').toStdString();
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(core.HasBook());
}

TEST_F(ProjectCoreTest, SettingsSavedOnAnotherPlatformAreEditedOrClosed)
{
    // The settings file names the platform it was saved on.
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("\"mac\""));
    text.replace("\"mac\"", "\"win\"");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    struct Case {
        qint32 answer;
        size_t rowsAfter;
        bool edited;
    };
    for (const Case c :
        { Case { UserPrompts::kActionButton, 1u, true }, Case { UserPrompts::kCancelButton, 0u, false } }) {
        SCOPED_TRACE(c.answer);
        view.rows.clear();
        view.selected = view.last = -1;
        settingsWin.edited.clear();
        prompts.queuedButtons = { c.answer };

        core.HandleOpenFile(first, false);

        ASSERT_FALSE(prompts.buttonAlerts.isEmpty());
        EXPECT_EQ(prompts.buttonAlerts.last().message, S("Invalid File/Folder Settings"));
        EXPECT_EQ(prompts.buttonAlerts.last().captions.mid(0, 2), QStringList({ S("Edit Settings"), S("Close File") }));
        EXPECT_EQ(view.rows.size(), c.rowsAfter);
        EXPECT_FALSE(core.HasBook());
        // Edit Settings opens the book's settings window on its first page.
        EXPECT_EQ(settingsWin.edited, c.edited ? QStringList { first + S("@0") } : QStringList());
    }
}

// Close File removes the book the question was about, whichever row is selected when it closes.
TEST_F(ProjectCoreTest, CloseFileRemovesTheBookItAskedAbout)
{
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("\"mac\"", "\"win\"");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    core.HandleOpenFile(second, false);
    ASSERT_EQ(view.rows.size(), 1u);
    prompts.queuedButtons = { UserPrompts::kCancelButton };
    // The selection moves back to the other book while the question is up.
    prompts.onAsk = [this](const QString& message) {
        if (message == S("Invalid File/Folder Settings"))
            view.selected = view.last = 0;
    };

    core.HandleOpenFile(first, false);

    ASSERT_EQ(view.rows.size(), 1u);
    EXPECT_EQ(view.rows.front().file, second);
}

// --- The folder question and the book reopened at the next start ---

// Rewrites the settings of a test book with the change made.
void ChangeSettings(const QString& file, const std::function<void(BookSettings&)>& change)
{
    ModelContext model;
    BookSettings settings(file);
    ASSERT_TRUE(settings.Read(model));
    change(settings);
    ASSERT_TRUE(settings.Write(model));
}

// A book whose destination folder is missing is asked about, naming where the folder was looked
// for, only for the target that needs one when the book opens. A book whose source folder is
// missing is selected without a question, whatever its destination: its row says so.
TEST_F(ProjectCoreTest, MissingFoldersAreAskedAboutByWhereTheyWereLookedFor)
{
    const QString book = QFileInfo(first).absolutePath();
    const QString source = book + S("/source");
    const QString site = book + S("/site");
    struct Case {
        const char* name;
        bool moveSource;
        const char* target;
        bool answer;
        QString question; // empty: none asked
        bool loaded;
    };
    // The settings file is moved away too, so that the relative form of the source folder, taken
    // against the settings file's new folder, differs from the absolute one.
    const QString moved = dir.path() + S("/Moved");
    const Case cases[] = {
        { "source gone", true, "Web Browser", true, QString(), false },
        { "CHM destination gone, declined", false, "CHM (Windows HTML Viewer)", false,
            S("Your destination folder cannot be found. It was looked for at \"") + site
                + S("\". Would you like to change your settings?"),
            true },
        { "CHM destination gone, accepted", false, "CHM (Windows HTML Viewer)", true,
            S("Your destination folder cannot be found. It was looked for at \"") + site
                + S("\". Would you like to change your settings?"),
            true },
        { "both gone", true, "CHM (Windows HTML Viewer)", true, QString(), false },
        { "web destination gone", false, "Web Browser", false, QString(), true },
    };
    ASSERT_TRUE(QDir().mkpath(moved));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.rows.clear();
        view.selected = view.last = -1;
        prompts.questions.clear();
        prompts.alerts.clear();
        prompts.queuedConfirms = { c.answer };
        settingsWin.edited.clear();
        ChangeSettings(first, [&](BookSettings& settings) {
            settings.Target(S(c.target));
            settings.DestFolder(site);
        });
        QString opened = first;
        if (c.moveSource) {
            opened = moved + S("/First.zo5i");
            QFile::remove(opened);
            ASSERT_TRUE(QFile::copy(first, opened));
            ASSERT_TRUE(QDir().rename(source, book + S("/gone")));
        }

        core.HandleOpenFile(opened, false);

        if (c.question.isEmpty()) {
            EXPECT_TRUE(prompts.questions.isEmpty()) << prompts.questions.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(prompts.questions, QStringList({ c.question }));
        }
        EXPECT_EQ(core.HasBook(), c.loaded);
        ASSERT_EQ(view.rows.size(), 1u);
        // Yes opens the book's settings on its first page.
        EXPECT_EQ(
            settingsWin.edited, c.answer && !c.question.isEmpty() ? QStringList { opened + S("@0") } : QStringList());
        EXPECT_EQ(view.rows.front().text.endsWith(S("Missing source folder")), c.moveSource);
        if (c.moveSource) {
            ASSERT_TRUE(QDir().rename(book + S("/gone"), source));
        }
    }
}

// A folder location stored by another system (data that is no path of ours) is not looked for:
// the question says it could not be read here, and which folder the book needs again.
TEST_F(ProjectCoreTest, FolderLocationsThisSystemCannotReadAreSaidSo)
{
    const QString site = QFileInfo(first).absolutePath() + S("/site");
    ASSERT_TRUE(QDir().mkpath(site));
    ChangeSettings(first, [&site](BookSettings& settings) {
        settings.Target(S("CHM (Windows HTML Viewer)"));
        settings.DestFolder(site);
    });
    QString text = QString::fromUtf8(TestSupport::ReadFile(first));
    // The alias record of another system: binary, with no path of ours in front.
    const QString foreign
        = QString::fromLatin1(QByteArray("\0\0\x01\x9a\0\x02\0\0Macintosh HD\0\0\x12source", 28).toBase64());
    const QRegularExpression value(S("destfolder=\"[^\"]*\""));
    ASSERT_TRUE(text.contains(value));
    text.replace(value, S("destfolder=\"") + foreign + u'"');
    ASSERT_TRUE(TestSupport::WriteFile(first, text.toUtf8()));
    prompts.queuedConfirms = { false };

    core.HandleOpenFile(first, false);

    EXPECT_EQ(prompts.questions,
        QStringList { S("Your destination folder cannot be found. Its location in the settings file could not be "
                        "read here: it was stored by another system, in a form this one does not use. Choose the "
                        "destination folder, the folder the book is built into, again in the book's settings. Would "
                        "you like to change your settings?") });
}

// A database that cannot be opened is told in one alert: what the database manager found, in its
// own words, and the book and file it is about.
TEST_F(ProjectCoreTest, ADamagedDatabaseIsToldOnceInItsOwnWords)
{
    const struct {
        const char* name;
        const char* spoil; // SQL run on the book's database file, or nullptr: not a database at all
        const char* message;
    } cases[] = {
        // The file and what is wrong with it come first.
        { "not a database", nullptr, "\" cannot be read: file is not a database. Quillory left it as it is." },
        { "links table in the way", "DROP TABLE LinksTable; CREATE VIEW LinksTable AS SELECT * FROM Missing",
            "Couldn't create a \"Links\" table." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString book = MakeBook(S(c.name));
        const QString file
            = QDir(QFileInfo(book).absolutePath()).filePath(S("source/") + S(c.name).replace(u' ', u'_') + S(".zodb"));
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        if (c.spoil == nullptr) {
            ASSERT_TRUE(TestSupport::WriteFile(file, QByteArray(4096, 'x')));
        } else {
            Database db;
            db.DatabaseFile(file);
            ASSERT_TRUE(db.Connect());
            for (const QString& statement : S(c.spoil).split(S("; ")))
                ASSERT_TRUE(db.SQLExecute(statement)) << db.ErrorMessage().toStdString();
        }
        prompts.alerts.clear();
        core.HandleOpenFile(book, false);
        EXPECT_FALSE(core.HasBook());
        const QString told = c.spoil == nullptr
            ? S("The index database \"") + QDir::toNativeSeparators(file) + S(c.message)
            : S(c.message);
        EXPECT_EQ(prompts.alerts,
            QStringList { told + S("\n\nThe index database of the book \"") + S(c.name) + S("\" (")
                + QDir::toNativeSeparators(file) + S(") could not be opened, so the book was not loaded.") });
    }
}

// A database file whose name differs from the book's only in letter case (a book from a system
// whose file names ignore case) is the book's own: the book opens on that file and keeps it when
// its settings are saved, and no empty database is made beside it.
TEST_F(ProjectCoreTest, ADatabaseNamedInOtherLetterCaseIsTheBooksOwn)
{
    const QString book = MakeBook(S("Guide"));
    const QString source = QDir(QFileInfo(book).absolutePath()).filePath(S("source"));
    ASSERT_TRUE(QFile::rename(source + S("/Guide.zodb"), source + S("/guide.zodb")));

    core.HandleOpenFile(book, false);

    EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'\n').toStdString();
    ASSERT_TRUE(core.HasBook());
    EXPECT_EQ(QFileInfo(core.CurrentBook()->DBFile()).fileName(), S("guide.zodb"));
    EXPECT_GE(Row(100000), 0);
    // Saving the settings points the book at its database file again: the same file.
    ASSERT_TRUE(core.CurrentBook()->Write(context));
    EXPECT_EQ(QFileInfo(core.CurrentBook()->DBFile()).fileName(), S("guide.zodb"));
    EXPECT_EQ(QDir(source).entryList({ S("*.zodb") }), QStringList { S("guide.zodb") });
}

// The next start reopens the book that was last loaded, never one that failed to load.
TEST_F(ProjectCoreTest, TheLastBookIsRecordedOnceItHasLoaded)
{
    struct Case {
        const char* name;
        std::function<void(const QString& source)> spoil;
        bool recorded;
    };
    const Case cases[] = {
        { "loads", [](const QString&) {}, true },
        { "damaged database",
            [](const QString& source) {
                for (const QString& name : QDir(source).entryList({ S("*.zodb") })) {
                    QFile file(source + u'/' + name);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    file.write(QByteArray(4096, 'x'));
                }
            },
            false },
        { "source folder gone", [](const QString& source) { ASSERT_TRUE(QDir(source).removeRecursively()); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.rows.clear();
        view.selected = view.last = -1;
        const QString book = MakeBook(S(c.name));
        c.spoil(QFileInfo(book).absolutePath() + S("/source"));
        prompts.confirmAnswer = false;
        Preferences::SetStringValue(S("lastfileopened"), S("earlier"));

        core.HandleOpenFile(book, false);

        const QString recorded = Preferences::StringValue(S("lastfileopened"), QString());
        if (c.recorded) {
            EXPECT_EQ(SaveInfo::Resolve(QByteArray::fromBase64(recorded.toLatin1())), book);
        } else {
            EXPECT_EQ(recorded, S("earlier"));
        }
    }
}

// --- Commands on the tree ---

TEST_F(ProjectCoreTest, ANewPageGoesUnderTheSelectedChapterOrBesideTheSelectedPage)
{
    struct Case {
        qint32 selected; // 0: no row selected
        qint32 parent;
    };
    const Case cases[]
        = { { 0, 1 }, { 1, 1 }, { 100000, 100000 }, { 100002, 100000 }, { 100006, 1 }, { 100005, 100004 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        OpenFirst();
        ExpandAllRows();
        if (c.selected != 0)
            Select(c.selected);
        else
            list.SetListIndex(-1);
        prompts.queuedTexts = { S("Fresh") };

        core.MakeNewPage();

        const int row = list.ListIndex();
        ASSERT_GE(row, 0);
        const FolderRefPtr made = list.RowTag(row);
        EXPECT_EQ(made->name, S("Fresh"));
        EXPECT_FALSE(made->directory);
        EXPECT_EQ(made->parent, c.parent);
        EXPECT_TRUE(QFileInfo::exists(SourceFile(made->id)));
        ASSERT_FALSE(prompts.textQuestions.isEmpty());
        EXPECT_EQ(prompts.textQuestions.last().prompt, S("Page name?"));
        EXPECT_TRUE(prompts.textQuestions.last().glossary);
        EXPECT_EQ(log,
            QStringList(
                { S("open editor ") + QString::number(made->id), S("show editor ") + QString::number(made->id) }));
        EXPECT_EQ(editors.editors.back()->saves, 1);
        EXPECT_EQ(view.info, S("Item ID: ") + Utilities::FormatAsInteger(made->id));
        ASSERT_TRUE(core.CloseSrcFolder(false));
        editors.editors.clear();
    }
}

TEST_F(ProjectCoreTest, ANewChapterGoesBesideTheSelectedRow)
{
    OpenFirst();
    ExpandAllRows();
    Select(100005);
    prompts.queuedTexts = { S("Part") };

    core.MakeNewChapter();

    const FolderRefPtr made = list.RowTag(list.ListIndex());
    EXPECT_EQ(made->name, S("Part"));
    EXPECT_TRUE(made->directory);
    EXPECT_EQ(made->parent, 100004);
    ASSERT_EQ(prompts.textQuestions.size(), 1);
    EXPECT_EQ(prompts.textQuestions.first().prompt, S("Chapter name?"));
}

TEST_F(ProjectCoreTest, NewItemsAreRefusedOrUndone)
{
    // Cancelling the name makes nothing; a new page whose editor cannot save it is not shown.
    OpenFirst();
    const int rows = list.ListCount();
    core.MakeNewPage();
    EXPECT_EQ(list.ListCount(), rows);
    EXPECT_TRUE(editors.editors.empty());

    editors.failNewSaves = true;
    prompts.queuedTexts = { S("Unsaved") };
    core.MakeNewPage();
    EXPECT_EQ(log.mid(log.size() - 2),
        QStringList({ S("open editor ") + QString::number(list.RowTag(list.ListIndex())->id),
            S("close editor ") + QString::number(list.RowTag(list.ListIndex())->id) }));
    EXPECT_FALSE(log.join(u'\n').contains(S("show editor")));

    // While a build runs nothing is asked.
    const auto asked = prompts.textQuestions.size();
    view.building = true;
    core.MakeNewPage();
    core.MakeNewChapter();
    EXPECT_EQ(prompts.textQuestions.size(), asked);
}

TEST_F(ProjectCoreTest, RenameStoresTheNameAndRetitlesTheOpenEditor)
{
    OpenFirst();
    ExpandAllRows();
    Select(100002);
    auto* editor = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100002), nullptr));
    prompts.queuedTexts = { S("Set-up") };

    core.RenameItem();

    ASSERT_EQ(prompts.textQuestions.size(), 1);
    EXPECT_EQ(prompts.textQuestions.first().prompt, S("Item name?"));
    EXPECT_EQ(prompts.textQuestions.first().defaultText, S("Setup"));
    EXPECT_EQ(editor->title, S("Set-up"));
    EXPECT_EQ(list.Cell(Row(100002), 0), S("Set-up"));
    EXPECT_FALSE(view.modified);
    FolderRef stored(context, 100002);
    EXPECT_EQ(stored.name, S("Set-up"));
}

TEST_F(ProjectCoreTest, RenamingTheIndexPageRenamesItInTheSettingsFile)
{
    OpenFirst();
    Select(1);
    prompts.queuedTexts = { S("Home") };

    core.RenameItem();

    BookSettings reread(first);
    ModelContext model;
    ASSERT_TRUE(reread.Read(model));
    EXPECT_EQ(reread.IndexFileName, S("Home"));
}

TEST_F(ProjectCoreTest, CutAndPasteMovesAPageIntoAChapter)
{
    OpenFirst();
    ExpandAllRows();
    Select(100006);
    core.CutSelected();
    EXPECT_EQ(Row(100006), -1);
    ASSERT_EQ(view.clipboard, 100006);

    Select(100004);
    core.HandlePaste();

    ASSERT_GE(list.ListIndex(), 0);
    EXPECT_EQ(list.RowTag(list.ListIndex())->id, 100006);
    EXPECT_TRUE(StoredParents().contains(S("About < Commands")));
    // The move is in the database: a fresh read finds it there.
    ASSERT_TRUE(core.CloseSrcFolder(false));
    core.HandleOpenFile(first, false);
    EXPECT_EQ(core.GetRefFromID(100006)->parent, 100004);
}

TEST_F(ProjectCoreTest, PasteNeedsACutOfItsOwnAndASelection)
{
    OpenFirst();
    ExpandAllRows();
    // A cut the tree never made is no paste.
    view.clipboard = 100006;
    Select(100004);
    core.HandlePaste();
    EXPECT_EQ(core.GetRefFromID(100006)->parent, 1);

    list.SetListIndex(-1);
    core.HandlePaste();
    EXPECT_EQ(prompts.alerts, QStringList({ S("Select a location to paste to.") }));
}

TEST_F(ProjectCoreTest, ConvertTurnsAPageIntoAChapterAndBack)
{
    OpenFirst();
    ExpandAllRows();
    Select(100006);
    core.ConvertSelected(true);
    EXPECT_TRUE(core.GetRefFromID(100006)->directory);
    EXPECT_TRUE(list.RowIsFolder(Row(100006)));

    Select(100006);
    core.ConvertSelected(false);
    EXPECT_FALSE(core.GetRefFromID(100006)->directory);
    FolderRef stored(context, 100006);
    EXPECT_FALSE(stored.directory);
}

TEST_F(ProjectCoreTest, DeletingAChapterTakesItsPagesLinksAnchorsAndFiles)
{
    struct Case {
        const char* name;
        bool confirm;
        bool trash;
    };
    const Case cases[] = { { "kept", false, false }, { "rows only", true, false }, { "rows and files", true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString book = MakeBook(S(c.name));
        core.HandleOpenFile(book, false);
        ASSERT_TRUE(core.HasBook());
        Database* db = core.CurrentBook()->DB();
        ASSERT_TRUE(db->SQLExecute(S("INSERT INTO LinksTable (PageID) VALUES (100005)")));
        ASSERT_TRUE(db->SQLExecute(S("INSERT INTO AnchorsTable (PageID) VALUES (100005)")));
        ExpandAllRows();
        auto* editor = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100005), nullptr));
        ASSERT_NE(editor, nullptr);
        prompts.queuedConfirms = { c.confirm, c.trash };
        log.clear();

        core.DeletePage(Row(100003));

        const bool gone = c.confirm;
        EXPECT_EQ(Row(100003) < 0, gone);
        EXPECT_EQ(Row(100004) < 0, gone);
        EXPECT_EQ(CountRows(S("LinksTable"), 100005), gone ? 0 : 1);
        EXPECT_EQ(CountRows(S("AnchorsTable"), 100005), gone ? 0 : 1);
        EXPECT_EQ(log.contains(S("close editor 100005")), gone);
        EXPECT_EQ(QFileInfo::exists(SourceFile(100005)), !c.trash);
        EXPECT_EQ(QFileInfo::exists(SourceFile(100004)), !c.trash);
        EXPECT_TRUE(QFileInfo::exists(SourceFile(100006)));
        if (gone) {
            EXPECT_EQ(list.ListIndex(), 0);
        }
        editors.editors.clear();
        ASSERT_TRUE(core.CloseSrcFolder(false));
    }
}

TEST_F(ProjectCoreTest, DeletingIsRefusedForTheIndexAndWhileAnEditorStaysOpen)
{
    OpenFirst();
    ExpandAllRows();
    list.SetListIndex(0);
    core.DeleteSelected();
    EXPECT_EQ(prompts.alerts, QStringList({ S("The index page cannot be deleted.") }));

    auto* editor = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100006), nullptr));
    editor->refuseClose = true;
    core.DeletePage(Row(100006));
    EXPECT_GE(Row(100006), 0);
    FolderRef stored(context, 100006);
    EXPECT_EQ(stored.name, S("About"));
    editor->refuseClose = false;
}

TEST_F(ProjectCoreTest, CheckMarksAreSavedAndClearedTogether)
{
    OpenFirst();
    ExpandAllRows();
    EXPECT_FALSE(core.HandleCellClicked(Row(100002), 0, true));
    EXPECT_TRUE(core.HandleCellClicked(Row(100002), 2, true));
    EXPECT_TRUE(core.HandleCellClicked(Row(100006), 2, true));
    EXPECT_TRUE(core.GetRefFromID(100002)->checked);
    EXPECT_TRUE(list.CellCheck(Row(100006), 2));
    EXPECT_FALSE(view.modified);
    EXPECT_TRUE(FolderRef(context, 100002).checked);

    core.ClearAllChecks();

    EXPECT_FALSE(core.GetRefFromID(100002)->checked);
    EXPECT_FALSE(list.CellCheck(Row(100006), 2));
    EXPECT_FALSE(FolderRef(context, 100006).checked);
}

TEST_F(ProjectCoreTest, ASavedTreeStampsTheBooksLastUpdate)
{
    OpenFirst();
    Database* db = core.CurrentBook()->DB();
    ASSERT_TRUE(db->SQLExecute(S("DELETE FROM FileInfoTable")));
    ASSERT_TRUE(db->SQLExecute(S("INSERT INTO FileInfoTable (Version, LastUpdate) VALUES (1, '2000-01-01 00:00:00')")));

    const auto stamp = [db] {
        const auto rows = db->SQLSelect(S("SELECT LastUpdate FROM FileInfoTable"));
        return rows != nullptr && !rows->AtEnd() ? rows->TextField(1) : QString();
    };

    // A book without changes is not stamped: closing it unchanged leaves its file as it was.
    ASSERT_TRUE(core.SaveFolder());
    EXPECT_EQ(stamp(), S("2000-01-01 00:00:00"));

    ASSERT_TRUE(core.HandleCellClicked(Row(100006), 2, true));
    EXPECT_FALSE(core.DirtyFile());
    EXPECT_NE(stamp(), S("2000-01-01 00:00:00"));
}

TEST_F(ProjectCoreTest, SaveAllSavesTheChangedEditorsAndTellsAFailure)
{
    OpenFirst();
    auto* changed = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100001), nullptr));
    auto* clean = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100002), nullptr));
    changed->dirty = true;

    core.SaveAll();
    EXPECT_EQ(changed->saves, 1);
    EXPECT_EQ(clean->saves, 0);
    EXPECT_TRUE(prompts.alerts.isEmpty());

    // A page that cannot be written is told once, by its editor; the tree is still saved.
    changed->dirty = true;
    changed->failSave = true;
    changed->prompts = &prompts;
    core.BookRef()->FindChildByID(100006)->checked = true;
    core.SaveAll();
    EXPECT_EQ(prompts.alerts, QStringList({ S("There was a problem saving this file.") }));
    EXPECT_TRUE(FolderRef(context, 100006).checked);
}

// --- A tree that cannot be saved ---

// The book's database refuses every write until the test lets it write again.
static void RefuseWrites(ProjectCore& core, bool refuse)
{
    ASSERT_TRUE(core.CurrentBook()->DB()->SQLExecute(refuse ? S("PRAGMA query_only = 1") : S("PRAGMA query_only = 0")));
}

TEST_F(ProjectCoreTest, AFailedTreeSaveIsToldOnceAndKeepsTheBookChanged)
{
    OpenFirst();
    RefuseWrites(core, true);

    // Two check marks: the failure is told at the first, naming the book, and not again.
    ASSERT_TRUE(core.HandleCellClicked(Row(100006), 2, true));
    ASSERT_TRUE(core.HandleCellClicked(Row(100000), 2, true));

    ASSERT_EQ(prompts.alerts.size(), 1) << prompts.alerts.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.alerts[0].contains(S("\"First\""))) << prompts.alerts[0].toStdString();
    EXPECT_TRUE(core.DirtyFile());
    EXPECT_TRUE(view.modified);

    // Once the database writes again, the next change saves both marks and clears the book.
    RefuseWrites(core, false);
    core.SetDirtyFile(true);
    EXPECT_FALSE(core.DirtyFile());
    EXPECT_FALSE(view.modified);
    EXPECT_TRUE(FolderRef(context, 100006).checked);
    EXPECT_TRUE(FolderRef(context, 100000).checked);

    // A later failure is told again.
    RefuseWrites(core, true);
    ASSERT_TRUE(core.HandleCellClicked(Row(100006), 2, false));
    EXPECT_EQ(prompts.alerts.size(), 2);
    RefuseWrites(core, false);
}

TEST_F(ProjectCoreTest, ConvertingKeepsAChangeTheTreeCouldNotSave)
{
    OpenFirst();
    RefuseWrites(core, true);
    Select(100006);

    core.ConvertSelected(true);

    // The tree is not read back from the database, which would drop the change.
    EXPECT_TRUE(core.GetRefFromID(100006)->directory);
    EXPECT_TRUE(core.DirtyFile());
    EXPECT_EQ(prompts.alerts.size(), 1);
    RefuseWrites(core, false);
    ASSERT_TRUE(core.SaveFolder());
    EXPECT_TRUE(FolderRef(context, 100006).directory);
}

// Closing or switching a book whose tree could not be saved asks before the changes go.
TEST_F(ProjectCoreTest, ClosingOrSwitchingAnUnsavedTreeAsksFirst)
{
    struct Case {
        const char* name;
        int action; // 0 switch to the first book, 1 close the selected book
        bool answer;
        const char* titleAfter; // the selected book's title afterwards, null for none
    };
    const Case cases[] = {
        { "switch, kept", 0, false, "Second" },
        { "switch, dropped", 0, true, "First" },
        { "close, kept", 1, false, "Second" },
        { "close, dropped", 1, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.rows.clear();
        view.selected = view.last = -1;
        core.HandleOpenFile(first, false);
        core.HandleOpenFile(second, false);
        ASSERT_EQ(core.CurrentBook()->Title(), S("Second"));
        RefuseWrites(core, true);
        ASSERT_TRUE(core.HandleCellClicked(Row(100006), 2, true));
        prompts.questions.clear();
        prompts.queuedConfirms = { c.answer };

        if (c.action == 0)
            view.SelectBook(0);
        else
            core.CloseSelectedBook();

        ASSERT_EQ(prompts.questions.size(), 1);
        EXPECT_TRUE(prompts.questions[0].contains(S("\"Second\""))) << prompts.questions[0].toStdString();
        if (c.titleAfter == nullptr) {
            EXPECT_FALSE(core.HasBook());
            continue;
        }
        ASSERT_TRUE(core.CurrentBook());
        EXPECT_EQ(core.CurrentBook()->Title(), S(c.titleAfter));
        EXPECT_EQ(core.DirtyFile(), !c.answer);
        if (!c.answer) {
            // The change is still there, and is stored once the database writes again.
            EXPECT_TRUE(core.GetRefFromID(100006)->checked);
            RefuseWrites(core, false);
            ASSERT_TRUE(core.SaveFolder());
            EXPECT_TRUE(FolderRef(context, 100006).checked);
            ASSERT_TRUE(core.HandleCellClicked(Row(100006), 2, false));
        }
    }
}

TEST_F(ProjectCoreTest, WhileABuildRunsSaveAllAndSaveSettingsAsWriteNothing)
{
    OpenFirst();
    auto* changed = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100001), nullptr));
    changed->dirty = true;
    view.building = true;
    const int beeps = prompts.beeps;

    core.SaveAll();
    core.HandleSaveSettingsAs();

    EXPECT_EQ(changed->saves, 0);
    EXPECT_TRUE(changed->IsDirty());
    EXPECT_EQ(prompts.beeps, beeps + 2);
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_TRUE(prompts.saveDialogs.isEmpty());
}

TEST_F(ProjectCoreTest, FindInListOpensTheChaptersAboveAPage)
{
    OpenFirst();
    ASSERT_EQ(Row(100005), -1);

    core.FindInList(core.GetRefFromID(100005), false);

    ASSERT_GE(Row(100005), 0);
    EXPECT_EQ(list.ListIndex(), Row(100005));
    EXPECT_EQ(Lines(log), Lines({ S("front") }));

    core.FindInList(core.GetRefFromID(1), false);
    EXPECT_EQ(list.ListIndex(), 0);
    core.FindInList(nullptr, false);
    EXPECT_EQ(prompts.beeps, 1);
}

TEST_F(ProjectCoreTest, TheArrowFollowsTheRows)
{
    OpenFirst();
    EXPECT_FALSE(view.arrowOpen);
    core.ExpandAll(true);
    EXPECT_TRUE(view.arrowOpen);
    EXPECT_GE(Row(100005), 0);
    core.ExpandAll(false);
    EXPECT_FALSE(view.arrowOpen);
    EXPECT_EQ(Row(100001), -1);

    // Nothing walks the rows while a build runs.
    view.building = true;
    core.ExpandKey(true);
    EXPECT_EQ(Row(100001), -1);
}

TEST_F(ProjectCoreTest, BusyWorkLocksTheTree)
{
    OpenFirst();
    ExpandAllRows();
    Select(100006);
    {
        const BusyScope busy;
        EXPECT_TRUE(core.TreeLocked());
        core.CutSelected();
        core.DeletePage(Row(100006));
        EXPECT_TRUE(core.HandleCellClicked(Row(100006), 2, true));
    }
    EXPECT_GE(Row(100006), 0);
    EXPECT_FALSE(core.GetRefFromID(100006)->checked);
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(ProjectCoreTest, TheContextualMenuFollowsTheSelectedRow)
{
    OpenFirst();
    ExpandAllRows();
    const auto captions = [this] {
        QStringList names;
        for (const auto& [caption, enabled] : core.ContextualMenu())
            names.append(enabled ? caption : caption + S(" (off)"));
        return names;
    };
    Select(100006);
    EXPECT_EQ(captions(),
        QStringList({ S("New Page"), S("New Chapter"), S("Delete Item"), S("Rename item"), S("-"),
            S("Convert to chapter"), S("-"), S("Show HTML preview"), S("Clear all checks") }));
    Select(100000);
    EXPECT_FALSE(captions().join(u',').contains(S("Convert")));
    view.building = true;
    EXPECT_EQ(captions().first(), S("New Page (off)"));
    EXPECT_TRUE(captions().contains(S("Show HTML preview")));

    EXPECT_FALSE(core.HandleContextualMenuAction(S("Unknown")));
    EXPECT_TRUE(core.HandleContextualMenuAction(S("show html preview")));
    EXPECT_EQ(prompts.beeps, 1);
}

// The application's preview, as the tree's preview commands reach it.
class FakePreview final : public PagePreviewHost {
public:
    void ShowHTMLPreview(const FolderRefPtr& node, bool force) override
    {
        shown.append(node->id);
        forced = forced || force;
    }
    QList<qint32> shown;
    bool forced = false;
};

TEST_F(ProjectCoreTest, APreviewSavesTheOpenEditorAsAskedThenShowsThePage)
{
    FakePreview preview;
    core.SetPreviewHost(&preview);
    OpenFirst();
    ExpandAllRows();
    Preferences::SetBooleanValue(S("autosaveforpreview"), false);
    auto* editor = static_cast<FakeEditor*>(editors.OpenPage(core.GetRefFromID(100001), nullptr));
    editor->prompts = &prompts;

    // No row: nothing at all.
    core.ShowHTMLPreviewOfListSelection(-1);
    EXPECT_EQ(prompts.beeps, 0);
    EXPECT_TRUE(preview.shown.isEmpty());

    struct Case {
        const char* name;
        bool autosave;
        bool answer;
        bool failSave;
        int questions;
        int saves;
        bool shown;
    };
    const Case cases[] = {
        { "No leaves the page unsaved and shows nothing", false, false, false, 1, 0, false },
        { "Yes saves, then shows", false, true, false, 1, 1, true },
        { "the preference saves without asking", true, true, false, 0, 1, true },
        { "a failed save is told by the editor and shows nothing", true, true, true, 0, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::SetBooleanValue(S("autosaveforpreview"), c.autosave);
        editor->dirty = true;
        editor->failSave = c.failSave;
        editor->saves = 0;
        preview.shown.clear();
        prompts.questions.clear();
        prompts.alerts.clear();
        prompts.queuedConfirms = { c.answer };
        core.ShowHTMLPreviewOfListSelection(Row(100001));
        EXPECT_EQ(prompts.questions.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(prompts.questions.first(), S("Save changes?"));
        }
        EXPECT_EQ(editor->saves, c.saves);
        EXPECT_EQ(preview.shown, c.shown ? QList<qint32> { 100001 } : QList<qint32> {});
        EXPECT_EQ(prompts.alerts.size(), c.failSave ? 1 : 0) << "a failure is told once";
    }
    prompts.queuedConfirms.clear();
    EXPECT_FALSE(preview.forced) << "the tree's preview renders only stale pages";

    // A clean page, and a page with no editor, are shown without a question; one whose file is
    // gone beeps.
    editor->dirty = false;
    preview.shown.clear();
    prompts.questions.clear();
    core.ShowHTMLPreviewOfListSelection(Row(100001));
    core.ShowHTMLPreviewOfListSelection(Row(100002));
    EXPECT_EQ(preview.shown, QList<qint32>({ 100001, 100002 }));
    EXPECT_TRUE(prompts.questions.isEmpty());
    ASSERT_TRUE(QFile::remove(SourceFile(100002)));
    core.ShowHTMLPreviewOfListSelection(Row(100002));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(preview.shown.size(), 2);

    // The contextual menu's command previews the selected row.
    Select(100001);
    EXPECT_TRUE(core.HandleContextualMenuAction(S("Show HTML Preview")));
    EXPECT_EQ(preview.shown.size(), 3);
}

// --- The page font check ---

// Opening a page from the list compares the font its file stores with the base font, ignoring
// case. When they differ the writer is told once, the page's editor closes (also one that was
// open already), and every page of the book is rewritten, so that the next opening passes.
TEST_F(ProjectCoreTest, OpeningAPageInAnotherFontUpdatesTheWholeBook)
{
    OpenFirst();
    const QString notice = S("Quillory needs to update font attributes stored on each Help book page. This may take "
                             "a moment.");
    const struct {
        const char* what;
        const char* stored;
        const char* base;
        bool alreadyOpen;
        bool building;
        const char* button; // the Edit button, else a double click
        bool updates;
    } cases[] = {
        { "another font", "Helvetica", "Lucida Grande", false, false, nullptr, true },
        { "another font, Edit", "Helvetica", "Lucida Grande", false, false, "Edit", true },
        { "an open editor", "Helvetica", "Lucida Grande", true, false, nullptr, true },
        { "letter case only", "LUCIDA GRANDE", "Lucida Grande", false, false, nullptr, false },
        { "no stored font", "", "Lucida Grande", false, false, nullptr, false },
        { "no base font yet", "Helvetica", "", false, false, "Edit", false },
        { "while a build runs", "Helvetica", "Lucida Grande", false, true, nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const qint32 id : { 1, 100001, 100006 }) {
            const auto doc = PageDocument::NewPageDocument(S(c.stored), QString::number(id), 0);
            ASSERT_TRUE(PageDocument::Write(SourceFile(id), doc.get()));
        }
        context.baseFont = S(c.base);
        view.building = c.building;
        editors.editors.clear();
        if (c.alreadyOpen)
            editors.OpenPage(core.GetRefFromID(100001), nullptr);
        ExpandAllRows();
        ASSERT_NO_FATAL_FAILURE(Select(100001));
        log.clear();
        prompts.alerts.clear();
        prompts.alertBeeps.clear();

        if (c.button != nullptr)
            core.HandleTextBtnAction(S(c.button));
        else
            core.OpenSelectedPage();

        QStringList expected;
        if (!c.alreadyOpen)
            expected.append(S("open editor 100001"));
        expected.append(S("show editor 100001"));
        if (c.updates)
            expected.append({ S("close editor 100001"), S("update fonts from 1") });
        EXPECT_EQ(Lines(log), Lines(expected));
        if (c.updates) {
            EXPECT_EQ(prompts.alerts, QStringList { notice });
            EXPECT_EQ(prompts.alertBeeps, QList<bool> { true });
            for (const qint32 id : { 1, 100001, 100006 })
                EXPECT_EQ(PageFiles::GetPageRootAttribute(SourceFile(id), S("textfont")), S(c.base)) << id;

            // Opened again, the page passes.
            log.clear();
            core.OpenSelectedPage();
            EXPECT_EQ(Lines(log), Lines({ S("open editor 100001"), S("show editor 100001") }));
            EXPECT_EQ(prompts.alerts.size(), 1);
        } else {
            EXPECT_TRUE(prompts.alerts.isEmpty()) << prompts.alerts.join(u'|').toStdString();
            EXPECT_EQ(PageFiles::GetPageRootAttribute(SourceFile(100006), S("textfont")), S(c.stored));
        }
    }
}

TEST_F(ProjectCoreTest, TheMenusReadTheCoresState)
{
    PageTreeRules::MenuInputs none = core.MenuInputs(false);
    EXPECT_FALSE(none.bookRowSelected);
    EXPECT_FALSE(none.hasBook);
    OpenFirst();
    PageTreeRules::MenuInputs in = core.MenuInputs(true);
    EXPECT_TRUE(in.booksListHasFocus);
    EXPECT_TRUE(in.bookRowSelected);
    EXPECT_TRUE(in.hasBook);
    EXPECT_TRUE(in.hasTitle);
    EXPECT_EQ(in.pageListIndex, 0);
    EXPECT_EQ(in.pageRowCount, list.ListCount());
}

} // namespace

// New asks where the settings file goes and opens the settings window on that name; Settings
// opens it on the selected book, once the editors are closed.
TEST_F(ProjectCoreTest, NewAndSettingsOpenTheSettingsWindow)
{
    OpenFirst();
    prompts.queuedSaveFiles = { dir.path() + S("/Manual.zo5i"), QString(), dir.path() + S("/.zo5i") };
    core.MakeNewSettingsBook();
    EXPECT_EQ(prompts.saveDialogs.first(), S("Create new Quillory Help book settings file|Help.zo5i"));
    // No listed book is the new one: none stays selected, also after a cancelled New.
    EXPECT_EQ(view.selected, -1);
    core.MakeNewSettingsBook();
    core.MakeNewSettingsBook();
    EXPECT_EQ(settingsWin.made, (QStringList { dir.path() + S("/Manual"), dir.path() + S("/Untitled") }));

    core.HandleOpenFile(first, false);
    core.EditSettings(2);
    EXPECT_EQ(settingsWin.edited, QStringList { first + S("@2") });
}
