// Another program changes a page file, or the index database, while the book is open: before
// writing over it, the application asks, and each answer keeps what it says.

#include "../ui/DialogTestSupport.h"
#include "FixtureBook.h"
#include "TestSupport.h"
#include "TextWinFixture.h"
#include "foundation/ForwardingPrompts.h"
#include "model/LinkRef.h"
#include "ui/DialogPrompts.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/PageListContainer.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QProcess>

#include <functional>

#include <sys/stat.h>

namespace {

using Button = qint32;

// The test's prompts, except that a question with buttons is the application's own message box.
class MessageBoxPrompts final : public ForwardingPrompts {
public:
    using ForwardingPrompts::ForwardingPrompts;
    qint32 Alert(AlertTypes type, const QString& message, const QString& explanation, const QString& action,
        const QString& cancel, const QString& alternate) override
    {
        asked.append(message);
        return dialogs.Alert(type, message, explanation, action, cancel, alternate);
    }
    QStringList asked;

private:
    DialogPrompts dialogs;
};

class ChangedOnDiskTest : public TextWinFixture {
protected:
    QString Source(const QString& name) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/") + name);
    }
    QString PageFile(qint32 id) const { return Source(QString::number(id) + QStringLiteral(".xml")); }

    // Another process: cp puts the file in place, sqlite3 runs the statement on the database.
    static void Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(10000)) << program.toStdString();
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    void Sqlite(const QString& statement) const { Run(QStringLiteral("sqlite3"), { Database(), statement }); }
    QString Database() const { return Source(QStringLiteral("Test_Book.zodb")); }
    QString Name(qint32 id) const
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
            { Database(), QStringLiteral("SELECT name FROM FolderRefs WHERE id = %1").arg(id) });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    // The page written elsewhere with the text, then copied over the page file by cp.
    void WriteElsewhere(qint32 id, const QString& text)
    {
        const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("elsewhere.xml"));
        const auto doc = PageDocument::Build(FixtureBook::PageContent(id, text,
            QStringLiteral(
                "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl;\\red0\\green0\\blue0;}"
                "\\f0\\fs24 ")
                + text + u'}'));
        ASSERT_TRUE(PageDocument::Write(elsewhere, doc.get()));
        Run(QStringLiteral("cp"), { elsewhere, PageFile(id) });
    }

    // One query through the sqlite3 program, so that the check reads what is on disk.
    QString Sql(const QString& query) const
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { Database(), query });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    // git run in the folder, under a writer's name of its own, so that no setting of the
    // machine is needed.
    static void Git(const QString& folder, const QStringList& arguments)
    {
        Run(QStringLiteral("git"),
            QStringList { QStringLiteral("-C"), folder, QStringLiteral("-c"), QStringLiteral("user.name=Writer"),
                QStringLiteral("-c"), QStringLiteral("user.email=writer@example.org") }
                + arguments);
    }
    QString BookFolder() const { return QDir(dir.path()).filePath(QStringLiteral("Test Book")); }
    QString Colleague() const { return QDir(dir.path()).filePath(QStringLiteral("colleague")); }

    // The book in git, and a colleague's clone beside it that runs the statement on its own
    // copy of the index database and commits it on the branch "theirs".
    void ColleagueCommits(const QString& statement)
    {
        Git(BookFolder(),
            { QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main") });
        Git(BookFolder(), { QStringLiteral("add"), QStringLiteral("-A") });
        Git(BookFolder(),
            { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("book") });
        Run(QStringLiteral("git"), { QStringLiteral("clone"), QStringLiteral("-q"), BookFolder(), Colleague() });
        Run(QStringLiteral("sqlite3"),
            { QDir(Colleague()).filePath(QStringLiteral("source/Test_Book.zodb")), statement });
        Git(Colleague(),
            { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-am"), QStringLiteral("theirs") });
        Git(BookFolder(),
            { QStringLiteral("fetch"), QStringLiteral("-q"), Colleague(), QStringLiteral("main:theirs") });
    }
    // git puts another database file where the application's open one was.
    void CheckOut(const QStringList& arguments)
    {
        const auto inode = [this] {
            struct stat st { };
            return ::stat(QFile::encodeName(Database()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t before = inode();
        Git(BookFolder(), arguments);
        ASSERT_NE(inode(), before) << "git wrote the database file in place";
    }

    // The editor's text with a link to "Setup" on its word "Setup".
    static void TypeLink(TextWin* editor, const QString& text)
    {
        EditorTextArea& area = editor->Core().context.area;
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), text);
        const int at = int(area.Text().indexOf(QStringLiteral("Setup")));
        area.Select(at, 5);
        area.SetSelTextColor(LinkRuns::kLinkColor);
        area.SetSelBold(true);
        area.SetSelUnderline(true);
        editor->Core().state.PageLinks->SetValue(QStringLiteral("Setup"),
            LinkRef(QStringLiteral("100002"), QStringLiteral("Setup"), at, 5, QStringLiteral("steps"), false));
        editor->Core().links.ParseFieldForLinks(0);
    }

    QStringList AlertsWith(const QString& part) const { return appPrompts.alerts.filter(part); }

    static void Save(TextWin* editor)
    {
        WindowMenuBar::Of(editor)->Refresh();
        WindowMenuBar::Of(editor)->Action(MenuCommands::kFileSave)->trigger();
    }
};

TEST_F(ChangedOnDiskTest, APageFileChangedElsewhereIsAskedAboutBeforeTheSave)
{
    const struct {
        Button answer;
        bool fileKeepsTheirs;
        bool editorShowsTheirs;
        bool editorStaysChanged;
    } cases[] = {
        { UserPrompts::kActionButton, true, false, true }, // Don't Save
        { UserPrompts::kCancelButton, true, true, false }, // Reload
        { UserPrompts::kAlternateButton, false, false, false }, // Overwrite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TextWin* editor = OpenFromTree(100002);
        ASSERT_NE(editor, nullptr);
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), QStringLiteral("Mine"));
        const QString outside = QStringLiteral("Theirs") + QString::number(c.answer);
        WriteElsewhere(100002, outside);
        const QByteArray theirs = TestSupport::ReadFile(PageFile(100002));

        appPrompts.buttonAlerts.clear();
        appPrompts.queuedButtons = { c.answer };
        Save(editor);
        ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
        EXPECT_TRUE(appPrompts.buttonAlerts[0].message.contains(QStringLiteral("\"Setup\"")))
            << appPrompts.buttonAlerts[0].message.toStdString();
        EXPECT_EQ(appPrompts.buttonAlerts[0].captions,
            (QStringList { QStringLiteral("Don't Save"), QStringLiteral("Reload"), QStringLiteral("Overwrite") }));

        const QByteArray file = TestSupport::ReadFile(PageFile(100002));
        EXPECT_EQ(file == theirs, c.fileKeepsTheirs);
        EXPECT_EQ(file.contains("Mine"), !c.fileKeepsTheirs);
        const QString text = editor->Core().context.area.Text();
        EXPECT_EQ(text.contains(outside), c.editorShowsTheirs) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Mine")), !c.editorShowsTheirs) << text.toStdString();
        EXPECT_EQ(editor->IsDirty(), c.editorStaysChanged);

        // What is on disk now is what the editor last read or wrote: a save asks nothing more,
        // except after Don't Save, where the file is still the other program's.
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), QStringLiteral("!"));
        appPrompts.queuedButtons = { UserPrompts::kAlternateButton };
        Save(editor);
        EXPECT_EQ(appPrompts.buttonAlerts.size(), c.answer == UserPrompts::kActionButton ? 2 : 1);
        EXPECT_FALSE(editor->IsDirty());
        editor->IsDirty(false);
        CloseEditor(editor, 100002);
    }
}

// The colleague's page file copied in by cp, then Return in the real question: nothing is
// written, the editor keeps its text unsaved, and the question says whose text each answer keeps.
TEST_F(ChangedOnDiskTest, ReturnInThePageFileQuestionLosesNeitherText)
{
    MessageBoxPrompts prompts(appPrompts);
    StopApp();
    AppOptions options = NoInstance();
    options.prompts = &prompts;
    StartApp({ book }, options);
    ASSERT_TRUE(Main().HasBook());
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    editor->ef()->setFocus();
    QTest::keyClicks(editor->ef(), QStringLiteral("Mine"));
    WriteElsewhere(100002, QStringLiteral("Theirs"));
    const QByteArray theirs = TestSupport::ReadFile(PageFile(100002));

    QString defaultButton;
    QString explanation;
    DialogTestSupport::WhenShown<QMessageBox>([&](QMessageBox* box) {
        defaultButton = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
        explanation = box->informativeText();
        QTest::keyClick(DialogTestSupport::KeyTarget(box), Qt::Key_Return);
    });
    Save(editor);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].contains(QStringLiteral("was changed by another program")));
    EXPECT_EQ(defaultButton, QStringLiteral("Don't Save"));
    for (const char* told : { "Don't Save keeps", "Reload", "Overwrite", "other program's" })
        EXPECT_TRUE(explanation.contains(QString::fromUtf8(told))) << told << ": " << explanation.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(PageFile(100002)), theirs);
    EXPECT_TRUE(editor->Core().context.area.Text().contains(QStringLiteral("Mine")));
    EXPECT_TRUE(editor->IsDirty());
    editor->IsDirty(false);
    CloseEditor(editor, 100002);
    // The fixture ends the application it started, with its own prompts.
    StopApp();
    StartApp({ book });
}

// Chapter "Reference" renamed by sqlite3 while the book is open, then this window saves a page,
// renames another chapter or deletes another page: none of these rows was changed by both, so
// nothing is asked, the other program's name stays, and the tree shows it.
TEST_F(ChangedOnDiskTest, AnotherProgramsChangeOfOtherRowsIsTakenInWithoutAQuestion)
{
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<void()> check;
    } cases[] = {
        { "a page save",
            [this] {
                TextWin* editor = OpenFromTree(100002);
                ASSERT_NE(editor, nullptr);
                editor->ef()->setFocus();
                QTest::keyClicks(editor->ef(), QStringLiteral("Mine"));
                Save(editor);
                EXPECT_FALSE(editor->IsDirty());
                CloseEditor(editor, 100002);
            },
            [this] { EXPECT_TRUE(TestSupport::ReadFile(PageFile(100002)).contains("Mine")); } },
        { "a rename",
            [this] {
                appPrompts.queuedTexts = { QStringLiteral("Inside") };
                Main().FindInList(Main().GetRefFromID(100000), false);
                Main().PageCont()->RenameBtn()->click();
            },
            [this] {
                EXPECT_EQ(Name(100000), QStringLiteral("Inside"));
                EXPECT_EQ(Main().GetRefFromID(100000)->name, QStringLiteral("Inside"));
            } },
        { "a deletion",
            [this] {
                appPrompts.queuedConfirms = { true, false };
                Main().FindInList(Main().GetRefFromID(100006), false);
                Main().PageCont()->DeleteBtn()->click();
            },
            [this] {
                EXPECT_EQ(Name(100006), QString());
                EXPECT_EQ(Main().GetRefFromID(100006), nullptr);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'Outside' WHERE id = 100003"));
        appPrompts.buttonAlerts.clear();
        appPrompts.alerts.clear();
        c.act();
        EXPECT_TRUE(appPrompts.buttonAlerts.isEmpty()) << appPrompts.buttonAlerts.value(0).message.toStdString();
        EXPECT_EQ(appPrompts.alerts, QStringList {});
        EXPECT_EQ(Name(100003), QStringLiteral("Outside"));
        ASSERT_NE(Main().GetRefFromID(100003), nullptr);
        EXPECT_EQ(Main().GetRefFromID(100003)->name, QStringLiteral("Outside"));
        c.check();

        // Put back for the next case, and read again as the application reads the book.
        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'Reference' WHERE id = 100003; "
                              "UPDATE FolderRefs SET name = 'Getting Started' WHERE id = 100000"));
        StopApp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
    }
}

// sqlite3 renames "About" and "Reference" while this window turns "About" into a chapter: only
// "About" was changed by both and is asked about; the answer that loses nothing comes first, and
// no answer writes back "Reference".
TEST_F(ChangedOnDiskTest, ARowChangedHereAndElsewhereIsAskedAboutWithTheSafeAnswerFirst)
{
    const struct {
        Button answer;
        const char* nameAfter;
        const char* directoryAfter;
        const char* shownName;
        bool shownAsChapter;
        bool staysChanged;
    } cases[] = {
        { UserPrompts::kActionButton, "Outside", "0", "About", true, true }, // Don't Save
        { UserPrompts::kCancelButton, "Outside", "0", "Outside", false, false }, // Reload
        { UserPrompts::kAlternateButton, "About", "1", "About", true, false }, // Overwrite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'Outside' WHERE id = 100006; "
                              "UPDATE FolderRefs SET name = 'Elsewhere' WHERE id = 100003"));
        appPrompts.buttonAlerts.clear();
        appPrompts.queuedButtons = { c.answer };
        Main().FindInList(Main().GetRefFromID(100006), false);
        ASSERT_TRUE(Main().HandleContextualMenuAction(QStringLiteral("Convert to chapter")));
        ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
        EXPECT_EQ(appPrompts.buttonAlerts[0].captions,
            (QStringList { QStringLiteral("Don't Save"), QStringLiteral("Reload"), QStringLiteral("Overwrite") }));
        EXPECT_TRUE(appPrompts.buttonAlerts[0].explanation.contains(QStringLiteral("\"About\"")))
            << appPrompts.buttonAlerts[0].explanation.toStdString();
        EXPECT_FALSE(appPrompts.buttonAlerts[0].explanation.contains(QStringLiteral("\"Reference\"")));

        EXPECT_EQ(Name(100006), QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(Sql(QStringLiteral("SELECT directory FROM FolderRefs WHERE id = 100006")),
            QString::fromUtf8(c.directoryAfter));
        EXPECT_EQ(Name(100003), QStringLiteral("Elsewhere"));
        const FolderRefPtr about = Main().GetRefFromID(100006);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->name, QString::fromUtf8(c.shownName));
        EXPECT_EQ(about->directory, c.shownAsChapter);
        EXPECT_EQ(Main().DirtyFile(), c.staysChanged);

        // A page saved now writes its page and asks nothing about the other page's row.
        appPrompts.buttonAlerts.clear();
        TextWin* editor = OpenFromTree(100002);
        ASSERT_NE(editor, nullptr);
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), QStringLiteral("Mine"));
        Save(editor);
        EXPECT_FALSE(editor->IsDirty());
        EXPECT_TRUE(TestSupport::ReadFile(PageFile(100002)).contains("Mine"));
        EXPECT_TRUE(appPrompts.buttonAlerts.isEmpty()) << appPrompts.buttonAlerts.value(0).message.toStdString();
        EXPECT_EQ(Name(100006), QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(Main().DirtyFile(), c.staysChanged);
        CloseEditor(editor, 100002);

        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'About', directory = 0 WHERE id = 100006; "
                              "UPDATE FolderRefs SET name = 'Reference' WHERE id = 100003"));
        StopApp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
    }
}

// The writer saved a page with a link and committed; the colleague's branch renames "About"
// and holds a link row of another page under the same row id. A checkout of that branch puts
// its database file in place while the editor is open: the next page save reads the book again
// first, keeps the colleague's rows, and writes the page's link into the file now on disk.
TEST_F(ChangedOnDiskTest, AnIndexDatabaseReplacedByACheckoutIsReadAgainBeforeThePageIsSaved)
{
    ColleagueCommits(QStringLiteral("UPDATE FolderRefs SET name = 'Theirs' WHERE id = 100006; "
                                    "INSERT INTO LinksTable(PageID, LinkID, LinkText, start, length) "
                                    "VALUES(100005, '100006', 'About', 0, 5)"));
    TextWin* editor = OpenFromTree(100001);
    ASSERT_NE(editor, nullptr);
    TypeLink(editor, QStringLiteral("See Setup here"));
    Save(editor);
    ASSERT_FALSE(editor->IsDirty());
    ASSERT_EQ(Sql(QStringLiteral("SELECT id FROM LinksTable WHERE PageID = 100001")), QStringLiteral("1"));
    Git(BookFolder(),
        { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-am"), QStringLiteral("mine") });
    CheckOut({ QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("theirs") });

    appPrompts.alerts.clear();
    appPrompts.buttonAlerts.clear();
    appPrompts.queuedButtons = { UserPrompts::kAlternateButton };
    editor->ef()->setFocus();
    QTest::keyClick(editor->ef(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor->ef(), QStringLiteral("!"));
    Save(editor);
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_EQ(AlertsWith(QStringLiteral("was replaced on disk by another program")).size(), 1)
        << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(AlertsWith(QStringLiteral("readonly")), QStringList {});
    EXPECT_EQ(AlertsWith(QStringLiteral("Error saving")), QStringList {});
    // The checkout also put back the page file: that is asked about as ever, and Overwrite writes
    // over it.
    ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
    EXPECT_TRUE(appPrompts.buttonAlerts[0].message.startsWith(QStringLiteral("The file of the page \"Install\"")));
    // The colleague's rows stay as they made them; the page's link is in the file on disk.
    EXPECT_EQ(Sql(QStringLiteral("SELECT PageID || ' ' || LinkText FROM LinksTable WHERE id = 1")),
        QStringLiteral("100005 About"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT LinkID || ' ' || Anchor FROM LinksTable WHERE PageID = 100001 AND "
                                 "LinkText = 'Setup'")),
        QStringLiteral("100002 steps"));
    EXPECT_EQ(Name(100006), QStringLiteral("Theirs"));
    EXPECT_EQ(Main().GetRefFromID(100006)->name, QStringLiteral("Theirs"));

    // A change of the tree goes into the same file, and the reopened book has it all.
    appPrompts.queuedTexts = { QStringLiteral("Inside") };
    Main().FindInList(Main().GetRefFromID(100000), false);
    Main().PageCont()->RenameBtn()->click();
    EXPECT_EQ(Name(100000), QStringLiteral("Inside"));
    EXPECT_EQ(Name(100006), QStringLiteral("Theirs"));
    editor->IsDirty(false);
    CloseEditor(editor, 100001);
    StopApp();
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    TextWin* again = OpenFromTree(100001);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->Core().state.PageLinks.has_value());
    EXPECT_TRUE(again->Core().state.PageLinks->HasKey(QStringLiteral("Setup")));
}

// The same replacement met first by a change of the tree: the rename goes into the pulled file
// and the colleague's rename stays.
TEST_F(ChangedOnDiskTest, AnIndexDatabaseReplacedByAPullIsReadAgainBeforeTheTreeIsWritten)
{
    ColleagueCommits(QStringLiteral("UPDATE FolderRefs SET name = 'Theirs' WHERE id = 100006"));
    CheckOut({ QStringLiteral("pull"), QStringLiteral("-q"), QStringLiteral("--ff-only"), Colleague(),
        QStringLiteral("main") });
    appPrompts.alerts.clear();
    appPrompts.queuedTexts = { QStringLiteral("Inside") };
    Main().FindInList(Main().GetRefFromID(100000), false);
    Main().PageCont()->RenameBtn()->click();
    EXPECT_EQ(AlertsWith(QStringLiteral("was replaced on disk by another program")).size(), 1)
        << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_EQ(AlertsWith(QStringLiteral("There was a problem")), QStringList {});
    EXPECT_EQ(Name(100000), QStringLiteral("Inside"));
    EXPECT_EQ(Name(100006), QStringLiteral("Theirs"));
    EXPECT_EQ(Main().GetRefFromID(100006)->name, QStringLiteral("Theirs"));
    EXPECT_EQ(Main().GetRefFromID(100000)->name, QStringLiteral("Inside"));
}

// Replaced while nothing is being saved: the window that comes to the front (here a page
// editor opening) has the book read again, and the tree shows the colleague's name at once.
TEST_F(ChangedOnDiskTest, AnIndexDatabaseReplacedByAPullIsReadAgainWhenAWindowComesToTheFront)
{
    ColleagueCommits(QStringLiteral("UPDATE FolderRefs SET name = 'Theirs' WHERE id = 100006"));
    CheckOut({ QStringLiteral("pull"), QStringLiteral("-q"), QStringLiteral("--ff-only"), Colleague(),
        QStringLiteral("main") });
    appPrompts.alerts.clear();
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    QTRY_COMPARE(Main().GetRefFromID(100006)->name, QStringLiteral("Theirs"));
    EXPECT_EQ(AlertsWith(QStringLiteral("was replaced on disk by another program")).size(), 1)
        << appPrompts.alerts.join(u'|').toStdString();
    CloseEditor(editor, 100002);
}

// Read again as the window comes to the front, the tree keeps the writer's place: the chosen page
// and the open chapters, found by their nodes.
TEST_F(ChangedOnDiskTest, AReplacedIndexDatabaseReadAgainKeepsTheChosenPage)
{
    HierList& list = *Main().PageList();
    const int chosen = list.FindRowByID(100006);
    ASSERT_GE(chosen, 0);
    list.SetListIndex(chosen);
    ColleagueCommits(QStringLiteral("UPDATE FolderRefs SET name = 'Theirs' WHERE id = 100006"));
    CheckOut({ QStringLiteral("pull"), QStringLiteral("-q"), QStringLiteral("--ff-only"), Colleague(),
        QStringLiteral("main") });
    appPrompts.alerts.clear();
    Main().Core().CheckBookOnDisk();
    QTRY_COMPARE(Main().GetRefFromID(100006)->name, QStringLiteral("Theirs"));
    ASSERT_GE(list.ListIndex(), 0);
    EXPECT_EQ(list.RowTag(list.ListIndex())->id, 100006);
    // The tree shows it chosen, as the writer left it.
    const QModelIndexList shown = Main().PageCont()->view()->selectionModel()->selectedRows();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().row(), list.ListIndex());
}

} // namespace
