// The library store: what it reads from a library folder, the legacy quick-styles file, the
// built-in items and "Default style", and library files that are missing or cannot be read.

#include "model/LibraryStore.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"

#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ItemList = QList<DictionaryItemXMLDoc::ItemPtr>;

constexpr int kBuiltInPlaceholders = 8;
constexpr int kBuiltInCSS = 12;
constexpr int kBuiltInSnippets = 6;

std::shared_ptr<GlossaryEntry> StoreEntry(const char* key, const char* text)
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
    Write(LibraryStore::kGlossaryFile, DictionaryItemXMLDoc::kGlossary, { StoreEntry("qy", "Quillory Help") });
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder,
        { StoreEntry("Product", "Quillory"), StoreEntry("Version", "1.0"), StoreEntry("product", "Later wins") });
    Write(LibraryStore::kCSSDefinitionsFile, DictionaryItemXMLDoc::kCSSDefinitions,
        { Definition("note", "red"), Definition("tip", "green") });
    Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle,
        { QuickStyle("Heading", 18), QuickStyle("Small", 9) });

    store.ReadLibraryFolder(folder);

    EXPECT_TRUE(store.Problems().isEmpty());
    ASSERT_EQ(store.GlossaryDict.Count(), 1);
    EXPECT_EQ(store.GlossaryDict.Value(QStringLiteral("qy"))->FullText(), QStringLiteral("Quillory Help"));
    // The file's two names, then the built-ins.
    ASSERT_EQ(store.PlaceholderDict.Count(), 2 + kBuiltInPlaceholders);
    EXPECT_EQ(store.PlaceholderDict.Value(QStringLiteral("PRODUCT"))->FullText(), QStringLiteral("Later wins"));
    EXPECT_EQ(store.PlaceholderDict.Value(QStringLiteral("Version"))->FullText(), QStringLiteral("1.0"));
    ASSERT_EQ(store.CSSDict.Count(), 2 + kBuiltInCSS);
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
    // Made again from the text defaults, which a new preferences store holds.
    store.CreateDefaultStyle();
    EXPECT_EQ(store.GetQuickStyle(QStringLiteral("Default style"))->Size, 12);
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

// The application's start takes the legacy file over: a copy stays as "(Obsolete)" and the file
// becomes the current one. A file already there under either name is never replaced.
TEST_F(LibraryStoreTest, TheStartTakesTheLegacyQuickStylesFileOver)
{
    struct Case {
        const char* name;
        bool current;
        bool obsolete;
        bool legacyStays;
        const char* expected;
    };
    const Case cases[] = {
        { "only the legacy file", false, false, false, "Old" },
        { "the current file too", true, false, true, "New" },
        { "an earlier copy kept", false, true, false, "Old" },
    };
    QDir lib(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lib.removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.current)
            Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("New", 10) });
        if (c.obsolete) {
            ASSERT_TRUE(TestSupport::WriteFile(lib.filePath(LibraryStore::kObsoleteQuickStylesFile), "earlier"));
        }
        Write(LibraryStore::kLegacyQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("Old", 11) });
        const QByteArray legacy = TestSupport::ReadFile(lib.filePath(LibraryStore::kLegacyQuickStylesFile));

        LibraryStore::TakeOverLegacyQuickStyles(folder);
        LibraryStore fresh;
        fresh.ReadLibraryFolder(folder);

        EXPECT_TRUE(fresh.GetQuickStyle(QString::fromUtf8(c.expected)));
        EXPECT_EQ(TestSupport::ReadFile(lib.filePath(LibraryStore::kObsoleteQuickStylesFile)),
            c.obsolete ? QByteArray("earlier") : legacy);
        EXPECT_EQ(QFileInfo::exists(lib.filePath(LibraryStore::kLegacyQuickStylesFile)), c.legacyStays);
        if (!c.current) {
            EXPECT_EQ(TestSupport::ReadFile(lib.filePath(LibraryStore::kQuickStylesFile)), legacy);
        }
    }
    // No legacy file, no folder: nothing happens.
    lib.removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    LibraryStore::TakeOverLegacyQuickStyles(folder);
    LibraryStore::TakeOverLegacyQuickStyles(QString());
    EXPECT_TRUE(lib.entryList(QDir::Files).isEmpty());
}

// The built-ins that the start added are written then, into the files they completed; a file that
// could not be read is left as it is for the writer to see.
TEST_F(LibraryStoreTest, TheBuiltInsAddedAtTheStartAreWrittenThen)
{
    const QDir lib(folder);
    store.ReadLibraryFolder(folder);
    EXPECT_TRUE(store.WriteBuiltInsAdded(folder).isEmpty());
    for (const auto& [file, kind, names] : { std::tuple { LibraryStore::kCSSDefinitionsFile,
                                                 DictionaryItemXMLDoc::kCSSDefinitions, LibraryBuiltIns::CSSNames() },
             std::tuple { LibraryStore::kHTMLSnippetsFile, DictionaryItemXMLDoc::kHTMLSnippets,
                 LibraryBuiltIns::SnippetNames() } }) {
        DictionaryItemXMLDoc doc(lib.filePath(file), kind);
        doc.Read();
        QStringList keys;
        for (const auto& item : std::as_const(doc.items))
            keys.append(item->KeyName());
        EXPECT_EQ(keys, names) << file.toStdString();
    }
    // Only the completed files: nothing else is written at the start.
    EXPECT_EQ(lib.entryList(QDir::Files, QDir::Name),
        (QStringList { LibraryStore::kCSSDefinitionsFile, LibraryStore::kHTMLSnippetsFile }));

    const QString css = lib.filePath(LibraryStore::kCSSDefinitionsFile);
    ASSERT_TRUE(TestSupport::WriteFile(css, "<root><item>"));
    LibraryStore damaged;
    damaged.ReadLibraryFolder(folder);
    EXPECT_TRUE(damaged.WriteBuiltInsAdded(folder).isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(css), QByteArray("<root><item>"));
}

TEST_F(LibraryStoreTest, AFileThatCannotBeReadIsReportedAndTheOthersAreRead)
{
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile), "<root><item>"));
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder, { StoreEntry("Product", "Quillory") });
    Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("Heading", 18) });

    store.ReadLibraryFolder(folder);

    ASSERT_EQ(store.Problems().size(), 1);
    EXPECT_EQ(store.Problems().at(0).fileName, LibraryStore::kCSSDefinitionsFile);
    EXPECT_FALSE(store.Problems().at(0).reason.isEmpty());
    EXPECT_EQ(store.CSSDict.Keys(), LibraryBuiltIns::CSSNames());
    EXPECT_EQ(store.PlaceholderDict.Count(), 1 + kBuiltInPlaceholders);
    EXPECT_EQ(store.QuickStyleCount(), 2);
}

// What was read comes back at the next start; "Default style" is made anew, never stored.
TEST_F(LibraryStoreTest, WritingTheFolderGivesBackWhatWasRead)
{
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder, { StoreEntry("Product", "Quillory") });
    Write(LibraryStore::kQuickStylesFile, DictionaryItemXMLDoc::kQuickStyle, { QuickStyle("Heading", 18) });
    store.ReadLibraryFolder(folder);
    store.PlaceholderDict.SetValue(QStringLiteral("Version"), StoreEntry("Version", "5.0"));
    store.CSSDict.SetValue(QStringLiteral("note"), Definition("note", "red"));
    store.GlossaryDict.SetValue(QStringLiteral("qy"), StoreEntry("qy", "Quillory"));
    store.HTMLEntriesDict.SetValue(QStringLiteral("Aside"), StoreEntry("Aside", "<aside></aside>"));

    EXPECT_TRUE(store.WriteLibraryFolder(folder).isEmpty());

    LibraryStore next;
    next.ReadLibraryFolder(folder);
    EXPECT_TRUE(next.Problems().isEmpty());
    // Built-in placeholders have no text to store; they come back after the file's.
    EXPECT_EQ(next.PlaceholderDict.Keys(),
        QStringList({ QStringLiteral("Product"), QStringLiteral("Version") }) + LibraryBuiltIns::PlaceholderNames());
    EXPECT_EQ(next.GlossaryDict.Value(QStringLiteral("qy"))->FullText(), QStringLiteral("Quillory"));
    EXPECT_EQ(next.HTMLEntriesDict.Keys(), store.HTMLEntriesDict.Keys());
    EXPECT_EQ(next.CSSDict.Value(QStringLiteral("note"))->Value(QStringLiteral("color")), QStringLiteral("red"));
    EXPECT_EQ(next.QuickStyleCount(), 2);
    DictionaryItemXMLDoc styles(
        QDir(folder).filePath(LibraryStore::kQuickStylesFile), DictionaryItemXMLDoc::kQuickStyle);
    styles.Read();
    EXPECT_EQ(styles.items.size(), 1);
    // A store that read nothing writes all five files, so the next start finds them.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    ASSERT_TRUE(QDir().mkpath(fresh));
    EXPECT_TRUE(LibraryStore().WriteLibraryFolder(fresh).isEmpty());
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files).size(), 5);
    // No folder: nothing written, and said, whichever write it was.
    for (const auto& problems : { LibraryStore().WriteLibraryFolder(QString()),
             LibraryStore().WriteLibraryFile(QString(), LibraryStore::kGlossaryFile),
             LibraryStore().WriteBuiltInsAdded(QString()) }) {
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems.first().message, LibraryStore::kNoLibraryFolder);
    }
}

// A library file that could not be read at start is never lost at quit, and the user is told
// where it is.
TEST_F(LibraryStoreTest, AnUnreadableFileIsKeptWhenTheFolderIsWritten)
{
    const QByteArray damaged = "<root><item>";
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kGlossaryFile), damaged));
    ASSERT_TRUE(TestSupport::WriteFile(QDir(folder).filePath(LibraryStore::kPlaceholdersFile), damaged));
    store.ReadLibraryFolder(folder);
    ASSERT_EQ(store.Problems().size(), 2);
    // The user adds a placeholder; the glossary stays empty.
    store.PlaceholderDict.SetValue(QStringLiteral("Product"), StoreEntry("Product", "Quillory"));

    const QList<LibraryStore::WriteProblem> problems = store.WriteLibraryFolder(folder);

    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems.at(0).fileName, LibraryStore::kGlossaryFile);
    EXPECT_EQ(problems.at(1).fileName, LibraryStore::kPlaceholdersFile);
    EXPECT_TRUE(problems.at(0).message.startsWith(QStringLiteral("There is a problem saving the Glossary")));
    // Nothing to write in its place: the damaged file stays as it was.
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::kGlossaryFile)), damaged);
    // Something to write: the damaged file is set aside, the new one written.
    const QStringList aside = QDir(folder).entryList({ QStringLiteral("ZOV Placeholders*unreadable*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(aside.at(0))), damaged);
    EXPECT_FALSE(problems.at(1).message.isEmpty());
    LibraryStore next;
    next.ReadPlaceholdersFile(QDir(folder).filePath(LibraryStore::kPlaceholdersFile));
    EXPECT_EQ(next.PlaceholderDict.Count(), 1 + kBuiltInPlaceholders);
}

// A library too large for its reader to take back at the next start is not written: the file
// as it was stays, and the writer is told.
TEST_F(LibraryStoreTest, ALibraryTheReaderWouldRefuseIsNotWritten)
{
    const QString file = QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile);
    store.ReadLibraryFolder(folder);
    store.CSSDict.SetValue(QStringLiteral("mine"), Definition("mine", "336699"));
    ASSERT_TRUE(store.WriteLibraryFolder(folder).isEmpty());
    const QByteArray before = TestSupport::ReadFile(file);

    auto huge = std::make_shared<UserDefCSS>(QStringLiteral("huge"));
    huge->AddAttributeValue(QStringLiteral("content"), QString(int(RegularFiles::kMaxLibraryFileBytes), u'x'));
    store.CSSDict.SetValue(QStringLiteral("huge"), huge);
    const QList<LibraryStore::WriteProblem> problems = store.WriteLibraryFolder(folder);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].fileName, LibraryStore::kCSSDefinitionsFile);
    EXPECT_TRUE(problems[0].message.contains(QStringLiteral("would be larger than 64 MB")))
        << problems[0].message.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(file), before);
}

// A library whose indented file would pass the reader's bound is written without indentation
// when that fits, so the writer's changes are kept and read back whole.
TEST_F(LibraryStoreTest, ALibraryNearTheReadersBoundIsWrittenWithoutIndentation)
{
    const QString file = QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile);
    store.ReadLibraryFolder(folder);
    constexpr int kSmall = 2000;
    for (int n = 0; n < kSmall; ++n) {
        const QString name = QStringLiteral("d%1").arg(n, 4, 10, QChar(u'0'));
        auto small = std::make_shared<UserDefCSS>(name);
        small->AddAttributeValue(QStringLiteral("a"), QStringLiteral("b"));
        store.CSSDict.SetValue(name, small);
    }
    // About 140 kB of small definitions without indentation and 26 kB of indentation: the big
    // one leaves room for the first and not for both.
    auto big = std::make_shared<UserDefCSS>(QStringLiteral("big"));
    big->AddAttributeValue(QStringLiteral("content"), QString(int(RegularFiles::kMaxLibraryFileBytes) - 155000, u'x'));
    store.CSSDict.SetValue(QStringLiteral("big"), big);

    const QList<LibraryStore::WriteProblem> problems = store.WriteLibraryFolder(folder);

    ASSERT_TRUE(problems.isEmpty()) << problems[0].message.toStdString();
    EXPECT_LE(QFileInfo(file).size(), RegularFiles::kMaxLibraryFileBytes);
    LibraryStore next;
    next.ReadLibraryFolder(folder);
    ASSERT_TRUE(next.Problems().isEmpty());
    EXPECT_EQ(next.CSSDict.Count(), store.CSSDict.Count());
    ASSERT_NE(next.CSSDict.Value(QStringLiteral("big")), nullptr);
    EXPECT_EQ(next.CSSDict.Value(QStringLiteral("big"))->ToString(), big->ToString());
    // Written again unchanged, the file is left as it is.
    const QDateTime written = QFileInfo(file).lastModified();
    ASSERT_TRUE(next.WriteLibraryFolder(folder).isEmpty());
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
}

// What XML 1.0 cannot hold never reaches a library file: the file parses with any reader.
TEST_F(LibraryStoreTest, ControlCharactersAreNotWrittenIntoTheCSSLibrary)
{
    store.ReadLibraryFolder(folder);
    auto odd = std::make_shared<UserDefCSS>(QStringLiteral("odd\x01name"));
    odd->AddAttributeValue(QStringLiteral("co\x1blor"), QStringLiteral("re") + QChar(0x07) + u'd');
    store.CSSDict.SetValue(odd->KeyName(), odd);
    ASSERT_TRUE(store.WriteLibraryFolder(folder).isEmpty());
    const QByteArray bytes = TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::kCSSDefinitionsFile));
    EXPECT_FALSE(bytes.contains("&#")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<Name>oddname</Name>"));
    EXPECT_TRUE(bytes.contains("<Value>red</Value>"));
}

// A first start, or one whose folder is gone, still has every built-in item.
TEST_F(LibraryStoreTest, NoFolderGivesTheBuiltIns)
{
    for (const QString& name : { QString(), dir.filePath(QStringLiteral("nowhere")) }) {
        LibraryStore fresh;
        fresh.ReadLibraryFolder(name);
        EXPECT_TRUE(fresh.Problems().isEmpty());
        EXPECT_TRUE(fresh.GlossaryDict.IsEmpty());
        EXPECT_EQ(fresh.PlaceholderDict.Keys(), LibraryBuiltIns::PlaceholderNames());
        EXPECT_EQ(fresh.CSSDict.Keys(), LibraryBuiltIns::CSSNames());
        EXPECT_EQ(fresh.HTMLEntriesDict.Keys(), LibraryBuiltIns::SnippetNames());
        EXPECT_EQ(fresh.QuickStyleCount(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
}

// The rule for a key met twice in a file, and what a file read does to the library it reads into.
TEST_F(LibraryStoreTest, ReaderRulesPerKind)
{
    struct Case {
        const char* kind;
        bool (LibraryStore::*read)(const QString&);
        LibraryStore::EntryDict LibraryStore::*dictionary;
        const char* kept;
        int builtIns;
    };
    const Case cases[] = {
        { "Glossary", &LibraryStore::ReadGlossaryFile, &LibraryStore::GlossaryDict, "first", 0 },
        { "Placeholder", &LibraryStore::ReadPlaceholdersFile, &LibraryStore::PlaceholderDict, "second",
            kBuiltInPlaceholders },
        { "HTML Snippets", &LibraryStore::ReadHTMLSnippetsFile, &LibraryStore::HTMLEntriesDict, "second", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString file = QDir(folder).filePath(QStringLiteral("set.xml"));
        Write(QStringLiteral("set.xml"), QString::fromUtf8(c.kind),
            { StoreEntry("Key", "first"), StoreEntry("Other", "x"), StoreEntry("KEY", "second") });
        LibraryStore fresh;
        auto& dictionary = fresh.*c.dictionary;
        dictionary.SetValue(QStringLiteral("Old"), StoreEntry("Old", "gone"));

        EXPECT_TRUE((fresh.*c.read)(file));

        // The set replaces the library's contents in place.
        EXPECT_FALSE(dictionary.HasKey(QStringLiteral("Old")));
        EXPECT_EQ(dictionary.Count(), 2 + c.builtIns);
        EXPECT_EQ(dictionary.Value(QStringLiteral("key"))->FullText(), QString::fromUtf8(c.kept));
        // A damaged or missing file leaves the library as it was.
        ASSERT_TRUE(TestSupport::WriteFile(file, "<root><item>"));
        EXPECT_FALSE((fresh.*c.read)(file));
        EXPECT_FALSE((fresh.*c.read)(dir.filePath(QStringLiteral("missing.xml"))));
        EXPECT_EQ(dictionary.Count(), 2 + c.builtIns);
    }
}

// A placeholder file cannot change what a built-in placeholder does.
TEST_F(LibraryStoreTest, BuiltInPlaceholdersOverTheFile)
{
    Write(LibraryStore::kPlaceholdersFile, DictionaryItemXMLDoc::kPlaceholder,
        { StoreEntry("ZOV-Next-Page-Link", "a text"), StoreEntry("Product", "Quillory") });

    store.ReadLibraryFolder(folder);

    EXPECT_EQ(store.PlaceholderDict.Count(), 1 + kBuiltInPlaceholders);
    EXPECT_TRUE(store.PlaceholderDict.Value(QStringLiteral("ZOV-Next-Page-Link"))->FullText().isEmpty());
}

// The CSS and quick-style readers add to their library; an edited built-in keeps its edits
// until it is restored.
TEST_F(LibraryStoreTest, CSSReaderAddsAndKeepsEditedBuiltIns)
{
    Write(LibraryStore::kCSSDefinitionsFile, DictionaryItemXMLDoc::kCSSDefinitions,
        { Definition("zovshadowbox", "blue"), Definition("note", "red") });
    store.CSSDict.SetValue(QStringLiteral("kept"), Definition("kept", "green"));

    store.ReadLibraryFolder(folder);

    EXPECT_EQ(store.CSSDict.Count(), 2 + kBuiltInCSS);
    EXPECT_TRUE(store.CSSDict.HasKey(QStringLiteral("kept")));
    const auto edited = store.CSSDict.Value(QStringLiteral("zovshadowbox"));
    EXPECT_EQ(edited->Count(), 1);
    EXPECT_FALSE(edited->DefaultStyle);

    EXPECT_TRUE(store.LoadDefaultCSSDefinition(QStringLiteral("ZOVSHADOWBOX")));
    const auto restored = store.CSSDict.Value(QStringLiteral("zovshadowbox"));
    EXPECT_TRUE(restored->DefaultStyle);
    EXPECT_EQ(restored->Keys(),
        QStringList({ QStringLiteral("padding"), QStringLiteral("text-align"), QStringLiteral("background-color"),
            QStringLiteral("border"), QStringLiteral("-webkit-border-radius"), QStringLiteral("-moz-border-radius"),
            QStringLiteral("-webkit-box-shadow"), QStringLiteral("-moz-box-shadow") }));
    EXPECT_EQ(restored->Value(QStringLiteral("border")), QStringLiteral("1px solid #d7d7d7"));
    EXPECT_FALSE(store.LoadDefaultCSSDefinition(QStringLiteral("note")));
    EXPECT_EQ(store.CSSDict.Value(QStringLiteral("note"))->Value(QStringLiteral("color")), QStringLiteral("red"));
}

TEST_F(LibraryStoreTest, BuiltInSnippets)
{
    store.ReadLibraryFolder(folder);
    EXPECT_EQ(store.HTMLEntriesDict.Count(), kBuiltInSnippets);
    const auto text
        = [this](const char* name) { return store.HTMLEntriesDict.Value(QString::fromUtf8(name))->FullText(); };
    EXPECT_EQ(text("Span"), QStringLiteral("<span class=\"\"> </span>"));
    EXPECT_EQ(text("Unordered list"), QStringLiteral("<ul>\r  <li> \r  <li> \r</ul>"));
    EXPECT_EQ(text("Div"), QStringLiteral("<div>\r\r</div>"));
    EXPECT_EQ(text("Table"),
        QStringLiteral("<table>\r  <tr>\r    <td></td>\r    <td></td>\r  </tr>\r  <tr>\r    <td></td>\r"
                       "    <td></td>\r  </tr>\r</table>"));
    const QString home = text("Apple-style home");
    EXPECT_FALSE(home.contains(u'\n'));
    EXPECT_TRUE(home.endsWith(u'\r'));
    // The home page is written with the built-in definitions only.
    static const QRegularExpression classes(QStringLiteral("class=\"([^\"]*)\""));
    for (auto match = classes.globalMatch(home); match.hasNext();)
        EXPECT_TRUE(LibraryBuiltIns::IsBuiltInCSSName(match.next().captured(1)));

    // A user's edit stays; a restore brings the built-in text back.
    store.HTMLEntriesDict.SetValue(QStringLiteral("span"), StoreEntry("Span", "mine"));
    store.AddDefaultHTMLSnippets();
    EXPECT_EQ(text("Span"), QStringLiteral("mine"));
    EXPECT_TRUE(store.LoadDefaultHTMLSnippet(QStringLiteral("span")));
    EXPECT_EQ(text("Span"), QStringLiteral("<span class=\"\"> </span>"));
    EXPECT_FALSE(store.LoadDefaultHTMLSnippet(QStringLiteral("Aside")));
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
