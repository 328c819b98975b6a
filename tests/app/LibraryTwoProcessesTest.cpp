// Two Quillory processes of one user share the library files: each adds a glossary entry, and
// neither write loses the other's entry.

#include "AppFixture.h"
#include "TestSupport.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "platform/FilesAndFolders.h"

#include <QProcess>

#include <cstdio>

namespace {

const char kChildEntry[] = "QUILLORY_LIBRARY_SECOND_PROCESS";
const QByteArray kEntryStored = "glossary entry stored";

class LibrarySecondProcess : public AppFixture { };

// Run only in the child, on the parent's library folder: stores the entry the parent names, as
// the glossary editor's OK does, and quits as the writer quits.
TEST_F(LibrarySecondProcess, StoresAGlossaryEntryAndQuits)
{
    const QString entry = qEnvironmentVariable(kChildEntry);
    if (entry.isEmpty())
        GTEST_SKIP() << "the child of LibraryTwoProcessesTest";
    qputenv("XDG_CONFIG_HOME", qgetenv("QUILLORY_PARENT_CONFIG"));
    qputenv("XDG_DATA_HOME", qgetenv("QUILLORY_PARENT_DATA"));
    StartApp();
    ASSERT_TRUE(app->StoreGlossaryEntry(std::make_shared<GlossaryEntry>(entry, entry + QStringLiteral(" text")), {}));
    StopApp();
    std::printf("%s\n", kEntryStored.constData());
}

class LibraryTwoProcessesTest : public AppFixture {
protected:
    static QStringList GlossaryKeys(const QString& file)
    {
        LibraryStore read;
        EXPECT_TRUE(read.ReadGlossaryFile(file));
        return read.GlossaryDict.Keys();
    }
    void RunSecondProcess(const QString& entry)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildEntry), entry);
        environment.insert(QStringLiteral("QUILLORY_PARENT_CONFIG"), qEnvironmentVariable("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("QUILLORY_PARENT_DATA"), qEnvironmentVariable("XDG_DATA_HOME"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
            { QStringLiteral("--gtest_filter=LibrarySecondProcess.StoresAGlossaryEntryAndQuits") });
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        ASSERT_TRUE(output.contains(kEntryStored)) << output.toStdString();
    }
};

TEST_F(LibraryTwoProcessesTest, EachProcessKeepsTheOthersEntry)
{
    const QString file = QDir(Globals::GetLibraryFilesFolder()).filePath(LibraryStore::kGlossaryFile);
    ASSERT_TRUE(
        DictionaryItemXMLDoc(file, DictionaryItemXMLDoc::kGlossary)
            .WriteItems({ std::make_shared<GlossaryEntry>(QStringLiteral("Kept"), QStringLiteral("As it was")) }));

    // This process reads the library, then the other one adds its entry and quits.
    StartApp();
    ASSERT_NO_FATAL_FAILURE(RunSecondProcess(QStringLiteral("Theirs")));
    ASSERT_EQ(GlossaryKeys(file), (QStringList { QStringLiteral("Kept"), QStringLiteral("Theirs") }));

    // This process adds its own: the file keeps the other's, and so does this library.
    ASSERT_TRUE(app->StoreGlossaryEntry(
        std::make_shared<GlossaryEntry>(QStringLiteral("Mine"), QStringLiteral("Mine text")), {}));
    const QStringList all { QStringLiteral("Kept"), QStringLiteral("Theirs"), QStringLiteral("Mine") };
    EXPECT_EQ(GlossaryKeys(file), all);
    EXPECT_EQ(app->Library()->GlossaryDict.Keys(), all);

    // The other process once more while this one runs, then this one quits and writes all.
    ASSERT_NO_FATAL_FAILURE(RunSecondProcess(QStringLiteral("Later")));
    StopApp();
    EXPECT_EQ(GlossaryKeys(file), all + QStringList { QStringLiteral("Later") });
    LibraryStore read;
    ASSERT_TRUE(read.ReadGlossaryFile(file));
    ASSERT_TRUE(read.GlossaryDict.HasKey(QStringLiteral("Theirs")));
    EXPECT_EQ(read.GlossaryDict.Value(QStringLiteral("Theirs"))->FullText(), QStringLiteral("Theirs text"));
    EXPECT_EQ(read.GlossaryDict.Value(QStringLiteral("Kept"))->FullText(), QStringLiteral("As it was"));
}

} // namespace
