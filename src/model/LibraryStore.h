#pragma once

// The application's libraries of placeholders, CSS definitions and quick styles, read from the
// library files of a folder. The application holds one for the whole run; a build without a
// window reads one for itself. Reading never writes, renames or makes anything in the folder.
//
// A library file that was never saved leaves its library empty. One that exists but cannot be
// read leaves it as it was, and its problem is kept for the caller to tell.

#include "foundation/OpaqueDictionary.h"
#include "foundation/OrderedDict.h"

#include <QList>
#include <QString>

#include <memory>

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
    // The quick styles file of earlier versions, read when the current one is missing.
    static inline const QString kLegacyQuickStylesFile = QStringLiteral("ZOV Named Styles.xml");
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

    // Reads the glossary, the placeholders, the CSS definitions and the quick styles (the legacy file when the
    // current one is missing) from the folder, then adds "Default style" unless the quick styles
    // brought one. An empty folder name reads nothing and adds nothing.
    void ReadLibraryFolder(const QString& folder);

    // Each reader adds the file's items of its kind under their keys; a later item replaces an
    // earlier one of the same key. A missing file adds nothing.
    void ReadGlossaryFile(const QString& file);
    void ReadPlaceholdersFile(const QString& file);
    void ReadCSSFile(const QString& file);
    void ReadStylesFile(const QString& file);

    // "Default style": the font of "defaultTextFont" and the size of "defaultTextSize", both
    // marked as the base ones. Replaces an earlier one.
    void CreateDefaultStyle();

    // The libraries, changed in place by their users.
    EntryDict GlossaryDict;
    EntryDict PlaceholderDict;
    DefinitionDict CSSDict;

    qint32 QuickStyleCount() const { return qint32(NamedStyleDict.Count()); }
    // The name of the quick style at a 0-based position, in the order the styles were added.
    QString QuickStyleKey(qint32 index) const { return NamedStyleDict.Key(index); }
    // The quick style of the name; null when there is none.
    std::shared_ptr<StyleDef> GetQuickStyle(const QString& name) const { return NamedStyleDict.Get(name); }
    void SetQuickStyle(const QString& name, const std::shared_ptr<StyleDef>& style);
    // False when there was no quick style of the name.
    bool RemoveQuickStyle(const QString& name) { return NamedStyleDict.Remove(name); }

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

    // Writes the quick styles (without "Default style"), the placeholders and the CSS
    // definitions into the folder, each whether or not it changed; a failure does not stop the
    // next. A file that could not be read is never lost: it is set aside under another name, or
    // left as it is when there is nothing to write in its place. An empty folder name writes
    // nothing.
    QList<WriteProblem> WriteLibraryFolder(const QString& folder) const;

    // The files that exist but could not be read, in reading order.
    const QList<ReadProblem>& Problems() const { return pProblems; }

private:
    template <typename Item, typename Store> void ReadFile(const QString& file, const QString& kind, Store store);

    // Reached only through the quick-style calls.
    OpaqueDictionary<std::shared_ptr<StyleDef>> NamedStyleDict;
    QList<ReadProblem> pProblems;
};
