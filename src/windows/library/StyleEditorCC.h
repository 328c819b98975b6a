#pragma once

// The style pane: bold, italic and underline buttons, font and size popups, a colour swatch that
// opens the colour picker, and a camera button that takes the style of the front page editor's
// selection. It writes each change of the writer's into the StyleDef it holds, then raises the
// event that names the change.

#include "foundation/Color.h"

#include <QWidget>

#include <memory>

class ColorPaletteHost;
class ColorRect;
class DocumentFontsHost;
class FontPopupMenu;
class MenusHost;
class QToolButton;
class SizePopupMenu;
class StyleDef;
class StyleTargetHost;
class UserPrompts;

struct StyleEditorHosts {
    UserPrompts& prompts;
    // Each may be null: no document fonts, no camera, no palette to repaint, no help.
    DocumentFontsHost* fonts = nullptr;
    StyleTargetHost* target = nullptr;
    ColorPaletteHost* palette = nullptr;
    MenusHost* help = nullptr;
};

class StyleEditorCC : public QWidget {
    Q_OBJECT
public:
    explicit StyleEditorCC(StyleEditorHosts hosts, QWidget* parent = nullptr);

    // Shows the style and holds the object itself; the camera button shows when a page editor is
    // open.
    void init(const std::shared_ptr<StyleDef>& style, bool editorOpen);
    std::shared_ptr<StyleDef> Style() const { return pStyle; }

    QToolButton* BoldBtn() const { return pButtons[0]; }
    QToolButton* ItalBtn() const { return pButtons[1]; }
    QToolButton* UndlBtn() const { return pButtons[2]; }
    FontPopupMenu* FontMenu() const { return pFont; }
    SizePopupMenu* SizePop() const { return pSize; }
    ColorRect* Swatch() const { return pColor; }
    QToolButton* CameraBtn() const { return pCamera; }

    // The swatch's press: the picker, then the link-colour check on what it left in the swatch.
    void ColorRect_MouseDown();
    void CameraBtn_Action();

Q_SIGNALS:
    void BoldBtnPressed(bool value);
    void ItalicBtnPressed(bool value);
    void UnderlineBtnPressed(bool value);
    void FontChanged(const QString& name);
    void SizeChanged(qint32 size);
    void ColorChanged(Color color);
    void CameraClicked(const std::shared_ptr<StyleDef>& style);

private:
    void ButtonAction(int index, bool value);

    StyleEditorHosts pHosts;
    std::shared_ptr<StyleDef> pStyle;
    bool HasTextWin = false;
    QToolButton* pButtons[3] = { nullptr, nullptr, nullptr };
    FontPopupMenu* pFont = nullptr;
    SizePopupMenu* pSize = nullptr;
    ColorRect* pColor = nullptr;
    QToolButton* pCamera = nullptr;
};
