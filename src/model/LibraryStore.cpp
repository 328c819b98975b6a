#include "model/LibraryStore.h"

#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString LibraryStore::ExistingLibraryFolder()
{
    const QString folder = Utilities::UserAppSupportFolder() + u'/' + QString::fromUtf16(Preferences::kBundleIdentifier)
        + QStringLiteral("/Library Files");
    return QFileInfo(folder).isDir() ? folder : QString();
}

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
        ReadGlossaryFile(dir.filePath(kGlossaryFile));
        QString styles = dir.filePath(kQuickStylesFile);
        if (!QFileInfo::exists(styles))
            styles = dir.filePath(kLegacyQuickStylesFile);
        ReadStylesFile(styles);
        ReadPlaceholdersFile(dir.filePath(kPlaceholdersFile));
        ReadCSSFile(dir.filePath(kCSSDefinitionsFile));
        ReadHTMLSnippetsFile(dir.filePath(kHTMLSnippetsFile));
    }
    // A library file that is missing or damaged still leaves the built-ins in place.
    AddBuiltInPlaceholders();
    AddDefaultCSSStyles();
    AddDefaultHTMLSnippets();
    if (!NamedStyleDict.ValidKey(kDefaultStyleName))
        CreateDefaultStyle();
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFolder(const QString& folder) const
{
    return WriteLibraryFiles(folder, QString());
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFile(const QString& folder, const QString& fileName) const
{
    return fileName.isEmpty() ? QList<WriteProblem>() : WriteLibraryFiles(folder, fileName);
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteBuiltInsAdded(const QString& folder) const
{
    QList<WriteProblem> problems;
    if (folder.isEmpty())
        return WriteLibraryFiles(folder, QString());
    for (const QString& fileName : { kCSSDefinitionsFile, kHTMLSnippetsFile }) {
        const bool unread = std::any_of(pProblems.cbegin(), pProblems.cend(),
            [&fileName](const ReadProblem& problem) { return problem.fileName == fileName; });
        if (!unread)
            problems += WriteLibraryFile(folder, fileName);
    }
    return problems;
}

QList<LibraryStore::WriteProblem> LibraryStore::WriteLibraryFiles(const QString& folder, const QString& only) const
{
    QList<WriteProblem> problems;
    // Without its folder nothing is written, and that is never taken for a save.
    if (folder.isEmpty()) {
        problems.append({ only, kNoLibraryFolder });
        return problems;
    }
    const QDir dir(folder);
    const auto write
        = [this, &problems, &only](const QString& file, const QString& kind, const QString& failure, auto dictionary) {
              if (!only.isEmpty() && QFileInfo(file).fileName() != only)
                  return;
              const bool bookSet = HoldsBookSet(kind);
              DictionaryItemXMLDoc doc(bookSet ? pBookSetFiles.value(kind) : file, kind);
              if (bookSet)
                  doc.RootKind = doc.Kind();
              const bool written = doc.Write(dictionary);
              QString message;
              if (!written)
                  message = failure;
              if (!doc.Problem().isEmpty())
                  message += (message.isEmpty() ? QString() : QStringLiteral(" ")) + doc.Problem();
              if (!message.isEmpty())
                  problems.append({ QFileInfo(doc.File()).fileName(), message });
          };
    // The built-in placeholders have no text to keep and come back at every start; written, they
    // would be passed over on reading and make the file look as if it held more than its items.
    EntryDict storedPlaceholders;
    for (const auto& [name, entry] : PlaceholderDict) {
        if (!IsBuiltInPlaceholder(entry))
            storedPlaceholders.SetValue(name, entry);
    }
    write(dir.filePath(kGlossaryFile), DictionaryItemXMLDoc::kGlossary,
        QStringLiteral("There is a problem saving the Glossary"), &GlossaryDict);
    write(dir.filePath(kQuickStylesFile), DictionaryItemXMLDoc::kQuickStyle,
        QStringLiteral("There is a problem saving the QuickStyles"), &NamedStyleDict);
    write(dir.filePath(kPlaceholdersFile), DictionaryItemXMLDoc::kPlaceholder,
        QStringLiteral("There is a problem saving the Placeholders file"), &storedPlaceholders);
    write(dir.filePath(kCSSDefinitionsFile), DictionaryItemXMLDoc::kCSSDefinitions,
        QStringLiteral("There is a problem saving the user-defined CSS styles."), &CSSDict);
    write(dir.filePath(kHTMLSnippetsFile), DictionaryItemXMLDoc::kHTMLSnippets,
        QStringLiteral("There is a problem saving the HTML snippets file."), &HTMLEntriesDict);
    return problems;
}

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
    auto style = std::make_shared<StyleDef>(Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()),
        Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0));
    style->StyleName = kDefaultStyleName;
    style->UseBaseFont = true;
    style->UseBaseSize = true;
    SetQuickStyle(kDefaultStyleName, style);
}

void LibraryStore::StampStyleSave() { LastStyleSave = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

void LibraryStore::SetQuickStyle(const QString& name, const std::shared_ptr<StyleDef>& style)
{
    NamedStyleDict.Set(name, style);
}

template <typename Item>
bool LibraryStore::ReadItems(const QString& file, const QString& kind, QList<std::shared_ptr<Item>>& items)
{
    DictionaryItemXMLDoc doc(file, kind);
    doc.Read();
    if (!doc.isValid) {
        if (doc.Status() != DictionaryItemXMLDoc::ReadStatus::Missing && !doc.Problem().isEmpty())
            pProblems.append({ QFileInfo(file).fileName(), doc.Problem() });
        return false;
    }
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
    dictionary.Clear();
    for (const auto& entry : std::as_const(entries)) {
        const QString key = entry->KeyName();
        if (key.isEmpty() || (keepFirst && dictionary.HasKey(key)))
            continue;
        dictionary.SetValue(key, entry);
    }
    return true;
}
