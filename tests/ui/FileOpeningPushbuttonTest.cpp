/*
 * Checks how a button opens a document in a program given by name, and how a desktop entry's Exec
 * line becomes an argument list. The fixture puts a small script on the PATH and a desktop entry
 * in the applications folder, so names resolve against real files. It also gives the button a
 * starter that records each command in place of running it, and prompts that record alerts and
 * beeps; the fixture's tests judge a launch by those records.
 */
#include "ui/controls/FileOpeningPushbutton.h"
#include "ui/controls/ApplicationResolver.h"

#include "TestPrompts.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A folder on the PATH holding one program, and a desktop entry in the user's applications.
class FileOpening : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.isValid());
        program = bin.filePath(QStringLiteral("quillory-test-editor"));
        ASSERT_TRUE(TestSupport::WriteFile(program, "#!/bin/sh\nexit 0\n"));
        // The program needs the execute permission to count as one when the PATH is searched.
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        savedPath = qgetenv("PATH");
        // The test folder goes in front, so its program is found before another of the same name,
        // and the rest of the PATH still works.
        qputenv("PATH", bin.path().toUtf8() + ':' + savedPath);
        applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        entry = applications + QStringLiteral("/org.quillory.TestEditor.desktop");
        // The second group has an Exec line of its own, which must not be taken for the
        // application's.
        ASSERT_TRUE(TestSupport::WriteFile(entry,
            "[Desktop Entry]\nType=Application\nName=Quillory Test Editor\n"
            "Exec=quillory-test-editor --new-window %U\n[Desktop Action Other]\nExec=other %f\n"));
        document = bin.filePath(QStringLiteral("keywords.txt"));
        ASSERT_TRUE(TestSupport::WriteFile(document, "words"));
        button.SetPrompts(&prompts);
        // Reads startWorks at the time of the call, so a test can make starting fail after SetUp
        // has run.
        button.SetStarter([this](const QString& p, const QStringList& arguments) {
            started.append(p + u' ' + arguments.join(u' '));
            return startWorks;
        });
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        // The entry lies outside the temporary folder, so it has to be removed by hand.
        QFile::remove(entry);
    }

    QTemporaryDir bin;
    QString program;
    QString applications;
    QString entry;
    QString document;
    QByteArray savedPath;
    TestPrompts prompts;
    FileOpeningPushbutton button;
    QStringList started;
    bool startWorks = true;
};

TEST_F(FileOpening, ANameResolvesToAProgramStartedWithTheFile)
{
    struct Case {
        QString name;
        QString command;
    };
    // The first two names lead straight to the program, which gets the document alone. The other
    // three go through the desktop entry, by its id with or without the suffix or by its display
    // name in another letter case, and so gain --new-window.
    const Case cases[] = {
        { QStringLiteral("quillory-test-editor"), program + u' ' + document },
        { program, program + u' ' + document },
        { QStringLiteral("org.quillory.TestEditor"), program + QStringLiteral(" --new-window ") + document },
        { QStringLiteral("org.quillory.TestEditor.desktop"), program + QStringLiteral(" --new-window ") + document },
        { QStringLiteral("quillory test editor"), program + QStringLiteral(" --new-window ") + document },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        started.clear();
        EXPECT_TRUE(button.LaunchDocWithAppName(document, c.name));
        EXPECT_EQ(started, QStringList { c.command });
    }
    EXPECT_TRUE(prompts.alerts.isEmpty());
    EXPECT_EQ(prompts.beeps, 0);
}

TEST_F(FileOpening, FailuresAreToldWithTheHostsMessageOrABeep)
{
    // No file: a beep alone when there is no message, and no program is started.
    EXPECT_FALSE(button.LaunchDocWithAppName(QString(), QStringLiteral("quillory-test-editor")));
    EXPECT_FALSE(button.LaunchDocWithAppName(bin.filePath(QStringLiteral("gone.txt")), program));
    EXPECT_EQ(prompts.beeps, 2);
    EXPECT_TRUE(prompts.alerts.isEmpty());

    button.CantlaunchAlert = QStringLiteral("The editor could not be opened.");
    // An unknown, an empty and a blank name each raise one alert, hence three, and none of them
    // reaches the starter.
    for (const QString& name : { QStringLiteral("no-such-editor-anywhere"), QString(), QStringLiteral("  ") })
        EXPECT_FALSE(button.LaunchDocWithAppName(document, name)) << name.toStdString();
    EXPECT_EQ(prompts.alerts.size(), 3);
    EXPECT_EQ(prompts.alerts.value(0), QStringLiteral("The editor could not be opened."));
    EXPECT_EQ(prompts.alertBeeps.value(0), true);
    EXPECT_TRUE(started.isEmpty());

    // A start that fails is the host's to tell.
    startWorks = false;
    EXPECT_FALSE(button.LaunchDocWithAppName(document, QStringLiteral("quillory-test-editor")));
    EXPECT_EQ(prompts.alerts.size(), 3);
    // The one recorded command shows that the starter was reached; the alerts stay at the three
    // from above.
    EXPECT_EQ(started.size(), 1);
}

TEST(ApplicationResolver, ExecLinesTakeTheFileForTheirFieldCodes)
{
    // The space in the path shows that the file goes in after the line is split, as one argument.
    const QString file = QStringLiteral("/tmp/a b.txt");
    struct Case {
        const char* exec;
        QStringList expected;
    };
    // A line without a file code gets the file at its end. The codes %i, %c and %k vanish, %%
    // becomes a single percent sign, and quotes hold a path with spaces together. An empty line
    // gives an empty list, without the file.
    const Case cases[] = {
        { "editor %f", { u"editor"_s, file } },
        { "editor --new %U", { u"editor"_s, u"--new"_s, file } },
        { "editor", { u"editor"_s, file } },
        { "editor %i %c %k %F", { u"editor"_s, file } },
        { "\"/opt/my editor/bin/ed\" --file=%u 100%%", { u"/opt/my editor/bin/ed"_s, u"--file="_s + file, u"100%"_s } },
        { "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationResolver::ExpandExec(QString::fromUtf8(c.exec), file), c.expected) << c.exec;
}

} // namespace
