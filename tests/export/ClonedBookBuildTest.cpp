// A book kept in git: a clone in another folder on the same computer reads, and quillory-build
// builds, the clone's own folders, never the first writer's; a merge left unfinished in a page
// file is named in the build's log as the page's editor names it.

#include "BuildFixture.h"

#include "export/ExportFolders.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {

using namespace BuildTesting;

class ClonedBookBuildTest : public BuildBook {
public:
    void SetUp() override
    {
        BuildBook::SetUp();
        program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory-build"));
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "quillory-build is not built";
        if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
            GTEST_SKIP() << "git is not installed";
        ASSERT_TRUE(clones.isValid());
    }

    static QString RunIn(const QString& folder, const QString& program, const QStringList& arguments, int* code)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Writer"));
        environment.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("writer@example.com"));
        environment.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Writer"));
        environment.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("writer@example.com"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAll());
    }
    void Git(const QString& folder, const QStringList& arguments)
    {
        int code = -1;
        const QString output = RunIn(folder, QStringLiteral("git"), arguments, &code);
        ASSERT_EQ(code, 0) << output.toStdString();
    }
    // quillory-build's exit code; the book may build with problems (3), never fail (1).
    int Build(const QString& settings, QString* output = nullptr)
    {
        int code = -1;
        const QString said = RunIn(QFileInfo(settings).absolutePath(), program, { S("--yes"), settings }, &code);
        EXPECT_TRUE(code == 0 || code == 3) << said.toStdString();
        if (output != nullptr)
            *output = said;
        return code;
    }

    QString program;
    QTemporaryDir clones;
};

TEST_F(ClonedBookBuildTest, ACloneBuildsIntoItsOwnFoldersAndLeavesTheFirstWritersAlone)
{
    // The first writer builds, then keeps the book in git without its output.
    ASSERT_TRUE(book->Write(model));
    Build(settingsFile);
    const QMap<QString, QByteArray> site = Snapshot(dest);
    ASSERT_FALSE(site.isEmpty());
    QMap<QString, QDateTime> times;
    for (auto it = site.cbegin(); it != site.cend(); ++it)
        times.insert(it.key(), QFileInfo(QDir(dest).filePath(it.key())).lastModified());
    ASSERT_TRUE(TestSupport::WriteFile(
        dir.filePath(S(".gitignore")), "Output/\nprefs.ini\n*.zodb-journal\nhome/\ndata-home/\n"));
    ASSERT_NO_FATAL_FAILURE(Git(dir.path(), { S("init"), S("-q") }));
    ASSERT_NO_FATAL_FAILURE(Git(dir.path(), { S("add"), S(".gitignore"), S("Guide.zo5i"), S("Source"), S("Images") }));
    ASSERT_NO_FATAL_FAILURE(Git(dir.path(), { S("commit"), S("-q"), S("-m"), S("The book") }));

    const QString clone = QDir(clones.path()).filePath(S("Guide"));
    ASSERT_NO_FATAL_FAILURE(Git(clones.path(), { S("clone"), S("-q"), dir.path(), clone }));
    const QString clonedSettings = QDir(clone).filePath(S("Guide.zo5i"));
    ASSERT_FALSE(QFileInfo::exists(QDir(clone).filePath(S("Output"))));

    // As the project window and quillory-build read it: every folder is the clone's, and the
    // destination, which git does not keep, is not the first writer's.
    {
        BookSettings cloned(clonedSettings);
        ASSERT_TRUE(cloned.Read(model));
        EXPECT_EQ(cloned.SrcFolder(), QDir(clone).filePath(S("Source")));
        EXPECT_EQ(cloned.ImageFolder, QDir(clone).filePath(S("Images")));
        EXPECT_EQ(cloned.DBFile(), QDir(clone).filePath(S("Source/Guide.zodb")));
        EXPECT_TRUE(cloned.DestFolder().isEmpty()) << cloned.DestFolder().toStdString();
        const BookSettings::FolderTried tried = cloned.Tried(BookSettings::Folder::Destination);
        EXPECT_EQ(tried.relative, QDir(clone).filePath(S("Output")));
        EXPECT_TRUE(tried.absolute.isEmpty()) << tried.absolute.toStdString();
        // The window's Export makes the clone's own destination.
        EXPECT_EQ(ExportFolders::PrepareDestination(cloned), QDir(clone).filePath(S("Output")));
        ASSERT_TRUE(QDir(QDir(clone).filePath(S("Output"))).removeRecursively());
    }

    Build(clonedSettings);
    EXPECT_TRUE(QFileInfo(QDir(clone).filePath(S("Output/html/100002.html"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(clone).filePath(S("Output/images/pic.png"))).isFile());
    // The first writer's site is as their own build left it, to the byte and the second.
    EXPECT_EQ(Snapshot(dest), site);
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        EXPECT_EQ(QFileInfo(QDir(dest).filePath(it.key())).lastModified(), it.value()) << it.key().toStdString();
    int code = -1;
    const QString status = RunIn(clone, S("git"), { S("status"), S("--porcelain"), S("--ignored=no") }, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(status.trimmed().isEmpty()) << status.toStdString();
}

TEST_F(ClonedBookBuildTest, AMergeLeftUnfinishedInAPageIsNamedInTheBuildLog)
{
    ASSERT_TRUE(book->Write(model));
    const QString page = QDir(src).filePath(S("100004.xml"));
    QByteArray bytes = TestSupport::ReadFile(page);
    const qsizetype text = bytes.indexOf("<![CDATA[");
    ASSERT_GT(text, 0);
    bytes.insert(text, "\n<<<<<<< HEAD\n");
    const QString line = QString::number(bytes.left(text).count('\n') + 2);
    ASSERT_TRUE(TestSupport::WriteFile(page, bytes));

    QString output;
    EXPECT_EQ(Build(settingsFile, &output), 3);
    // The page is left out, and the log names it, the line and what stands there.
    EXPECT_TRUE(output.contains(S("(100004) holds the conflict markers of a merge that was not finished: line ") + line
        + S(" is \"<<<<<<< HEAD\"; the page was left out.")))
        << output.toStdString();
}

} // namespace
