// The library store: what it reads from a library folder, the legacy quick-styles file, the
// built-in "Default style", and library files that are missing or cannot be read.

#include "model/LibraryStore.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/Preferences.h"

#include "TestSupport.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ItemList = QList<DictionaryItemXMLDoc::ItemPtr>;

std::shared_ptr<GlossaryEntry> Entry(const char* key, const char* text)
{
    return std::make_shared<GlossaryEntry>(QString::fromUtf8(key), QString::fromUtf8(text));
}

std::shared_ptr<StyleDef> QuickStyle(const char* name, qint32 size)
{
    auto style = std::make_shared<StyleDef>(QStringLiteral("Georgia"), size);
    style->StyleName = QString::fromUtf8(name);
    return style;
}

std::shared_ptr<UserDefCSS> Definition(const char* name, const char* colour)
{
    auto css = std::make_shared<UserDefCSS>(QString::fromUtf8(name));
    css->AddAttributeValue(QStringLiteral("color"), QString::fromUtf8(colour));
    return css;
}

class LibraryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        folder = dir.filePath(QStringLiteral("Library Files"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // The store writes itself out when it is let go: bind the default one while the temporary
    // folder is still there.
    void TearDown() override { Preferences::Load(); }

    void Write(const QString& name, const QString& kind, const ItemList& items)
    {
        DictionaryItemXMLDoc doc(QDir(folder).filePath(name), kind);
        ASSERT_TRUE(doc.WriteItems(items));
    }

    QTemporaryDir dir;
    QString folder;
    LibraryStore store;
};

TEST_F(LibraryStoreTest, ReadsEveryKindFromTheFolder)
{
    Write(LibraryStore::kGlossaryFile, DictionaryItemXMLDoc::kGlossary, { Entry("qy", "Quillory Help") });
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder,
        { Entry("Product", "Quillory"), Entry("Version", "1.0"), Entry("product", "Later wins") });
    Write(LibraryStore::kCSSDefinitionsFile, DictionaryItemXMLDoc::kCSSDefinitions,
        { Definition("note", "red"), Definition("tip", "green") });
    Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle,
        { QuickStyle("Heading", 18), QuickStyle("Small", 9) });

    store.ReadLibraryFolder(folder);

    EXPECT_TRUE(store.Problems().isEmpty());
    ASSERT_EQ(store.GlossaryDict.Count(), 1);
    EXPECT_EQ(store.GlossaryDict.Value(QStringLiteral("qy"))->FullText(), QStringLiteral("Quillory Help"));
    ASSERT_EQ(store.PlaceholderDict.Count(), 2);
    EXPECT_EQ(store.PlaceholderDict.Value(QStringLiteral("PRODUCT"))->FullText(), QStringLiteral("Later wins"));
    EXPECT_EQ(store.PlaceholderDict.Value(QStringLiteral("Version"))->FullText(), QStringLiteral("1.0"));
    ASSERT_EQ(store.CSSDict.Count(), 2);
    EXPECT_EQ(store.CSSDict.Value(QStringLiteral("tip"))->Value(QStringLiteral("color")), QStringLiteral("green"));
    // The two styles of the file and "Default style".
    EXPECT_EQ(store.QuickStyleCount(), 3);
    ASSERT_TRUE(store.GetQuickStyle(QStringLiteral("Heading")));
    EXPECT_EQ(store.GetQuickStyle(QStringLiteral("Heading"))->Size, 18);
    EXPECT_FALSE(store.GetQuickStyle(QStringLiteral("Missing")));
}

TEST_F(LibraryStoreTest, DefaultStyleComesFromThePreferences)
{
    Preferences::SetStringValue(QStringLiteral("defaultTextFont"), QStringLiteral("Verdana"));
    Preferences::SetIntegerValue(QStringLiteral("defaultTextSize"), 13);

    store.ReadLibraryFolder(folder);

    EXPECT_TRUE(store.PlaceholderDict.IsEmpty());
    EXPECT_TRUE(store.CSSDict.IsEmpty());
    ASSERT_EQ(store.QuickStyleCount(), 1);
    const auto standard = store.GetQuickStyle(QStringLiteral("Default style"));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->StyleName, QStringLiteral("Default style"));
    EXPECT_EQ(standard->FontName, QStringLiteral("Verdana"));
    EXPECT_EQ(standard->Size, 13);
    EXPECT_TRUE(standard->UseBaseFont);
    EXPECT_TRUE(standard->UseBaseSize);
    EXPECT_FALSE(standard->Bold);
}

// The writer never stores "Default style", but a file from elsewhere may hold one.
TEST_F(LibraryStoreTest, ADefaultStyleFromTheFileIsKept)
{
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kQuickStylesFile),
        "<root><item stylename=\"Default style\" size=\"30\"/></root>"));

    store.ReadLibraryFolder(folder);

    ASSERT_EQ(store.QuickStyleCount(), 1);
    EXPECT_EQ(store.GetQuickStyle(QStringLiteral("Default style"))->Size, 30);
    store.CreateDefaultStyle();
    EXPECT_EQ(store.GetQuickStyle(QStringLiteral("Default style"))->Size, 0);
}

// The legacy file is read only when the current one is missing, and is left where it is.
TEST_F(LibraryStoreTest, LegacyQuickStylesFile)
{
    struct Case {
        const char* name;
        bool current;
        bool legacy;
        const char* expected;
    };
    const Case cases[] = {
        { "only the legacy file", false, true, "Old" },
        { "both files", true, true, "New" },
        { "only the current file", true, false, "New" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.current)
            Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("New", 10) });
        if (c.legacy)
            Write(LibraryStore::kLegacyQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("Old", 11) });
        const QStringList before = QDir(folder).entryList(QDir::Files, QDir::Name);

        LibraryStore fresh;
        fresh.ReadLibraryFolder(folder);

        EXPECT_EQ(fresh.QuickStyleCount(), 2);
        EXPECT_TRUE(fresh.GetQuickStyle(QString::fromUtf8(c.expected)));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), before);
    }
}

TEST_F(LibraryStoreTest, AFileThatCannotBeReadIsReportedAndTheOthersAreRead)
{
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile), "<root><item>"));
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder, { Entry("Product", "Quillory") });
    Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("Heading", 18) });

    store.ReadLibraryFolder(folder);

    ASSERT_EQ(store.Problems().size(), 1);
    EXPECT_EQ(store.Problems().at(0).fileName, LibraryStore::kCSSDefinitionsFile);
    EXPECT_FALSE(store.Problems().at(0).reason.isEmpty());
    EXPECT_TRUE(store.CSSDict.IsEmpty());
    EXPECT_EQ(store.PlaceholderDict.Count(), 1);
    EXPECT_EQ(store.QuickStyleCount(), 2);
}

// What was read comes back at the next start; "Default style" is made anew, never stored.
TEST_F(LibraryStoreTest, WritingTheFolderGivesBackWhatWasRead)
{
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder, { Entry("Product", "Quillory") });
    Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("Heading", 18) });
    store.ReadLibraryFolder(folder);
    store.PlaceholderDict.SetValue(QStringLiteral("Version"), Entry("Version", "5.0"));
    store.CSSDict.SetValue(QStringLiteral("note"), Definition("note", "red"));

    EXPECT_TRUE(store.WriteLibraryFolder(folder).isEmpty());

    LibraryStore next;
    next.ReadLibraryFolder(folder);
    EXPECT_TRUE(next.Problems().isEmpty());
    EXPECT_EQ(next.PlaceholderDict.Keys(), QStringList({ QStringLiteral("Product"), QStringLiteral("Version") }));
    EXPECT_EQ(next.CSSDict.Value(QStringLiteral("note"))->Value(QStringLiteral("color")), QStringLiteral("red"));
    EXPECT_EQ(next.QuickStyleCount(), 2);
    DictionaryItemXMLDoc styles(
        QDir(folder).filePath(LibraryStore::kQuickStylesFile), DictionaryItemXMLDoc::kQuickStyle);
    styles.Read();
    EXPECT_EQ(styles.items.size(), 1);
    // A store that read nothing writes empty files, so the next start finds them.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    ASSERT_TRUE(QDir().mkpath(fresh));
    EXPECT_TRUE(LibraryStore().WriteLibraryFolder(fresh).isEmpty());
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(LibraryStore().WriteLibraryFolder(QString()).isEmpty());
}

// A library file that could not be read at start is never lost at quit, and the user is told
// where it is.
TEST_F(LibraryStoreTest, AnUnreadableFileIsKeptWhenTheFolderIsWritten)
{
    const QByteArray damaged = "<root><item>";
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile), damaged));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kPlaceholdersFile), damaged));
    store.ReadLibraryFolder(folder);
    ASSERT_EQ(store.Problems().size(), 2);
    // The user adds a placeholder; the CSS definitions stay empty.
    store.PlaceholderDict.SetValue(QStringLiteral("Product"), Entry("Product", "Quillory"));

    const QList<LibraryStore::WriteProblem> problems = store.WriteLibraryFolder(folder);

    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems.at(0).fileName, LibraryStore::kPlaceholdersFile);
    EXPECT_EQ(problems.at(1).fileName, LibraryStore::kCSSDefinitionsFile);
    EXPECT_TRUE(
        problems.at(1).message.startsWith(QStringLiteral("There is a problem saving the user-defined CSS styles.")));
    // Nothing to write in its place: the damaged file stays as it was.
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile)), damaged);
    // Something to write: the damaged file is set aside, the new one written.
    const QStringList aside = QDir(folder).entryList({ QStringLiteral("ZOV Placeholders*unreadable*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(aside.at(0))), damaged);
    EXPECT_FALSE(problems.at(0).message.isEmpty());
    LibraryStore next;
    next.ReadPlaceholdersFile(QDir(folder).filePath(LibraryStore::kPlaceholdersFile));
    EXPECT_EQ(next.PlaceholderDict.Count(), 1);
}

TEST_F(LibraryStoreTest, NoFolderReadsNothing)
{
    store.ReadLibraryFolder(QString());
    EXPECT_TRUE(store.PlaceholderDict.IsEmpty());
    EXPECT_EQ(store.QuickStyleCount(), 0);

    store.ReadLibraryFolder(dir.filePath(QStringLiteral("nowhere")));
    EXPECT_TRUE(store.Problems().isEmpty());
    EXPECT_TRUE(store.PlaceholderDict.IsEmpty());
    EXPECT_TRUE(store.CSSDict.IsEmpty());
}

TEST_F(LibraryStoreTest, ReadersAddToWhatTheStoreHolds)
{
    Write(QStringLiteral("a.xml"), DictionaryItemXMLDoc::kPlaceholder, { Entry("One", "1"), Entry("Two", "2") });
    Write(QStringLiteral("b.xml"), DictionaryItemXMLDoc::kPlaceholder, { Entry("Two", "two"), Entry("Three", "3") });

    store.ReadPlaceholdersFile(QDir(folder).filePath(QStringLiteral("a.xml")));
    store.ReadPlaceholdersFile(QDir(folder).filePath(QStringLiteral("b.xml")));

    EXPECT_EQ(store.PlaceholderDict.Keys(),
        QStringList({ QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three") }));
    EXPECT_EQ(store.PlaceholderDict.Value(QStringLiteral("Two"))->FullText(), QStringLiteral("two"));
}

// The application's own "Library Files" is found only when it exists, and never made.
TEST_F(LibraryStoreTest, ExistingLibraryFolderIsNeverMade)
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/'
        + QString::fromUtf16(Preferences::kBundleIdentifier) + QStringLiteral("/Library Files");
    QDir(expected).removeRecursively();
    EXPECT_TRUE(LibraryStore::ExistingLibraryFolder().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(expected));

    ASSERT_TRUE(QDir().mkpath(expected));
    EXPECT_EQ(LibraryStore::ExistingLibraryFolder(), expected);
    QDir(expected).removeRecursively();
}

} // namespace
