/*
 * Sets the menus from a snapshot of facts, without asking any window itself. The main bar gets
 * enabling, visibility and item texts; the preview bar gets only visibility and texts. Since every
 * result comes from the facts passed in, they have to be gathered afresh for each refresh.
 */
#include "app/AppMenuRules.h"

#include "ui/MenuCommands.h"
#include "ui/MenuState.h"

namespace AppMenuRules {

void Apply(MenuState& appMenu, MenuState* previewMenu, const AppMenuFacts& facts)
{
    // Once quitting has begun, both menus keep the state they had.
    if (facts.quitInited)
        return;
    appMenu.SetVisible(MenuCommands::kUntitledSeparator6, false);
    appMenu.SetVisible(MenuCommands::kHelpRevealPreferencesFile, facts.controlAndOptionHeld);
    if (previewMenu != nullptr)
        previewMenu->SetVisible(MenuCommands::kHelpRevealPreferencesFile, facts.controlAndOptionHeld);

    bool loaded = false;
    // Without a project window the batch item is left as it was, and bookLoaded is ignored, so
    // everything that depends on a loaded book goes off.
    if (facts.hasMainWin) {
        appMenu.Enable(MenuCommands::kFileBatch, facts.pageRowCount > 0);
        loaded = facts.bookLoaded;
    }
    appMenu.Enable(MenuCommands::kFileSaveSettingsAs, loaded && !facts.building);
    // Save All is for several editors: a single changed one is saved with its own Save.
    appMenu.Enable(MenuCommands::kFileSaveAll, facts.dirtyEditorCount > 1 && !facts.building);
    appMenu.Enable(MenuCommands::kFileCreateContentsList, loaded && !facts.building);
    appMenu.Enable(MenuCommands::kFileCreateAnchorsList, loaded && !facts.building);
    // The book-wide commands read every page while nothing else writes the book.
    appMenu.Enable(MenuCommands::kBatchCheckAllPages, !facts.building);
    appMenu.Enable(MenuCommands::kBatchRemovedUnusedSourceFiles, !facts.building);
    appMenu.Enable(MenuCommands::kFileCloseAll, facts.hasFrontEditor);
    // Rows count from 0 and -1 means no selection, so the first page, row 0, enables the item.
    appMenu.Enable(MenuCommands::kEditCopyPageTitle, facts.pageSelectedRow >= 0);

    // Unlike the file commands above, these depend on the loaded book alone and stay enabled
    // during a build.
    appMenu.Enable(MenuCommands::kWindowShowLinksWindow, loaded);
    appMenu.Enable(MenuCommands::kWindowShowTools, loaded);
    appMenu.Enable(MenuCommands::kWindowShowMetaDataPalette, loaded);
    appMenu.Enable(MenuCommands::kWindowHTMLPreview, loaded);
    // Both windows' Window menus say whether each item shows or hides its window.
    for (MenuState* menu : { &appMenu, previewMenu }) {
        // The preview bar is optional, so its place in the list may be null.
        if (menu == nullptr)
            continue;
        menu->SetText(MenuCommands::kWindowShowLinksWindow,
            facts.linksWinOpen ? QStringLiteral("Hide Links Window") : QStringLiteral("Show Links Window"));
        menu->SetText(MenuCommands::kWindowShowTools,
            facts.toolsPaletteOpen ? QStringLiteral("Hide Library Palette") : QStringLiteral("Show Library Palette"));
        menu->SetText(MenuCommands::kWindowShowColorPalette,
            facts.colorPaletteOpen ? QStringLiteral("Hide Color Palette") : QStringLiteral("Show Color Palette"));
        menu->SetText(MenuCommands::kWindowShowAnchorsWindow,
            facts.anchorsWinOpen ? QStringLiteral("Hide Anchors Window") : QStringLiteral("Show Anchors Window"));
    }
}

} // namespace AppMenuRules
