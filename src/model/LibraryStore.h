#pragma once

// The application's libraries of glossary entries, placeholders, HTML snippets, CSS definitions
// and quick styles, read from the library files of a folder. The application holds one for the whole run; a build
// without a window reads one for itself. Reading never writes, renames or makes anything in the folder; the
// application takes over the legacy quick styles file itself before it reads.
//
// A library file that was never saved leaves its library empty. One that exists but cannot be
// read leaves it as it was, and its problem is kept for the caller to tell.

#include "foundation/OpaqueDictionary.h"
#include "foundation/OrderedDict.h"
#include "model/CSSImport.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class GlossaryEntry;
class StyleDef;
class UserDefCSS;

class LibraryStore {
public:
    // Key to item, in the order the files gave them.
    using EntryDict = OrderedDict<QString, std::shared_ptr<GlossaryEntry>>;
    using DefinitionDict = OrderedDict<QString, std::shared_ptr<UserDefCSS>>;

    // The library files in the folder.
    static inline const QString kGlossaryFile = QStringLiteral("ZOV Glossary.xml");
    static inline const QString kPlaceholdersFile = QStringLiteral("ZOV Placeholders.xml");
    static inline const QString kCSSDefinitionsFile = QStringLiteral("ZOV CSS Definitions.xml");
    static inline const QString kQuickStylesFile = QStringLiteral("ZOV QuickStyles.xml");
    static inline const QString kHTMLSnippetsFile = QStringLiteral("ZOV HTML Snippets.xml");
    // The quick styles file of earlier versions, read when the current one is missing, and the
    // copy of it that the take-over keeps.
    static inline const QString kLegacyQuickStylesFile = QStringLiteral("ZOV Named Styles.xml");
    static inline const QString kObsoleteQuickStylesFile = QStringLiteral("ZOV Named Styles (Obsolete).xml");
    // The quick style made from the preferences rather than stored.
    static inline const QString kDefaultStyleName = QStringLiteral("Default style");

    // A library file that exists but could not be read.
    struct ReadProblem {
        // The file's name, without its folder.
        QString fileName;
        QString reason;
    };

    // The support folder's "Library Files" when it exists, without making it; empty otherwise.
    static QString ExistingLibraryFolder();
    // The library file of a kind ("Glossary", "Placeholder", "QuickStyle", "CSS Definitions",
    // "HTML Snippets"); empty for another kind.
    static QString FileOfKind(const QString& kind);

    // At the start of the application: a legacy "ZOV Named Styles.xml" in the folder is copied to
    // "ZOV Named Styles (Obsolete).xml" and then becomes "ZOV QuickStyles.xml". Neither is
    // replaced when it exists already: the legacy file then stays where it is.
    static void TakeOverLegacyQuickStyles(const QString& folder);

    // Reads the glossary, the quick styles (the legacy file when the current one is missing), the
    // placeholders, the CSS definitions and the HTML snippets from the folder, then adds the
    // built-in items that are missing and "Default style" unless the quick styles brought one.
    // Built-ins come whether or not the folder and its files exist; an empty folder name reads
    // no file.
    void ReadLibraryFolder(const QString& folder);

    // The readers of one library file, also used for set files. The glossary, placeholder and
    // snippet readers replace their library's contents with the file's in place, so holders of
    // the library see the new items; the quick-style and CSS readers add to theirs. Within a file
    // the glossary keeps the first entry of a key, the others the last item. The placeholder
    // reader puts the built-in placeholders back over the file's, and the CSS reader adds the
    // missing built-in definitions. Items without a key are passed over. A file that is missing or cannot be read
    // changes nothing; false then.
    bool ReadGlossaryFile(const QString& file);
    bool ReadPlaceholdersFile(const QString& file);
    bool ReadHTMLSnippetsFile(const QString& file);
    bool ReadCSSFile(const QString& file);
    bool ReadStylesFile(const QString& file);

    // Whether the entry is a built-in placeholder as the store adds it: never written to a file.
    static bool IsBuiltInPlaceholder(const std::shared_ptr<GlossaryEntry>& entry);
    // The built-in placeholders, each replacing one of its name.
    void AddBuiltInPlaceholders();
    // Each built-in CSS definition or HTML snippet that the library lacks, in table order;
    // existing items of those names are left as they are.
    void AddDefaultCSSStyles();
    void AddDefaultHTMLSnippets();
    // Puts the built-in item of the name back in its built-in form, replacing the library's;
    // false for a name that is not built in.
    bool LoadDefaultCSSDefinition(const QString& name);
    bool LoadDefaultHTMLSnippet(const QString& name);

    // Adds the rules of a style sheet or HTML page to the CSS definitions; see CSSImport.
    CSSImport::Result ParseCSSFileText(const QString& text);

    // "Default style": the font of "defaultTextFont" and the size of "defaultTextSize", both
    // marked as the base ones. Replaces an earlier one.
    void CreateDefaultStyle();

    // The libraries, changed in place by their users.
    EntryDict GlossaryDict;
    EntryDict PlaceholderDict;
    EntryDict HTMLEntriesDict;
    DefinitionDict CSSDict;

    qint32 QuickStyleCount() const { return qint32(NamedStyleDict.Count()); }
    // The name of the quick style at a 0-based position, in the order the styles were added.
    QString QuickStyleKey(qint32 index) const { return NamedStyleDict.Key(index); }
    // The quick style of the name; null when there is none.
    std::shared_ptr<StyleDef> GetQuickStyle(const QString& name) const { return NamedStyleDict.Get(name); }
    void SetQuickStyle(const QString& name, const std::shared_ptr<StyleDef>& style);
    // False when there was no quick style of the name.
    bool RemoveQuickStyle(const QString& name) { return NamedStyleDict.Remove(name); }
    // Empties the quick styles, "Default style" included.
    void ResetNamedStyleDict() { NamedStyleDict.Clear(); }

    // The moment (seconds since the epoch) of the last accepted change to a library item; a page
    // preview older than it is made again. 0 until the first change.
    double LastStyleSave = 0;
    // Stamps LastStyleSave with the present moment.
    void StampStyleSave();

    // What writing a library file has to tell the user: why it failed, or where an unreadable
    // file it replaced was kept.
    struct WriteProblem {
        QString fileName;
        QString message;
    };
    // Why nothing was written when the library folder could not be had.
    inline static const QString kNoLibraryFolder = QStringLiteral(
        "The library files could not be saved: Quillory cannot access the \"Library Files\" folder in the "
        "Application Support folder.");

    // Writes the glossary, the quick styles (without "Default style"), the placeholders, the CSS
    // definitions and the HTML snippets into the folder, each whether or not it changed; a failure does not stop the
    // next. A file that could not be read is never lost: it is set aside under another name, or
    // left as it is when there is nothing to write in its place. A library that a book's default
    // set replaced is the book's: it is written to the set's file, and the library file keeps the
    // user's own items. An empty folder name writes nothing and gives the one problem
    // kNoLibraryFolder.
    //
    // A file read or written here that is no longer there (another program removed it or its
    // folder) is written again with every item the library holds, and tellFirst is told so
    // before anything is written; without tellFirst that message comes first among the problems.
    using Teller = std::function<void(const QString& message)>;
    QList<WriteProblem> WriteLibraryFolder(const QString& folder, const Teller& tellFirst = {});
    // Writes one of those files, named as in the folder (kCSSDefinitionsFile, ...), in the same way.
    QList<WriteProblem> WriteLibraryFile(const QString& folder, const QString& fileName, const Teller& tellFirst = {});
    // Writes the files that the start-up reading completed with built-in items (the CSS
    // definitions and the HTML snippets); one that could not be read waits for the next write.
    QList<WriteProblem> WriteBuiltInsAdded(const QString& folder);

    // Whether a book's default set replaced the kind's library (the glossary, the placeholders or
    // the HTML snippets), rather than the library file or a set the user loaded or made anew. The
    // kind's items are then written to that set's file, never to the library file.
    bool HoldsBookSet(const QString& kind) const { return pBookSetFiles.contains(kind); }
    void HoldBookSet(const QString& kind, const QString& setFile);
    // The kind's library is the user's own again.
    void ReleaseBookSet(const QString& kind) { pBookSetFiles.remove(kind); }

    // The files that exist but could not be read, in reading order.
    const QList<ReadProblem>& Problems() const { return pProblems; }

private:
    // The files of the folder, or the one named only.
    QList<WriteProblem> WriteLibraryFiles(const QString& folder, const QString& only, const Teller& tellFirst = {});
    // The file a kind's library is written to: the set that holds it, or the library file.
    QString TargetOf(const QString& file, const QString& kind) const;
    // The names of the files to be written that this store read or wrote and that are gone.
    QStringList GoneSinceRead(const QString& folder, const QString& only) const;
    static QString GoneMessage(const QStringList& files);

    // What a library file held when this store last read or wrote it: its bytes (none for no
    // file, or one that could not be read). Another process may write the file meanwhile; a write
    // then takes that process's changes and puts this store's own on top (TakeChanges).
    struct FileBase {
        std::optional<QByteArray> bytes;
    };
    static std::optional<QByteArray> Contents(const QString& file);
    // The text of each item the base held, by key; none when its bytes cannot be read as the kind.
    static std::optional<OrderedDict<QString, QByteArray>> BaseItems(
        const FileBase& base, const QString& file, const QString& kind);
    void RememberBase(const QString& file);
    // Before the dictionary is written to the file: when the file changed since it was read, the
    // dictionary becomes the file's items with this store's additions, changes and removals
    // since then on top; true then. Items the file leaves out stay as they are.
    template <typename Dict> bool TakeChanges(const QString& file, const QString& kind, Dict& dictionary);
    std::map<QString, FileBase> pBases;
    // Reads the file's items of the type; false, with the store untouched, when the file is
    // missing or could not be read.
    template <typename Item>
    bool ReadItems(const QString& file, const QString& kind, QList<std::shared_ptr<Item>>& items);
    // Replaces the dictionary's contents with the file's entries; keepFirst keeps the first
    // entry of a key instead of the last.
    bool ReadEntries(const QString& file, const QString& kind, EntryDict& dictionary, bool keepFirst);

    // Reached only through the quick-style calls.
    OpaqueDictionary<std::shared_ptr<StyleDef>> NamedStyleDict;
    QHash<QString, QString> pBookSetFiles;
    QList<ReadProblem> pProblems;
};
