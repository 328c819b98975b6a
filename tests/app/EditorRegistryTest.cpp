// The application's registry of page editors as the running application keeps it: the Window
// menu's texts, the front and frontmost editors, the base font that new pages name, the
// application commands that work from any window, and the editors while a build runs.

#include "TextWinFixture.h"
#include "export/ExportCounters.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/project/BuildRunner.h"
#include "windows/settings/winSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

class EditorRegistryTest : public TextWinFixture {
protected:
    QStringList WindowMenuTexts() const
    {
        QStringList texts;
        for (const WindowMenuEntry& entry : app->WindowMenuEntries())
            texts.append(entry.text);
        return texts;
    }

    QByteArray PageBytes(qint32 id) const
    {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("Test Book/source/%1.xml").arg(id)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The item's state as the window's menu bar shows it after a refresh.
    static bool Enabled(QWidget* window, const QString& name)
    {
        WindowMenuBar* bar = WindowMenuBar::Of(window);
        bar->Refresh();
        return bar->Action(name)->isEnabled();
    }
};

TEST_F(EditorRegistryTest, TheWindowMenuNamesAnEditorByPageIdAndTheIndexPageByName)
{
    ASSERT_NE(OpenFromTree(100005), nullptr);
    ASSERT_NE(OpenFromTree(1), nullptr);
    const QStringList texts = WindowMenuTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("ID 100005: Open"))) << qPrintable(texts.join(u'|'));
    EXPECT_TRUE(texts.contains(QStringLiteral("index"))) << qPrintable(texts.join(u'|'));
}

TEST_F(EditorRegistryTest, TheFrontEditorIsNoneOnceItClosesUntilAnotherComesForward)
{
    TextWin* first = OpenFromTree(100005);
    TextWin* second = OpenFromTree(100006);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Main().FrontWindow(), second);
    EXPECT_EQ(Main().GetTopTextWin(), second);
    EXPECT_TRUE(Enabled(first, MenuCommands::kFileCloseAll));

    second->close();
    // Another editor is still open: it is the frontmost, yet none is the front editor.
    EXPECT_EQ(Main().FrontWindow(), nullptr);
    EXPECT_EQ(Main().GetTopTextWin(), first);
    EXPECT_FALSE(Enabled(first, MenuCommands::kFileCloseAll));

    first->activateWindow();
    QTRY_COMPARE(Main().FrontWindow(), first);
}

// Save All is there to save several editors at once: one changed editor has its own Save.
TEST_F(EditorRegistryTest, SaveAllIsOfferedOnlyWhenMoreThanOneEditorHasChanges)
{
    TextWin* first = OpenFromTree(100005);
    TextWin* second = OpenFromTree(100006);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const QList<QWidget*> windows = { first, second, &Main() };
    const auto offered = [&windows] {
        QList<bool> states;
        for (QWidget* window : windows)
            states.append(Enabled(window, MenuCommands::kFileSaveAll));
        return states;
    };
    EXPECT_EQ(offered(), QList<bool>({ false, false, false }));
    first->ef()->insertPlainText(QStringLiteral("More"));
    ASSERT_TRUE(first->IsDirty());
    EXPECT_EQ(offered(), QList<bool>({ false, false, false }));
    second->ef()->insertPlainText(QStringLiteral("More"));
    ASSERT_TRUE(second->IsDirty());
    EXPECT_EQ(offered(), QList<bool>({ true, true, true }));
}

TEST_F(EditorRegistryTest, ANewPageNamesTheEditorsBaseFont)
{
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);
    const QString font = editor->ef()->font().family();
    ASSERT_FALSE(font.isEmpty());
    CloseEditor(editor, 100005);

    Main().FindInList(Main().GetRefFromID(100006), false);
    appPrompts.queuedTexts = { QStringLiteral("Colophon") };
    ASSERT_TRUE(app->RouteCommand(&Main(), MenuCommands::kNewNewPageItem, -1));
    const FolderRefPtr page = Main().PageList()->RowTag(Main().PageList()->ListIndex());
    ASSERT_TRUE(page && page->name == QStringLiteral("Colophon"));
    EXPECT_TRUE(PageBytes(page->id).contains(QStringLiteral("textfont=\"%1\"").arg(font).toUtf8()))
        << PageBytes(page->id).constData();
}

// The editor of a new page or chapter works on the tree's own node: what its omit box sets is
// what the tree saves and the build reads.
TEST_F(EditorRegistryTest, ANewItemsOmitFromContentsReachesTheDatabaseAndTheBuild)
{
    const QString source = QDir(dir.path()).filePath(QStringLiteral("Test Book/source"));
    const auto sql = [&source](const QString& query) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { QDir(source).filePath(QStringLiteral("Test_Book.zodb")), query });
        EXPECT_TRUE(sqlite.waitForFinished(10000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    };
    struct Case {
        const QString& command;
        QString name;
    };
    const Case cases[] = {
        { MenuCommands::kNewNewPageItem, QStringLiteral("Colophon") },
        { MenuCommands::kNewNewChapterItem, QStringLiteral("Appendix") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Main().FindInList(Main().GetRefFromID(100006), false);
        appPrompts.queuedTexts = { c.name };
        ASSERT_TRUE(app->RouteCommand(&Main(), c.command, -1));
        const qint32 id = sql(QStringLiteral("SELECT id FROM FolderRefs WHERE name = '%1'").arg(c.name)).toInt();
        auto* editor = dynamic_cast<TextWin*>(Main().GetOpenTextWin(id));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->SourceRef(), Main().GetRefFromID(id)) << "the editor holds a node the tree no longer has";

        editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"))->click();
        ASSERT_TRUE(Activate(editor));
        QTest::keyClick(editor->ef(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(editor->IsDirty());
        EXPECT_EQ(sql(QStringLiteral("SELECT dontIndex FROM FolderRefs WHERE id = %1").arg(id)), QStringLiteral("1"));

        // The build, a process of its own reading the files, leaves the item out of its contents.
        const QString site = QDir(dir.path()).filePath(QStringLiteral("site-") + c.name);
        QProcess build;
        build.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory-build")),
            { QStringLiteral("--target"), QStringLiteral("web"), QStringLiteral("--dest"), site,
                QStringLiteral("--yes"), book });
        ASSERT_TRUE(build.waitForFinished(60000));
        EXPECT_NE(build.exitCode(), 1) << build.readAllStandardError().constData();
        QFile contents(QDir(site).filePath(QStringLiteral("toc.html")));
        ASSERT_TRUE(contents.open(QIODevice::ReadOnly)) << qPrintable(contents.fileName());
        const QByteArray listed = contents.readAll();
        EXPECT_TRUE(listed.contains("About")) << "a page that is not omitted is listed";
        EXPECT_FALSE(listed.contains(c.name.toUtf8())) << listed.constData();
        CloseEditor(editor, id);
    }
}

TEST_F(EditorRegistryTest, ApplicationCommandsWorkWhicheverWindowIsInFront)
{
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);

    // Copy Page Title copies the selected row's name, from the editor too.
    Main().FindInList(Main().GetRefFromID(100006), false);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_TRUE(Enabled(editor, MenuCommands::kEditCopyPageTitle));
    EXPECT_TRUE(app->RouteCommand(editor, MenuCommands::kEditCopyPageTitle, -1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("About"));

    // Save Settings As from the editor writes the copy.
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("Test Book/Test Book copy.zo5i"));
    appPrompts.saveFileAnswer = copy;
    EXPECT_TRUE(Enabled(editor, MenuCommands::kFileSaveSettingsAs));
    EXPECT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSaveSettingsAs, -1));
    EXPECT_TRUE(QFileInfo::exists(copy));

    // Save All from a window that has no Save of its own saves the changed editor.
    TextWin* changed = OpenFromTree(100002);
    ASSERT_NE(changed, nullptr);
    changed->ef()->insertPlainText(QStringLiteral("More"));
    ASSERT_TRUE(changed->IsDirty());
    app->RouteCommand(&Main(), MenuCommands::kHelpAboutQuillory, -1);
    QWidget* about = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("AboutWin") || window->inherits("AboutWin"))
            about = window;
    }
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(app->RouteCommand(about, MenuCommands::kFileSaveAll, -1));
    EXPECT_FALSE(changed->IsDirty());
    EXPECT_TRUE(PageBytes(100002).contains("More"));
    about->close();
}

// Before the settings open, the editors close from the back-most window to the front-most, each
// asking about its changes; a cancel keeps that editor and the ones in front of it.
TEST_F(EditorRegistryTest, EditorsCloseForTheSettingsFromTheBackMostWindow)
{
    TextWin* back = OpenFromTree(100005);
    TextWin* front = OpenFromTree(100006);
    TextWin* middle = OpenFromTree(100002);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(middle, nullptr);
    front->activateWindow();
    QTRY_COMPARE(Main().FrontWindow(), front);
    back->ef()->insertPlainText(QStringLiteral("More"));
    middle->ef()->insertPlainText(QStringLiteral("More"));
    ASSERT_TRUE(back->IsDirty() && middle->IsDirty());
    // Each question names its page as the editor's title does.
    const auto question = [](const TextWin* editor) -> QString {
        return QStringLiteral("Do you want to save changes before closing \u201C")
            + editor->windowTitle().remove(QStringLiteral("[*]")) + QStringLiteral("\u201C?");
    };
    const QString backQuestion = question(back);
    const QString middleQuestion = question(middle);
    appPrompts.confirmAnswer = true;
    appPrompts.queuedSaveChoices = { UserPrompts::SaveChoice::DontSave, UserPrompts::SaveChoice::Cancel };

    ASSERT_TRUE(app->RouteCommand(&Main(), QStringLiteral("FileEditHelpBookSettings"), -1));

    EXPECT_EQ(appPrompts.saveQuestions, QStringList({ backQuestion, middleQuestion }));
    QTRY_VERIFY(Main().GetOpenTextWin(100005) == nullptr);
    EXPECT_EQ(Main().GetOpenTextWin(100002), middle);
    EXPECT_EQ(Main().GetOpenTextWin(100006), front);
    EXPECT_TRUE(middle->IsDirty());
    EXPECT_TRUE(app->SettingsWindow == nullptr || !app->SettingsWindow->isVisible());
}

TEST_F(EditorRegistryTest, WithoutStoredBoundsANewEditorOpensOneStepFromThePrevious)
{
    TextWin* first = OpenFromTree(100005);
    ASSERT_NE(first, nullptr);
    TextWin* second = OpenFromTree(100006);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->geometry().topLeft(), first->geometry().topLeft() + QPoint(20, 20));
}

TEST_F(EditorRegistryTest, CopyInfoPlistValuesCopiesTheBooksKeys)
{
    const std::shared_ptr<BookSettings> settings = Main().CurrentBook();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(Enabled(&Main(), MenuCommands::kEditCopyInfoplistKeys));
    settings->Target(kAppleTarget);
    settings->DestFolder(QDir(dir.path()).filePath(QStringLiteral("Test Book/Built Help")));
    ASSERT_TRUE(Enabled(&Main(), MenuCommands::kEditCopyInfoplistKeys));
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kEditCopyInfoplistKeys, -1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ExportCounters::InfoplistKeysText(settings.get()));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("<string>Built Help</string>")));
    // The writer is told, without a beep.
    EXPECT_EQ(
        appPrompts.alerts, QStringList { QStringLiteral("The info.plist text has been copied to the clipboard.") });
    EXPECT_EQ(appPrompts.alertBeeps, QList<bool> { false });

    // A book with nothing to give beeps and leaves the clipboard as it was.
    settings->Title(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const int beeps = appPrompts.beeps;
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kEditCopyInfoplistKeys, -1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(appPrompts.beeps, beeps + 1);
    EXPECT_EQ(appPrompts.alerts.size(), 1);
}

TEST_F(EditorRegistryTest, ABuildTurnsOffTheEditorsControlsThatWriteTheBook)
{
    TextWin* editor = OpenFromTree(100005);
    ASSERT_NE(editor, nullptr);
    auto* omit = editor->findChild<QCheckBox*>(QStringLiteral("DontIndexCB"));
    ASSERT_NE(omit, nullptr);
    ASSERT_TRUE(omit->isEnabled());
    Q_EMIT Main().Builder().RunningChanged(true);
    EXPECT_FALSE(omit->isEnabled());
    Q_EMIT Main().Builder().RunningChanged(false);
    EXPECT_TRUE(omit->isEnabled());
}

} // namespace
