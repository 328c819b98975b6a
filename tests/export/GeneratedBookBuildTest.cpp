// A book quillory-make-book writes builds cleanly with the command the generator prints, run as a
// user pastes it into a shell, with an application library that holds none of its placeholders.

#include "TestSupport.h"
#include "TestText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(300000));
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(GeneratedBookBuildTest, TheCommandTheGeneratorPrintsBuildsTheBookWithoutProblems)
{
    const QString bin = QCoreApplication::applicationDirPath();
    const QString generator = QDir(bin).filePath(S("quillory-make-book"));
    if (!QFileInfo(generator).isExecutable() || !QFileInfo(QDir(bin).filePath(S("quillory-build"))).isExecutable())
        GTEST_SKIP() << "quillory-make-book or quillory-build is not built";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The user's own folders, empty: no library of the application's holds the book's placeholders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(S("XDG_DATA_HOME"), dir.filePath(S("data")));
    environment.insert(S("XDG_CONFIG_HOME"), dir.filePath(S("config")));
    // A folder and a title a shell would split or read.
    const QString folder = dir.filePath(S("My Books/it's new"));

    const ToolRun made
        = RunTool(generator, { folder, S("--pages"), S("40"), S("--title"), S("Bob's \"Help\" $HOME") }, environment);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QStringList lines = made.out.trimmed().split(u'\n');
    ASSERT_GE(lines.size(), 2) << made.out.toStdString();
    EXPECT_EQ(lines.at(lines.size() - 2), S("Build it into ") + folder + S("-site with:")) << made.out.toStdString();
    const QString command = lines.last().trimmed();

    const ToolRun built = RunTool(S("/bin/sh"), { S("-c"), command }, environment);
    EXPECT_EQ(built.exitCode, 0) << command.toStdString() << '\n' << QString(built.out + built.err).toStdString();
    EXPECT_TRUE(built.out.contains(S("  error log lines: 0\n"))) << built.out.toStdString();
    EXPECT_TRUE(built.out.contains(S("Built ") + folder + S("-site\n"))) << built.out.toStdString();
}

} // namespace
