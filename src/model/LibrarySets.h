#pragma once

// Library sets: named copies of one kind of library, each kept as a library file of that kind in
// the kind's folder inside "Library Files" ("<kind folder>/<name>.xml"). Writing a set changes no
// library; reading one replaces the kind's library in place.

#include <QList>
#include <QString>
#include <QStringList>

class BookSettings;
class LibraryStore;

namespace LibrarySets {

// The kinds, as the palette names them; compared ignoring case.
inline const QString kGlossary = QStringLiteral("Glossary");
inline const QString kPlaceholder = QStringLiteral("Placeholder");
inline const QString kQuickStyle = QStringLiteral("QuickStyle");
inline const QString kHTMLSnippets = QStringLiteral("HTML Snippets");
inline const QString kCSSDefinitions = QStringLiteral("CSS Definitions");

// The kind as spelled above; empty for any other kind.
QString CanonicalKind(const QString& kind);

// "Glossary Sets", "Placeholder Sets", "Quick Style Sets", "HTML Sets" or "CSS Sets"; empty for
// any other kind.
QString SetFolderName(const QString& kind);

// The kind's set folder inside the library folder, made when missing; empty for another kind,
// without a library folder, or when the folder cannot be made.
QString GetSetFolder(const QString& libraryFolder, const QString& kind);

// The file of the named set in a set folder. Empty when the name is no plain file name (a
// separator, "..") or one the library refuses, so a set name from a book or the user never
// reaches outside the folder.
QString SetFilePath(const QString& setFolder, const QString& name);

// The set's name: the file's name without ".xml".
QString SetName(const QString& file);

// Writes the kind's items named by keys, in that order, as the set file; keys that name no item
// add nothing and an item is written once. False when the file cannot be written.
bool WriteSetFile(const LibraryStore& library, const QString& kind, const QStringList& keys, const QString& file);

// Replaces the kind's library with the set's items, which the library file then takes. Without
// a file the library is emptied. The
// placeholders get the built-in ones back over the set's; the quick styles lose "Default style".
// A file that is missing, damaged, not a file or a set of another kind changes nothing and gives
// false.
bool ReadSetFile(LibraryStore& library, const QString& kind, const QString& file);

// A book's default set of each kind, by name; loaded whenever the book is selected.
QString BookSetName(const BookSettings& book, const QString& kind);
// False, changing nothing, for a kind outside the five.
bool SetBookSetName(BookSettings& book, const QString& kind, const QString& name);

// The set file the book names for the kind, which need not exist; empty without a book, set
// folder or name, and for a name that is no plain file name, which then counts as missing.
QString SettingsToolWinFile(const QString& libraryFolder, const BookSettings* book, const QString& kind);

// A set that a book's loading read.
struct LoadedSet {
    QString kind;
    QString file;
};
// Reads the book's default sets that exist with the library's readers, in the order quick
// styles, glossary, placeholders, CSS definitions, HTML snippets: the quick styles and CSS
// definitions are added to, the others replaced and held as the book's (LibraryStore::HoldsBookSet).
// A kind without a set keeps its library.
QList<LoadedSet> LoadBookSets(LibraryStore& library, const QString& libraryFolder, const BookSettings& book);

} // namespace LibrarySets
