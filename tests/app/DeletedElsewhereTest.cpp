// Another program deletes a page (its row, and its file or not) while the page is open in an
// editor here. Saving that editor asks first: Put Back returns the page to the book with the
// editor's text, Save Elsewhere keeps the text outside the book, Cancel saves nothing. No answer
// leaves a page file that the book does not list.

#include "TestSupport.h"
#include "TextWinFixture.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"

#include <QAction>
#include <QProcess>

namespace {

struct Deletion {
    const char* name;
    // Run by sqlite3, another process, on the book's database.
    const char* statement;
    bool fileRemoved;
    qint32 answer;
    // Where the page's row is afterwards: its parent id, or 0 for no row.
    qint32 parentAfter;
};

void PrintTo(const Deletion& deletion, std::ostream* out) { *out << deletion.name; }

class DeletedElsewhereTest : public TextWinFixture, public ::testing::WithParamInterface<Deletion> {
protected:
    QString Source(const QString& name) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/") + name);
    }
    QString PageFile(qint32 id) const { return Source(QString::number(id) + QStringLiteral(".xml")); }
    QString Sqlite(const QString& statement) const
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { Source(QStringLiteral("Test_Book.zodb")), statement });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }
    // The page files in the source folder whose rows the book has not.
    QStringList UnlistedPageFiles() const
    {
        QStringList unlisted;
        const QStringList rows = Sqlite(QStringLiteral("SELECT id FROM FolderRefs")).split(u'\n');
        for (const QString& file : QDir(Source(QString())).entryList({ QStringLiteral("*.xml") }, QDir::Files)) {
            if (!rows.contains(QFileInfo(file).completeBaseName()))
                unlisted.append(file);
        }
        return unlisted;
    }
};

TEST_P(DeletedElsewhereTest, TheSaveAsksAndEachAnswerLeavesNoUnlistedPageFile)
{
    const Deletion& c = GetParam();
    TextWin* editor = OpenFromTree(100002);
    ASSERT_NE(editor, nullptr);
    editor->ef()->setFocus();
    QTest::keyClicks(editor->ef(), QStringLiteral("Mine"));

    Sqlite(QString::fromUtf8(c.statement));
    if (c.fileRemoved) {
        ASSERT_TRUE(QFile::remove(PageFile(100002)));
    }
    const QByteArray left = c.fileRemoved ? QByteArray() : TestSupport::ReadFile(PageFile(100002));
    const QString elsewhere = QDir(dir.path()).filePath(QStringLiteral("kept/Setup.rtf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));

    appPrompts.buttonAlerts.clear();
    appPrompts.queuedButtons = { c.answer };
    appPrompts.queuedSaveFiles = { elsewhere };
    // A later question on the tree as a whole is not this test's: it saves nothing.
    appPrompts.buttonAnswer = UserPrompts::kCancelButton;
    WindowMenuBar::Of(editor)->Refresh();
    WindowMenuBar::Of(editor)->Action(MenuCommands::kFileSave)->trigger();

    ASSERT_FALSE(appPrompts.buttonAlerts.isEmpty());
    const auto& question = appPrompts.buttonAlerts[0];
    EXPECT_TRUE(question.message.contains(QStringLiteral("\"Setup\" was deleted from the book")))
        << question.message.toStdString();
    EXPECT_EQ(question.captions,
        (QStringList { QStringLiteral("Put Back"), QStringLiteral("Cancel"), QStringLiteral("Save Elsewhere...") }));

    const QString row = Sqlite(QStringLiteral("SELECT ParentID || '|' || name FROM FolderRefs WHERE id = 100002"));
    if (c.parentAfter != 0) {
        EXPECT_EQ(row, QString::number(c.parentAfter) + QStringLiteral("|Setup"));
        EXPECT_TRUE(TestSupport::ReadFile(PageFile(100002)).contains("Mine"));
        EXPECT_FALSE(editor->IsDirty());
    } else {
        EXPECT_EQ(row, QString());
        EXPECT_EQ(QFileInfo::exists(PageFile(100002)), !c.fileRemoved);
        if (!c.fileRemoved) {
            EXPECT_EQ(TestSupport::ReadFile(PageFile(100002)), left);
        }
        EXPECT_TRUE(editor->IsDirty());
    }
    EXPECT_EQ(QFileInfo::exists(elsewhere), c.answer == UserPrompts::kAlternateButton);
    if (c.answer == UserPrompts::kAlternateButton) {
        const QByteArray kept = TestSupport::ReadFile(elsewhere);
        EXPECT_TRUE(kept.startsWith("{\\rtf1")) << kept.toStdString();
        EXPECT_TRUE(kept.contains("Mine")) << kept.toStdString();
    }
    // A page file the other program kept is its word; no save here leaves one unlisted.
    EXPECT_EQ(UnlistedPageFiles().contains(QStringLiteral("100002.xml")), c.parentAfter == 0 && !c.fileRemoved);

    // Read again as the application reads the book: the page is listed exactly when it was put
    // back, under the chapter that still holds it.
    editor->IsDirty(false);
    CloseEditor(editor, 100002);
    StopApp();
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook());
    const FolderRefPtr node = Main().GetRefFromID(100002);
    EXPECT_EQ(node != nullptr, c.parentAfter != 0);
    if (node) {
        EXPECT_EQ(node->parent, c.parentAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DeletedElsewhereTest,
    ::testing::Values(Deletion { "PutBackAfterTheFileWentToo", "DELETE FROM FolderRefs WHERE id = 100002", true,
                          UserPrompts::kActionButton, 100000 },
        Deletion { "PutBackWhenOnlyTheRowWent", "DELETE FROM FolderRefs WHERE id = 100002", false,
            UserPrompts::kActionButton, 100000 },
        Deletion { "PutBackAtTheTopWhenItsChapterWentToo", "DELETE FROM FolderRefs WHERE id IN (100000, 100002)", true,
            UserPrompts::kActionButton, 1 },
        Deletion {
            "SaveElsewhere", "DELETE FROM FolderRefs WHERE id = 100002", true, UserPrompts::kAlternateButton, 0 },
        Deletion { "Cancel", "DELETE FROM FolderRefs WHERE id = 100002", false, UserPrompts::kCancelButton, 0 }),
    [](const ::testing::TestParamInfo<Deletion>& param) { return std::string(param.param.name); });

} // namespace
