/*
 * Builds the two menu bars as plain trees of descriptions and finds items in them by name. The
 * small helpers at the top each fill one kind of item, and the two build functions nest their
 * results in the order the menus show. AppMenu and PreviewMenu build their tree at the first call
 * and hand out the same constant tree from then on. FindItem searches such a tree, with Key as the
 * one rule for when two names are equal. A name should occur once in a bar unless the items differ
 * by index, because the search stops at the first match.
 */
#include "ui/MenuDescription.h"

namespace {

using Kind = MenuItemKind;

// Command is Ctrl, Option is Alt and the Mac Control key is Meta.
MenuItemDesc Item(const char* name, const QString& text, QKeySequence shortcut = {}, bool autoEnable = true,
    Kind kind = Kind::Ordinary)
{
    // Index and children keep the defaults of MenuItemDesc; ArrayItem and Menu fill them in
    // afterwards.
    MenuItemDesc item;
    item.name = QString::fromLatin1(name);
    item.text = text;
    item.shortcut = shortcut;
    item.autoEnable = autoEnable;
    item.kind = kind;
    return item;
}

// The form for string literals, which nearly every entry uses. Larger and Smaller call the other
// overload because their shortcuts are put together from key codes.
MenuItemDesc Item(const char* name, const char* text, const char* shortcut = nullptr, bool autoEnable = true,
    Kind kind = Kind::Ordinary)
{
    // The text is read as UTF-8 because one entry holds an ellipsis character, while names are
    // plain Latin-1. PortableText makes "Ctrl+Shift+S" parse the same whatever language the
    // desktop uses. A null shortcut becomes an empty key sequence.
    return Item(name, QString::fromUtf8(text),
        shortcut == nullptr ? QKeySequence() : QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText),
        autoEnable, kind);
}

// Separators carry names as well, so that code can find them like any other item. The kind is what
// marks them; the "-" is only their text.
MenuItemDesc Separator(const char* name, bool autoEnable = true)
{
    return Item(name, "-", nullptr, autoEnable, Kind::Separator);
}

MenuItemDesc Menu(const char* name, const char* text, bool autoEnable, std::vector<MenuItemDesc> children)
{
    // A submenu gets no shortcut. Its children arrive by value and are moved in, so nested menus
    // are built from the inside out.
    MenuItemDesc menu = Item(name, text, nullptr, autoEnable, Kind::Submenu);
    menu.children = std::move(children);
    return menu;
}

// For items that share one name and are told apart by index, such as the sizes. The index is an
// identity, not a position in the menu.
MenuItemDesc ArrayItem(const char* name, int index, const char* text, bool autoEnable)
{
    MenuItemDesc item = Item(name, text, nullptr, autoEnable);
    item.index = index;
    return item;
}

// Within this bar each name is used once, except "Size", whose items differ by index. Keep it so
// when adding entries, separators included: FindItem would never reach the later of two equal
// names. Each shortcut is also used once, since Qt runs neither action when two active ones claim
// the same keys.
MenuBarDesc BuildAppMenu()
{
    MenuBarDesc bar;
    bar.name = QStringLiteral("AppMenu");
    // The letters after "&" differ within this menu, which is why some sit inside a word: "Sav&e
    // Settings As..." leaves S to Save, and "E&xport" leaves E to that one. A new entry needs a
    // free letter or none.
    bar.menus.push_back(Menu("FileMenu", "&File", false,
        {
            Item("FileNewHelpBook", "&New Help Book...", "Ctrl+N"),
            Item("FileOpenHelpBook", "&Open Help Book...", "Ctrl+O", false),
            Menu("FileOpenRecent", "Open Recent", true, {}),
            Item("FileEditHelpBookSettings", "Edit &Help Book Settings", "Ctrl+H"),
            Item("FileClose", "&Close", "Ctrl+W", false),
            Item("FileCloseAll", "Close &All", "Ctrl+Shift+W"),
            Separator("UntitledSeparator1"),
            Menu("FileNewItem", "New Item", true,
                {
                    Item("NewNewChapterItem", "New Chapter", "Ctrl+Shift+Alt+M", false),
                    Item("NewNewPageItem", "New Page", "Ctrl+Shift+M", false),
                }),
            Item("FileImportXMLPage", "&Import ZOV Page...", "Ctrl+Alt+I"),
            Item("FileImportXMLFolder", "Import ZOV Fol&der..."),
            Separator("UntitledMenu14", false),
            Item("FileSave", "&Save", "Ctrl+S", false),
            Item("FileSaveAll", "Save All"),
            Item("FileSaveSettingsAs", "Sav&e Settings As...", "Ctrl+Shift+S"),
            Item("FileSaveAsRTF", "Save As RTF", "Ctrl+Shift+T"),
            Item("FileSaveAsHTML", "Save As HTML", "Ctrl+Shift+H"),
            Separator("UntitledSeparator4"),
            Menu("FileBatch", "Batch", true,
                {
                    Item("BatchCheckAllPages", "Check All Pages"),
                    Item("BatchRemovedUnusedSourceFiles", "Removed Unused Source Files"),
                    Item("BatchSaveAllToRTFFile", "Save All To RTF File"),
                }),
            Menu("FileTranslation", "Translation", true,
                {
                    Item("TranslationSaveTranslationFile", "Save Translation File"),
                    Item("TranslationApplyTranslations", "Apply Translations\u2026"),
                }),
            Separator("UntitledMenu13", false),
            Item("FileExport", "E&xport", "Ctrl+E"),
            Item("FileCreateContentsList", "Create Contents &List"),
            Item("FileCreateAnchorsList", "Create Ancho&rs List"),
            Item("FileQuit", "&Quit", "Ctrl+Q", true, Kind::Quit),
        }));
    // Cut has the letter C here, so Copy uses O. PreviewMenu chooses otherwise, with T for Cut and
    // C for Copy; the letters need to differ only inside one menu.
    bar.menus.push_back(Menu("EditMenu", "&Edit", false,
        {
            Item("EditUndo", "&Undo", "Ctrl+Z", false),
            Item("EditRedo", "&Redo", "Ctrl+Y", false),
            Separator("UntitledMenu10", false),
            Item("EditCut", "&Cut", "Ctrl+X", false),
            Item("EditCopy", "C&opy", "Ctrl+C", false),
            Item("EditCopyPageTitle", "Copy Page &Title", "Ctrl+Shift+P"),
            Item("EditCopyInfoplistKeys", "Copy Info plist Values"),
            Item("EditPaste", "&Paste", "Ctrl+V", false),
            Item("EditDelete", "&Delete", "Ctrl+Backspace"),
            Item("EditReapplyLastQuickStyle", "Reapply &Last QuickStyle", "Ctrl+R"),
            Separator("UntitledMenu9", false),
            Item("EditSelectAll", "Select &All", "Ctrl+A", false),
            Separator("UntitledMenu6", false),
            Item("EditFind", "&Find...", "Ctrl+F", false),
            Item("EditFindAgain", "Find A&gain", "Ctrl+G"),
            Item("EditFindPageInList", "Find Page In List", "Ctrl+Shift+F"),
            Separator("UntitledMenu7", false),
            Item("EditMakeHyperLink", "Link To Page &ID", "Ctrl+L", false),
            Item("EditClearlinks", "Cl&ear All Links", "Ctrl+Alt+L", false),
            Item("EditWeblink", "&Web Link", "Ctrl+Shift+K"),
            Item("EditAddPageAnchor", "Add Page Anchor", "Ctrl+Shift+A"),
            Menu("EditTranslationTags", "Translation Tags", true,
                {
                    Item("TranslationTagsAddTranslationTag", "Add Translation Tag", "Ctrl+Meta+T"),
                    Item("TranslationTagsAutoGenerateTags", "Auto-Generate Tags", "Ctrl+Shift+G"),
                    Item("TranslationTagsClearAllTags", "Clear All Tags"),
                }),
            Separator("UntitledSeparator3"),
            Item("EditInsertimage", "Insert I&mage", "Ctrl+Shift+I"),
            // Its shortcut comes with the start-up. Alt+F is Find's in this menu.
            Item("EditPreferences", "Prefere&nces", nullptr, true, Kind::Preferences),
        }));
    // The View menu of the preview bar has the same name but other items, so finding "ViewMenu" in
    // a bar says nothing about what it contains.
    bar.menus.push_back(Menu("ViewMenu", "&View", true,
        {
            Item("ViewCollapseAll", "&Collapse All"),
            Item("ViewExpandAll", "&Expand All"),
        }));
    // The template of the font items, which the menu fills with the installed fonts as it opens.
    MenuItemDesc fontTemplate = ArrayItem("FontName", 0, "Font", false);
    // The braces make a list of one child, the template with index 0.
    bar.menus.push_back(Menu("FontMenu", "F&ont", false, { fontTemplate }));
    // The keys are named as the keyboard has them: Ctrl and Shift with the plus key and the minus
    // key. Qt matches a shortcut held with Shift on the key's unshifted symbol (= and - on a US
    // keyboard), so the shifted + or _ with Shift would never match.
    bar.menus.push_back(Menu("SizeMenu", "S&ize", false,
        {
            Item("SizeLarger", QStringLiteral("Larger"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)),
            Item("SizeSmaller", QStringLiteral("Smaller"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus)),
            Separator("UntitledSeparator"),
            ArrayItem("Size", 7, "8", true),
            ArrayItem("Size", 0, "9", false),
            ArrayItem("Size", 1, "10", false),
            ArrayItem("Size", 2, "11", false),
            ArrayItem("Size", 3, "12", false),
            ArrayItem("Size", 8, "13", true),
            ArrayItem("Size", 4, "14", false),
            ArrayItem("Size", 9, "16", true),
            ArrayItem("Size", 5, "18", false),
            ArrayItem("Size", 6, "24", false),
            ArrayItem("Size", 10, "36", true),
            ArrayItem("Size", 11, "48", true),
            ArrayItem("Size", 12, "72", true),
        }));
    // Ctrl+U is Underline in this bar and HTML Source in PreviewMenu. The bars are separate trees,
    // so a shortcut has to be unique only within its own.
    bar.menus.push_back(Menu("StyleMenu", "St&yle", false,
        {
            Item("StylePlain", "&Plain", "Ctrl+T", false),
            Item("StyleBold", "&Bold", "Ctrl+B", false),
            Item("StyleItalic", "&Italic", "Ctrl+I", false),
            Item("StyleUnderline", "&Underline", "Ctrl+U", false),
            Separator("AlignmentSep"),
            Menu("StyleAlignment", "Alignment", true,
                {
                    Item("AlignmentLeft", "Left", "Ctrl+Shift+L"),
                    Item("AlignmentCenter", "Center", "Ctrl+Shift+C"),
                    Item("AlignmentRight", "Right", "Ctrl+Shift+R"),
                }),
        }));
    // The last separator marks where the open windows' items begin, so entries added to the fixed
    // part belong before it.
    bar.menus.push_back(Menu("WindowMenu", "&Window", false,
        {
            Item("WindowShowTools", "Show Library Palette", "Ctrl+1"),
            Item("WindowShowColorPalette", "Show &Color Palette", "Ctrl+2"),
            Item("WindowShowMetaDataPalette", "Show Keyword Palette", "Ctrl+3"),
            Item("WindowShowLinksWindow", "Show &Links Window", "Ctrl+4"),
            Item("WindowShowAnchorsWindow", "Show Anchors Window", "Ctrl+5"),
            Separator("UntitledSeparator0"),
            Item("WindowHTMLPreview", "&HTML Preview", "Ctrl+Alt+P"),
            // The open windows' items follow it.
            Separator("UntitledSeparator2"),
        }));
    // The update item is spelled "HelpCheckforupdate" here and "HelpCheckforUpdate" in PreviewMenu
    // and MenuCommands. Key folds all of them to "helpcheckforupdate", so one constant finds the
    // item in both bars.
    bar.menus.push_back(Menu("HelpMenu", "&Help", true,
        {
            Item("HelpAboutQuillory", "&About Quillory", nullptr, true, Kind::ApplicationMenu),
            Item("HelpRevealSupportFolder", "Reveal Support Folder"),
            Item("HelpRevealPreferencesFile", "Reveal Preferences File"),
            Item("HelpEmailSupport", "Email Support"),
            Separator("UntitledSeparator6"),
            Item("HelpCheckforupdate", "&Check for Update", nullptr, true, Kind::ApplicationMenu),
            Separator("UntitledSeparator7"),
            // The desktop has no system help menu to show the help book in: the application's
            // own item does, with the desktop's help key.
            Item("HelpQuilloryHelp", "&Quillory Help", "F1"),
            Item("HelpQuilloryTutorial", "Quillory Tutorial"),
        }));
    return bar;
}

// Reuses many names of the application bar, so that one command name can serve both. Separator
// names such as "UntitledSeparator0" recur too but stand in other places, so a name found in one
// bar tells nothing of its position in the other.
MenuBarDesc BuildPreviewMenu()
{
    MenuBarDesc bar;
    bar.name = QStringLiteral("PreviewMenu");
    bar.menus.push_back(Menu("FileMenu", "&File", true,
        {
            Item("FileClose", "Close", "Ctrl+W"),
            Separator("UntitledSeparator"),
            Item("FilePrint", "Print", "Ctrl+P"),
            Separator("UntitledSeparator0"),
            Item("FileQuit", "&Quit", "Ctrl+Q", true, Kind::Quit),
        }));
    // Delete is "EditClear" here, not "EditDelete" as in the application bar, and has no shortcut.
    bar.menus.push_back(Menu("EditMenu", "&Edit", true,
        {
            Item("EditUndo", "&Undo", "Ctrl+Z"),
            Separator("UntitledMenu1"),
            Item("EditCut", "Cu&t", "Ctrl+X"),
            Item("EditCopy", "&Copy", "Ctrl+C"),
            Item("EditPaste", "&Paste", "Ctrl+V"),
            Item("EditClear", "&Delete"),
            Separator("UntitledMenu0"),
            Item("EditSelectAll", "Select &All", "Ctrl+A"),
            Item("EditPreferences", "Preferences", nullptr, true, Kind::Preferences),
        }));
    bar.menus.push_back(Menu("ViewMenu", "&View", true,
        {
            Item("ViewHTMLSource", "HTML Source", "Ctrl+U"),
            Item("ViewZOVSource", "ZOV Source", "Ctrl+Shift+U"),
        }));
    // This menu has a name of its own, "PrevWindowMenu", though its text is the same "&Window". A
    // search for "WindowMenu" in this bar finds nothing.
    bar.menus.push_back(Menu("PrevWindowMenu", "&Window", true,
        {
            Item("WindowShowTools", "Show Library Palette", "Ctrl+1"),
            Item("WindowShowColorPalette", "Show Color Palette", "Ctrl+2"),
            Item("WindowShowMetaDataPalette", "Show Keyword Palette", "Ctrl+3"),
            Item("WindowShowLinksWIndow", "Show Links Window", "Ctrl+4"),
            Item("WindowShowAnchorsWindow", "Show Anchors Window", "Ctrl+5"),
            Separator("UntitledSeparator1"),
        }));
    // Help has no F1 here, unlike in the application bar.
    bar.menus.push_back(Menu("HelpMenu", "&Help", true,
        {
            Item("HelpQuilloryHelp", "&Quillory Help"),
            // Alt+Q is the help's in this menu.
            Item("HelpQuilloryTutorial", "Quillory &Tutorial"),
            Item("HelpEmailSupport", "Email Support"),
            Item("HelpAboutQuillory", "&About Quillory", nullptr, true, Kind::ApplicationMenu),
            Item("HelpCheckforUpdate", "&Check for Update", nullptr, true, Kind::ApplicationMenu),
            Separator("UntitledSeparator2"),
            Item("HelpRevealSupportFolder", "Reveal Support Folder"),
            Item("HelpRevealPreferencesFile", "Reveal Preferences File"),
        }));
    return bar;
}

// Searches depth first: an item is tested before its children, and those before its next sibling,
// so the first match in reading order wins. The key must already be folded by Key, as FindItem
// does once for the whole search. A negative index accepts any item of that name.
const MenuItemDesc* Find(const std::vector<MenuItemDesc>& items, const QString& key, int index)
{
    for (const MenuItemDesc& item : items) {
        // For "Size" with index 0 the first item tested in the Size group is "8" with index 7,
        // which fails; the next, "9" with index 0, is returned. With index -1 the "8" is returned.
        if (MenuDescription::Key(item.name) == key && (index < 0 || item.index == index))
            return &item;
        // A miss in one submenu must not end the search, so only a found item is returned and the
        // loop goes on otherwise.
        if (const MenuItemDesc* found = Find(item.children, key, index))
            return found;
    }
    return nullptr;
}

} // namespace

namespace MenuDescription {

const MenuBarDesc& AppMenu()
{
    // Built by the first caller, once even when several threads call together. The tree then stays
    // in place until the program ends, so pointers from FindItem into it can be kept.
    static const MenuBarDesc bar = BuildAppMenu();
    return bar;
}

const MenuBarDesc& PreviewMenu()
{
    // A tree separate from AppMenu's: a pointer found in one bar never refers to an item of the
    // other, even for the same name.
    static const MenuBarDesc bar = BuildPreviewMenu();
    return bar;
}

const MenuItemDesc* FindItem(const MenuBarDesc& bar, const QString& name, int index)
{
    // Starts at the top-level menus, so a menu such as "FileMenu" can be found as well as its
    // items. The pointer refers into the given bar and lives no longer than that bar. An unknown
    // name or index gives null.
    return Find(bar.menus, Key(name), index);
}

// Case folding makes "WindowShowLinksWIndow" and "WindowShowLinksWindow" the same key. Code that
// stores items under their names should use this key on both sides, when storing and when looking
// up, or it will disagree with FindItem.
QString Key(const QString& name) { return name.toCaseFolded(); }

} // namespace MenuDescription
