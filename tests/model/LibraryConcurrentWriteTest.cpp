// A library file written by another store (another process) after this store read it: this
// store's write takes the other's changes and puts its own on top, item by item.

#include "TestSupport.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Change = std::function<void(LibraryStore&)>;

// Serves to add and to change: the key gets a new entry object each time, so the two stores never
// share one and a change in one cannot show up in the other by itself.
void Put(LibraryStore& store, const char* key, const char* text)
{
    store.GlossaryDict.SetValue(
        QString::fromUtf8(key), std::make_shared<GlossaryEntry>(QString::fromUtf8(key), QString::fromUtf8(text)));
}
void Drop(LibraryStore& store, const char* key) { store.GlossaryDict.Remove(QString::fromUtf8(key)); }

// Each entry as "key=text", in the file's order.
QStringList Entries(const LibraryStore::EntryDict& entries)
{
    QStringList lines;
    // The dictionary is walked in its own order, so the joined text checks the order of the items
    // as well as their texts.
    for (const auto& [key, entry] : entries)
        lines.append(key + u'=' + entry->FullText());
    return lines;
}

TEST(LibraryConcurrentWrite, EachItemKeepsTheLastChangeMadeToIt)
{
    // Every case starts from A=a and B=b, which both stores have read. "theirs" is written first
    // and "mine" second, so the last column is what the second write makes of both changes. A
    // removal gives way to a change by the other side, whichever store made it.
    const struct {
        const char* what;
        Change theirs;
        Change mine;
        // The file's entries afterwards, in order.
        const char* file;
    } cases[] = {
        { "each adds one", [](LibraryStore& s) { Put(s, "Theirs", "t"); }, [](LibraryStore& s) { Put(s, "Mine", "m"); },
            "A=a|B=b|Theirs=t|Mine=m" },
        { "they change one, I change another", [](LibraryStore& s) { Put(s, "A", "their a"); },
            [](LibraryStore& s) { Put(s, "B", "my b"); }, "A=their a|B=my b" },
        { "both change the same: mine on top", [](LibraryStore& s) { Put(s, "A", "their a"); },
            [](LibraryStore& s) { Put(s, "A", "my a"); }, "A=my a|B=b" },
        { "they remove one I left alone", [](LibraryStore& s) { Drop(s, "A"); },
            [](LibraryStore& s) { Put(s, "Mine", "m"); }, "B=b|Mine=m" },
        { "I remove one they left alone", [](LibraryStore& s) { Put(s, "Theirs", "t"); },
            [](LibraryStore& s) { Drop(s, "B"); }, "A=a|Theirs=t" },
        { "I remove one they changed: their change stays", [](LibraryStore& s) { Put(s, "B", "their b"); },
            [](LibraryStore& s) { Drop(s, "B"); }, "A=a|B=their b" },
        { "they remove one I changed: my change stays", [](LibraryStore& s) { Drop(s, "B"); },
            [](LibraryStore& s) { Put(s, "B", "my b"); }, "A=a|B=my b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // Each case has its own preferences file in its temporary folder, so no setting passes
        // from one case to the next.
        Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
        const QString file = QDir(dir.path()).filePath(LibraryStore::kGlossaryFile);
        // The starting file is written without a store, so neither store has made a change of its
        // own yet.
        ASSERT_TRUE(DictionaryItemXMLDoc(file, DictionaryItemXMLDoc::kGlossary)
                        .WriteItems({ std::make_shared<GlossaryEntry>(QStringLiteral("A"), QStringLiteral("a")),
                            std::make_shared<GlossaryEntry>(QStringLiteral("B"), QStringLiteral("b")) }));
        LibraryStore mine;
        LibraryStore theirs;
        // Both stores must read before either writes. If "mine" read later it would already hold
        // the other's change, and there would be nothing to bring together.
        mine.ReadLibraryFolder(dir.path());
        theirs.ReadLibraryFolder(dir.path());

        c.theirs(theirs);
        // The writing calls return a text that is empty when all went well.
        EXPECT_TRUE(theirs.WriteLibraryFile(dir.path(), LibraryStore::kGlossaryFile).isEmpty());
        c.mine(mine);
        EXPECT_TRUE(mine.WriteLibraryFile(dir.path(), LibraryStore::kGlossaryFile).isEmpty());

        // A third, fresh store reads the file, so the check sees what is on disk and not what
        // either writer holds.
        LibraryStore read;
        ASSERT_TRUE(read.ReadGlossaryFile(file));
        EXPECT_EQ(Entries(read.GlossaryDict).join(u'|'), QString::fromUtf8(c.file));
        // This store holds what it wrote, and a second write changes nothing.
        EXPECT_EQ(Entries(mine.GlossaryDict).join(u'|'), QString::fromUtf8(c.file));
        const QByteArray written = TestSupport::ReadFile(file);
        EXPECT_TRUE(mine.WriteLibraryFolder(dir.path()).isEmpty());
        EXPECT_EQ(TestSupport::ReadFile(file), written);
        // Leaves the case's preferences file, whose folder is deleted when this round of the loop
        // ends.
        Preferences::Load();
    }
}

// A book's glossary set, in use in two stores: the first write of each keeps what the other wrote
// since it was loaded.
TEST(LibraryConcurrentWrite, ABooksSetInUseKeepsTheOthersEntryFromTheFirstWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Preferences::Load(dir.filePath(QStringLiteral("prefs.ini")));
    const QString set = dir.filePath(QStringLiteral("Terms.xml"));
    ASSERT_TRUE(DictionaryItemXMLDoc(set, DictionaryItemXMLDoc::kGlossary)
                    .WriteItems({ std::make_shared<GlossaryEntry>(QStringLiteral("A"), QStringLiteral("a")) }));
    LibraryStore mine;
    LibraryStore theirs;
    // Holding the set ties the store's glossary to Terms.xml: the writes below ask for
    // kGlossaryFile in the folder, yet the result is read from the set. The set is read first, so
    // each store knows the entries it started from.
    for (LibraryStore* store : { &mine, &theirs }) {
        ASSERT_TRUE(store->ReadGlossaryFile(set));
        store->HoldBookSet(DictionaryItemXMLDoc::kGlossary, set);
    }
    Put(theirs, "Theirs", "t");
    EXPECT_TRUE(theirs.WriteLibraryFile(dir.path(), LibraryStore::kGlossaryFile).isEmpty());
    // "mine" still holds only A=a here and has not seen "Theirs"; its write must pick that entry
    // up from the file and put its own after it.
    Put(mine, "Mine", "m");
    EXPECT_TRUE(mine.WriteLibraryFile(dir.path(), LibraryStore::kGlossaryFile).isEmpty());

    LibraryStore read;
    ASSERT_TRUE(read.ReadGlossaryFile(set));
    EXPECT_EQ(Entries(read.GlossaryDict).join(u'|'), QStringLiteral("A=a|Theirs=t|Mine=m"));
    Preferences::Load();
}

} // namespace
