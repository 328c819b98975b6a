// Library sets: where their files go, which names are refused, and what writing and reading one
// does to the library.

#include "model/LibrarySets.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/Preferences.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<GlossaryEntry> Entry(const char* key, const char* text)
{
    return std::make_shared<GlossaryEntry>(QString::fromUtf8(key), QString::fromUtf8(text));
}

class LibrarySetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        folder = dir.filePath(QStringLiteral("Library Files"));
        ASSERT_TRUE(QDir().mkpath(folder));
        library.ReadLibraryFolder(folder);
    }
    void TearDown() override { Preferences::Load(); }

    QTemporaryDir dir;
    QString folder;
    LibraryStore library;
};

TEST_F(LibrarySetsTest, SetFoldersPerKind)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("glossary"), QStringLiteral("Glossary Sets") },
        { QStringLiteral("Placeholder"), QStringLiteral("Placeholder Sets") },
        { QStringLiteral("QuickStyle"), QStringLiteral("Quick Style Sets") },
        { QStringLiteral("HTML Snippets"), QStringLiteral("HTML Sets") },
        { QStringLiteral("css definitions"), QStringLiteral("CSS Sets") },
    };
    for (const auto& [kind, name] : cases) {
        const QString made = LibrarySets::GetSetFolder(folder, kind);
        EXPECT_EQ(made, QDir(folder).filePath(name));
        EXPECT_TRUE(QFileInfo(made).isDir());
    }
    EXPECT_TRUE(LibrarySets::GetSetFolder(folder, QStringLiteral("Colours")).isEmpty());
    EXPECT_TRUE(LibrarySets::GetSetFolder(QString(), QStringLiteral("Glossary")).isEmpty());
    EXPECT_TRUE(LibrarySets::GetSetFolder(dir.filePath(QStringLiteral("gone")), QStringLiteral("Glossary")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// Names from a book file, typed or pasted never lead outside the set folder.
TEST_F(LibrarySetsTest, SetNamesThatAreRefused)
{
    const QString sets = LibrarySets::GetSetFolder(folder, QStringLiteral("Glossary"));
    EXPECT_EQ(
        LibrarySets::SetFilePath(sets, QStringLiteral("Terms")), QDir(sets).filePath(QStringLiteral("Terms.xml")));
    EXPECT_EQ(LibrarySets::SetName(LibrarySets::SetFilePath(sets, QStringLiteral("Terms"))), QStringLiteral("Terms"));
    for (const char* name : { "", "  ", "../Terms", "a/b", "say \"hi\"", "[[x", "x]]" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LibrarySets::SetFilePath(sets, QString::fromUtf8(name)).isEmpty());
    }
    EXPECT_TRUE(LibrarySets::SetFilePath(QString(), QStringLiteral("Terms")).isEmpty());
}

TEST_F(LibrarySetsTest, WritingAndReadingASetPerKind)
{
    library.GlossaryDict.SetValue(QStringLiteral("qy"), Entry("qy", "Quillory"));
    library.PlaceholderDict.SetValue(QStringLiteral("Product"), Entry("Product", "Quillory"));
    library.HTMLEntriesDict.SetValue(QStringLiteral("Aside"), Entry("Aside", "<aside></aside>"));
    auto style = std::make_shared<StyleDef>(QStringLiteral("Georgia"), 14);
    style->StyleName = QStringLiteral("Heading");
    library.SetQuickStyle(style->StyleName, style);
    auto definition = std::make_shared<UserDefCSS>(QStringLiteral("note"));
    definition->AddAttributeValue(QStringLiteral("color"), QStringLiteral("red"));
    library.CSSDict.SetValue(QStringLiteral("note"), definition);

    struct Case {
        QString kind;
        QString key;
        std::function<QStringList(const LibraryStore&)> keys;
        QStringList afterRead;
    };
    const auto entryKeys = [](const LibraryStore::EntryDict LibraryStore::*dict) {
        return [dict](const LibraryStore& store) { return (store.*dict).Keys(); };
    };
    const Case cases[] = {
        { QStringLiteral("Glossary"), QStringLiteral("qy"), entryKeys(&LibraryStore::GlossaryDict),
            { QStringLiteral("qy") } },
        { QStringLiteral("Placeholder"), QStringLiteral("Product"), entryKeys(&LibraryStore::PlaceholderDict),
            QStringList { QStringLiteral("Product") } + LibraryBuiltIns::PlaceholderNames() },
        { QStringLiteral("HTML Snippets"), QStringLiteral("Aside"), entryKeys(&LibraryStore::HTMLEntriesDict),
            { QStringLiteral("Aside") } },
        { QStringLiteral("CSS Definitions"), QStringLiteral("note"),
            [](const LibraryStore& store) { return store.CSSDict.Keys(); }, { QStringLiteral("note") } },
        { QStringLiteral("QuickStyle"), QStringLiteral("Heading"),
            [](const LibraryStore& store) {
                QStringList keys;
                for (qint32 i = 0; i < store.QuickStyleCount(); ++i)
                    keys.append(store.QuickStyleKey(i));
                return keys;
            },
            { QStringLiteral("Heading") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const QString file
            = LibrarySets::SetFilePath(LibrarySets::GetSetFolder(folder, c.kind), QStringLiteral("Mine"));
        // Rows that name nothing, and two rows of one item, give the item once.
        ASSERT_TRUE(LibrarySets::WriteSetFile(library, c.kind,
            { c.key, c.key.toUpper(), QStringLiteral("Default style"), QStringLiteral("none") }, file));
        LibraryStore other;
        other.ReadLibraryFolder(QString());
        ASSERT_TRUE(LibrarySets::ReadSetFile(other, c.kind, file));
        EXPECT_EQ(c.keys(other), c.afterRead);

        // A damaged or missing set leaves the library as it was.
        ASSERT_TRUE(TestSupport::WriteFile(file, "<root><glossaryentry"));
        EXPECT_FALSE(LibrarySets::ReadSetFile(other, c.kind, file));
        EXPECT_FALSE(LibrarySets::ReadSetFile(other, c.kind, file + QStringLiteral(".missing")));
        EXPECT_EQ(c.keys(other), c.afterRead);
        // No file empties it, placeholders keeping the built-ins.
        ASSERT_TRUE(LibrarySets::ReadSetFile(other, c.kind, QString()));
        EXPECT_EQ(c.keys(other).size(), c.kind == QStringLiteral("Placeholder") ? 8 : 0);
    }
    EXPECT_FALSE(LibrarySets::WriteSetFile(library, QStringLiteral("Colours"), {}, dir.filePath(QStringLiteral("x"))));
}

// A glossary set keeps the first entry of an abbreviation, as the glossary file does.
TEST_F(LibrarySetsTest, GlossarySetKeepsTheFirstEntry)
{
    const QString file = dir.filePath(QStringLiteral("Terms.xml"));
    DictionaryItemXMLDoc doc(file, DictionaryItemXMLDoc::kGlossary);
    ASSERT_TRUE(doc.WriteItems({ Entry("qy", "first"), Entry("QY", "second") }));
    ASSERT_TRUE(LibrarySets::ReadSetFile(library, QStringLiteral("Glossary"), file));
    ASSERT_EQ(library.GlossaryDict.Count(), 1);
    EXPECT_EQ(library.GlossaryDict.Value(QStringLiteral("qy"))->FullText(), QStringLiteral("first"));
}

} // namespace
