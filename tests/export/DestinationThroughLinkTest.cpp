#include "export/ExportFolders.h"

#include "TestPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSettingsRefusal = QStringLiteral(
    "You need to change your folder settings so that the destination folder is not pointing to the folder "
    "containing the settings file or the source folder.");

// A destination that reaches the book through a link is refused, and the alert says what the
// link leads to and why that cannot be emptied; one named plainly keeps the usual alert.
TEST(DestinationThroughLink, RefusalSaysWhereTheLinkLeads)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    const QString book = root + QStringLiteral("/Book");
    const QString source = book + QStringLiteral("/Source");
    const QString images = book + QStringLiteral("/Images");
    const QString settings = book + QStringLiteral("/Book.zo5i");
    ASSERT_TRUE(QDir().mkpath(source + QStringLiteral("/web")));
    ASSERT_TRUE(QDir().mkpath(images));
    ASSERT_TRUE(QFile::link(source, root + QStringLiteral("/SourceLink")));
    ASSERT_TRUE(QFile::link(book, root + QStringLiteral("/BookLink")));

    struct Case {
        QString dest;
        QString leadsTo;
        QString why;
    };
    const Case cases[] = {
        { root + QStringLiteral("/SourceLink"), source, QStringLiteral("is the book's source folder") },
        { root + QStringLiteral("/SourceLink/web"), source + QStringLiteral("/web"),
            QStringLiteral("lies inside the book's source folder") },
        { root + QStringLiteral("/BookLink"), book, QStringLiteral("holds the book's source folder") },
        { source + QStringLiteral("/web"), QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dest.toStdString());
        TestPrompts ui;
        EXPECT_FALSE(ExportFolders::DeleteDestFolderCheck(c.dest, source, settings, images, ui));
        ASSERT_EQ(ui.alerts.size(), 1);
        if (c.leadsTo.isEmpty()) {
            EXPECT_EQ(ui.alerts.first(), kSettingsRefusal);
            continue;
        }
        EXPECT_EQ(ui.alerts.first(),
            QStringLiteral("The destination folder \"") + c.dest + QStringLiteral("\" leads through a link to \"")
                + c.leadsTo + QStringLiteral("\", which ") + c.why
                + QStringLiteral(": emptying it for a build would delete the book's own files. ") + kSettingsRefusal);
    }
}

// A destination that is itself a link is refused by its own name, and the refusal names the
// folder the link leads to, which the writer may not know.
TEST(DestinationThroughLink, ALinkedDestinationIsNamedWithItsTarget)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    const QString target = root + QStringLiteral("/Book/Source/web");
    ASSERT_TRUE(QDir().mkpath(target));
    const QString link = root + QStringLiteral("/site");
    ASSERT_TRUE(QFile::link(target, link));
    const QString refusal = ExportFolders::RefusedDestination(link);
    EXPECT_TRUE(refusal.contains(QStringLiteral("it is a link to another folder (\"") + target + QStringLiteral("\")")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("a build empties its destination")));
}

} // namespace
