// Library sets: where their files go, which names are refused, and what writing and reading one
// does to the library.

#include "model/LibrarySets.h"
#include "model/BookSettings.h"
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

// Exercises library sets with real files in a temporary folder: a set is written from one
// LibraryStore, read into a second one, and the keys, counts or file bytes are compared. A set's
// path is built either in two steps, GetSetFolder and then SetFilePath, or in one through
// SettingsToolWinFile, which takes the set's name from a BookSettings. Two ways of loading are
// told apart: ReadSetFile makes the set the user's own library, while LoadBookSets treats a
// replacing set as the book's and so changes where WriteLibraryFolder saves it.
std::shared_ptr<GlossaryEntry> SetEntry(const char* key, const char* text)
{
    return std::make_shared<GlossaryEntry>(QString::fromUtf8(key), QString::fromUtf8(text));
}

// googletest builds a new fixture for each test, so a test may change the library and the folder
// without affecting the next one.
class LibrarySetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here also keeps the test body from running, so no test works with paths
        // into a folder that was not made.
        ASSERT_TRUE(dir.isValid());
        // Bound before the library is read, because reading makes "Default style" from the
        // preferences. The user's real settings stay out of the result.
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        folder = dir.filePath(QStringLiteral("Library Files"));
        // The folder has to exist already: GetSetFolder gives an empty path for a library folder
        // that is missing.
        ASSERT_TRUE(QDir().mkpath(folder));
        // The folder is still empty, so the library starts with the built-in items, "Default
        // style" and an empty glossary.
        library.ReadLibraryFolder(folder);
    }
    // Rebinds the preferences to their default place while the temporary folder still exists. The
    // folder goes only when the fixture is destroyed, after this call.
    void TearDown() override { Preferences::Load(); }

    // Declared first and so destroyed last: the folder on disk outlives the library that was read
    // from it.
    QTemporaryDir dir;
    QString folder;
    LibraryStore library;
};

TEST_F(LibrarySetsTest, SetFoldersPerKind)
{
    // The kinds are spelled in mixed case on purpose: "glossary" and "css definitions" must find
    // the same folders as "Glossary" and "CSS Definitions".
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
        // Nothing but the call above could have made this folder, since the library folder started
        // empty. Asking for a set folder creates it.
        EXPECT_TRUE(QFileInfo(made).isDir());
    }
    EXPECT_TRUE(LibrarySets::GetSetFolder(folder, QStringLiteral("Colours")).isEmpty());
    EXPECT_TRUE(LibrarySets::GetSetFolder(QString(), QStringLiteral("Glossary")).isEmpty());
    // Only the set folder is made on demand. A missing library folder gives an empty path, and the
    // next check makes sure that asking did not create it.
    EXPECT_TRUE(LibrarySets::GetSetFolder(dir.filePath(QStringLiteral("gone")), QStringLiteral("Glossary")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
}

// Names from a book file, typed or pasted never lead outside the set folder.
TEST_F(LibrarySetsTest, SetNamesThatAreRefused)
{
    const QString sets = LibrarySets::GetSetFolder(folder, QStringLiteral("Glossary"));
    EXPECT_EQ(
        LibrarySets::SetFilePath(sets, QStringLiteral("Terms")), QDir(sets).filePath(QStringLiteral("Terms.xml")));
    // SetName undoes SetFilePath: "Terms" becomes the path of Terms.xml and comes back as "Terms",
    // without folder or extension.
    EXPECT_EQ(LibrarySets::SetName(LibrarySets::SetFilePath(sets, QStringLiteral("Terms"))), QStringLiteral("Terms"));
    // A refused name gives an empty path rather than a corrected one. The list covers blank names,
    // path separators, double quotes, and the bracket pairs "[[" and "]]" at either end.
    for (const char* name : { "", "  ", "../Terms", "a/b", "say \"hi\"", "[[x", "x]]" }) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LibrarySets::SetFilePath(sets, QString::fromUtf8(name)).isEmpty());
    }
    // With no folder, a bare "Terms.xml" would be a relative path and land in the working
    // directory, so the result has to be empty.
    EXPECT_TRUE(LibrarySets::SetFilePath(QString(), QStringLiteral("Terms")).isEmpty());
}

TEST_F(LibrarySetsTest, WritingAndReadingASetPerKind)
{
    // One item of each kind goes into the source library, which the loop below only reads from, so
    // the five cases do not depend on each other.
    library.GlossaryDict.SetValue(QStringLiteral("qy"), SetEntry("qy", "Quillory"));
    library.PlaceholderDict.SetValue(QStringLiteral("Product"), SetEntry("Product", "Quillory"));
    library.HTMLEntriesDict.SetValue(QStringLiteral("Aside"), SetEntry("Aside", "<aside></aside>"));
    auto style = std::make_shared<StyleDef>(QStringLiteral("Georgia"), 14);
    style->StyleName = QStringLiteral("Heading");
    library.SetQuickStyle(style->StyleName, style);
    auto definition = std::make_shared<UserDefCSS>(QStringLiteral("note"));
    definition->AddAttributeValue(QStringLiteral("color"), QStringLiteral("red"));
    library.CSSDict.SetValue(QStringLiteral("note"), definition);

    // One row per kind: the key to write, a way to list the keys of that kind, and the exact list,
    // order included, that a store must hold after reading the set.
    struct Case {
        QString kind;
        QString key;
        // A function rather than a member pointer, because quick styles are listed by index while
        // the other kinds have a dictionary.
        std::function<QStringList(const LibraryStore&)> keys;
        QStringList afterRead;
    };
    // Turns a pointer to one of the entry dictionaries into a function that lists its keys. CSS
    // definitions are of another type and quick styles have no such dictionary here, so those rows
    // bring their own lambda.
    const auto entryKeys = [](const LibraryStore::EntryDict LibraryStore::*dict) {
        return [dict](const LibraryStore& store) { return (store.*dict).Keys(); };
    };
    // Reading a set replaces what was there, built-ins included: CSS ends with "note" alone and
    // quick styles with "Heading" alone, without "Default style". Placeholders are the exception,
    // where "Product" is followed by the 8 built-in names.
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
        // Each kind has its own set folder, so the name "Mine" can be used for all five without
        // one set overwriting another.
        const QString file
            = LibrarySets::SetFilePath(LibrarySets::GetSetFolder(folder, c.kind), QStringLiteral("Mine"));
        // Rows that name nothing, and two rows of one item, give the item once.
        ASSERT_TRUE(LibrarySets::WriteSetFile(library, c.kind,
            { c.key, c.key.toUpper(), QStringLiteral("Default style"), QStringLiteral("none") }, file));
        // A separate store proves that the items came through the file. Reading an empty folder
        // name fills it with the built-ins first, so the check also shows which of them the set
        // removes.
        LibraryStore other;
        other.ReadLibraryFolder(QString());
        ASSERT_TRUE(LibrarySets::ReadSetFile(other, c.kind, file));
        EXPECT_EQ(c.keys(other), c.afterRead);

        // A damaged or missing set leaves the library as it was.
        ASSERT_TRUE(TestSupport::WriteFile(file, "<root><glossaryentry"));
        // The text breaks off inside a tag, so reading fails part way. The keys compared below
        // show that nothing was cleared before the failure.
        EXPECT_FALSE(LibrarySets::ReadSetFile(other, c.kind, file));
        // A path to a file that does not exist is a failure, unlike the empty path further down,
        // which succeeds and empties the library.
        EXPECT_FALSE(LibrarySets::ReadSetFile(other, c.kind, file + QStringLiteral(".missing")));
        EXPECT_EQ(c.keys(other), c.afterRead);
        // No file empties it, placeholders keeping the built-ins.
        ASSERT_TRUE(LibrarySets::ReadSetFile(other, c.kind, QString()));
        // The 8 are the built-in placeholders. Built-in CSS definitions, built-in snippets and
        // "Default style" are not put back, so those kinds go down to 0.
        EXPECT_EQ(c.keys(other).size(), c.kind == QStringLiteral("Placeholder") ? 8 : 0);
    }
    EXPECT_FALSE(LibrarySets::WriteSetFile(library, QStringLiteral("Colours"), {}, dir.filePath(QStringLiteral("x"))));
}

// A set keeps the last entry of an abbreviation, the glossary's as every other kind's; only the
// application's own glossary file keeps the first.
TEST_F(LibrarySetsTest, ASetKeepsTheLastEntryOfAKey)
{
    const struct {
        const char* kind;
        // Refers to the document class's own constant, which has to outlive the table.
        const QString& type;
        LibraryStore::EntryDict LibraryStore::*dict;
    } cases[] = {
        { "Glossary", DictionaryItemXMLDoc::kGlossary, &LibraryStore::GlossaryDict },
        { "HTML Snippets", DictionaryItemXMLDoc::kHTMLSnippets, &LibraryStore::HTMLEntriesDict },
        { "Placeholder", DictionaryItemXMLDoc::kPlaceholder, &LibraryStore::PlaceholderDict },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString file = dir.filePath(QString::fromLatin1(c.kind) + QStringLiteral(".xml"));
        // Written through the document class directly, because WriteSetFile gives an item once and
        // could not produce a file with the same key twice.
        DictionaryItemXMLDoc doc(file, c.type);
        // Keys are compared without regard to case, so "qy" and "QY" are one key. The second entry
        // must take the place of the first, and the lookup below expects "second".
        ASSERT_TRUE(doc.WriteItems({ SetEntry("qy", "first"), SetEntry("QY", "second") }));
        ASSERT_TRUE(LibrarySets::ReadSetFile(library, QString::fromLatin1(c.kind), file));
        const LibraryStore::EntryDict& entries = library.*c.dict;
        ASSERT_TRUE(entries.HasKey(QStringLiteral("qy")));
        EXPECT_EQ(entries.Value(QStringLiteral("qy"))->FullText(), QStringLiteral("second"));
    }
}

// A set of another kind is refused and the library stays as it was: by the kind its file names,
// and, for a file that names none, by its elements.
TEST_F(LibrarySetsTest, ASetOfAnotherKindIsRefused)
{
    library.GlossaryDict.SetValue(QStringLiteral("qy"), SetEntry("qy", "Quillory"));
    library.PlaceholderDict.SetValue(QStringLiteral("Product"), SetEntry("Product", "Quillory"));
    auto style = std::make_shared<StyleDef>(QStringLiteral("Georgia"), 14);
    style->StyleName = QStringLiteral("Heading");
    library.SetQuickStyle(style->StyleName, style);
    const QString glossarySet = dir.filePath(QStringLiteral("Terms.xml"));
    // WriteSetFile records the kind in the file. That is what lets a glossary set be told from a
    // placeholder or snippet set, although all three hold the same sort of entry.
    ASSERT_TRUE(LibrarySets::WriteSetFile(library, QStringLiteral("glossary"), { QStringLiteral("qy") }, glossarySet));
    const QString styleSet = dir.filePath(QStringLiteral("Looks.xml"));
    ASSERT_TRUE(
        LibrarySets::WriteSetFile(library, QStringLiteral("QuickStyle"), { QStringLiteral("Heading") }, styleSet));
    // Unmarked files, as other writers leave them.
    const QString unmarkedEntries = dir.filePath(QStringLiteral("entries.xml"));
    ASSERT_TRUE(TestSupport::WriteFile(unmarkedEntries, "<root><glossaryentry abbrev=\"a\" fullText=\"b\"/></root>"));
    const QString unmarkedStyles = dir.filePath(QStringLiteral("styles.xml"));
    // Quick styles and CSS definitions both use item elements, so the element name alone does not
    // decide the kind. Here a stylename attribute marks a style, and in the file below child
    // elements mark a CSS definition.
    ASSERT_TRUE(TestSupport::WriteFile(unmarkedStyles, "<root><item stylename=\"s\" size=\"9\"/></root>"));
    const QString unmarkedCSS = dir.filePath(QStringLiteral("css.xml"));
    ASSERT_TRUE(TestSupport::WriteFile(
        unmarkedCSS, "<root><item><Name>n</Name><Attribute>color</Attribute><Value>red</Value></item></root>"));

    struct Case {
        QString file;
        QString kind;
        bool read;
    };
    // An unmarked file of entries is accepted as placeholders, since its elements fit all three
    // entry kinds. The marked glossary set, with the same elements, is refused for placeholders
    // and snippets. Kind names again match without regard to case, as "quickstyle" shows.
    const Case cases[] = {
        { glossarySet, QStringLiteral("Glossary"), true },
        { glossarySet, QStringLiteral("Placeholder"), false },
        { glossarySet, QStringLiteral("HTML Snippets"), false },
        { glossarySet, QStringLiteral("CSS Definitions"), false },
        { styleSet, QStringLiteral("quickstyle"), true },
        { styleSet, QStringLiteral("CSS Definitions"), false },
        { unmarkedEntries, QStringLiteral("Placeholder"), true },
        { unmarkedEntries, QStringLiteral("QuickStyle"), false },
        { unmarkedEntries, QStringLiteral("CSS Definitions"), false },
        { unmarkedStyles, QStringLiteral("Glossary"), false },
        { unmarkedStyles, QStringLiteral("CSS Definitions"), false },
        { unmarkedCSS, QStringLiteral("QuickStyle"), false },
        { unmarkedCSS, QStringLiteral("HTML Snippets"), false },
        { unmarkedCSS, QStringLiteral("CSS Definitions"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(QFileInfo(c.file).fileName() + u' ' + c.kind).toStdString());
        LibraryStore copy;
        copy.ReadLibraryFolder(QString());
        // Without this entry the glossary would count 0 both before and after a mistaken clearing,
        // and the comparison below would notice nothing.
        copy.GlossaryDict.SetValue(QStringLiteral("keep"), SetEntry("keep", "me"));
        copy.HTMLEntriesDict.SetValue(QStringLiteral("keep"), SetEntry("keep", "me"));
        // Counts are taken after the entries above are added and before the read, so that each one
        // is a true "before" value.
        const int glossary = copy.GlossaryDict.Count();
        const int placeholders = copy.PlaceholderDict.Count();
        const int snippets = copy.HTMLEntriesDict.Count();
        const int css = copy.CSSDict.Count();
        const int styles = copy.QuickStyleCount();
        EXPECT_EQ(LibrarySets::ReadSetFile(copy, c.kind, c.file), c.read);
        // All five kinds are compared, not just the requested one, so a refused file that spilled
        // into another kind would also be caught.
        if (!c.read) {
            EXPECT_EQ(copy.GlossaryDict.Count(), glossary);
            EXPECT_EQ(copy.PlaceholderDict.Count(), placeholders);
            EXPECT_EQ(copy.HTMLEntriesDict.Count(), snippets);
            EXPECT_EQ(copy.CSSDict.Count(), css);
            EXPECT_EQ(copy.QuickStyleCount(), styles);
        }
    }
    // The library readers refuse it too, and say why.
    LibraryStore other;
    // ReadSetFile answers only true or false. The reason is found in the store's Problems, which
    // for this new store must hold exactly this one refusal.
    EXPECT_FALSE(other.ReadCSSFile(glossarySet));
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(other.Problems().size(), 1);
    EXPECT_TRUE(other.Problems().first().reason.contains(QStringLiteral("another kind")));
}

// Saving again into a set another writer left unmarked keeps no copy of the old file beside it,
// where the set chooser would list it.
TEST_F(LibrarySetsTest, RewritingAnUnmarkedSetKeepsNoCopy)
{
    const QString sets = LibrarySets::GetSetFolder(folder, QStringLiteral("Glossary"));
    const QString file = LibrarySets::SetFilePath(sets, QStringLiteral("Terms"));
    // Saving through the document class leaves out the kind mark that WriteSetFile adds, which
    // gives the unmarked file this test starts from.
    DictionaryItemXMLDoc doc(file, DictionaryItemXMLDoc::kGlossary);
    ASSERT_TRUE(doc.WriteItems({ SetEntry("qy", "Quillory") }));
    library.GlossaryDict.SetValue(QStringLiteral("qy"), SetEntry("qy", "Quillory"));
    ASSERT_TRUE(LibrarySets::WriteSetFile(library, QStringLiteral("Glossary"), { QStringLiteral("qy") }, file));
    // The whole listing is compared, so an extra file under whatever name fails the test, not only
    // one with an expected backup name.
    EXPECT_EQ(QDir(sets).entryList(QDir::Files), QStringList { QStringLiteral("Terms.xml") });
}

TEST_F(LibrarySetsTest, BookDefaultSetsLoadInOrderAndSkipWhatIsMissing)
{
    BookSettings book;
    // A book that names no set and a missing book both give an empty path.
    EXPECT_TRUE(LibrarySets::SettingsToolWinFile(folder, &book, QStringLiteral("Glossary")).isEmpty());
    EXPECT_TRUE(LibrarySets::SettingsToolWinFile(folder, nullptr, QStringLiteral("Glossary")).isEmpty());
    EXPECT_FALSE(LibrarySets::SetBookSetName(book, QStringLiteral("Colours"), QStringLiteral("x")));
    // All five kinds now name a set called "Basic", but only two of those files get written below.
    // That is how the later count of 2 comes about.
    for (const char* kind : { "QuickStyle", "Glossary", "Placeholder", "CSS Definitions", "HTML Snippets" })
        ASSERT_TRUE(LibrarySets::SetBookSetName(book, QString::fromLatin1(kind), QStringLiteral("Basic")));
    // Checks the setter against the field itself and, on the next line, the getter with the kind
    // in lower case.
    EXPECT_EQ(book.CSSSet, QStringLiteral("Basic"));
    EXPECT_EQ(LibrarySets::BookSetName(book, QStringLiteral("html snippets")), QStringLiteral("Basic"));
    // A name from the book file that would lead out of the set folder counts as missing.
    book.PlaceholdersSet = QStringLiteral("../../Terms");
    EXPECT_TRUE(LibrarySets::SettingsToolWinFile(folder, &book, QStringLiteral("Placeholder")).isEmpty());

    library.GlossaryDict.SetValue(QStringLiteral("qy"), SetEntry("qy", "Quillory"));
    // The path is given even though the set does not exist yet, so the same call that finds a
    // book's set also names the file to write it to.
    ASSERT_TRUE(LibrarySets::WriteSetFile(library, QStringLiteral("Glossary"), { QStringLiteral("qy") },
        LibrarySets::SettingsToolWinFile(folder, &book, QStringLiteral("Glossary"))));
    auto note = std::make_shared<UserDefCSS>(QStringLiteral("note"));
    note->AddAttributeValue(QStringLiteral("color"), QStringLiteral("red"));
    library.CSSDict.SetValue(QStringLiteral("note"), note);
    ASSERT_TRUE(LibrarySets::WriteSetFile(library, QStringLiteral("CSS Definitions"), { QStringLiteral("note") },
        LibrarySets::SettingsToolWinFile(folder, &book, QStringLiteral("CSS Definitions"))));

    LibraryStore other;
    other.ReadLibraryFolder(QString());
    // Must disappear when the glossary set is loaded, whereas the snippet below must stay, because
    // the book's snippet set has no file.
    other.GlossaryDict.SetValue(QStringLiteral("old"), SetEntry("old", "gone"));
    other.HTMLEntriesDict.SetValue(QStringLiteral("Aside"), SetEntry("Aside", "<aside/>"));
    // Quick styles and snippets have no file and the placeholder name is refused, so three kinds
    // are passed over without stopping the rest.
    const QList<LibrarySets::LoadedSet> loaded = LibrarySets::LoadBookSets(other, folder, book);
    // Fatal, since the next lines index both elements. Their order is the order of loading: the
    // glossary before the CSS definitions.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].kind, QStringLiteral("Glossary"));
    EXPECT_EQ(loaded[1].kind, QStringLiteral("CSS Definitions"));
    // The glossary is replaced; the CSS set adds to the definitions, built-ins kept.
    EXPECT_EQ(other.GlossaryDict.Keys(), QStringList { QStringLiteral("qy") });
    EXPECT_TRUE(other.CSSDict.HasKey(QStringLiteral("note")));
    // The 12 built-in definitions and "note" make 13. ReadSetFile behaves differently and would
    // leave "note" alone.
    EXPECT_EQ(other.CSSDict.Count(), LibraryBuiltIns::CSSNames().size() + 1);
    // Kinds without a set file keep their library.
    EXPECT_TRUE(other.HTMLEntriesDict.HasKey(QStringLiteral("Aside")));
}

// A book's default set that replaces a library is the book's: the library file keeps the user's
// own items, byte for byte, however often the library is written, with no copy beside it, and
// the set's file takes what is added to it. A set the user loads in its place is theirs, and the
// library file takes it.
TEST_F(LibrarySetsTest, ABooksSetNeverReplacesTheUsersLibraryFile)
{
    library.PlaceholderDict.SetValue(QStringLiteral("mine"), SetEntry("mine", "my own text"));
    library.GlossaryDict.SetValue(QStringLiteral("my"), SetEntry("my", "my own term"));
    ASSERT_TRUE(library.WriteLibraryFolder(folder).isEmpty());
    const QStringList kinds { QStringLiteral("Placeholder"), QStringLiteral("Glossary") };
    // Kept in the same order as kinds, so that one index finds both a kind and the original bytes
    // of its file.
    QList<QByteArray> originals;
    for (const QString& kind : kinds)
        originals.append(TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::FileOfKind(kind))));
    // Makes sure the saved bytes hold the user's text; otherwise the later comparisons could
    // succeed between two empty results.
    ASSERT_TRUE(originals[0].contains("my own text"));

    BookSettings book;
    book.PlaceholdersSet = QStringLiteral("Team");
    book.GlossarySet = QStringLiteral("Team");
    LibraryStore team;
    team.ReadLibraryFolder(QString());
    team.PlaceholderDict.SetValue(QStringLiteral("team"), SetEntry("team", "the team text"));
    team.GlossaryDict.SetValue(QStringLiteral("tm"), SetEntry("tm", "the team term"));
    // Both kinds get the same two keys. Each set takes the one its dictionary holds, "team" or
    // "tm", and the other row names nothing.
    for (const QString& kind : kinds)
        ASSERT_TRUE(LibrarySets::WriteSetFile(team, kind, { QStringLiteral("team"), QStringLiteral("tm") },
            LibrarySets::SettingsToolWinFile(folder, &book, kind)));

    // The second run starts from the files the first one wrote, so a change that shows up only at
    // the next start is caught too.
    for (int run = 0; run < 2; ++run) {
        LibraryStore opened;
        // The library folder is read first and the book's sets are laid over it, as the loaded set
        // replaces the user's items in memory.
        opened.ReadLibraryFolder(folder);
        ASSERT_EQ(LibrarySets::LoadBookSets(opened, folder, book).size(), 2);
        EXPECT_TRUE(opened.PlaceholderDict.HasKey(QStringLiteral("team")));
        // This state decides where the next write goes: while it holds, the placeholders are saved
        // to the set's file and not to the library file.
        EXPECT_TRUE(opened.HoldsBookSet(QStringLiteral("Placeholder")));
        // Changes the loaded set, so that the write below has something to save and could damage
        // the user's file if it went to the wrong place.
        opened.PlaceholderDict.SetValue(QStringLiteral("later"), SetEntry("later", "added to the set"));
        EXPECT_TRUE(opened.WriteLibraryFolder(folder).isEmpty());
        for (qsizetype i = 0; i < kinds.size(); ++i)
            EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::FileOfKind(kinds[i]))), originals[i])
                << kinds[i].toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).filter(QStringLiteral("(previous")).isEmpty());
        // What was added to the book's set is in the set's file.
        EXPECT_TRUE(TestSupport::ReadFile(LibrarySets::SettingsToolWinFile(folder, &book, kinds[0]))
                        .contains("added to the set"));
    }

    // Loaded by the user, the set is the library, and its file takes it.
    LibraryStore loaded;
    loaded.ReadLibraryFolder(folder);
    LibrarySets::LoadBookSets(loaded, folder, book);
    // The same file that LoadBookSets has just loaded, now read as the user's choice. The content
    // is equal, and only whose set it is changes.
    ASSERT_TRUE(LibrarySets::ReadSetFile(loaded, QStringLiteral("Placeholder"),
        LibrarySets::SettingsToolWinFile(folder, &book, QStringLiteral("Placeholder"))));
    EXPECT_FALSE(loaded.HoldsBookSet(QStringLiteral("Placeholder")));
    EXPECT_TRUE(loaded.WriteLibraryFolder(folder).isEmpty());
    EXPECT_TRUE(
        TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::kPlaceholdersFile)).contains("the team text"));
    // The glossary was not read again by the user, so it is still the book's set and its library
    // file keeps the original bytes. Ownership is held for each kind separately.
    EXPECT_EQ(TestSupport::ReadFile(QDir(folder).filePath(LibraryStore::kGlossaryFile)), originals[1]);
}

} // namespace
