#pragma once

// The editor's style strip: font popup, size field, bold, italic and underline buttons, colour
// swatch and alignment popup. The editing logic shows the selection's looks through the
// EditorStrips setters; the controls raise the events below only for the user's own changes.

#include "foundation/Color.h"
#include "ui/controls/FontPopupMenu.h"
#include "windows/editor/EditorContext.h"

#include <QFrame>

class QComboBox;
class QMenu;
class QToolButton;

class StyleStrip : public QFrame, public EditorStrips {
    Q_OBJECT
public:
    explicit StyleStrip(QWidget* parent = nullptr);

    void SetStyleEnabled(bool enabled, bool alignEnabled) override;
    void SetAlign(int index) override;
    void SetFontMenu(const QString& name) override;
    void SetSizeMenu(const QString& sizeText) override;
    void SetColor(Color color) override;
    void SetStyleButttons(bool bold, bool italic, bool underline) override;
    void SetUserChange() override { UserChange = true; }

    // Fills the font popup: the book's document fonts, a line, the installed fonts; selects the
    // name. Raises nothing.
    void InitFonts(const QString& name, const QStringList& documentFonts);

    // Set on every text change of the page.
    bool UserChange = false;

    FontPopupMenu* FontPop() const { return pFont; }
    QComboBox* SizePop() const { return pSize; }
    QComboBox* AlignPop() const { return pAlign; }
    QToolButton* StyleButton(int index) const;
    QToolButton* ColorSwatch() const { return pColor; }
    Color ShownColor() const { return pShownColor; }
    // The colour picked from the swatch's menu.
    void PickColor(Color color);
    // The swatch's menu: the shared colours, white ones (empty slots) left out.
    QMenu* ColorMenu() const { return pColorMenu; }

Q_SIGNALS:
    void FontChanged(const QString& name);
    void SizeChanged(qint32 size);
    void ColorChanged(Color color);
    void StyleButtonPressed(int index, bool state);
    void AlignChanged(int index);

private:
    void BuildColorMenu();
    void SizeEntered();

    FontPopupMenu* pFont = nullptr;
    QComboBox* pSize = nullptr;
    QToolButton* pButtons[3] = { nullptr, nullptr, nullptr };
    QToolButton* pColor = nullptr;
    QMenu* pColorMenu = nullptr;
    QComboBox* pAlign = nullptr;
    // The alignment shown before the writer's choice.
    int pShownAlign = 0;
    // The font and size shown for the selection, which choosing again changes nothing.
    QString pShownFont;
    int pShownSize = 0;
    Color pShownColor;
    // Row 0 holds a stored family that is not installed.
};
