#include "windows/library/LibraryPaletteCore.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryBuiltIns.h"
#include "model/LibraryItemNames.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "ui/LibrariesHost.h"
#include "ui/LibraryPaletteHost.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSetRefused = QStringLiteral(":\\/.");
constexpr qint32 kSetNameLength = 32;

// The placeholders that the palette neither edits nor deletes; the selection test also counts a
// name that is none of them.
const QStringList& SelectionBuiltInPlaceholders()
{
    static const QStringList names
        = LibraryBuiltIns::PlaceholderNames() + QStringList { QStringLiteral("Apple-style Home") };
    return names;
}

bool IsBuiltInPlaceholderName(const QString& name)
{
    return std::any_of(LibraryBuiltIns::PlaceholderNames().cbegin(), LibraryBuiltIns::PlaceholderNames().cend(),
        [&name](const QString& builtIn) { return Text::Equals(builtIn, name); });
}

bool InList(const QStringList& list, const QString& name)
{
    return std::any_of(list.cbegin(), list.cend(), [&name](const QString& item) { return Text::Equals(item, name); });
}

// Ascending as the list sorts: ignoring case first, then by spelling, so the order is total.
bool SortsBefore(const QString& a, const QString& b)
{
    const int folded = Text::Compare(a, b);
    return folded != 0 ? folded < 0 : a < b;
}

QString DefaultQuestion(const QString& name, const QString& kind)
{
    return QStringLiteral("Would you iike to make \"") + name + QStringLiteral("\" the default ") + kind
        + QStringLiteral(" set for this Help book?");
}

} // namespace

const QStringList& LibraryPaletteCore::Kinds()
{
    static const QStringList kinds { LibrarySets::kQuickStyle, LibrarySets::kGlossary, LibrarySets::kPlaceholder,
        LibrarySets::kCSSDefinitions, LibrarySets::kHTMLSnippets };
    return kinds;
}

qint32 LibraryPaletteCore::KindIndex(const QString& kind)
{
    for (qint32 i = 0; i < Kinds().size(); ++i) {
        if (Text::Equals(Kinds()[i], kind))
            return i;
    }
    return -1;
}

LibraryPaletteCore::LibraryPaletteCore(
    LibrariesHost& libraries, LibraryPaletteHost& host, UserPrompts& prompts, LibraryPaletteDialogs& dialogs)
    : pLibraries(libraries)
    , pHost(host)
    , pPrompts(prompts)
    , pDialogs(dialogs)
{
}

std::shared_ptr<LibraryStore> LibraryPaletteCore::Library() const { return pLibraries.WritableLibrary(); }

QString LibraryPaletteCore::SetFolder(const QString& kind) const
{
    return LibrarySets::GetSetFolder(pHost.LibraryFolder(), kind);
}

std::optional<LibraryPaletteCore::ToolsFileInfo>& LibraryPaletteCore::RecordOf(const QString& kind)
{
    if (Text::Equals(kind, LibrarySets::kGlossary))
        return GlossaryFile;
    if (Text::Equals(kind, LibrarySets::kPlaceholder))
        return PlaceHoldersFile;
    if (Text::Equals(kind, LibrarySets::kQuickStyle))
        return QuickStylesFile;
    if (Text::Equals(kind, LibrarySets::kCSSDefinitions))
        return CSSSnippetsFile;
    if (Text::Equals(kind, LibrarySets::kHTMLSnippets))
        return HTMLFile;
    pNoRecord.reset();
    return pNoRecord;
}

std::optional<LibraryPaletteCore::ToolsFileInfo> LibraryPaletteCore::Record(const QString& kind) const
{
    return const_cast<LibraryPaletteCore*>(this)->RecordOf(kind);
}

LibraryTarget* LibraryPaletteCore::Front() const { return pHost.HasMainWin() ? pHost.FrontWindow() : nullptr; }

void LibraryPaletteCore::Init()
{
    const qint32 index = std::max(0, Preferences::IntegerValue(PreferenceKeys::kLastLibraryPaletteType, 0));
    if (index < Kinds().size())
        SetPaletteTypeFromButton(Kinds()[index], index);
}

void LibraryPaletteCore::SetPaletteTypeFromButton(const QString& kind, qint32 index)
{
    PaletteType = kind;
    UpdateList(kind);
    Preferences::SetIntegerValue(PreferenceKeys::kLastLibraryPaletteType, index);
}

void LibraryPaletteCore::UpdateList(const QString& kind)
{
    if (PaletteType.isEmpty() || !Text::Equals(kind, PaletteType))
        return;
    const bool css = Text::Equals(kind, LibrarySets::kCSSDefinitions);
    const bool snippets = Text::Equals(kind, LibrarySets::kHTMLSnippets);
    pApplyCaption = Text::Equals(kind, LibrarySets::kGlossary) ? QStringLiteral("Insert") : QStringLiteral("Apply");
    pHideShown = css || snippets;
    if (const auto& record = RecordOf(kind); record && record->IsSettingsFile)
        pSetFile = record->file;
    if (pHideShown)
        pHideChecked = Preferences::BooleanValue(PreferenceKeys::kHideLibraryDefaultItems, false);

    QStringList keys;
    if (const std::shared_ptr<LibraryStore> library = Library()) {
        if (Text::Equals(kind, LibrarySets::kQuickStyle)) {
            for (qint32 i = 0; i < library->QuickStyleCount(); ++i)
                keys.append(library->QuickStyleKey(i));
        } else if (css) {
            keys = library->CSSDict.Keys();
        } else if (Text::Equals(kind, LibrarySets::kGlossary)) {
            keys = library->GlossaryDict.Keys();
        } else if (Text::Equals(kind, LibrarySets::kPlaceholder)) {
            keys = library->PlaceholderDict.Keys();
        } else if (snippets) {
            keys = library->HTMLEntriesDict.Keys();
        }
    }
    std::vector<std::pair<QString, bool>> rows;
    rows.reserve(std::size_t(keys.size()));
    for (const QString& key : std::as_const(keys)) {
        const bool builtIn = (css && LibraryBuiltIns::IsBuiltInCSSName(key))
            || (snippets && LibraryBuiltIns::IsBuiltInSnippetName(key));
        if ((builtIn && pHideShown && pHideChecked) || key.isEmpty())
            continue;
        rows.emplace_back(key, builtIn);
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return SortsBefore(a.first, b.first); });
    lb.DeleteAllRows();
    for (const auto& [key, builtIn] : rows) {
        lb.AddRow(key);
        if (builtIn)
            lb.SetCellTag(lb.LastIndex(), 0, true);
    }
    lb.SetListIndex(-1);
    ClearSelectionState();
}

void LibraryPaletteCore::ClearSelectionState()
{
    pPreview = PalettePreview();
    pDontAllowEdit = false;
    pMinus = pEdit = pMisc = pApply = false;
}

QString LibraryPaletteCore::SelectedKey() const
{
    const int row = lb.ListIndex();
    return row >= 0 ? lb.Cell(row, 0) : QString();
}

bool LibraryPaletteCore::SelectedIsBuiltIn() const
{
    const int row = lb.ListIndex();
    return row >= 0 && lb.CellTag(row, 0).toBool();
}

QStringList LibraryPaletteCore::Keys() const
{
    QStringList keys;
    for (int row = 0; row < lb.ListCount(); ++row)
        keys.append(lb.Cell(row, 0));
    return keys;
}

int LibraryPaletteCore::RowOf(const QString& key) const
{
    for (int row = 0; row < lb.ListCount(); ++row) {
        if (Text::Equals(lb.Cell(row, 0), key))
            return row;
    }
    return -1;
}

void LibraryPaletteCore::AddSortedRow(const QString& key, bool builtIn)
{
    int row = 0;
    while (row < lb.ListCount() && SortsBefore(lb.Cell(row, 0), key))
        ++row;
    lb.InsertRow(row, key);
    if (builtIn)
        lb.SetCellTag(row, 0, true);
}

void LibraryPaletteCore::lb_Change(int row)
{
    if (row >= lb.ListCount())
        row = -1;
    lb.SetListIndex(row);
    ClearSelectionState();
    const QString key = SelectedKey();
    if (row >= 0) {
        if (Text::Equals(PaletteType, LibrarySets::kPlaceholder))
            pDontAllowEdit = InList(SelectionBuiltInPlaceholders(), key);
        else if (Text::Equals(PaletteType, LibrarySets::kCSSDefinitions))
            pDontAllowEdit = LibraryBuiltIns::IsBuiltInCSSName(key);
        else if (Text::Equals(PaletteType, LibrarySets::kHTMLSnippets))
            pDontAllowEdit = LibraryBuiltIns::IsBuiltInSnippetName(key);
    }
    pMinus = row >= 0 && !pDontAllowEdit;
    pEdit = row >= 0 && !(Text::Equals(PaletteType, LibrarySets::kPlaceholder) && pDontAllowEdit);
    pMisc = EnableMiscActionsBtn();
    FrontWindowChanged();
    if (row < 0 || key.isEmpty())
        return;
    if (Text::Equals(PaletteType, LibrarySets::kQuickStyle))
        ShowStyle(key);
    else if (Text::Equals(PaletteType, LibrarySets::kGlossary))
        ShowGlossaryEntry(key, false);
    else if (Text::Equals(PaletteType, LibrarySets::kPlaceholder))
        ShowGlossaryEntry(key, true);
    else if (Text::Equals(PaletteType, LibrarySets::kCSSDefinitions))
        ShowCSSStyleEntry(key);
    else if (Text::Equals(PaletteType, LibrarySets::kHTMLSnippets))
        ShowHTMLEntry(key);
}

void LibraryPaletteCore::FrontWindowChanged()
{
    // The project window is asked for its front editor only when there is one.
    pApply = lb.ListIndex() >= 0 && pHost.HasMainWin() && pHost.FrontWindow() != nullptr;
}

void LibraryPaletteCore::ShowStyle(const QString& name)
{
    const std::shared_ptr<LibraryStore> library = Library();
    const std::shared_ptr<StyleDef> style = library && !name.isEmpty() ? library->GetQuickStyle(name) : nullptr;
    if (!style)
        return;
    pPreview = PalettePreview();
    pPreview.text = QStringLiteral("Sample of ") + style->StyleName;
    pPreview.styled = true;
    pPreview.font
        = style->UseBaseFont ? Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()) : style->FontName;
    pPreview.size = style->UseBaseSize ? Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0) : style->Size;
    pPreview.bold = style->Bold;
    pPreview.italic = style->Italic;
    pPreview.underline = style->Underline;
    pPreview.color = style->FontColor;
}

void LibraryPaletteCore::ShowGlossaryEntry(const QString& name, bool placeholder)
{
    const std::shared_ptr<LibraryStore> library = Library();
    if (!library)
        return;
    const LibraryStore::EntryDict& dict = placeholder ? library->PlaceholderDict : library->GlossaryDict;
    if (!dict.HasKey(name))
        return;
    const std::shared_ptr<GlossaryEntry> entry = dict.Value(name);
    pPreview = PalettePreview();
    if (!entry)
        return;
    if (!entry->FullText().isEmpty()) {
        pPreview.resetBase = true;
        pPreview.text = entry->FullText();
        // A style without a size leaves the text in the base style.
        if (entry->Style && entry->Style->Size > 0) {
            pPreview.styled = true;
            pPreview.font = entry->Style->FontName;
            pPreview.size = entry->Style->Size;
            pPreview.bold = entry->Style->Bold;
            pPreview.italic = entry->Style->Italic;
            pPreview.underline = entry->Style->Underline;
            pPreview.color = entry->Style->FontColor;
        }
    } else if (placeholder && IsBuiltInPlaceholderName(name)) {
        pPreview.text = QStringLiteral("(Pre-defined default placeholder)");
        pPreview.note = true;
    }
}

void LibraryPaletteCore::ShowHTMLEntry(const QString& name)
{
    const std::shared_ptr<LibraryStore> library = Library();
    if (library && library->HTMLEntriesDict.HasKey(name)) {
        if (const auto entry = library->HTMLEntriesDict.Value(name))
            pPreview.text = entry->FullText();
    }
}

void LibraryPaletteCore::ShowCSSStyleEntry(const QString& name)
{
    const std::shared_ptr<LibraryStore> library = Library();
    if (library && library->CSSDict.HasKey(name)) {
        if (const auto definition = library->CSSDict.Value(name))
            pPreview.text = definition->GetInfo();
    }
}

bool LibraryPaletteCore::EnableMiscActionsBtn() const
{
    if (lb.ListIndex() < 0)
        return false;
    const bool css = Text::Equals(PaletteType, LibrarySets::kCSSDefinitions);
    if ((css || Text::Equals(PaletteType, LibrarySets::kHTMLSnippets)) && SelectedIsBuiltIn())
        return true;
    return css;
}

void LibraryPaletteCore::HideDefaultCSSCB_Action(bool checked)
{
    Preferences::SetBooleanValue(PreferenceKeys::kHideLibraryDefaultItems, checked);
    UpdateList(PaletteType);
}

void LibraryPaletteCore::MiscOptionsBtn_MouseDown()
{
    if (lb.ListIndex() < 0)
        return;
    const bool css = Text::Equals(PaletteType, LibrarySets::kCSSDefinitions);
    QList<PaletteMenuItem> items;
    if ((css || Text::Equals(PaletteType, LibrarySets::kHTMLSnippets)) && SelectedIsBuiltIn())
        items.append({ QStringLiteral("Restore Default Definition") });
    if (css) {
        if (!items.isEmpty())
            items.append({ QStringLiteral("-") });
        items.append({ QStringLiteral("Import CSS from file") });
    }
    if (items.isEmpty())
        return;
    const QString chosen = pDialogs.PopupMenu(items, LibraryPaletteDialogs::MenuPlace::Mouse);
    if (Text::Equals(chosen, QStringLiteral("Import CSS from file"))) {
        pDialogs.GetCSSFile();
    } else if (Text::Equals(chosen, QStringLiteral("Restore Default Definition"))) {
        if (const std::shared_ptr<LibraryStore> library = Library()) {
            if (css)
                library->LoadDefaultCSSDefinition(SelectedKey());
            else
                library->LoadDefaultHTMLSnippet(SelectedKey());
            WriteLibraryFile(css ? LibraryStore::kCSSDefinitionsFile : LibraryStore::kHTMLSnippetsFile);
        }
        UpdateList(PaletteType);
    }
}

void LibraryPaletteCore::EditBtn_Action()
{
    if (lb.ListIndex() >= 0)
        EditEntry(SelectedKey());
}

void LibraryPaletteCore::MinusBtn_Action()
{
    if (lb.ListIndex() >= 0)
        HandleDeleteDictionaryItem(SelectedKey());
}

std::shared_ptr<DictionaryItemInterface> LibraryPaletteCore::EditStyle(
    const std::shared_ptr<DictionaryItemInterface>& item)
{
    if (item && Text::Equals(item->KeyName(), LibraryStore::kDefaultStyleName)) {
        pPrompts.myAlert(QStringLiteral("The default is automatically generated and cannot be edited."), true);
        return nullptr;
    }
    const auto style = std::dynamic_pointer_cast<StyleDef>(pDialogs.EditItem(LibrarySets::kQuickStyle, item));
    if (!style)
        return nullptr;
    if (const std::shared_ptr<LibraryStore> library = Library()) {
        // An edited style takes the place of its former entry, unless its name (with "-" for
        // blanks) belongs to another style.
        if (item && !Text::Equals(item->KeyName(), style->StyleName)) {
            if (library->GetQuickStyle(style->StyleName)) {
                RefuseTakenName(style->StyleName);
                return nullptr;
            }
            library->RemoveQuickStyle(item->KeyName());
        }
        library->SetQuickStyle(style->StyleName, style);
    }
    ShowStyle(style->StyleName);
    if (LibraryTarget* front = Front()) {
        if (front->SelText().isEmpty()) {
            front->UpdateStyles();
        } else if (pPrompts.MyConfirmExplained(QStringLiteral("Apply style?"),
                       QStringLiteral("Would you like to apply ") + style->StyleName
                           + QStringLiteral(" to the selected text?"),
                       false)) {
            front->ApplyStyleDef(style, false);
            front->ShowFront();
        }
    }
    return style;
}

void LibraryPaletteCore::WriteLibraryOf(const QString& kind)
{
    WriteLibraryFile(LibraryStore::FileOfKind(LibrarySets::CanonicalKind(kind)));
}

void LibraryPaletteCore::WriteLibraryFile(const QString& fileName)
{
    // A change is kept at once, not only at a quit that a crash or a kill may never reach.
    const std::shared_ptr<LibraryStore> library = Library();
    if (!library)
        return;
    const auto tell = [this](const QString& message) { pPrompts.myAlert(message, false); };
    for (const LibraryStore::WriteProblem& problem : library->WriteLibraryFile(pHost.LibraryFolder(), fileName, tell))
        pPrompts.myAlert(problem.message, false);
}

void LibraryPaletteCore::RefuseTakenName(const QString& name)
{
    pPrompts.myAlert(
        QStringLiteral("You already have an item named \"") + name + QStringLiteral("\", so the change was not kept."),
        true);
}

bool LibraryPaletteCore::UpdateAppDictionary(const std::shared_ptr<DictionaryItemInterface>& item, const QString& key)
{
    const std::shared_ptr<LibraryStore> library = Library();
    if (!item || !library)
        return true;
    const QString newKey = item->KeyName();
    const bool renamed = !Text::Equals(newKey, key);
    const auto refuse = [this, &newKey] {
        RefuseTakenName(newKey);
        return false;
    };
    if (Text::Equals(PaletteType, LibrarySets::kQuickStyle)) {
        const auto style = std::dynamic_pointer_cast<StyleDef>(item);
        if (!style)
            return true;
        // The style editor's caller has stored the style under its new name already.
        const std::shared_ptr<StyleDef> holder = library->GetQuickStyle(newKey);
        if (renamed && holder && holder != style)
            return refuse();
        library->RemoveQuickStyle(key);
        library->SetQuickStyle(newKey, style);
        return true;
    }
    if (Text::Equals(PaletteType, LibrarySets::kCSSDefinitions)) {
        const auto definition = std::dynamic_pointer_cast<UserDefCSS>(item);
        if (!definition)
            return true;
        if (renamed && library->CSSDict.HasKey(newKey))
            return refuse();
        library->CSSDict.Remove(key);
        library->CSSDict.SetValue(newKey, definition);
        return true;
    }
    LibraryStore::EntryDict* dict = Text::Equals(PaletteType, LibrarySets::kGlossary) ? &library->GlossaryDict
        : Text::Equals(PaletteType, LibrarySets::kPlaceholder)                        ? &library->PlaceholderDict
        : Text::Equals(PaletteType, LibrarySets::kHTMLSnippets)                       ? &library->HTMLEntriesDict
                                                                                      : nullptr;
    const auto entry = std::dynamic_pointer_cast<GlossaryEntry>(item);
    if (dict == nullptr || !entry)
        return true;
    if (renamed && dict->HasKey(newKey) && dict->Value(newKey) != entry)
        return refuse();
    dict->Remove(key);
    dict->SetValue(newKey, entry);
    return true;
}

void LibraryPaletteCore::EditEntry(const QString& key)
{
    const std::shared_ptr<LibraryStore> library = Library();
    const QString kind = PaletteType;
    std::shared_ptr<DictionaryItemInterface> item;
    if (library) {
        if (Text::Equals(kind, LibrarySets::kQuickStyle))
            item = library->GetQuickStyle(key);
        else if (Text::Equals(kind, LibrarySets::kCSSDefinitions))
            item = library->CSSDict.HasKey(key) ? library->CSSDict.Value(key) : nullptr;
        else if (Text::Equals(kind, LibrarySets::kGlossary))
            item = library->GlossaryDict.HasKey(key) ? library->GlossaryDict.Value(key) : nullptr;
        else if (Text::Equals(kind, LibrarySets::kPlaceholder))
            item = library->PlaceholderDict.HasKey(key) ? library->PlaceholderDict.Value(key) : nullptr;
        else if (Text::Equals(kind, LibrarySets::kHTMLSnippets))
            item = library->HTMLEntriesDict.HasKey(key) ? library->HTMLEntriesDict.Value(key) : nullptr;
    }
    const QString oldKey = item ? item->KeyName() : QString();
    std::shared_ptr<DictionaryItemInterface> result;
    if (item) {
        if (Text::Equals(kind, LibrarySets::kPlaceholder) && IsBuiltInPlaceholderName(key)) {
            pPrompts.Beep();
            return;
        }
        result = Text::Equals(kind, LibrarySets::kQuickStyle) ? EditStyle(item) : pDialogs.EditItem(kind, item);
    }
    // The glossary's editor has stored the entry and written the book's glossary set itself.
    const bool stored = result && UpdateAppDictionary(result, oldKey);
    UpdateList(PaletteType);
    if (!stored)
        return;
    // The glossary's editor has written the glossary's file itself.
    if (!Text::Equals(kind, LibrarySets::kGlossary)) {
        WriteLibraryOf(kind);
        SaveChangesToSavedSet();
    }
    if (const int row = RowOf(result->KeyName()); row >= 0)
        lb_Change(row);
}

void LibraryPaletteCore::HandleNewDictionaryItem()
{
    const QString kind = PaletteType;
    if (KindIndex(kind) < 0)
        return;
    const std::shared_ptr<DictionaryItemInterface> item
        = Text::Equals(kind, LibrarySets::kQuickStyle) ? EditStyle(nullptr) : pDialogs.EditItem(kind, nullptr);
    const std::shared_ptr<LibraryStore> library = Library();
    if (!item || !library)
        return;
    const QString key = item->KeyName();
    const bool glossary = Text::Equals(kind, LibrarySets::kGlossary);
    // A name already listed (a CSS definition replaced) keeps its one row.
    if (!glossary && RowOf(key) < 0)
        AddSortedRow(key,
            (Text::Equals(kind, LibrarySets::kCSSDefinitions) && LibraryBuiltIns::IsBuiltInCSSName(key))
                || (Text::Equals(kind, LibrarySets::kHTMLSnippets) && LibraryBuiltIns::IsBuiltInSnippetName(key)));
    if (Text::Equals(kind, LibrarySets::kQuickStyle)) {
        if (auto style = std::dynamic_pointer_cast<StyleDef>(item))
            library->SetQuickStyle(key, style);
    } else if (Text::Equals(kind, LibrarySets::kCSSDefinitions)) {
        if (auto definition = std::dynamic_pointer_cast<UserDefCSS>(item))
            library->CSSDict.SetValue(key, definition);
    } else if (auto entry = std::dynamic_pointer_cast<GlossaryEntry>(item)) {
        LibraryStore::EntryDict& dict = glossary            ? library->GlossaryDict
            : Text::Equals(kind, LibrarySets::kPlaceholder) ? library->PlaceholderDict
                                                            : library->HTMLEntriesDict;
        dict.SetValue(key, entry);
    }
    // The glossary's editor has written the glossary's file itself.
    if (!glossary) {
        WriteLibraryOf(kind);
        SaveChangesToSavedSet();
    }
    // The new row is not selected, and no other row stays chosen behind the writer's back.
    lb_Change(-1);
}

void LibraryPaletteCore::HandleDeleteDictionaryItem(const QString& key)
{
    const std::shared_ptr<LibraryStore> library = Library();
    if (lb.ListIndex() < 0 || !library)
        return;
    const QString kind = PaletteType;
    if (Text::Equals(kind, LibrarySets::kQuickStyle)) {
        if (Text::Equals(key, LibraryStore::kDefaultStyleName)) {
            pPrompts.myAlert(
                QStringLiteral("The default style is automatically generated and cannot be deleted."), true);
            return;
        }
        library->RemoveQuickStyle(key);
    } else if (Text::Equals(kind, LibrarySets::kCSSDefinitions)) {
        if (library->CSSDict.HasKey(key)) {
            const auto definition = library->CSSDict.Value(key);
            if (definition && definition->DefaultStyle) {
                pPrompts.myAlert(QStringLiteral("This is a default style which cannot be deleted."), false);
                return;
            }
            library->CSSDict.Remove(key);
        }
    } else if (Text::Equals(kind, LibrarySets::kGlossary)) {
        library->GlossaryDict.Remove(key);
    } else if (Text::Equals(kind, LibrarySets::kPlaceholder)) {
        if (!IsBuiltInPlaceholderName(key))
            library->PlaceholderDict.Remove(key);
    } else if (Text::Equals(kind, LibrarySets::kHTMLSnippets)) {
        library->HTMLEntriesDict.Remove(key);
    }
    lb.RemoveRow(lb.ListIndex());
    lb_Change(-1);
    WriteLibraryOf(kind);
    SaveChangesToSavedSet();
}

// Sets.

void LibraryPaletteCore::InitListFile(const QString& kind, const QString& file, bool isSettingsFile)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    std::optional<ToolsFileInfo>& record = RecordOf(kind);
    if (&record != &pNoRecord)
        record = ToolsFileInfo { file, isSettingsFile };
}

QString LibraryPaletteCore::CurrentLibraryFileName() const
{
    const std::optional<ToolsFileInfo> record = Record(PaletteType);
    if (record && record->IsSettingsFile && !record->file.isEmpty())
        return LibrarySets::SetName(record->file);
    return QString();
}

void LibraryPaletteCore::SetLoadSavePop_MouseDown()
{
    QList<PaletteMenuItem> items;
    if (const QString current = CurrentLibraryFileName(); !current.isEmpty())
        items.append({ QStringLiteral("Current library: ") + current, false, true });
    const int rows = lb.ListCount();
    const bool enabled = Text::Equals(PaletteType, LibrarySets::kCSSDefinitions) ? rows > 12
        : Text::Equals(PaletteType, LibrarySets::kHTMLSnippets)                  ? rows > 6
                                                                                 : rows > 0;
    items.append({ QStringLiteral("Save Current Library"), enabled });
    items.append({ QStringLiteral("Duplicate This Library"), enabled });
    items.append({ QStringLiteral("Load Saved Library") });
    items.append({ QStringLiteral("Create New Library") });
    items.append({ QStringLiteral("-") });
    items.append({ QStringLiteral("Help") });
    const QString chosen = pDialogs.PopupMenu(items, LibraryPaletteDialogs::MenuPlace::SetButton);
    if (Text::Equals(chosen, QStringLiteral("Save Current Library")))
        HandleSaveSet(false);
    else if (Text::Equals(chosen, QStringLiteral("Load Saved Library")))
        HandleLoadSet();
    else if (Text::Equals(chosen, QStringLiteral("Create New Library")))
        HandleCreateNewLib();
    else if (Text::Equals(chosen, QStringLiteral("Duplicate This Library")))
        HandleDuplicateLibrary(PaletteType);
    else if (Text::Equals(chosen, QStringLiteral("Help")))
        pHost.ShowHelpFor(QStringLiteral("Using libraries"));
}

bool LibraryPaletteCore::CheckSetName(const QString& name, const QString& kind)
{
    const QString file = LibrarySets::SetFilePath(SetFolder(kind), name);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return true;
    return pPrompts.MyConfirmExplained(QStringLiteral("Replace set?"),
        QStringLiteral("You already have a ") + kind + QStringLiteral(" library by the name of \"") + name
            + QStringLiteral("\". Do you want to replace it with the current list?"),
        true);
}

QString LibraryPaletteCore::AskSetName(const QString& prompt, const QString& kind, bool* declinedReplace)
{
    for (;;) {
        const QString name = pPrompts.ask(prompt, QString(), kSetRefused, kSetNameLength);
        if (name.isEmpty())
            return QString();
        // A pasted name may still hold what cannot be typed.
        if (LibrarySets::SetFilePath(SetFolder(kind), name).isEmpty()) {
            pPrompts.myAlert(QStringLiteral("\"") + name
                    + QStringLiteral(
                        "\" cannot be used as the name of a library set. A name cannot hold \":\", \"\\\", "
                        "\"/\", \".\", a double quote, \"[[\" or \"]]\"."),
                true);
            continue;
        }
        if (CheckSetName(name, kind))
            return name;
        if (declinedReplace != nullptr)
            *declinedReplace = true;
    }
}

void LibraryPaletteCore::AskDefaultAndSave(const QString& kind, const QString& name)
{
    if (pPrompts.MyConfirmExplained(QStringLiteral("Default set?"), DefaultQuestion(name, kind), false)) {
        if (SaveSetFile(kind, name, true))
            pPrompts.myAlert(QStringLiteral("Any subsequent changes can now be saved in ") + name, false);
    } else {
        SaveSetFile(kind, name, false);
    }
}

void LibraryPaletteCore::HandleSaveSet(bool askDefault)
{
    const QString kind = PaletteType;
    const QString prompt = Text::Equals(kind, LibrarySets::kGlossary)
        ? QStringLiteral("Save this Glossary library as...")
        : Text::Equals(kind, LibrarySets::kPlaceholder)  ? QStringLiteral("Save this Placeholders library as...")
        : Text::Equals(kind, LibrarySets::kQuickStyle)   ? QStringLiteral("Save this QuickStyle library as...")
        : Text::Equals(kind, LibrarySets::kHTMLSnippets) ? QStringLiteral("Save this HTML snippets library as...")
                                                         : QStringLiteral("Save this CSS snippets library as...");
    // A name asked again after No to "Replace set?" is saved without the default question.
    bool declinedReplace = false;
    const QString name = AskSetName(prompt, kind, &declinedReplace);
    if (name.isEmpty())
        return;
    if (askDefault && !declinedReplace)
        AskDefaultAndSave(kind, name);
    else
        SaveSetFile(kind, name, false);
}

void LibraryPaletteCore::HandleDuplicateLibrary(const QString& kind)
{
    const QString name = AskSetName(QStringLiteral("Name for this set"), kind);
    if (!name.isEmpty())
        AskDefaultAndSave(kind, name);
}

void LibraryPaletteCore::HandleLoadSet()
{
    const QString kind = PaletteType;
    const QString folder = SetFolder(kind);
    if (folder.isEmpty()) {
        pPrompts.myAlert(QStringLiteral("There is a problem accessing saved librarys."), false);
        return;
    }
    QStringList names;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        const QStringList parts = entry.split(u'.');
        if (parts.size() >= 2 && Text::Equals(parts[1], QStringLiteral("xml")))
            names.append(parts[0]);
    }
    const QString chosen = pDialogs.ChooseSet(names);
    if (chosen.isEmpty())
        return;
    const QString file = LibrarySets::SetFilePath(folder, chosen);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        pPrompts.myAlert(QStringLiteral("There is a problem accessing the file you selected."), false);
        return;
    }
    if (!ReadSetFile(file, kind)) {
        pPrompts.myAlert(QStringLiteral("There was a problem loading the saved library."), false);
        return;
    }
    WriteLibraryOf(kind);
    UpdateList(kind);
    if (pPrompts.MyConfirmExplained(QStringLiteral("Default set?"), DefaultQuestion(chosen, kind), false)
        && SaveSetFile(kind, chosen, true))
        pPrompts.myAlert(QStringLiteral("Any subsequent changes can now be saved in ") + chosen, false);
}

void LibraryPaletteCore::HandleCreateNewLib()
{
    const QString kind = PaletteType;
    const std::shared_ptr<LibraryStore> library = Library();
    if (KindIndex(kind) < 0 || !library)
        return;
    RecordOf(kind).reset();
    // The new library is the writer's own, whatever a book's set held before.
    library->ReleaseBookSet(LibrarySets::CanonicalKind(kind));
    if (Text::Equals(kind, LibrarySets::kGlossary)) {
        library->GlossaryDict.Clear();
    } else if (Text::Equals(kind, LibrarySets::kPlaceholder)) {
        library->PlaceholderDict.Clear();
        ReadSetFile(QString(), kind);
    } else if (Text::Equals(kind, LibrarySets::kQuickStyle)) {
        library->ResetNamedStyleDict();
    } else if (Text::Equals(kind, LibrarySets::kCSSDefinitions)) {
        library->CSSDict.Clear();
        library->AddDefaultCSSStyles();
    } else {
        library->HTMLEntriesDict.Clear();
        library->AddDefaultHTMLSnippets();
    }
    WriteLibraryOf(kind);
    pSetFile.clear();
    UpdateList(kind);
    HandleSaveSet(true);
}

bool LibraryPaletteCore::WriteSetFile(const QString& name, const QString& kind, const QString& folder)
{
    const std::shared_ptr<LibraryStore> library = Library();
    const QString file = LibrarySets::SetFilePath(folder, name);
    if (file.isEmpty() || !library)
        return false;
    pSetFile = file;
    return LibrarySets::WriteSetFile(*library, kind, Keys(), file);
}

bool LibraryPaletteCore::SaveSetFile(const QString& kind, const QString& name, bool makeDefault)
{
    if (!WriteSetFile(name, PaletteType, SetFolder(PaletteType))) {
        pPrompts.myAlert(QStringLiteral("There was a problem saving this library."), false);
        return false;
    }
    bool saved = true;
    if (makeDefault) {
        const std::shared_ptr<BookSettings> book = pHost.HasMainWin() ? pHost.CurrentBook() : nullptr;
        if (!book) {
            pPrompts.myAlert(QStringLiteral("There is a problem saving the set as the Help book default."), true);
            return false;
        }
        LibrarySets::SetBookSetName(*book, kind, name);
        if (!pHost.WriteBookSettings(*book)) {
            pPrompts.myAlert(
                QStringLiteral("There was a problem saving changes to the Help book settings file."), true);
            // The set is written and in use; only the book does not name it.
            saved = false;
        }
    }
    const QString file = LibrarySets::SetFilePath(SetFolder(kind), name);
    if (!file.isEmpty()) {
        // A library a book's set held is held by the set just saved: the book's set keeps what it had.
        if (const std::shared_ptr<LibraryStore> library = Library();
            library && library->HoldsBookSet(LibrarySets::CanonicalKind(kind)))
            library->HoldBookSet(LibrarySets::CanonicalKind(kind), file);
        InitListFile(kind, file, true);
        UpdateList(kind);
    }
    return saved;
}

bool LibraryPaletteCore::ReadSetFile(const QString& file, const QString& kind)
{
    const std::shared_ptr<LibraryStore> library = Library();
    if (!library || !LibrarySets::ReadSetFile(*library, kind, file))
        return false;
    pSetFile = file;
    std::optional<ToolsFileInfo>& record = RecordOf(kind);
    if (&record != &pNoRecord && !file.isEmpty()) {
        if (record)
            record->file = file;
        else
            record = ToolsFileInfo { file, true };
    }
    return true;
}

void LibraryPaletteCore::SaveChangesToSavedSet()
{
    if (pSetFile.isEmpty() || QFileInfo(pSetFile).isDir())
        return;
    const QString folder = SetFolder(PaletteType);
    if (folder.isEmpty() || QFileInfo(pSetFile).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return;
    const QString name = LibrarySets::SetName(pSetFile);
    if (!WriteSetFile(name, PaletteType, folder))
        pPrompts.myAlert(QStringLiteral("There was a problem saving the changes to ") + name, true);
}

void LibraryPaletteCore::HandleChooseCSSFile(const QStringList& files)
{
    if (files.isEmpty())
        return;
    QByteArray bytes;
    const RegularFiles::ReadResult read = RegularFiles::Read(files.first(), bytes, RegularFiles::kMaxStyleSheetBytes);
    if (read != RegularFiles::ReadResult::Ok) {
        pPrompts.Beep();
        if (read == RegularFiles::ReadResult::TooLarge || read == RegularFiles::ReadResult::NotRegular)
            pPrompts.myAlert(QStringLiteral("\"") + QFileInfo(files.first()).fileName()
                    + (read == RegularFiles::ReadResult::TooLarge
                            ? QStringLiteral("\" is larger than ")
                                + RegularFiles::SizeText(RegularFiles::kMaxStyleSheetBytes)
                                + QStringLiteral(", so nothing was imported.")
                            : QStringLiteral("\" is not a regular file, so nothing was imported.")),
                false);
        return;
    }
    const std::shared_ptr<LibraryStore> library = Library();
    if (!library)
        return;
    const CSSImport::Result result = library->ParseCSSFileText(QString::fromUtf8(bytes));
    WriteLibraryOf(LibrarySets::kCSSDefinitions);
    UpdateList(LibrarySets::kCSSDefinitions);
    if (result.taken > 0)
        pPrompts.myAlert(QStringLiteral("Quillory skipped importing ") + QString::number(result.taken)
                + QStringLiteral(" items because there are already CSS definitions with their names."),
            true);
    if (result.refused > 0)
        pPrompts.myAlert(QStringLiteral("Quillory skipped importing ") + QString::number(result.refused)
                + QStringLiteral(" items because their names hold characters a CSS definition's name cannot hold."),
            true);
    if (result.overLimit > 0)
        pPrompts.myAlert(QStringLiteral("Quillory skipped importing ") + QString::number(result.overLimit)
                + QStringLiteral(" items because the CSS library holds as many definitions as it can (")
                + QString::number(CSSImport::kMaxDefinitions) + QStringLiteral(")."),
            true);
    if (!pSetFile.isEmpty() && !QFileInfo(pSetFile).isDir())
        SaveChangesToSavedSet();
    else
        HandleSaveSet(false);
}

// Applying.

bool LibraryPaletteCore::ApplyBtn_MouseDown()
{
    LibraryTarget* front = Front();
    if (front == nullptr)
        return true;
    if (Text::Equals(PaletteType, LibrarySets::kHTMLSnippets)) {
        ApplySnippetMenu(*front);
        return true;
    }
    if (Text::Equals(PaletteType, LibrarySets::kCSSDefinitions)) {
        ApplyCSSMenu(*front);
        return true;
    }
    return false;
}

void LibraryPaletteCore::ApplyBtn_Action()
{
    LibraryTarget* front = lb.ListIndex() >= 0 ? Front() : nullptr;
    if (front == nullptr) {
        pPrompts.Beep();
        return;
    }
    const QString key = SelectedKey();
    const std::shared_ptr<LibraryStore> library = Library();
    if (key.isEmpty() || !library)
        return;
    if (Text::Equals(PaletteType, LibrarySets::kQuickStyle)) {
        if (const std::shared_ptr<StyleDef> style = library->GetQuickStyle(key)) {
            front->ApplyStyleDef(style, false);
            front->FocusText();
        }
    } else if (Text::Equals(PaletteType, LibrarySets::kGlossary)) {
        if (library->GlossaryDict.HasKey(key)) {
            if (const auto entry = library->GlossaryDict.Value(key))
                front->SetSelText(entry->FullText());
        }
    } else if (Text::Equals(PaletteType, LibrarySets::kPlaceholder)) {
        front->ApplyPlaceHolder(key);
    }
}

void LibraryPaletteCore::ApplySnippetMenu(LibraryTarget& target)
{
    const QString key = SelectedKey();
    QList<PaletteMenuItem> items;
    if (Text::Equals(key, QStringLiteral("Table")))
        items.append({ QStringLiteral("Insert with Table Helper") });
    items.append({ QStringLiteral("Insert snippet with ZOVHTML tags") });
    items.append({ QStringLiteral("Insert snippet") });
    const QString chosen = pDialogs.PopupMenu(items, LibraryPaletteDialogs::MenuPlace::Mouse);
    if (chosen.isEmpty())
        return;
    if (Text::Equals(chosen, QStringLiteral("Insert with Table Helper"))) {
        pDialogs.OpenTableHelper(target);
        return;
    }
    const std::shared_ptr<LibraryStore> library = Library();
    if (!library || !library->HTMLEntriesDict.HasKey(key))
        return;
    const auto snippet = library->HTMLEntriesDict.Value(key);
    if (!snippet)
        return;
    const QString text = Text::Contains(chosen, u"ZOVHTML")
        ? QStringLiteral("<ZOVHTML>\n") + snippet->FullText() + QStringLiteral("\n</ZOVHTML>")
        : snippet->FullText();
    target.SetSelText(text);
}

void LibraryPaletteCore::ApplyCSSMenu(LibraryTarget& target)
{
    const QString content = target.SelText();
    const QString prefix = content.isEmpty() ? QStringLiteral("Insert ") : QStringLiteral("Wrap in ");
    const QList<PaletteMenuItem> items { { prefix + QStringLiteral("div") },
        { prefix + QStringLiteral("div with ZOVHTML tags") }, { prefix + QStringLiteral("span") },
        { prefix + QStringLiteral("span with ZOVHTML tags") } };
    const QString chosen = pDialogs.PopupMenu(items, LibraryPaletteDialogs::MenuPlace::Mouse);
    if (chosen.isEmpty())
        return;
    const QString key = SelectedKey();
    const std::shared_ptr<LibraryStore> library = Library();
    if (!library || !library->CSSDict.HasKey(key))
        return;
    const QString element = Text::Contains(chosen, u"span") ? QStringLiteral("span") : QStringLiteral("div");
    QString open = u'<' + element + QStringLiteral(" class=\"") + key + QStringLiteral("\">");
    QString close = QStringLiteral("</") + element + u'>';
    if (Text::Contains(chosen, u"ZOVHTML")) {
        open.prepend(QStringLiteral("<zovhtml>"));
        close.append(QStringLiteral("</zovhtml>"));
    }
    // The selection is wrapped where it stands rather than retyped, so its looks and links stay.
    if (content.isEmpty())
        target.SetSelText(open + close);
    else
        target.WrapSelText(open, close);
}
