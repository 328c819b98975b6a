// A save killed at any moment must leave each file as it was before or as it is after, whole.
// A helper process saves a page file, a settings file and a library over and over, alternating
// two versions; it is killed with SIGKILL at random moments and the files are checked each time.

#include "TestSupport.h"
#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "platform/Database.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kHelper = QStringLiteral(QUILLORY_SAVE_LOOP);

struct Versions {
    QByteArray a;
    QByteArray b;
    int seenA = 0;
    int seenB = 0;
};

// Which version the file holds, checked with the reader the application uses: 'A', 'B' or 0.
char PageVersion(const QString& file)
{
    const auto doc = PageFiles::GetXMLDocForFile(file);
    if (!doc)
        return 0;
    const QString title = PageDocument::ReadRootInfo(doc->first_child()).title;
    if (!PageFiles::PageRTFFromDoc(doc.get()).endsWith(u'}'))
        return 0;
    return title == QStringLiteral("Version A") ? 'A' : title == QStringLiteral("Version B") ? 'B' : 0;
}

char SettingsVersion(const QString& file)
{
    BookSettings book(file);
    if (!book.Read(ModelContext()))
        return 0;
    return book.Title() == QStringLiteral("Book ") + QString(400, u'A') ? 'A'
        : book.Title() == QStringLiteral("Book ") + QString(200, u'B')  ? 'B'
                                                                        : 0;
}

char LibraryVersion(const QString& file)
{
    DictionaryItemXMLDoc library(file, DictionaryItemXMLDoc::kGlossary);
    library.Read();
    if (!library.isValid)
        return 0;
    return library.items.size() == 1000 ? 'A' : library.items.size() == 500 ? 'B' : 0;
}

TEST(SaveSafety, KilledSavesLeaveTheOldOrTheNewFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess prepare;
    prepare.start(kHelper, { QStringLiteral("prepare"), dir.path() });
    ASSERT_TRUE(prepare.waitForFinished(30000));
    ASSERT_EQ(prepare.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();

    struct File {
        QString name;
        char (*version)(const QString&);
        Versions bytes;
    };
    File files[] = { { QStringLiteral("100001.xml"), PageVersion, {} },
        { QStringLiteral("Book.zo5i"), SettingsVersion, {} }, { QStringLiteral("glossary.xml"), LibraryVersion, {} } };
    for (File& f : files) {
        const QString path = dir.filePath(f.name);
        f.bytes.a = TestSupport::ReadFile(path + QStringLiteral(".A"));
        f.bytes.b = TestSupport::ReadFile(path + QStringLiteral(".B"));
        ASSERT_FALSE(f.bytes.a.isEmpty()) << f.name.toStdString();
        ASSERT_NE(f.bytes.a, f.bytes.b) << f.name.toStdString();
        // The checks themselves tell the versions apart.
        ASSERT_EQ(f.version(path + QStringLiteral(".A")), 'A') << f.name.toStdString();
        ASSERT_EQ(f.version(path + QStringLiteral(".B")), 'B') << f.name.toStdString();
    }

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    constexpr int kKills = 40;
    for (int round = 0; round < kKills; ++round) {
        QProcess saver;
        saver.start(kHelper, { QStringLiteral("loop"), dir.path() });
        // Kill after 0, 1 or 2 whole saves and some way into the next, so that both versions
        // are met however fast or slow the machine is.
        const int saves = int(random.bounded(3));
        QByteArray said;
        while (said.count("saved") < saves || !said.contains("saving")) {
            ASSERT_TRUE(saver.waitForReadyRead(10000)) << "round " << round;
            said += saver.readAllStandardOutput();
        }
        QThread::usleep(random.bounded(20000));
        saver.kill(); // SIGKILL
        ASSERT_TRUE(saver.waitForFinished(10000));
        ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the saver stopped by itself in round " << round;

        for (File& f : files) {
            const QString path = dir.filePath(f.name);
            const QByteArray now = TestSupport::ReadFile(path);
            const char version = f.version(path);
            if (now == f.bytes.a && version == 'A')
                ++f.bytes.seenA;
            else if (now == f.bytes.b && version == 'B')
                ++f.bytes.seenB;
            else
                FAIL() << f.name.toStdString() << " is neither version after round " << round << " (" << now.size()
                       << " bytes)";
        }
    }
    // Kills fell on both sides of the saves: each file was found in both versions.
    for (const File& f : files) {
        EXPECT_GT(f.bytes.seenA, 0) << f.name.toStdString();
        EXPECT_GT(f.bytes.seenB, 0) << f.name.toStdString();
    }
}

// The files the helper's folder holds after prepare: each file and its two kept versions.
QStringList FolderFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QStringList kPrepared = [] {
    QStringList names;
    for (const char* name : { "100001.xml", "Book.zo5i", "glossary.xml" }) {
        for (const char* suffix : { "", ".A", ".B" })
            names.append(QString::fromLatin1(name) + QString::fromLatin1(suffix));
    }
    names.sort();
    return names;
}();

// The helper run under strace, which kills it with SIGKILL at the first of the system calls.
void RunKilledAt(const QString& calls, const QString& folder)
{
    QProcess saver;
    saver.start(QStringLiteral("strace"),
        { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
            QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
            QStringLiteral("inject=") + calls + QStringLiteral(":signal=KILL"), kHelper, QStringLiteral("loop"),
            folder });
    ASSERT_TRUE(saver.waitForFinished(30000));
    ASSERT_FALSE(saver.readAllStandardOutput().contains("saved"))
        << "the saver was not stopped at " << calls.toStdString();
}

// A save killed as it writes leaves nothing beside its file; one killed at the rename leaves its
// temporary file, hidden, which the next save into the folder takes away. The file itself is
// the old one, whole, either way.
TEST(SaveSafety, AKilledSaveLeavesNoTemporaryFileBehind)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const struct {
        const char* calls;
        bool leftUntilTheNextSave;
    } cases[] = {
        { "fsync,fdatasync", false },
        { "rename,renameat,renameat2", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess prepare;
        prepare.start(kHelper, { QStringLiteral("prepare"), dir.path() });
        ASSERT_TRUE(prepare.waitForFinished(30000));
        ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();
        const QByteArray before = TestSupport::ReadFile(dir.filePath(QStringLiteral("100001.xml")));

        RunKilledAt(QString::fromLatin1(c.calls), dir.path());
        EXPECT_EQ(TestSupport::ReadFile(dir.filePath(QStringLiteral("100001.xml"))), before);
        const QStringList left = FolderFiles(dir.path());
        if (c.leftUntilTheNextSave) {
            ASSERT_EQ(left.size(), kPrepared.size() + 1) << left.join(u' ').toStdString();
            for (const QString& name : left)
                EXPECT_TRUE(kPrepared.contains(name) || name.startsWith(QStringLiteral(".quillory-tmp-100001.xml.")))
                    << name.toStdString();
        } else {
            EXPECT_EQ(left, kPrepared);
        }

        // Started again: a save into the folder.
        QProcess again;
        again.start(kHelper, { QStringLiteral("once"), dir.path() });
        ASSERT_TRUE(again.waitForFinished(30000));
        ASSERT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
        EXPECT_EQ(FolderFiles(dir.path()), kPrepared);
        EXPECT_EQ(PageVersion(dir.filePath(QStringLiteral("100001.xml"))), 'A');
    }
}

const QString kPageRowsHelper = QStringLiteral(QUILLORY_PAGE_ROWS_LOOP);

// The page as the book holds it once it is opened again: the version of its file and that of its
// link rows ('A', 'B', or 0 for anything else), and the hidden files left beside it.
struct OpenedPage {
    char file = 0;
    char rows = 0;
    QStringList hidden;
};

OpenedPage OpenAgain(const QString& folder)
{
    OpenedPage opened;
    ModelContext context;
    BookSettings book(QDir(folder).filePath(QStringLiteral("Book.zo5i")));
    EXPECT_TRUE(book.Read(context));
    EXPECT_TRUE(DBManager::OpenDatabase(&book, context));
    opened.file = PageVersion(QDir(folder).filePath(QStringLiteral("100001.xml")));
    QStringList texts;
    const auto rs = book.DB()->SQLSelect(QStringLiteral("SELECT LinkText FROM LinksTable WHERE PageID = 100001"));
    for (; rs != nullptr && !rs->AtEnd(); rs->MoveNext())
        texts.append(rs->TextField(1));
    for (const char version : { 'A', 'B' }) {
        const QString prefix = QChar::fromLatin1(version) + QStringLiteral("-link-");
        if (texts.size() == (version == 'A' ? 30 : 20)
            && std::all_of(texts.cbegin(), texts.cend(), [&prefix](const QString& t) { return t.startsWith(prefix); }))
            opened.rows = version;
    }
    opened.hidden = QDir(folder).entryList({ QStringLiteral(".*") }, QDir::Files | QDir::Hidden | QDir::System);
    return opened;
}

// A page save killed at any of its system calls, from its link rows to its file and back: once
// the book is opened again the page's file and its rows come from one save, the old or the new,
// and nothing of the save is left beside them.
TEST(SaveSafety, AKilledPageSaveLeavesItsFileAndItsRowsFromOneSave)
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const struct {
        const char* calls;
        int last;
    } cases[] = {
        { "fsync,fdatasync", 9 },
        { "rename,renameat,renameat2", 4 },
        { "unlink,unlinkat", 6 },
        { "link,linkat", 4 },
    };
    int seenA = 0;
    int seenB = 0;
    for (const auto& c : cases) {
        for (int when = 1; when <= c.last; ++when) {
            const std::string what = std::string(c.calls) + " #" + std::to_string(when);
            SCOPED_TRACE(what);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            QProcess prepare;
            prepare.start(kPageRowsHelper, { QStringLiteral("prepare"), dir.path() });
            ASSERT_TRUE(prepare.waitForFinished(30000));
            ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();

            const QString calls = QString::fromLatin1(c.calls);
            QProcess saver;
            saver.start(QStringLiteral("strace"),
                { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                    QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
                    QStringLiteral("inject=") + calls + QStringLiteral(":signal=KILL:when=") + QString::number(when),
                    kPageRowsHelper, QStringLiteral("loop"), dir.path() });
            ASSERT_TRUE(saver.waitForFinished(30000));

            const OpenedPage opened = OpenAgain(dir.path());
            EXPECT_NE(opened.file, 0);
            EXPECT_EQ(opened.rows, opened.file);
            EXPECT_TRUE(opened.hidden.filter(QStringLiteral(".quillory-save-")).isEmpty())
                << opened.hidden.join(u' ').toStdString();
            seenA += opened.file == 'A';
            seenB += opened.file == 'B';
        }
    }
    // Kills fell before and after the saves' commits.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
}

} // namespace
