#include "app/AppMenuRules.h"

#include "ui/MenuState.h"

namespace AppMenuRules {

void Apply(MenuState& appMenu, MenuState* previewMenu, const AppMenuFacts& facts)
{
    if (facts.quitInited)
        return;
    appMenu.SetVisible(QStringLiteral("UntitledSeparator6"), false);
    appMenu.SetVisible(QStringLiteral("HelpRevealPreferencesFile"), facts.controlAndOptionHeld);
    if (previewMenu != nullptr)
        previewMenu->SetVisible(QStringLiteral("HelpRevealPreferencesFile"), facts.controlAndOptionHeld);

    bool loaded = false;
    if (facts.hasMainWin) {
        appMenu.Enable(QStringLiteral("FileBatch"), facts.pageRowCount > 0);
        loaded = facts.bookLoaded;
    }
    appMenu.Enable(QStringLiteral("FileSaveSettingsAs"), loaded);
    // One unsaved editor is already worth saving.
    appMenu.Enable(QStringLiteral("FileSaveAll"), facts.dirtyEditorCount >= 1);
    appMenu.Enable(QStringLiteral("FileCreateContentsList"), loaded);
    appMenu.Enable(QStringLiteral("FileCreateAnchorsList"), loaded);
    appMenu.Enable(QStringLiteral("FileCloseAll"), facts.hasFrontEditor);
    appMenu.Enable(QStringLiteral("EditCopyPageTitle"), facts.pageSelectedRow >= 0);

    appMenu.SetText(QStringLiteral("WindowShowLinksWindow"),
        facts.linksWinOpen ? QStringLiteral("Hide Links Window") : QStringLiteral("Show Links Window"));
    appMenu.Enable(QStringLiteral("WindowShowLinksWindow"), loaded);
    appMenu.SetText(QStringLiteral("WindowShowTools"),
        facts.toolsPaletteOpen ? QStringLiteral("Hide Library Palette") : QStringLiteral("Show Library Palette"));
    appMenu.Enable(QStringLiteral("WindowShowTools"), loaded);
    appMenu.Enable(QStringLiteral("WindowShowMetaDataPalette"), loaded);
    appMenu.Enable(QStringLiteral("WindowHTMLPreview"), loaded);
    appMenu.SetText(QStringLiteral("WindowShowColorPalette"),
        facts.colorPaletteOpen ? QStringLiteral("Hide Color Palette") : QStringLiteral("Show Color Palette"));
    appMenu.SetText(QStringLiteral("WindowShowAnchorsWindow"),
        facts.anchorsWinOpen ? QStringLiteral("Hide Anchors Window") : QStringLiteral("Show Anchors Window"));
}

} // namespace AppMenuRules
