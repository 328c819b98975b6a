// Another program changes a page file, or the index database, while the book is open: before
// writing over it, the application asks, and each answer keeps what it says.

#include "FixtureBook.h"
#include "TestSupport.h"
#include "TextWinFixture.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"

#include <QAction>
#include <QProcess>

namespace {

using Button = qint32;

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
        { UserPrompts::kActionButton, false, false, false }, // Overwrite
        { UserPrompts::kAlternateButton, true, true, false }, // Reload
        { UserPrompts::kCancelButton, true, false, true }, // Cancel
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
            (QStringList { QStringLiteral("Overwrite"), QStringLiteral("Cancel"), QStringLiteral("Reload") }));

        const QByteArray file = TestSupport::ReadFile(PageFile(100002));
        EXPECT_EQ(file == theirs, c.fileKeepsTheirs);
        EXPECT_EQ(file.contains("Mine"), !c.fileKeepsTheirs);
        const QString text = editor->Core().context.area.Text();
        EXPECT_EQ(text.contains(outside), c.editorShowsTheirs) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Mine")), !c.editorShowsTheirs) << text.toStdString();
        EXPECT_EQ(editor->IsDirty(), c.editorStaysChanged);

        // What is on disk now is what the editor last read or wrote: a save asks nothing more,
        // except after Cancel, where the file is still the other program's.
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), QStringLiteral("!"));
        appPrompts.queuedButtons = { UserPrompts::kActionButton };
        Save(editor);
        EXPECT_EQ(appPrompts.buttonAlerts.size(), c.answer == UserPrompts::kCancelButton ? 2 : 1);
        EXPECT_FALSE(editor->IsDirty());
        editor->IsDirty(false);
        CloseEditor(editor, 100002);
    }
}

// Chapter "Reference" renamed by sqlite3 while the book is open, then chapter "Getting
// Started" renamed in the project window.
TEST_F(ChangedOnDiskTest, ADatabaseChangedElsewhereIsAskedAboutBeforeTheTreeIsWritten)
{
    const struct {
        Button answer;
        const char* outsideAfter;
        const char* insideAfter;
    } cases[] = {
        { UserPrompts::kActionButton, "Reference", "Inside" }, // Overwrite
        { UserPrompts::kAlternateButton, "Outside", "Inside" }, // Reload, then the rename
        { UserPrompts::kCancelButton, "Outside", "Getting Started" }, // Cancel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'Outside' WHERE id = 100003"));
        appPrompts.buttonAlerts.clear();
        appPrompts.queuedButtons = { c.answer };
        appPrompts.queuedTexts = { QStringLiteral("Inside") };
        Main().FindInList(Main().GetRefFromID(100000), false);
        Main().PageCont()->RenameBtn()->click();
        ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
        EXPECT_EQ(appPrompts.buttonAlerts[0].captions,
            (QStringList { QStringLiteral("Overwrite"), QStringLiteral("Cancel"), QStringLiteral("Reload") }));
        EXPECT_EQ(Name(100003), QString::fromUtf8(c.outsideAfter));
        EXPECT_EQ(Name(100000), QString::fromUtf8(c.insideAfter));
        EXPECT_EQ(Main().GetRefFromID(100000)->name, QString::fromUtf8(c.insideAfter));
        EXPECT_EQ(Main().GetRefFromID(100003)->name,
            QString::fromUtf8(c.answer == UserPrompts::kAlternateButton ? "Outside" : "Reference"));
        EXPECT_EQ(appPrompts.alerts, QStringList {});

        // Put back for the next case, and read again as the application reads the book.
        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'Reference' WHERE id = 100003; "
                              "UPDATE FolderRefs SET name = 'Getting Started' WHERE id = 100000"));
        StopApp();
        StartApp({ book });
        ASSERT_TRUE(Main().HasBook());
    }
}

// A page deleted in the project window after sqlite3 changed the database: Cancel deletes
// nothing, Overwrite deletes it.
TEST_F(ChangedOnDiskTest, ADeletionAfterAnOutsideChangeIsAskedAboutFirst)
{
    for (const Button answer : { UserPrompts::kCancelButton, UserPrompts::kActionButton }) {
        SCOPED_TRACE(answer);
        Sqlite(QStringLiteral("UPDATE FolderRefs SET name = 'Outside' WHERE id = 100003"));
        appPrompts.buttonAlerts.clear();
        appPrompts.queuedButtons = { answer };
        appPrompts.queuedConfirms = { true, false };
        Main().FindInList(Main().GetRefFromID(100006), false);
        Main().PageCont()->DeleteBtn()->click();
        ASSERT_EQ(appPrompts.buttonAlerts.size(), 1);
        EXPECT_EQ(Name(100006), answer == UserPrompts::kCancelButton ? QStringLiteral("About") : QString());
        EXPECT_EQ(Main().GetRefFromID(100006) != nullptr, answer == UserPrompts::kCancelButton);
    }
}

} // namespace
