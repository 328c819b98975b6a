/*
 * Compares SafeChildPath with a plain QDir-based reference over every pairing of the listed
 * folders and names. Only the temporary root is created, so most of the paths do not exist and the
 * reference works on their text alone.
 */
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The path as the check found it before clean absolute folders skipped QDir: every folder made
// absolute and clean through QDir.
QString ReferenceChildPath(const QString& folder, const QString& name)
{
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString child = QDir::cleanPath(base + u'/' + name);
    // The child counts only if its parent is still the base. For "/" and "a.png" the joined
    // "//a.png" cleans to "/a.png", whose parent is "/"; a name of ".." would climb out and give a
    // null string.
    return QFileInfo(child).absolutePath() == base ? child : QString();
}

TEST(SafeFilesFastPath, ChildPathsAgreeWithTheQDirForm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    // Unclean, relative, resource and non-ASCII spellings; the unpaired surrogate is not valid
    // UTF-16. Relative ones resolve against the current directory, the same for both sides.
    const QString folders[] = {
        root,
        root + u'/',
        root + QStringLiteral("//"),
        root + QStringLiteral("/./"),
        root + QStringLiteral("/sub/.."),
        root + QStringLiteral("/sub/../sub"),
        root + QStringLiteral("/sub//deeper"),
        root + QStringLiteral("/ünïcødé"),
        root + QStringLiteral("/with space/x"),
        root + QStringLiteral("/odd") + QChar(0xD800) + QStringLiteral("half"),
        QStringLiteral("/"),
        QStringLiteral("//"),
        QStringLiteral("relative/folder"),
        QStringLiteral("./relative"),
        QStringLiteral("../up"),
        QStringLiteral("."),
        QStringLiteral(":/resources"),
        QStringLiteral(":relative"),
        QStringLiteral("C:/drive"),
    };
    // "..." is an ordinary name, unlike "." and "..", and must survive cleaning.
    const QString names[] = {
        QStringLiteral("a.png"),
        QStringLiteral("..."),
        QStringLiteral(".hidden"),
        QStringLiteral("naïve name.gif"),
        QStringLiteral("x") + QChar(0xDC00),
    };
    for (const QString& folder : folders) {
        for (const QString& name : names) {
            EXPECT_EQ(SafeFiles::SafeChildPath(folder, name), ReferenceChildPath(folder, name))
                << folder.toStdString() << " + " << name.toStdString();
        }
    }
}

} // namespace
