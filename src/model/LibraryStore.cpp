/*
 * Fills five in-memory libraries from XML files and writes them back, merging in what another
 * process put in those files meanwhile. Reading goes through ReadItems, which judges a file as a
 * whole before its items reach a dictionary. ReadLibraryFolder keeps each file's bytes in pBases
 * before parsing it. A write compares the file with those bytes, lets TakeChanges merge when they
 * differ, saves, and keeps the new bytes as the next base. pBookSetFiles diverts a kind's write to
 * a book's set file, and pProblems gathers what could not be read.
 */
#include "model/LibraryStore.h"

#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString LibraryStore::ExistingLibraryFolder()
{
    const QString folder = Utilities::UserAppSupportFolder() + u'/' + QString::fromUtf16(Preferences::kBundleIdentifier)
        + QStringLiteral("/Library Files");
    // An empty result passes straight on: ReadLibraryFolder then loads the built-ins alone, and
    // the write calls report kNoLibraryFolder.
    return QFileInfo(folder).isDir() ? folder : QString();
}

// The match is exact, case included: "glossary" gives an empty name, so a kind has to arrive
// spelled as its constant.
QString LibraryStore::FileOfKind(const QString& kind)
{
    if (kind == DictionaryItemXMLDoc::kGlossary)
        return kGlossaryFile;
    if (kind == DictionaryItemXMLDoc::kPlaceholder)
        return kPlaceholdersFile;
    if (kind == DictionaryItemXMLDoc::kQuickStyle)
        return kQuickStylesFile;
    if (kind == DictionaryItemXMLDoc::kCSSDefinitions)
        return kCSSDefinitionsFile;
    if (kind == DictionaryItemXMLDoc::kHTMLSnippets)
        return kHTMLSnippetsFile;
    return QString();
}

void LibraryStore::TakeOverLegacyQuickStyles(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QString legacy = dir.filePath(kLegacyQuickStylesFile);
    if (!QFileInfo(legacy).isFile())
        return;
    // The copy comes before the rename, since the rename takes the legacy file away. When "ZOV
    // QuickStyles.xml" exists too, only the copy is made.
    const QString obsolete = dir.filePath(kObsoleteQuickStylesFile);
    if (!QFileInfo::exists(obsolete))
        QFile::copy(legacy, obsolete);
    // The reading goes on with whatever "ZOV QuickStyles.xml" then is.
    if (!QFileInfo::exists(dir.filePath(kQuickStylesFile)))
        QFile::rename(legacy, dir.filePath(kQuickStylesFile));
}

void LibraryStore::ReadLibraryFolder(const QString& folder)
{
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        // Each file as it is read: a later write of it takes what another process wrote since.
        RememberBase(dir.filePath(kGlossaryFile));
        // The base is taken before the parse on purpose. A write by another process between the
        // two steps then makes the file differ from its base, and the next save merges. In the
        // other order that write would become the base although its items were not read here, and
        // the next save would overwrite them.
        ReadGlossaryFile(dir.filePath(kGlossaryFile));
        QString styles = dir.filePath(kQuickStylesFile);
        // The base belongs to the current file name even when the legacy file is the one read. It
        // then holds no bytes, so GoneSinceRead does not report the current file as removed, and
        // the first save creates it.
        RememberBase(styles);
        if (!QFileInfo::exists(styles))
            styles = dir.filePath(kLegacyQuickStylesFile);
        ReadStylesFile(styles);
        RememberBase(dir.filePath(kPlaceholdersFile));
        ReadPlaceholdersFile(dir.filePath(kPlaceholdersFile));
        RememberBase(dir.filePath(kCSSDefinitionsFile));
        ReadCSSFile(dir.filePath(kCSSDefinitionsFile));
        RememberBase(dir.filePath(kHTMLSnippetsFile));
        ReadHTMLSnippetsFile(dir.filePath(kHTMLSnippetsFile));
    }
    // A library file that is missing or damaged still leaves the built-ins in place.
    AddBuiltInPlaceholders();
    // The CSS reader adds these itself, but only after a successful read; this call covers the
    // other cases and changes nothing when the names are already there.
    AddDefaultCSSStyles();
    AddDefaultHTMLSnippets();
    if (!NamedStyleDict.ValidKey(kDefaultStyleName))
        CreateDefaultStyle();
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFolder(const QString& folder, const Teller& tellFirst)
{
    return WriteLibraryFiles(folder, QString(), tellFirst);
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFile(
    const QString& folder, const QString& fileName, const Teller& tellFirst)
{
    // WriteLibraryFiles takes an empty name to mean the whole folder, so without this check the
    // empty result of FileOfKind for an unknown kind would write all five files.
    return fileName.isEmpty() ? QList<WriteProblem>() : WriteLibraryFiles(folder, fileName, tellFirst);
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteBuiltInsAdded(const QString& folder)
{
    QList<WriteProblem> problems;
    // Goes through WriteLibraryFiles for its single kNoLibraryFolder problem; the loop below would
    // report it once per file.
    if (folder.isEmpty())
        return WriteLibraryFiles(folder, QString());
    for (const QString& fileName : { kCSSDefinitionsFile, kHTMLSnippetsFile }) {
        // ReadProblem holds the bare file name, which is why it can be compared with the constants
        // directly.
        const bool unread = std::any_of(pProblems.cbegin(), pProblems.cend(),
            [&fileName](const ReadProblem& problem) { return problem.fileName == fileName; });
        if (!unread)
            problems += WriteLibraryFile(folder, fileName);
    }
    return problems;
}

QString LibraryStore::TargetOf(const QString& file, const QString& kind) const
{
    return HoldsBookSet(kind) ? pBookSetFiles.value(kind) : file;
}

// Looks at the files in the order WriteLibraryFiles writes them. It has to run before the first
// write, which would put a missing file back and hide that it was gone.
QStringList LibraryStore::GoneSinceRead(const QString& folder, const QString& only) const
{
    QStringList gone;
    const QDir dir(folder);
    for (const QString& kind :
        { DictionaryItemXMLDoc::kGlossary, DictionaryItemXMLDoc::kQuickStyle, DictionaryItemXMLDoc::kPlaceholder,
            DictionaryItemXMLDoc::kCSSDefinitions, DictionaryItemXMLDoc::kHTMLSnippets }) {
        const QString file = dir.filePath(FileOfKind(kind));
        // The filter goes by the library file's name even when a book's set holds the kind: asking
        // for "ZOV Glossary.xml" then checks the set file, and it is the set file's name that is
        // returned.
        if (!only.isEmpty() && QFileInfo(file).fileName() != only)
            continue;
        const QString target = TargetOf(file, kind);
        const auto known = pBases.find(target);
        // Read or written here once, and no longer there: not a removal of its items.
        if (known != pBases.end() && known->second.bytes && !QFileInfo::exists(target))
            gone.append(QFileInfo(target).fileName());
    }
    return gone;
}

QString LibraryStore::GoneMessage(const QStringList& files)
{
    QStringList quoted;
    for (const QString& file : files)
        quoted.append(u'"' + file + u'"');
    // Needs at least one name, which the caller checks. One name gives "A", two give "A" and "B",
    // three give "A", "B" and "C", each in its quotation marks.
    const QString named = quoted.size() == 1 ? quoted.first()
                                             : QStringList(quoted.mid(0, quoted.size() - 1)).join(QStringLiteral(", "))
            + QStringLiteral(" and ") + quoted.last();
    return (files.size() == 1 ? QStringLiteral("The library file ") : QStringLiteral("The library files ")) + named
        + (files.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are"))
        + QStringLiteral(" no longer where Quillory read it: another program removed or moved ")
        + (files.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(" while Quillory was running. Quillory writes ")
        + (files.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(" again with all the items its library holds.");
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFiles(
    const QString& folder, const QString& only, const Teller& tellFirst)
{
    QList<WriteProblem> problems;
    // Without its folder nothing is written, and that is never taken for a save.
    if (folder.isEmpty()) {
        problems.append({ only, kNoLibraryFolder });
        return problems;
    }
    if (const QStringList gone = GoneSinceRead(folder, only); !gone.isEmpty()) {
        if (tellFirst)
            tellFirst(GoneMessage(gone));
        else
            problems.append({ gone.first(), GoneMessage(gone) });
    }
    const QDir dir(folder);
    // Saves one library and returns whether another process's items were merged into the
    // dictionary, not whether the save succeeded. The dictionary comes as a pointer because the
    // merge changes it in place.
    const auto write
        = [this, &problems, &only](const QString& file, const QString& kind, const QString& failure, auto dictionary) {
              if (!only.isEmpty() && QFileInfo(file).fileName() != only)
                  return false;
              const bool bookSet = HoldsBookSet(kind);
              const QString target = TargetOf(file, kind);
              // A set's folder that went with the file comes back with it.
              if (bookSet)
                  QDir().mkpath(QFileInfo(target).absolutePath());
              // Has to precede the write, which replaces the very contents that the merge reads.
              const bool tookTheirs = TakeChanges(target, kind, *dictionary);
              DictionaryItemXMLDoc doc(target, kind);
              if (bookSet)
                  doc.RootKind = doc.Kind();
              const bool written = doc.Write(dictionary);
              // Only a successful write sets a new base. After a failure the old one stays, and
              // the next attempt compares the file with it again.
              if (written)
                  RememberBase(target);
              QString message;
              if (!written)
                  message = failure.endsWith(u'.') ? failure : failure + u'.';
              // A problem can accompany a successful write too, for instance when an unreadable
              // file was set aside, so it is reported whatever the result.
              if (!doc.Problem().isEmpty())
                  message += (message.isEmpty() ? QString() : QStringLiteral(" ")) + doc.Problem();
              if (!message.isEmpty())
                  problems.append({ QFileInfo(doc.File()).fileName(), message });
              return tookTheirs;
          };
    // The built-in placeholders have no text to keep and come back at every start; written, they
    // would be passed over on reading and make the file look as if it held more than its items.
    EntryDict storedPlaceholders;
    // This is a copy, so PlaceholderDict keeps its built-ins while the file goes without them.
    for (const auto& [name, entry] : PlaceholderDict) {
        if (!IsBuiltInPlaceholder(entry))
            storedPlaceholders.SetValue(name, entry);
    }
    write(dir.filePath(kGlossaryFile), DictionaryItemXMLDoc::kGlossary,
        QStringLiteral("There is a problem saving the Glossary"), &GlossaryDict);
    write(dir.filePath(kQuickStylesFile), DictionaryItemXMLDoc::kQuickStyle,
        QStringLiteral("There is a problem saving the QuickStyles"), &NamedStyleDict);
    // Another process's placeholders taken in come to this store's library too.
    if (write(dir.filePath(kPlaceholdersFile), DictionaryItemXMLDoc::kPlaceholder,
            QStringLiteral("There is a problem saving the Placeholders file"), &storedPlaceholders)) {
        // The merge changed only the copy. Taking it over drops the built-ins, so they are added
        // again straight after.
        PlaceholderDict = storedPlaceholders;
        AddBuiltInPlaceholders();
    }
    write(dir.filePath(kCSSDefinitionsFile), DictionaryItemXMLDoc::kCSSDefinitions,
        QStringLiteral("There is a problem saving the user-defined CSS styles."), &CSSDict);
    write(dir.filePath(kHTMLSnippetsFile), DictionaryItemXMLDoc::kHTMLSnippets,
        QStringLiteral("There is a problem saving the HTML snippets file."), &HTMLEntriesDict);
    return problems;
}

// No value stands for a file that is missing, unreadable or refused by the size limit, whereas an
// existing empty file gives an empty array. The comparison in TakeChanges relies on this: two
// absent values count as unchanged, while a file that has appeared since counts as changed.
std::optional<QByteArray> LibraryStore::Contents(const QString& file)
{
    QByteArray bytes;
    if (RegularFiles::Read(file, bytes, RegularFiles::kMaxLibraryFileBytes) != RegularFiles::ReadResult::Ok)
        return std::nullopt;
    return bytes;
}

// The two empty-looking results differ. An empty dictionary means there were no bytes before, so
// whatever this store holds counts as added here; no value means the old bytes cannot be
// interpreted, and TakeChanges then gives up merging.
std::optional<OrderedDict<QString, QByteArray>> LibraryStore::BaseItems(
    const FileBase& base, const QString& file, const QString& kind)
{
    OrderedDict<QString, QByteArray> items;
    if (!base.bytes)
        return items;
    DictionaryItemXMLDoc doc(file, kind);
    doc.ReadBytes(*base.bytes);
    if (!doc.isValid || doc.HoldsOtherKind())
        return std::nullopt;
    // The glossary reader keeps the first entry of a key, the others the last.
    const bool keepFirst = kind == DictionaryItemXMLDoc::kGlossary;
    for (const auto& item : std::as_const(doc.items)) {
        const QString key = item ? item->KeyName() : QString();
        // Duplicates must be settled as the reader settled them. If a glossary file holds "a"
        // twice, with texts 1 and 2, the library has 1; a base of 2 would make the untouched entry
        // look edited here.
        if (key.isEmpty() || (keepFirst && items.HasKey(key)))
            continue;
        items.SetValue(key, doc.ItemText(item));
    }
    return items;
}

void LibraryStore::HoldBookSet(const QString& kind, const QString& setFile)
{
    // From now on TargetOf sends the kind's writes to this file, until ReleaseBookSet or another
    // set takes its place.
    pBookSetFiles.insert(kind, setFile);
    // As read now: the first write of the set keeps what another store wrote to it since.
    RememberBase(setFile);
}

void LibraryStore::RememberBase(const QString& file)
{
    // Only the bytes: the items they held are made from them when another process changed the
    // file, which a large library rarely meets.
    pBases[file] = FileBase { Contents(file) };
}

// A three-way merge by key of the base, the file as it is now and this store's dictionary,
// comparing items by their written text. With base A: here A and file B gives B; here B and file A
// gives B; here B and file C gives B; removed here and file A removes it; removed here and file B
// keeps B. False means the dictionary was left alone and is written as it stands.
template <typename Dict> bool LibraryStore::TakeChanges(const QString& file, const QString& kind, Dict& dictionary)
{
    const auto known = pBases.find(file);
    if (known == pBases.end() || Contents(file) == known->second.bytes)
        return false;
    // The old bytes are parsed only now that the file is known to have changed.
    const std::optional<OrderedDict<QString, QByteArray>> baseRead = BaseItems(known->second, file, kind);
    if (!baseRead)
        return false;
    const OrderedDict<QString, QByteArray>& base = *baseRead;
    DictionaryItemXMLDoc doc(file, kind);
    doc.Read();
    // A file that is gone took none of its items with it: the whole library is written again. One
    // that cannot be read is set aside by the write, as ever.
    if (doc.Status() == DictionaryItemXMLDoc::ReadStatus::Missing || !doc.isValid || doc.HoldsOtherKind())
        return false;
    using Item = typename std::decay_t<decltype(dictionary.ValueAt(0))>::element_type;
    // Serves only to turn items into text. Both sides must be rendered alike, or untouched items
    // would look changed.
    const DictionaryItemXMLDoc texts(file, kind);
    const auto ours = [&](const QString& key) {
        const auto item = dictionary.Value(key);
        return item ? texts.ItemText(item) : QByteArray();
    };
    // Changed here since the file was read: added, edited, or (for an empty text) removed.
    const auto changedHere = [&](const QString& key, const QByteArray& text) {
        return !base.HasKey(key) ? !text.isEmpty() : base.Value(key) != text;
    };
    Dict merged;
    const bool keepFirst = kind == DictionaryItemXMLDoc::kGlossary;
    for (const auto& read : std::as_const(doc.items)) {
        // An item of another class casts to null, gets an empty key and is passed over.
        const auto item = std::dynamic_pointer_cast<Item>(read);
        const QString key = item ? item->KeyName() : QString();
        if (key.isEmpty() || (keepFirst && merged.HasKey(key)))
            continue;
        const QByteArray mine = ours(key);
        const QByteArray theirs = texts.ItemText(item);
        // Theirs, unless this store changed it since; one removed here stays when they changed it.
        const bool mineWins = changedHere(key, mine) && !(mine.isEmpty() && theirs != base.Value(key));
        // When both texts are equal, the object already in the dictionary is kept, so pointers to
        // it held elsewhere stay current.
        if (!mineWins)
            merged.SetValue(key, mine == theirs ? dictionary.Value(key) : item);
        else if (!mine.isEmpty())
            merged.SetValue(key, dictionary.Value(key));
    }
    // Second pass, for keys the file did not supply. With base A, an item still A here was removed
    // by the other process and is dropped, while one edited to B here is kept. An item with no
    // written text cannot be judged by its absence, so it stays.
    for (int i = 0; i < dictionary.Count(); ++i) {
        const QString& key = dictionary.Key(i);
        const QByteArray mine = texts.ItemText(dictionary.ValueAt(i));
        // Kept: what the file leaves out, and what this store added or changed.
        if (!merged.HasKey(key) && (mine.isEmpty() || changedHere(key, mine)))
            merged.SetValue(key, dictionary.ValueAt(i));
    }
    // Refilled in place, so users of the dictionary object see the result. The file's items come
    // first in the file's order, followed by those only this store has.
    dictionary.Clear();
    for (int i = 0; i < merged.Count(); ++i)
        dictionary.SetValue(merged.Key(i), merged.ValueAt(i));
    return true;
}

// Both tests are needed: a user's own placeholder may be empty, and an entry with text is stored
// even under a built-in name.
bool LibraryStore::IsBuiltInPlaceholder(const std::shared_ptr<GlossaryEntry>& entry)
{
    return entry && entry->FullText().isEmpty() && LibraryBuiltIns::PlaceholderNames().contains(entry->KeyName());
}

bool LibraryStore::ReadGlossaryFile(const QString& file)
{
    return ReadEntries(file, DictionaryItemXMLDoc::kGlossary, GlossaryDict, true);
}

bool LibraryStore::ReadPlaceholdersFile(const QString& file)
{
    if (!ReadEntries(file, DictionaryItemXMLDoc::kPlaceholder, PlaceholderDict, false))
        return false;
    // ReadEntries emptied the dictionary, built-ins included, so they have to be put back.
    AddBuiltInPlaceholders();
    return true;
}

bool LibraryStore::ReadHTMLSnippetsFile(const QString& file)
{
    return ReadEntries(file, DictionaryItemXMLDoc::kHTMLSnippets, HTMLEntriesDict, false);
}

bool LibraryStore::ReadCSSFile(const QString& file)
{
    QList<std::shared_ptr<UserDefCSS>> definitions;
    if (!ReadItems(file, DictionaryItemXMLDoc::kCSSDefinitions, definitions))
        return false;
    // Nothing is cleared first: a definition with a known key replaces the old one, and the others
    // remain.
    for (const auto& definition : std::as_const(definitions)) {
        if (!definition->KeyName().isEmpty())
            CSSDict.SetValue(definition->KeyName(), definition);
    }
    AddDefaultCSSStyles();
    return true;
}

bool LibraryStore::ReadStylesFile(const QString& file)
{
    QList<std::shared_ptr<StyleDef>> styles;
    if (!ReadItems(file, DictionaryItemXMLDoc::kQuickStyle, styles))
        return false;
    for (const auto& style : std::as_const(styles)) {
        if (!style->StyleName.isEmpty())
            SetQuickStyle(style->StyleName, style);
    }
    return true;
}

void LibraryStore::AddBuiltInPlaceholders()
{
    for (const QString& name : LibraryBuiltIns::PlaceholderNames())
        PlaceholderDict.SetValue(name, std::make_shared<GlossaryEntry>(name, QString()));
}

void LibraryStore::AddDefaultCSSStyles()
{
    for (const QString& name : LibraryBuiltIns::CSSNames()) {
        // Without this check, each start would undo the user's changes to a built-in definition.
        if (!CSSDict.HasKey(name))
            LoadDefaultCSSDefinition(name);
    }
}

void LibraryStore::AddDefaultHTMLSnippets()
{
    for (const QString& name : LibraryBuiltIns::SnippetNames()) {
        if (!HTMLEntriesDict.HasKey(name))
            LoadDefaultHTMLSnippet(name);
    }
}

bool LibraryStore::LoadDefaultCSSDefinition(const QString& name)
{
    const auto definition = LibraryBuiltIns::MakeCSSDefinition(name);
    if (!definition)
        return false;
    CSSDict.SetValue(definition->KeyName(), definition);
    return true;
}

bool LibraryStore::LoadDefaultHTMLSnippet(const QString& name)
{
    const auto snippet = LibraryBuiltIns::MakeSnippet(name);
    if (!snippet)
        return false;
    HTMLEntriesDict.SetValue(snippet->KeyName(), snippet);
    return true;
}

CSSImport::Result LibraryStore::ParseCSSFileText(const QString& text) { return CSSImport::ParseCSSText(text, CSSDict); }

void LibraryStore::CreateDefaultStyle()
{
    // Without stored preferences the style gets an empty font name and size 0.
    auto style = std::make_shared<StyleDef>(Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()),
        Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0));
    style->StyleName = kDefaultStyleName;
    style->UseBaseFont = true;
    style->UseBaseSize = true;
    SetQuickStyle(kDefaultStyleName, style);
}

// Dividing by 1000.0 keeps the fraction: 1700000000250 ms becomes 1700000000.25, so two changes
// within one second can still be told apart.
void LibraryStore::StampStyleSave() { LastStyleSave = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

void LibraryStore::SetQuickStyle(const QString& name, const std::shared_ptr<StyleDef>& style)
{
    NamedStyleDict.Set(name, style);
}

// The list is filled only once the whole file has been accepted. A valid file without items still
// gives true, and ReadEntries then empties its library.
template <typename Item>
bool LibraryStore::ReadItems(const QString& file, const QString& kind, QList<std::shared_ptr<Item>>& items)
{
    DictionaryItemXMLDoc doc(file, kind);
    doc.Read();
    if (!doc.isValid) {
        // A missing file is the normal state before the first save, so it gives false without a
        // problem being recorded.
        if (doc.Status() != DictionaryItemXMLDoc::ReadStatus::Missing && !doc.Problem().isEmpty())
            pProblems.append({ QFileInfo(file).fileName(), doc.Problem() });
        return false;
    }
    // The cast below could not catch this: glossary entries, placeholders and HTML snippets share
    // the class GlossaryEntry, so a file of one kind would otherwise load as another.
    if (doc.HoldsOtherKind()) {
        pProblems.append({ QFileInfo(file).fileName(),
            QStringLiteral("The library file \"") + QFileInfo(file).fileName()
                + QStringLiteral("\" holds another kind of library item, so it was not read.") });
        return false;
    }
    for (const auto& item : std::as_const(doc.items)) {
        if (auto typed = std::dynamic_pointer_cast<Item>(item))
            items.append(typed);
    }
    return true;
}

bool LibraryStore::ReadEntries(const QString& file, const QString& kind, EntryDict& dictionary, bool keepFirst)
{
    QList<std::shared_ptr<GlossaryEntry>> entries;
    if (!ReadItems(file, kind, entries))
        return false;
    // Cleared only after the read succeeded, so a damaged file leaves the old entries in place.
    dictionary.Clear();
    for (const auto& entry : std::as_const(entries)) {
        const QString key = entry->KeyName();
        // BaseItems and TakeChanges repeat this rule for empty and duplicate keys; a change here
        // has to be made there as well, or merges will misjudge what was edited.
        if (key.isEmpty() || (keepFirst && dictionary.HasKey(key)))
            continue;
        dictionary.SetValue(key, entry);
    }
    return true;
}
