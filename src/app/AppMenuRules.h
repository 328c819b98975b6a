#pragma once

// The application's menu enabling: which items of the main and preview bars are enabled, shown
// and how they read, from the state of the program at the moment of the refresh.

class MenuState;

struct AppMenuFacts {
    bool quitInited = false;
    // Control and Option (Ctrl and Alt here) held while the menu opens.
    bool controlAndOptionHeld = false;
    bool hasMainWin = false;
    // The project window's page list and whether it has a book loaded.
    int pageRowCount = 0;
    int pageSelectedRow = -1;
    bool bookLoaded = false;
    // A build or a book command (an import, the clean-up) runs: the commands that read or write
    // the whole book are off.
    bool building = false;
    // Open page editors with unsaved changes.
    int dirtyEditorCount = 0;
    bool hasFrontEditor = false;
    bool linksWinOpen = false;
    bool toolsPaletteOpen = false;
    bool colorPaletteOpen = false;
    bool anchorsWinOpen = false;
};

namespace AppMenuRules {

// Applies the rules to the main bar's state and, when given, to the preview bar's.
void Apply(MenuState& appMenu, MenuState* previewMenu, const AppMenuFacts& facts);

} // namespace AppMenuRules
