// The application as the style editors and the colour palette reach it: the front page editor,
// the open book's document fonts, and the floating colour palette.

#include "app/App.h"
#include "model/ModelContext.h"
#include "model/StyleDef.h"
#include "ui/MenuCommands.h"
#include "ui/PageEditorWindow.h"
#include "windows/library/ColorPaletteWin.h"
#include "windows/project/winMain.h"

bool App::HasPageEditor() const { return FrontEditor() != nullptr; }

std::shared_ptr<StyleDef> App::FrontSelectionStyle()
{
    PageEditorWindow* editor = FrontEditor();
    return editor != nullptr ? editor->GetCurrentStyle() : nullptr;
}

bool App::ColorFrontSelection(Color color)
{
    PageEditorWindow* editor = FrontEditor();
    return editor != nullptr && editor->ColorSelection(color);
}

void App::ReloadColorPalette()
{
    if (ColorPalette != nullptr)
        ColorPalette->reload();
}

QStringList App::DocumentFonts() const { return MainWin != nullptr ? MainWin->Context().DocumentFonts : QStringList(); }

void App::AddDocumentFont(const QString& name)
{
    if (MainWin == nullptr)
        return;
    const QString stored = QString(name).remove(u'"');
    QStringList& fonts = MainWin->Context().DocumentFonts;
    if (stored.isEmpty() || fonts.contains(stored, Qt::CaseInsensitive))
        return;
    fonts.append(stored);
    // Saves the page tree and the book's font table at once.
    MainWin->SetDirtyFile(true);
}

bool App::_WindowShowColorPalette_Action()
{
    if (ColorPalette != nullptr) {
        ColorPalette->close();
        return true;
    }
    ColorPalette = new ColorPaletteWin(pPrompts, *this);
    ShowPalette(ColorPalette);
    // Shown by the writer, the palette takes the keys; reopened at start-up, it does not.
    if (!bStartingUp)
        ColorPalette->TakeFocus();
    return true;
}
