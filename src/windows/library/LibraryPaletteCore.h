#pragma once

// The library palette without its window: the kind shown and its sorted list, the preview and the
// buttons' states for the selection, new, edit and delete, the set menu and its commands, the CSS
// import, the built-in items' menu and applying items to the front page editor. The window shows
// its state and hands it the writer's actions; what opens a dialog or a menu goes through
// LibraryPaletteDialogs, so tests answer it themselves.

#include "foundation/Color.h"
#include "model/ListBoxModel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class DictionaryItemInterface;
class LibrariesHost;
class LibraryPaletteHost;
class LibraryStore;
class LibraryTarget;
class StyleDef;
class UserPrompts;

// One item of a palette popup menu; "-" is a separator.
struct PaletteMenuItem {
    QString text;
    bool enabled = true;
    bool italic = false;
};

// What the palette opens: the item editors, the set chooser, its popup menus, the CSS file panel
// and the Table Helper. The window implements it.
class LibraryPaletteDialogs {
public:
    // Where a popup menu opens: below the set menu button, or at the mouse.
    enum class MenuPlace { SetButton, Mouse };

    virtual ~LibraryPaletteDialogs() = default;
    // The kind's editor, modal, on the item or a new one for null; the new item after OK, null
    // after Cancel.
    virtual std::shared_ptr<DictionaryItemInterface> EditItem(
        const QString& kind, const std::shared_ptr<DictionaryItemInterface>& item)
        = 0;
    // The set chooser over the names; the chosen name, empty after Cancel.
    virtual QString ChooseSet(const QStringList& names) = 0;
    // The menu's chosen item text; empty when nothing was chosen.
    virtual QString PopupMenu(const QList<PaletteMenuItem>& items, MenuPlace place) = 0;
    // Asks for the style sheet without waiting; the answer comes to HandleChooseCSSFile.
    virtual void GetCSSFile() = 0;
    // The Table Helper, writing into the editor's text.
    virtual void OpenTableHelper(LibraryTarget& target) = 0;
};

// The preview of the selected item.
struct PalettePreview {
    QString text;
    // The whole text in the looks below; otherwise plain in the preview's base style.
    bool styled = false;
    // The base style is set to the small system font first.
    bool resetBase = false;
    // The note of a built-in placeholder.
    bool note = false;
    QString font;
    qint32 size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color;
};

class LibraryPaletteCore {
public:
    // The kinds by their index, as "lastLibraryPaletteType" keeps it.
    static const QStringList& Kinds();
    static qint32 KindIndex(const QString& kind);

    // The library file a kind's library came from; a set file or the application's own.
    struct ToolsFileInfo {
        QString file;
        bool IsSettingsFile = false;
    };

    LibraryPaletteCore(
        LibrariesHost& libraries, LibraryPaletteHost& host, UserPrompts& prompts, LibraryPaletteDialogs& dialogs);

    // The list: one row per key, sorted; a built-in CSS definition or HTML snippet carries true as
    // its cell tag.
    ListBoxModel lb;

    // The kind shown; "" until one is chosen.
    QString Type() const { return PaletteType; }
    // Chooses the kind shown last ("lastLibraryPaletteType"); an index above 4 chooses none.
    void Init();
    // Shows the kind, lists it and keeps its index.
    void SetPaletteTypeFromButton(const QString& kind, qint32 index);
    // Lists the kind again when it is the kind shown; ends with no row selected.
    void UpdateList(const QString& kind);
    // The writer selected a row (-1: none).
    void lb_Change(int row);
    // A page editor came to the front or went: Apply follows it.
    void FrontWindowChanged();

    // Records the kind's library file; a file that does not exist leaves the record.
    void InitListFile(const QString& kind, const QString& file, bool isSettingsFile);
    std::optional<ToolsFileInfo> Record(const QString& kind) const;
    QString SetFile() const { return pSetFile; }

    // What the window shows.
    bool MinusEnabled() const { return pMinus; }
    bool EditEnabled() const { return pEdit; }
    bool MiscEnabled() const { return pMisc; }
    bool ApplyEnabled() const { return pApply; }
    bool DontAllowEdit() const { return pDontAllowEdit; }
    QString ApplyCaption() const { return pApplyCaption; }
    bool HideDefaultsShown() const { return pHideShown; }
    bool HideDefaultsChecked() const { return pHideChecked; }
    const PalettePreview& Preview() const { return pPreview; }
    // The selected row's key; empty with none.
    QString SelectedKey() const;

    // The buttons.
    void PlusBtn_Action() { HandleNewDictionaryItem(); }
    void EditBtn_Action();
    void MinusBtn_Action();
    void HideDefaultCSSCB_Action(bool checked);
    void MiscOptionsBtn_MouseDown();
    void SetLoadSavePop_MouseDown();
    // True when the press was handled here and no click is to follow.
    bool ApplyBtn_MouseDown();
    void ApplyBtn_Action();
    bool EnableMiscActionsBtn() const;

    // Items.
    void EditEntry(const QString& key);
    void HandleNewDictionaryItem();
    void HandleDeleteDictionaryItem(const QString& key);

    // Sets.
    QString CurrentLibraryFileName() const;
    bool CheckSetName(const QString& name, const QString& kind);
    void HandleSaveSet(bool askDefault);
    void HandleDuplicateLibrary(const QString& kind);
    void HandleLoadSet();
    void HandleCreateNewLib();
    bool SaveSetFile(const QString& kind, const QString& name, bool makeDefault);
    bool WriteSetFile(const QString& name, const QString& kind, const QString& folder);
    bool ReadSetFile(const QString& file, const QString& kind);
    void SaveChangesToSavedSet();

    // The CSS file panel's answer: the chosen files, none after Cancel.
    void HandleChooseCSSFile(const QStringList& files);

    // The rows' keys, top to bottom.
    QStringList Keys() const;

private:
    std::shared_ptr<LibraryStore> Library() const;
    QString SetFolder(const QString& kind) const;
    std::optional<ToolsFileInfo>& RecordOf(const QString& kind);
    // The front editor, asked only while a project window is open.
    LibraryTarget* Front() const;
    void ClearSelectionState();
    // The selected row's built-in mark.
    bool SelectedIsBuiltIn() const;
    int RowOf(const QString& key) const;
    // Adds a row at its sorted place.
    void AddSortedRow(const QString& key, bool builtIn);

    void ShowStyle(const QString& name);
    void ShowGlossaryEntry(const QString& name, bool placeholder);
    void ShowHTMLEntry(const QString& name);
    void ShowCSSStyleEntry(const QString& name);

    std::shared_ptr<DictionaryItemInterface> EditStyle(const std::shared_ptr<DictionaryItemInterface>& item);
    // Writes the application's library file of that name, telling any problem.
    void WriteLibraryFile(const QString& fileName);
    // The same for the kind's library file.
    void WriteLibraryOf(const QString& kind);
    // "You already have an item named ..." with a beep.
    void RefuseTakenName(const QString& name);
    // False when the item's key names another item of the kind: nothing is stored then.
    bool UpdateAppDictionary(const std::shared_ptr<DictionaryItemInterface>& item, const QString& key);
    // Asks a set name until one is accepted; empty when the writer cancels. declinedReplace becomes
    // true when the writer answered No to replacing a set of a name and was asked again.
    QString AskSetName(const QString& prompt, const QString& kind, bool* declinedReplace = nullptr);
    void AskDefaultAndSave(const QString& kind, const QString& name);

    void ApplySnippetMenu(LibraryTarget& target);
    void ApplyCSSMenu(LibraryTarget& target);

    LibrariesHost& pLibraries;
    LibraryPaletteHost& pHost;
    UserPrompts& pPrompts;
    LibraryPaletteDialogs& pDialogs;
    QString PaletteType;
    std::optional<ToolsFileInfo> QuickStylesFile;
    std::optional<ToolsFileInfo> GlossaryFile;
    std::optional<ToolsFileInfo> PlaceHoldersFile;
    std::optional<ToolsFileInfo> CSSSnippetsFile;
    std::optional<ToolsFileInfo> HTMLFile;
    std::optional<ToolsFileInfo> pNoRecord;
    QString pSetFile;
    bool pDontAllowEdit = false;
    bool pMinus = false;
    bool pEdit = false;
    bool pMisc = false;
    bool pApply = false;
    QString pApplyCaption = QStringLiteral("Apply");
    bool pHideShown = false;
    bool pHideChecked = false;
    PalettePreview pPreview;
};
