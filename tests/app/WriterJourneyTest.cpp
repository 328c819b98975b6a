// A writer's first session, through the running application: a book whose site folder does not
// exist yet, a new page typed, undone and redone, saved, exported, and found again after a restart.

#include "AppFixture.h"
#include "TestSupport.h"
#include "model/PageFiles.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/PageListContainer.h"

#include <QAction>
#include <QPushButton>

namespace {

class WriterJourneyTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        site = QDir(dir.path()).filePath(QStringLiteral("Test Book Site"));
        BookSettings settings(book);
        ModelContext context;
        ASSERT_TRUE(settings.Read(context));
        settings.Target(kWebTarget);
        settings.DestFolder(site);
        ASSERT_TRUE(settings.Write(context));
        ASSERT_FALSE(QFileInfo::exists(site));
    }

    static void Command(QWidget* window, const QString& name)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        bar->Refresh();
        QAction* action = bar->Action(name);
        ASSERT_NE(action, nullptr) << name.toStdString();
        ASSERT_TRUE(action->isEnabled()) << name.toStdString();
        action->trigger();
    }

    static void Type(TextWin* editor, const QString& text)
    {
        editor->ef()->setFocus();
        QTest::keyClicks(editor->ef(), text);
    }

    QString PageFile(qint32 id) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Test Book/source/%1.xml").arg(id));
    }

    // Closes the page's editor and waits until the application has let it go.
    void CloseEditor(TextWin* editor, qint32 id)
    {
        editor->close();
        QTRY_VERIFY(Main().GetOpenTextWin(id) == nullptr);
    }

    QString site;
};

TEST_F(WriterJourneyTest, ABookIsWrittenExportedAndReopened)
{
    StartApp({ book });
    ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    // A site folder not made yet is no concern of opening the book.
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'|').toStdString();
    Main().show();

    // New Page, named "Journey", below the index page.
    Main().FindInList(Main().GetRefFromID(1), false);
    appPrompts.queuedTexts = { QStringLiteral("Journey") };
    Main().PageCont()->NewPgBtn()->click();
    auto* editor = dynamic_cast<TextWin*>(Main().FrontWindow());
    ASSERT_NE(editor, nullptr);
    const qint32 id = editor->SourceRef()->id;
    EXPECT_GE(id, 100000);
    EXPECT_TRUE(QFileInfo(PageFile(id)).isFile());
    const auto text = [editor] { return editor->Core().context.area.Text(); };
    EXPECT_EQ(text(), QString());

    // Type, Undo, type at once, Undo, Redo, on the editor's own clock.
    qint64 now = 0;
    editor->SetTickSource([&now] { return now; });
    Type(editor, QStringLiteral("Kept"));
    EXPECT_EQ(text(), QStringLiteral("Kept"));
    now += 600;
    Type(editor, QStringLiteral(" Oops"));
    EXPECT_EQ(text(), QStringLiteral("Kept Oops"));
    Command(editor, MenuCommands::kEditUndo);
    EXPECT_EQ(text(), QStringLiteral("Kept"));
    Type(editor, QStringLiteral(" Two"));
    EXPECT_EQ(text(), QStringLiteral("Kept Two"));
    Command(editor, MenuCommands::kEditUndo);
    EXPECT_EQ(text(), QStringLiteral("Kept"));
    Command(editor, MenuCommands::kEditRedo);
    EXPECT_EQ(text(), QStringLiteral("Kept Two"));
    SavePicture(editor, QStringLiteral("journey-editor"));

    // Save writes the page and the tree.
    Command(editor, MenuCommands::kFileSave);
    EXPECT_FALSE(editor->IsDirty());
    EXPECT_TRUE(PageFiles::PageRTFForFile(PageFile(id)).contains(QStringLiteral("Kept Two")));
    EXPECT_FALSE(Main().DirtyFile());

    // Export makes the site folder, asks nothing of it, and builds the page.
    appPrompts.asked.clear();
    Command(&Main(), MenuCommands::kFileExport);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Main().Building(); }, 30000));
    EXPECT_EQ(appPrompts.asked, QStringList { QStringLiteral("Export complete") })
        << appPrompts.asked.join(u'|').toStdString();
    const QString built
        = QString::fromUtf8(TestSupport::ReadFile(QDir(site).filePath(QStringLiteral("html/%1.html").arg(id))));
    EXPECT_TRUE(built.contains(QStringLiteral("Kept Two"))) << built.toStdString();
    EXPECT_FALSE(built.contains(QStringLiteral("Oops")));
    SavePicture(&Main(), QStringLiteral("journey-exported"));

    // Quit, and start again: the book comes back with the page in its tree.
    CloseEditor(editor, id);
    ASSERT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    ASSERT_TRUE(app->QuitInited);
    StopApp();
    StartApp();
    ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    const FolderRefPtr node = Main().GetRefFromID(id);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name, QStringLiteral("Journey"));
    EXPECT_EQ(node->parent, 1);
    const FolderRef stored(Main().Context(), id);
    EXPECT_EQ(stored.name, QStringLiteral("Journey"));
    EXPECT_EQ(stored.parent, 1);
    EXPECT_FALSE(stored.directory);
    Main().FindInList(node, false);
    Main().PageCont()->EditBtn()->click();
    auto* reopened = dynamic_cast<TextWin*>(Main().GetOpenTextWin(id));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Core().context.area.Text(), QStringLiteral("Kept Two"));
    reopened->close();
}

} // namespace
