// The book's files as the running application leaves them: an open and a quit with no edit
// change no byte of them.

#include "AppFixture.h"
#include "TestSupport.h"
#include "ui/MenuCommands.h"
#include "ui/WindowMenuBar.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Every file below the folder, by its path relative to it, with the hash of its bytes.
QMap<QString, QByteArray> HashFiles(const QString& folder)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        hashes.insert(QDir(folder).relativeFilePath(path),
            QCryptographicHash::hash(TestSupport::ReadFile(path), QCryptographicHash::Sha256).toHex());
    }
    return hashes;
}

// The files that were added, removed or changed; empty when none was.
std::string Changed(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList names;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value())
            names.append(it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            names.append(it.key());
    }
    return names.join(u'|').toStdString();
}

class BookOnDiskTest : public AppFixture {
protected:
    void OpenAndQuit(const QString& settingsFile)
    {
        StartApp({ settingsFile });
        ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
        Main().show();
        QTest::qWait(50);
        ASSERT_TRUE(app->RouteCommand(&Main(), MenuCommands::kFileQuit, -1));
        StopApp();
    }
};

// The sample book, and a book whose database an earlier version indexed only on ParentID.
TEST_F(BookOnDiskTest, AnOpenAndAQuitWithNoEditChangeNoFileOfTheBook)
{
    const QString sample = QDir(dir.path()).filePath(QStringLiteral("sample-book"));
    ASSERT_TRUE(TestSupport::CopyBookFolder(QStringLiteral(QUILLORY_SAMPLE_BOOK), sample));
    const QString older = QDir(dir.path()).filePath(QStringLiteral("Test Book"));
    {
        Database db;
        ASSERT_TRUE(db.Connect(QDir(older).filePath(QStringLiteral("source/Test_Book.zodb")), false));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("CREATE INDEX FolderRefs_ParentID ON FolderRefs(ParentID)")));
    }
    const struct {
        QString folder;
        QString settings;
    } books[] = {
        { sample, QDir(sample).filePath(QStringLiteral("Quillory Sample Book.zo5i")) },
        { older, book },
    };
    for (const auto& b : books) {
        SCOPED_TRACE(b.settings.toStdString());
        const auto before = HashFiles(b.folder);
        ASSERT_GE(before.size(), 3);
        OpenAndQuit(b.settings);
        EXPECT_EQ(Changed(before, HashFiles(b.folder)), "");
        // And once more, now that the application has seen the book before.
        OpenAndQuit(b.settings);
        EXPECT_EQ(Changed(before, HashFiles(b.folder)), "");
    }
}

// A damaged index database is named with what is wrong with it and left as it is, and the book
// is not loaded: no page is listed, and neither a button nor a menu command acts on a tree that
// was not read.
TEST_F(BookOnDiskTest, ADamagedDatabaseIsNamedAndNothingActsOnTheTree)
{
    const QString file = QDir(dir.path()).filePath(QStringLiteral("Test Book/source/Test_Book.zodb"));
    const QByteArray whole = TestSupport::ReadFile(file);
    ASSERT_GT(whole.size(), 8192);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "overwritten header", QByteArray(100, 'x') + whole.mid(100) },
        { "cut to 8 KB", whole.left(8192) },
        { "pages overwritten", whole.left(4096) + QByteArray(whole.size() - 4096, '\x5a') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestSupport::WriteFile(file, c.bytes));
        appPrompts.alerts.clear();
        StartApp({ book });
        const QStringList told = appPrompts.alerts.filter(QDir::toNativeSeparators(file));
        ASSERT_FALSE(told.isEmpty()) << appPrompts.alerts.join(u'|').toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("cannot be read: "))) << told.first().toStdString();
        EXPECT_TRUE(appPrompts.alerts.filter(QStringLiteral("problem accessing the settings data")).isEmpty());
        EXPECT_FALSE(Main().HasBook());
        WindowMenuBar* bar = WindowMenuBar::Of(&Main());
        bar->Refresh();
        for (const QString& command :
            { MenuCommands::kFileExport, MenuCommands::kNewNewChapterItem, MenuCommands::kNewNewPageItem })
            EXPECT_FALSE(bar->Action(command)->isEnabled()) << command.toStdString();
        for (QPushButton* button : Main().findChildren<QPushButton*>()) {
            if (button->text().contains(QStringLiteral("Chapter")) || button->text().contains(QStringLiteral("Page"))
                || button->text().contains(QStringLiteral("Export"))) {
                EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
            }
        }
        StopApp();
        EXPECT_EQ(TestSupport::ReadFile(file), c.bytes);
    }
}

// The helper that saves a page, a settings file and a library into a folder, killed with SIGKILL
// at the given rename (strace stops it there).
void SaveKilledAtRename(const QString& folder, int rename)
{
    QProcess saver;
    saver.start(QStringLiteral("strace"),
        { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
            QStringLiteral("-e"), QStringLiteral("trace=rename"), QStringLiteral("-e"),
            QStringLiteral("inject=rename:signal=KILL:when=") + QString::number(rename),
            QStringLiteral(QUILLORY_SAVE_LOOP), QStringLiteral("loop"), folder });
    ASSERT_TRUE(saver.waitForFinished(30000));
    ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit);
}

// Hidden files of the folder, by name.
QStringList Hidden(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& name) { return !name.startsWith(u'.'); });
    return names;
}

// A settings save killed at its rename leaves its temporary file beside the settings file, and a
// page save one among the pages; the next opening of the book removes both. A user's hidden files
// stay, and so does a temporary file written a moment ago, which may be a save under way.
TEST_F(BookOnDiskTest, OpeningTheBookRemovesWhatKilledSavesLeft)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QString settingsFolder = QFileInfo(book).absolutePath();
    const QString source = QDir(settingsFolder).filePath(QStringLiteral("source"));
    ASSERT_TRUE(QFileInfo(source).isDir());
    // The second rename is the settings file's, the first the page's.
    ASSERT_NO_FATAL_FAILURE(SaveKilledAtRename(settingsFolder, 2));
    ASSERT_NO_FATAL_FAILURE(SaveKilledAtRename(source, 1));
    const QStringList leftSettings = Hidden(settingsFolder).filter(QStringLiteral(".quillory-tmp-Book.zo5i."));
    const QStringList leftPages = Hidden(source).filter(QStringLiteral(".quillory-tmp-100001.xml."));
    ASSERT_EQ(leftSettings.size(), 1) << Hidden(settingsFolder).join(u' ').toStdString();
    ASSERT_EQ(leftPages.size(), 1) << Hidden(source).join(u' ').toStdString();
    // The book is opened again a while later.
    for (const QString& file :
        { QDir(settingsFolder).filePath(leftSettings.first()), QDir(source).filePath(leftPages.first()) }) {
        QFile left(file);
        ASSERT_TRUE(left.open(QIODevice::ReadWrite));
        ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
    const QStringList kept = { QStringLiteral(".env.example"), QStringLiteral(".quillory-tmp-notes") };
    for (const QString& name : kept)
        ASSERT_TRUE(TestSupport::WriteFile(QDir(settingsFolder).filePath(name), "mine"));
    const QString underWay = QStringLiteral(".quillory-tmp-Other.zo5i.a1b2c3d");
    ASSERT_TRUE(TestSupport::WriteFile(QDir(source).filePath(underWay), "being written"));

    StartApp({ book });
    ASSERT_TRUE(Main().HasBook()) << appPrompts.asked.join(u'|').toStdString();
    EXPECT_EQ(Hidden(settingsFolder), kept);
    EXPECT_EQ(Hidden(source), QStringList { underWay });
}

} // namespace
