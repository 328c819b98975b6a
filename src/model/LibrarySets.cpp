/*
 * Reads and writes set files, which hold library items of one kind, and connects a book's default
 * set names with those files. The kind string steers everything: it selects the folder, the
 * library dictionary and the book's field, and SetFolderName doubles as the test for a known kind.
 * For a book, LoadBookSets goes from the stored name through SettingsToolWinFile to a path and has
 * the library read it. ReadSetFile replaces the kind's content in the library, while WriteSetFile
 * saves a chosen list of keys. A new kind needs a branch in each of these selections.
 */
#include "model/LibrarySets.h"

#include "foundation/OrderedDict.h"
#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryItemNames.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr QStringView kSetExtension = u".xml";

// The glossary, placeholder or snippet library of the kind; null for another kind.
template <typename Library> auto* EntriesOf(Library& library, const QString& kind)
{
    using Dict = decltype(&library.GlossaryDict);
    if (Text::Equals(kind, LibrarySets::kGlossary))
        return &library.GlossaryDict;
    if (Text::Equals(kind, LibrarySets::kPlaceholder))
        return &library.PlaceholderDict;
    if (Text::Equals(kind, LibrarySets::kHTMLSnippets))
        return &library.HTMLEntriesDict;
    // The null pointer carries the dictionary's type because the deduced return type must be the
    // same in each branch. It also follows the argument: a const library gives a pointer to a
    // const dictionary.
    return Dict(nullptr);
}

} // namespace

namespace LibrarySets {

QString SetFolderName(const QString& kind)
{
    if (Text::Equals(kind, kGlossary))
        return QStringLiteral("Glossary Sets");
    if (Text::Equals(kind, kPlaceholder))
        return QStringLiteral("Placeholder Sets");
    if (Text::Equals(kind, kQuickStyle))
        return QStringLiteral("Quick Style Sets");
    if (Text::Equals(kind, kHTMLSnippets))
        return QStringLiteral("HTML Sets");
    if (Text::Equals(kind, kCSSDefinitions))
        return QStringLiteral("CSS Sets");
    // The empty result marks an unknown kind; GetSetFolder, WriteSetFile and ReadSetFile rely on
    // it to stop.
    return QString();
}

QString GetSetFolder(const QString& libraryFolder, const QString& kind)
{
    const QString name = SetFolderName(kind);
    // The library folder itself must already exist; only the set folder inside it is created, on
    // first use.
    if (name.isEmpty() || libraryFolder.isEmpty() || !QFileInfo(libraryFolder).isDir())
        return QString();
    const QString folder = QDir(libraryFolder).filePath(name);
    return QDir().mkpath(folder) && QFileInfo(folder).isDir() ? folder : QString();
}

QString SetFilePath(const QString& setFolder, const QString& name)
{
    // Blanks are trimmed for this test only, so a name made of blanks is refused but " Web " keeps
    // its blanks in the file name.
    if (setFolder.isEmpty() || name.trimmed().isEmpty() || LibraryItemNames::IsRefused(name))
        return QString();
    return SafeFiles::SafeChildPath(setFolder, name + kSetExtension);
}

QString CanonicalKind(const QString& kind)
{
    // Gives back the constant's own spelling, so that code which stores or compares a kind exactly
    // is not affected by the letter case a caller used.
    for (const QString& known : { kGlossary, kPlaceholder, kQuickStyle, kHTMLSnippets, kCSSDefinitions }) {
        if (Text::Equals(kind, known))
            return known;
    }
    return QString();
}

QString SetName(const QString& file)
{
    QString name = QFileInfo(file).fileName();
    // Removes one ending only: "My.Set.XML" becomes "My.Set", and "a.xml.xml" becomes "a.xml".
    if (name.endsWith(kSetExtension, Qt::CaseInsensitive))
        name.chop(kSetExtension.size());
    return name;
}

bool WriteSetFile(const LibraryStore& library, const QString& kind, const QStringList& keys, const QString& file)
{
    if (file.isEmpty() || SetFolderName(kind).isEmpty())
        return false;
    // Items are gathered under their own key name, so a key listed twice is written once. Keys the
    // library does not hold are skipped, and the file is still written when none are left.
    OrderedDict<QString, DictionaryItemXMLDoc::ItemPtr> items;
    for (const QString& key : keys) {
        DictionaryItemXMLDoc::ItemPtr item;
        if (Text::Equals(kind, kQuickStyle))
            item = library.GetQuickStyle(key);
        else if (Text::Equals(kind, kCSSDefinitions))
            item = library.CSSDict.HasKey(key) ? library.CSSDict.Value(key) : nullptr;
        else if (const auto* entries = EntriesOf(library, kind); entries && entries->HasKey(key)) {
            // The built-in placeholders come back with every placeholder set that is read.
            if (!LibraryStore::IsBuiltInPlaceholder(entries->Value(key)))
                item = entries->Value(key);
        }
        if (item)
            items.SetValue(item->KeyName(), item);
    }
    DictionaryItemXMLDoc doc(file, CanonicalKind(kind));
    doc.RootKind = doc.Kind();
    return doc.WriteItems(items.Values());
}

bool ReadSetFile(LibraryStore& library, const QString& kind, const QString& file)
{
    if (SetFolderName(kind).isEmpty())
        return false;
    DictionaryItemXMLDoc doc(file, kind);
    // An empty path skips the reading, so no items are there and the code below empties the kind
    // in the library: this is how a new set begins. A real file is checked before the library is
    // touched, and a failed read therefore leaves its content as it was.
    if (!file.isEmpty()) {
        doc.Read();
        if (!doc.isValid || doc.HoldsOtherKind())
            return false;
    }
    // A set the writer loads or a library made anew is theirs, and reaches the library file.
    library.ReleaseBookSet(CanonicalKind(kind));
    if (Text::Equals(kind, kQuickStyle)) {
        library.ResetNamedStyleDict();
        for (const auto& item : std::as_const(doc.items)) {
            if (auto style = std::dynamic_pointer_cast<StyleDef>(item); style && !style->StyleName.isEmpty())
                library.SetQuickStyle(style->StyleName, style);
        }
        return true;
    }
    if (Text::Equals(kind, kCSSDefinitions)) {
        library.CSSDict.Clear();
        for (const auto& item : std::as_const(doc.items)) {
            // An item of another class gives a null cast and is skipped, as is one without a name.
            if (auto definition = std::dynamic_pointer_cast<UserDefCSS>(item);
                definition && !definition->KeyName().isEmpty())
                library.CSSDict.SetValue(definition->KeyName(), definition);
        }
        return true;
    }
    // The pointer cannot be null here: SetFolderName knew the kind, and the two kinds EntriesOf
    // does not cover have returned above.
    LibraryStore::EntryDict& entries = *EntriesOf(library, kind);
    entries.Clear();
    // A later entry of a key replaces an earlier one, the glossary's too.
    for (const auto& item : std::as_const(doc.items)) {
        auto entry = std::dynamic_pointer_cast<GlossaryEntry>(item);
        if (!entry || entry->KeyName().isEmpty())
            continue;
        entries.SetValue(entry->KeyName(), entry);
    }
    // Clearing the dictionary removed the built-in placeholders as well, and WriteSetFile leaves
    // them out of the files, so they have to be added again.
    if (Text::Equals(kind, kPlaceholder))
        library.AddBuiltInPlaceholders();
    return true;
}

namespace {

// The book's property that names its default set of the kind; null for another kind.
template <typename Book> auto* BookSetField(Book& book, const QString& kind)
{
    using Field = decltype(&book.StyleSet);
    if (Text::Equals(kind, kQuickStyle))
        return &book.StyleSet;
    if (Text::Equals(kind, kGlossary))
        return &book.GlossarySet;
    if (Text::Equals(kind, kPlaceholder))
        return &book.PlaceholdersSet;
    if (Text::Equals(kind, kCSSDefinitions))
        return &book.CSSSet;
    if (Text::Equals(kind, kHTMLSnippets))
        return &book.HTMLSet;
    return Field(nullptr);
}

} // namespace

QString BookSetName(const BookSettings& book, const QString& kind)
{
    const QString* field = BookSetField(book, kind);
    // An unknown kind and a book that names no set both give an empty string; SetBookSetName
    // reports an unknown kind by returning false.
    return field != nullptr ? *field : QString();
}

bool SetBookSetName(BookSettings& book, const QString& kind, const QString& name)
{
    QString* field = BookSetField(book, kind);
    if (field == nullptr)
        return false;
    *field = name;
    return true;
}

QString SettingsToolWinFile(const QString& libraryFolder, const BookSettings* book, const QString& kind)
{
    if (book == nullptr)
        return QString();
    const QString name = BookSetName(*book, kind);
    if (name.isEmpty())
        return QString();
    // An unusable folder or a refused name gives an empty path. The file itself need not exist, so
    // callers that read it check that first.
    return SetFilePath(GetSetFolder(libraryFolder, kind), name);
}

QList<LoadedSet> LoadBookSets(LibraryStore& library, const QString& libraryFolder, const BookSettings& book)
{
    QList<LoadedSet> loaded;
    // The loop uses the kind constants themselves, which is why the exact comparisons below are
    // enough.
    for (const QString& kind : { kQuickStyle, kGlossary, kPlaceholder, kCSSDefinitions, kHTMLSnippets }) {
        const QString file = SettingsToolWinFile(libraryFolder, &book, kind);
        // A kind whose set is not named or whose file is gone is passed over, and the library
        // keeps what it holds for that kind.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            continue;
        // The last branch stands for the HTML snippets, so a kind added to the loop needs its own
        // test before it.
        const bool read = kind == kQuickStyle ? library.ReadStylesFile(file)
            : kind == kGlossary               ? library.ReadGlossaryFile(file)
            : kind == kPlaceholder            ? library.ReadPlaceholdersFile(file)
            : kind == kCSSDefinitions         ? library.ReadCSSFile(file)
                                              : library.ReadHTMLSnippetsFile(file);
        if (!read)
            continue;
        // Only sets that were read are listed, in loop order, so the caller can tell which kinds
        // now come from the book.
        loaded.append({ kind, file });
        // The book's set replaced the library, which is not the user's own any more; the
        // quick-style and CSS sets only add to theirs.
        if (kind == kGlossary || kind == kPlaceholder || kind == kHTMLSnippets)
            library.HoldBookSet(kind, file);
    }
    return loaded;
}

} // namespace LibrarySets
