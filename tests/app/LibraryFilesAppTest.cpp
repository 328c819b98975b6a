// The library files as the running application keeps them. Its start takes the legacy quick
// styles file over and writes the built-ins it added. Edits outlive the process: an item stored
// with its editor's OK is in the library file when the process is killed right after, and a
// termination request quits as File > Quit does. The application then runs in a child process
// (this test program, running only the child test) that stores the item and waits to be ended;
// the test starts the application again on the same preferences and support folder.

#include "../ui/DialogTestSupport.h"
#include "AppFixture.h"
#include "TestSupport.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "platform/FilesAndFolders.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"

#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

const char kChildHome[] = "QUILLORY_LIBRARY_CHILD_HOME";
const QByteArray kStored = "library item stored";

void UseHome(const QString& home)
{
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral("data")).toUtf8());
}

class LibraryKillChild : public AppFixture { };

// Run only in the child: stores the placeholder "Killed" through the palette's editor, says so,
// and runs until the process is ended.
TEST_F(LibraryKillChild, StoresAPlaceholderAndRuns)
{
    const QString home = qEnvironmentVariable(kChildHome);
    if (home.isEmpty())
        GTEST_SKIP() << "the child of LibraryKillTest";
    UseHome(home);
    StartApp();
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        QTest::keyClicks(dialog->KeyField(), QStringLiteral("Killed"));
        QTest::keyClicks(dialog->TextField(), QStringLiteral("Still here"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Killed")));
    std::printf("%s\n", kStored.constData());
    std::fflush(stdout);
    QApplication::exec();
    EXPECT_TRUE(app->QuitInited);
}

class LibraryKillTest : public AppFixture { };

TEST_F(LibraryKillTest, AnItemStoredWithOKOutlivesAKillAndATerminationQuits)
{
    for (const int signal : { SIGKILL, SIGTERM }) {
        SCOPED_TRACE(signal);
        const QString home = dir.filePath(QStringLiteral("home-") + QString::number(signal));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/tmp")));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildHome), home);
        // What the child leaves when it is killed stays inside the test's folder.
        environment.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
            { QStringLiteral("--gtest_filter=LibraryKillChild.StoresAPlaceholderAndRuns") });
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray output;
        while (!output.contains(kStored) && child.waitForReadyRead(30000))
            output += child.readAll();
        ASSERT_TRUE(output.contains(kStored)) << output.toStdString();

        ASSERT_EQ(::kill(pid_t(child.processId()), signal), 0);
        ASSERT_TRUE(child.waitForFinished(30000));
        output += child.readAll();
        if (signal == SIGTERM) {
            // Ended by its own quit, not by the signal.
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        }

        UseHome(home);
        StartApp();
        ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Killed")));
        EXPECT_EQ(
            app->Library()->PlaceholderDict.Value(QStringLiteral("Killed"))->FullText(), QStringLiteral("Still here"));
        StopApp();
    }
}

class LibraryFilesAppTest : public AppFixture { };

TEST_F(LibraryFilesAppTest, TheStartTakesTheLegacyFileOverAndWritesTheBuiltInsItAdded)
{
    const QString folder = Globals::GetLibraryFilesFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QDir library(folder);
    auto style = std::make_shared<StyleDef>(QStringLiteral("Georgia"), 11);
    style->StyleName = QStringLiteral("Old");
    ASSERT_TRUE(
        DictionaryItemXMLDoc(library.filePath(LibraryStore::kLegacyQuickStylesFile), DictionaryItemXMLDoc::kQuickStyle)
            .WriteItems({ style }));
    const QByteArray legacy = TestSupport::ReadFile(library.filePath(LibraryStore::kLegacyQuickStylesFile));

    StartApp();
    EXPECT_TRUE(app->Library()->GetQuickStyle(QStringLiteral("Old")));
    EXPECT_EQ(TestSupport::ReadFile(library.filePath(LibraryStore::kObsoleteQuickStylesFile)), legacy);
    EXPECT_EQ(TestSupport::ReadFile(library.filePath(LibraryStore::kQuickStylesFile)), legacy);
    EXPECT_FALSE(QFileInfo::exists(library.filePath(LibraryStore::kLegacyQuickStylesFile)));
    // Before any quit: the built-in CSS definitions and HTML snippets are in their files.
    LibraryStore written;
    ASSERT_TRUE(written.ReadHTMLSnippetsFile(library.filePath(LibraryStore::kHTMLSnippetsFile)));
    EXPECT_EQ(written.HTMLEntriesDict.Keys(), LibraryBuiltIns::SnippetNames());
    EXPECT_TRUE(TestSupport::ReadFile(library.filePath(LibraryStore::kCSSDefinitionsFile))
                    .contains(LibraryBuiltIns::CSSNames().last().toUtf8()));
    EXPECT_TRUE(appPrompts.asked.isEmpty()) << appPrompts.asked.join(u'\n').toStdString();
}

// A book's default sets stay in use when a book naming none is chosen after it (nothing is
// unloaded). An entry stored then, a glossary entry as the page editor stores it or a placeholder
// through the palette's editor, is in a file at once: the set's, which the palette shows, never
// the writer's own library file.
TEST_F(LibraryFilesAppTest, AnItemStoredWhileAnotherBooksSetIsInUseIsInAFileAtOnce)
{
    const QString libraryFolder
        = QDir(Utilities::UserAppSupportFolder())
              .filePath(QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files"));
    ASSERT_TRUE(QDir().mkpath(libraryFolder));
    const QString bookB = MakeBook(QStringLiteral("Other Book"));
    {
        ModelContext model;
        BookSettings settings(book);
        ASSERT_TRUE(settings.Read(model));
        settings.GlossarySet = QStringLiteral("Terms");
        settings.PlaceholdersSet = QStringLiteral("Terms");
        ASSERT_TRUE(settings.Write(model));
        LibraryStore terms;
        terms.ReadLibraryFolder(QString());
        terms.GlossaryDict.SetValue(
            QStringLiteral("tm"), std::make_shared<GlossaryEntry>(QStringLiteral("tm"), QStringLiteral("a term")));
        terms.PlaceholderDict.SetValue(QStringLiteral("Team"),
            std::make_shared<GlossaryEntry>(QStringLiteral("Team"), QStringLiteral("the team")));
        for (const QString& kind : { LibrarySets::kGlossary, LibrarySets::kPlaceholder })
            ASSERT_TRUE(LibrarySets::WriteSetFile(terms, kind, { QStringLiteral("tm"), QStringLiteral("Team") },
                LibrarySets::SettingsToolWinFile(libraryFolder, &settings, kind)));
    }
    StartApp({ book });
    app->Event_OpenDocument(bookB);
    ASSERT_EQ(Main().CurrentBook()->File(), bookB);
    ASSERT_TRUE(app->Library()->GlossaryDict.HasKey(QStringLiteral("tm")));

    ASSERT_TRUE(app->StoreGlossaryEntry(
        std::make_shared<GlossaryEntry>(QStringLiteral("later"), QStringLiteral("added later")), QString()));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        QTest::keyClicks(dialog->KeyField(), QStringLiteral("Crew"));
        QTest::keyClicks(dialog->TextField(), QStringLiteral("the crew"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    ASSERT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Crew")));

    // Ended without its quit, as a kill ends it.
    StopApp();
    StartApp({ book });
    EXPECT_TRUE(app->Library()->GlossaryDict.HasKey(QStringLiteral("later")));
    EXPECT_TRUE(app->Library()->GlossaryDict.HasKey(QStringLiteral("tm")));
    EXPECT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Crew")));
    EXPECT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("Team")));
    // The writer's own files never took the set's items.
    for (const QString& file : { LibraryStore::kGlossaryFile, LibraryStore::kPlaceholdersFile }) {
        const QByteArray own = TestSupport::ReadFile(QDir(libraryFolder).filePath(file));
        EXPECT_FALSE(own.contains("a term") || own.contains("the team")) << file.toStdString();
    }
}

// Another program removes the library folder while the application runs: every write after that
// holds every item the library holds, and the writer is told before the file is written again.
TEST_F(LibraryFilesAppTest, ALibraryFolderRemovedWhileRunningIsWrittenAgainWhole)
{
    StartApp();
    const QString folder = app->LibraryFolder();
    const QString glossary = QDir(folder).filePath(LibraryStore::kGlossaryFile);
    const QString placeholders = QDir(folder).filePath(LibraryStore::kPlaceholdersFile);
    ASSERT_TRUE(app->StoreGlossaryEntry(
        std::make_shared<GlossaryEntry>(QStringLiteral("gl"), QStringLiteral("Glossary text")), QString()));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(2), Qt::LeftButton);
    const auto addPlaceholder = [&palette](const QString& key, const QString& text) {
        DialogTestSupport::WhenShown<GlossaryEditDlg>([key, text](GlossaryEditDlg* dialog) {
            QTest::keyClicks(dialog->KeyField(), key);
            QTest::keyClicks(dialog->TextField(), text);
            QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
        });
        QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    };
    addPlaceholder(QStringLiteral("early"), QStringLiteral("Early text"));
    ASSERT_TRUE(TestSupport::ReadFile(glossary).contains("Glossary text"));
    ASSERT_TRUE(TestSupport::ReadFile(placeholders).contains("Early text"));
    ASSERT_TRUE(appPrompts.alerts.isEmpty()) << appPrompts.alerts.join(u'\n').toStdString();

    const auto removeFolder = [&folder] {
        ASSERT_EQ(QProcess::execute(QStringLiteral("rm"), { QStringLiteral("-rf"), folder }), 0);
        ASSERT_FALSE(QFileInfo::exists(folder));
    };
    // Each message, with whether the file it names was there when it was shown.
    QStringList told;
    appPrompts.onAsk = [&told, &folder](const QString& message) {
        for (const QString& file : { LibraryStore::kGlossaryFile, LibraryStore::kPlaceholdersFile }) {
            if (message.contains(file))
                told.append(file + (QFileInfo::exists(QDir(folder).filePath(file)) ? u'+' : u'-'));
        }
    };

    // A placeholder stored once the folder is gone: the file written holds the earlier one too.
    removeFolder();
    addPlaceholder(QStringLiteral("late"), QStringLiteral("Late text"));
    EXPECT_TRUE(TestSupport::ReadFile(placeholders).contains("Early text"));
    EXPECT_TRUE(TestSupport::ReadFile(placeholders).contains("Late text"));
    EXPECT_EQ(told, QStringList { LibraryStore::kPlaceholdersFile + u'-' });

    // Gone again before the quit: each file is written whole, each named first.
    told.clear();
    removeFolder();
    EXPECT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
    ASSERT_TRUE(app->QuitInited);
    StopApp();
    EXPECT_TRUE(told.contains(LibraryStore::kGlossaryFile + u'-')) << told.join(u',').toStdString();
    EXPECT_TRUE(told.contains(LibraryStore::kPlaceholdersFile + u'-')) << told.join(u',').toStdString();
    EXPECT_TRUE(TestSupport::ReadFile(glossary).contains("Glossary text"));
    EXPECT_TRUE(TestSupport::ReadFile(placeholders).contains("Early text"));
    EXPECT_TRUE(TestSupport::ReadFile(placeholders).contains("Late text"));

    appPrompts.onAsk = nullptr;
    StartApp();
    EXPECT_TRUE(app->Library()->GlossaryDict.HasKey(QStringLiteral("gl")));
    EXPECT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("early")));
    EXPECT_TRUE(app->Library()->PlaceholderDict.HasKey(QStringLiteral("late")));
}

// A library file that cannot be written on a full disk: one message, in sentences, with the
// system's reason. The support folder lies on a small file system of its own, filled up.
TEST_F(LibraryFilesAppTest, AFullDiskIsToldOnceWithItsReason)
{
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    if (QProcess::execute(QStringLiteral("mount"),
            { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=2m"),
                QStringLiteral("tmpfs"), data })
        != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (mounting needs root)";
    struct Unmount {
        QString path;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), { QStringLiteral("-l"), path }); }
    } unmount { data };
    StartApp();
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);
    LibraryPaletteWin& palette = *app->ToolsPalette;
    QTest::mouseClick(palette.KindButton(1), Qt::LeftButton);
    {
        QFile filler(QDir(data).filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    appPrompts.alerts.clear();
    DialogTestSupport::WhenShown<GlossaryEditDlg>([](GlossaryEditDlg* dialog) {
        QTest::keyClicks(dialog->KeyField(), QStringLiteral("full"));
        QTest::keyClicks(dialog->TextField(), QString(8000, u'y'));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    QTest::mouseClick(palette.PlusBtn(), Qt::LeftButton);
    ASSERT_TRUE(app->Library()->GlossaryDict.HasKey(QStringLiteral("full")));
    EXPECT_EQ(appPrompts.alerts,
        QStringList { QStringLiteral("There is a problem saving the Glossary. The library file \"ZOV Glossary.xml\" "
                                     "could not be written: No space left on device.") });
    StopApp();
}

// A termination request that comes while a modal box is up waits for the writer's answer, then
// quits: closing the windows under the box would pull them from under its caller.
TEST_F(LibraryFilesAppTest, ATerminationWaitsForAnOpenModalBox)
{
    StartApp();
    QDialog box;
    bool quitUnderTheBox = true;
    QTimer::singleShot(0, &box, [&] {
        ASSERT_EQ(::raise(SIGTERM), 0);
        // Long enough for the request and a few of its retries to come.
        QTest::qWait(700);
        quitUnderTheBox = app->QuitInited;
        box.reject();
    });
    box.exec();
    EXPECT_FALSE(quitUnderTheBox);
    EXPECT_TRUE(QTest::qWaitFor([this] { return app->QuitInited; }, 5000));
}

} // namespace
