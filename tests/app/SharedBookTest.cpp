// Writers who share one book: clones of a git remote that both add a page of the same number,
// and two Quillory processes on one book. Neither loses the other's work.

#include "TestSupport.h"
#include "TextWinFixture.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/PageListContainer.h"

#include <QAction>
#include <QProcess>

#include <cstdio>

namespace {

const char kSecondRename[] = "QUILLORY_SECOND_PROCESS_RENAME";
const char kSecondBook[] = "QUILLORY_SECOND_PROCESS_BOOK";
const QByteArray kSecondRenamed = "chapter renamed by the second process";

class SharedBookTest : public TextWinFixture {
protected:
    QString Source(const QString& name) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/") + name);
    }
    QString PageFile(qint32 id) const { return Source(QString::number(id) + QStringLiteral(".xml")); }
    QString BookFolder() const { return QDir(dir.path()).filePath(QStringLiteral("Test Book")); }
    QString Remote() const { return QDir(dir.path()).filePath(QStringLiteral("remote.git")); }
    QString Alice() const { return QDir(dir.path()).filePath(QStringLiteral("alice")); }

    // The exit code of a program run to its end; its output goes to output.
    static int Exec(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        if (output != nullptr)
            *output = process.readAll();
        return process.exitCode();
    }
    static void Run(const QString& program, const QStringList& arguments)
    {
        QByteArray output;
        ASSERT_EQ(Exec(program, arguments, &output), 0) << program.toStdString() << ": " << output.toStdString();
    }
    // git in the folder under a writer's own name, with no setting of the machine needed.
    static int Git(const QString& folder, const QStringList& arguments)
    {
        return Exec(QStringLiteral("git"),
            QStringList { QStringLiteral("-C"), folder, QStringLiteral("-c"), QStringLiteral("user.name=Writer"),
                QStringLiteral("-c"), QStringLiteral("user.email=writer@example.org"), QStringLiteral("-c"),
                QStringLiteral("pull.rebase=false") }
                + arguments);
    }
    static void GitOk(const QString& folder, const QStringList& arguments) { ASSERT_EQ(Git(folder, arguments), 0); }
    static QString Sql(const QString& database, const QString& query)
    {
        QByteArray output;
        EXPECT_EQ(Exec(QStringLiteral("sqlite3"), { database, query }, &output), 0) << output.toStdString();
        return QString::fromUtf8(output).trimmed();
    }
    QString Database() const { return Source(QStringLiteral("Test_Book.zodb")); }
    QString Name(qint32 id) const
    {
        return Sql(Database(), QStringLiteral("SELECT name FROM FolderRefs WHERE id = %1").arg(id));
    }

    // The book, as this window has it, pushed to a bare remote, and Alice's clone of it.
    void ShareTheBook()
    {
        Run(QStringLiteral("git"),
            { QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("--bare"), QStringLiteral("-b"),
                QStringLiteral("main"), Remote() });
        GitOk(BookFolder(),
            { QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main") });
        GitOk(BookFolder(), { QStringLiteral("add"), QStringLiteral("-A") });
        GitOk(BookFolder(),
            { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("book") });
        GitOk(BookFolder(), { QStringLiteral("remote"), QStringLiteral("add"), QStringLiteral("origin"), Remote() });
        GitOk(BookFolder(),
            { QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("main") });
        Run(QStringLiteral("git"), { QStringLiteral("clone"), QStringLiteral("-q"), Remote(), Alice() });
    }

    // Alice adds the page "Alice Setup Guide" in her clone, as a new page is numbered there: one
    // past the highest, 100007. She commits and pushes.
    void AlicePushesHerNewPage()
    {
        const QString source = QDir(Alice()).filePath(QStringLiteral("source"));
        Sql(QDir(source).filePath(QStringLiteral("Test_Book.zodb")),
            QStringLiteral("INSERT INTO FolderRefs(id, name, ParentID, sortOrder, checked, dontIndex, isIndex, "
                           "directory, lastsave) VALUES(100007, 'Alice Setup Guide', 100000, 9, 0, 0, 0, 0, '')"));
        PageFileContent content = FixtureBook::PageContent(100007, QStringLiteral("Alice text"),
            QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil Helvetica;}}"
                           "{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs24 Alice text}"));
        // Written in the book's own font, as Alice's Quillory writes it: no font update is offered.
        content.textFont.clear();
        const auto doc = PageDocument::Build(content);
        ASSERT_TRUE(PageDocument::Write(FixtureBook::PageFile(source, 100007), doc.get()));
        GitOk(Alice(), { QStringLiteral("add"), QStringLiteral("-A") });
        GitOk(
            Alice(), { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("alice") });
        GitOk(Alice(),
            { QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("main") });
    }

    // This window's writer commits, pulls, meets the conflict of the index database and of the
    // page file, and resolves it by taking Alice's side.
    void PullTakingTheirs()
    {
        GitOk(BookFolder(), { QStringLiteral("add"), QStringLiteral("-A") });
        GitOk(BookFolder(),
            { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("bob") });
        EXPECT_NE(
            Git(BookFolder(),
                { QStringLiteral("pull"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("main") }),
            0)
            << "the pull was expected to conflict";
        GitOk(BookFolder(),
            { QStringLiteral("checkout"), QStringLiteral("--theirs"), QStringLiteral("--"),
                QStringLiteral("source/Test_Book.zodb"), QStringLiteral("source/100007.xml") });
        GitOk(BookFolder(), { QStringLiteral("add"), QStringLiteral("-A") });
        GitOk(BookFolder(), { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("--no-edit") });
    }

    static void Save(TextWin* editor)
    {
        WindowMenuBar::Of(editor)->Refresh();
        WindowMenuBar::Of(editor)->Action(MenuCommands::kFileSave)->trigger();
    }

    // This window's page "Bob Intro", made in the tree and saved: page 100007 here too.
    TextWin* BobWritesHisNewPage()
    {
        Main().FindInList(Main().GetRefFromID(100000), false);
        appPrompts.queuedTexts = { QStringLiteral("Bob Intro") };
        EXPECT_TRUE(Main().HandleContextualMenuAction(QStringLiteral("New Page")));
        auto* editor = dynamic_cast<TextWin*>(Main().GetOpenTextWin(100007));
        if (editor == nullptr)
            return nullptr;
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), QStringLiteral("Bob text"));
        Save(editor);
        EXPECT_FALSE(editor->IsDirty());
        return editor;
    }

    // The project window comes to the front, from another window, as a writer clicks it.
    void BringToFront()
    {
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(other.isActiveWindow());
        Main().show();
        QApplication::setActiveWindow(&Main());
        QTRY_VERIFY(Main().isActiveWindow());
        QCoreApplication::processEvents();
    }
};

struct TakenNumberAnswer {
    const char* name;
    qint32 answer;
    // Where the editor's text is afterwards: a new page 100008, a file elsewhere, or nowhere yet.
    bool newPage;
    bool keptElsewhere;
};

void PrintTo(const TakenNumberAnswer& answer, std::ostream* out) { *out << answer.name; }

class TakenPageNumberTest : public SharedBookTest, public ::testing::WithParamInterface<TakenNumberAnswer> { };

// Bob's page and Alice's both became page 100007; Bob resolves the pull with Alice's files. His
// open editor is told, keeps his text under his page's name and never writes it into hers.
TEST_P(TakenPageNumberTest, TheEditorOfAPageWhoseNumberAnotherPageTookKeepsItsTextApart)
{
    const TakenNumberAnswer& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(ShareTheBook());
    ASSERT_NO_FATAL_FAILURE(AlicePushesHerNewPage());
    TextWin* editor = BobWritesHisNewPage();
    ASSERT_NE(editor, nullptr);
    ASSERT_NO_FATAL_FAILURE(PullTakingTheirs());
    const QByteArray hers = TestSupport::ReadFile(PageFile(100007));
    ASSERT_TRUE(hers.contains("Alice text"));

    appPrompts.alerts.clear();
    BringToFront();
    QTRY_COMPARE(Main().GetRefFromID(100007)->name, QStringLiteral("Alice Setup Guide"));
    const QStringList told = appPrompts.alerts.filter(QStringLiteral("is now the page \"Alice Setup Guide\""));
    ASSERT_EQ(told.size(), 1) << appPrompts.alerts.join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("\"Bob Intro\""))) << told[0].toStdString();
    EXPECT_FALSE(editor->windowTitle().contains(QStringLiteral("Alice"))) << editor->windowTitle().toStdString();
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("Bob Intro"))) << editor->windowTitle().toStdString();
    EXPECT_TRUE(editor->Core().context.area.Text().contains(QStringLiteral("Bob text")));
    // Its text is in no page of the book now: closing it would ask.
    EXPECT_TRUE(editor->IsDirty());
    // Alice's page opens from the tree in an editor of its own, with her text.
    EXPECT_NE(Main().GetOpenTextWin(100007), editor);
    TextWin* hersOpen = OpenFromTree(100007);
    ASSERT_NE(hersOpen, nullptr);
    EXPECT_NE(hersOpen, editor);
    EXPECT_TRUE(hersOpen->Core().context.area.Text().contains(QStringLiteral("Alice text")));
    CloseEditor(hersOpen, 100007);

    const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("Bob Intro.rtf"));
    appPrompts.buttonAlerts.clear();
    appPrompts.queuedButtons = { c.answer };
    appPrompts.queuedSaveFiles = { elsewhere };
    Save(editor);
    ASSERT_FALSE(appPrompts.buttonAlerts.isEmpty());
    EXPECT_EQ(appPrompts.buttonAlerts[0].captions,
        (QStringList {
            QStringLiteral("Save as New Page"), QStringLiteral("Cancel"), QStringLiteral("Save Elsewhere...") }));
    EXPECT_EQ(appPrompts.buttonAlerts.size(), 1) << appPrompts.buttonAlerts.last().message.toStdString();

    // Alice's page is as she pushed it, whatever the answer.
    EXPECT_EQ(TestSupport::ReadFile(PageFile(100007)), hers);
    EXPECT_EQ(Name(100007), QStringLiteral("Alice Setup Guide"));
    EXPECT_EQ(Name(100008), c.newPage ? QStringLiteral("Bob Intro") : QString());
    EXPECT_EQ(Sql(Database(), QStringLiteral("SELECT ParentID FROM FolderRefs WHERE id = 100008")),
        c.newPage ? QStringLiteral("100000") : QString());
    EXPECT_EQ(QFileInfo::exists(PageFile(100008)), c.newPage);
    if (c.newPage) {
        EXPECT_TRUE(TestSupport::ReadFile(PageFile(100008)).contains("Bob text"));
        EXPECT_FALSE(editor->IsDirty());
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("100008: Bob Intro[*]"));
        EXPECT_EQ(Main().GetOpenTextWin(100008), editor);
        QTRY_VERIFY(Main().GetRefFromID(100008) != nullptr);
        EXPECT_GE(Main().PageList()->FindRowByID(100008), 0);
    } else {
        EXPECT_TRUE(editor->IsDirty());
    }
    EXPECT_EQ(QFileInfo::exists(elsewhere), c.keptElsewhere);
    if (c.keptElsewhere) {
        EXPECT_TRUE(TestSupport::ReadFile(elsewhere).contains("Bob text"));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, TakenPageNumberTest,
    ::testing::Values(TakenNumberAnswer { "SaveAsNewPage", UserPrompts::kActionButton, true, false },
        TakenNumberAnswer { "SaveElsewhere", UserPrompts::kAlternateButton, false, true },
        TakenNumberAnswer { "Cancel", UserPrompts::kCancelButton, false, false }),
    [](const ::testing::TestParamInfo<TakenNumberAnswer>& param) { return std::string(param.param.name); });

// Renamed by sqlite3, its file as it was: still the same page. The editor takes the name without
// a word, and its save writes the page.
TEST_F(SharedBookTest, APageOnlyRenamedElsewhereStaysTheEditorsPage)
{
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    editor->ef()->setFocus();
    QTest::keyClicks(editor->ef(), QStringLiteral("Mine"));
    Sql(Database(), QStringLiteral("UPDATE FolderRefs SET name = 'Configure' WHERE id = 100002"));
    appPrompts.alerts.clear();
    BringToFront();
    QTRY_COMPARE(editor->windowTitle(), QStringLiteral("100002: Configure[*]"));
    EXPECT_EQ(appPrompts.alerts, QStringList {});
    appPrompts.buttonAlerts.clear();
    Save(editor);
    EXPECT_TRUE(appPrompts.buttonAlerts.isEmpty()) << appPrompts.buttonAlerts.value(0).message.toStdString();
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_TRUE(TestSupport::ReadFile(PageFile(100002)).contains("Mine"));
    EXPECT_EQ(Name(100002), QStringLiteral("Configure"));
}

class SecondQuillory : public AppFixture { };

// Run only in the child: opens the parent's book with Open Anyway, renames the chapter
// "Reference" in the tree as a writer does, and quits.
TEST_F(SecondQuillory, RenamesAChapterAndQuits)
{
    const QString name = qEnvironmentVariable(kSecondRename);
    if (name.isEmpty())
        GTEST_SKIP() << "the child of SharedBookTest";
    appPrompts.buttonAnswer = UserPrompts::kAlternateButton;
    StartApp({ qEnvironmentVariable(kSecondBook) });
    ASSERT_TRUE(Main().HasBook());
    Main().FindInList(Main().GetRefFromID(100003), false);
    appPrompts.queuedTexts = { name };
    Main().PageCont()->RenameBtn()->click();
    StopApp();
    std::printf("%s\n", kSecondRenamed.constData());
}

class TwoProcessesTest : public SharedBookTest {
protected:
    void SecondProcessRenames(const QString& name)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSecondRename), name);
        environment.insert(QString::fromLatin1(kSecondBook), book);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
            { QStringLiteral("--gtest_filter=SecondQuillory.RenamesAChapterAndQuits") });
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        ASSERT_TRUE(output.contains(kSecondRenamed)) << output.toStdString();
        ASSERT_EQ(Name(100003), name);
    }
    void Rename(qint32 id, const QString& name)
    {
        Main().FindInList(Main().GetRefFromID(id), false);
        appPrompts.queuedTexts = { name };
        Main().PageCont()->RenameBtn()->click();
    }
};

// The other process renames "Reference"; this window, brought to the front, shows its name, and
// a rename here starts from it. No question: the row was changed there only.
TEST_F(TwoProcessesTest, ARenameStartsFromTheNameTheOtherProcessGave)
{
    ASSERT_NO_FATAL_FAILURE(SecondProcessRenames(QStringLiteral("Theirs")));
    BringToFront();
    QTRY_COMPARE(Main().GetRefFromID(100003)->name, QStringLiteral("Theirs"));
    const int row = Main().PageList()->FindRowByID(100003);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Main().PageList()->Cell(row, 0), QStringLiteral("Theirs"));

    appPrompts.textQuestions.clear();
    appPrompts.buttonAlerts.clear();
    Rename(100003, QStringLiteral("Mine"));
    ASSERT_EQ(appPrompts.textQuestions.size(), 1);
    EXPECT_EQ(appPrompts.textQuestions[0].defaultText, QStringLiteral("Theirs"));
    EXPECT_TRUE(appPrompts.buttonAlerts.isEmpty()) << appPrompts.buttonAlerts.value(0).message.toStdString();
    EXPECT_EQ(Name(100003), QStringLiteral("Mine"));
    EXPECT_EQ(Main().GetRefFromID(100003)->name, QStringLiteral("Mine"));
}

// The other program (sqlite3) renames the chapter again while this window asks for its new name:
// the row was changed both here and there, and is asked about, the answer that loses nothing
// first.
TEST_F(TwoProcessesTest, ARowRenamedThereWhileItsNameIsAskedHereIsAskedAbout)
{
    const struct {
        qint32 answer;
        const char* stored;
        const char* shown;
        bool staysChanged;
    } cases[] = {
        { UserPrompts::kActionButton, "Again", "Mine", true }, // Don't Save
        { UserPrompts::kCancelButton, "Again", "Again", false }, // Reload
        { UserPrompts::kAlternateButton, "Mine", "Mine", false }, // Overwrite
    };
    ASSERT_NO_FATAL_FAILURE(SecondProcessRenames(QStringLiteral("Theirs")));
    BringToFront();
    QTRY_COMPARE(Main().GetRefFromID(100003)->name, QStringLiteral("Theirs"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        appPrompts.onAsk = [this](const QString& message) {
            if (message == QStringLiteral("Item name?"))
                Sql(Database(), QStringLiteral("UPDATE FolderRefs SET name = 'Again' WHERE id = 100003"));
        };
        appPrompts.buttonAlerts.clear();
        appPrompts.queuedButtons = { c.answer };
        Rename(100003, QStringLiteral("Mine"));
        appPrompts.onAsk = nullptr;
        ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
        EXPECT_EQ(appPrompts.buttonAlerts[0].captions,
            (QStringList { QStringLiteral("Don't Save"), QStringLiteral("Reload"), QStringLiteral("Overwrite") }));
        EXPECT_EQ(Name(100003), QString::fromUtf8(c.stored));
        EXPECT_EQ(Main().GetRefFromID(100003)->name, QString::fromUtf8(c.shown));
        EXPECT_EQ(Main().DirtyFile(), c.staysChanged);

        // The next case starts from a tree as the database holds it.
        Sql(Database(), QStringLiteral("UPDATE FolderRefs SET name = 'Theirs' WHERE id = 100003"));
        StopApp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
    }
}

} // namespace
