#pragma once

// A one-line strip that shows and edits one text style: bold, italic and underline buttons, an
// editable font box and a colour selector with a menu of the palette's colours. It reports the
// writer's changes through its events and keeps its own copy of the style; it never touches a
// page editor.

#include "foundation/Color.h"

#include <QWidget>

#include <memory>

class ColorRect;
class DocumentFontsHost;
class FontComboBox;
class QMenu;
class QToolButton;
class StyleDef;

class LinkStyleContainer : public QWidget {
    Q_OBJECT
public:
    explicit LinkStyleContainer(DocumentFontsHost* fonts, QWidget* parent = nullptr);

    // Shows the style and makes a copy of it the strip's own; null changes nothing.
    void init(const std::shared_ptr<StyleDef>& style);
    // The strip's own style, not a copy; null before the first init.
    std::shared_ptr<StyleDef> GetStyle() const { return style; }
    void SetColor(Color color);
    // Refills the font box with the installed fonts and selects the name (quoted names too).
    void SetFont(const QString& name);
    // Selects a row of the font box without refilling it.
    void SetFontMenu(const QString& name);
    void SetStyleButttons(bool bold, bool italic, bool underline);
    void SetFontMenuEnabled(bool enabled);

    QToolButton* StyleBtn(int index) const;
    FontComboBox* FontMenu() const { return pFont; }
    ColorRect* ColorSelector() const { return pColor; }
    // The selector's menu as its last press built it.
    QMenu* ColorMenu() const { return pColorMenu; }
    // The selector's press: builds the menu of the palette's colours (white left out).
    void BuildColorMenu();

Q_SIGNALS:
    void StyleButtonPressed(int index, bool value);
    void SetStyleFont(const QString& name);
    void ColorChanged(Color color);

private:
    void ColorChosen(Color color);

    std::shared_ptr<StyleDef> style;
    bool Ignore = false;
    QToolButton* pButtons[3] = { nullptr, nullptr, nullptr };
    FontComboBox* pFont = nullptr;
    ColorRect* pColor = nullptr;
    QMenu* pColorMenu = nullptr;
};
