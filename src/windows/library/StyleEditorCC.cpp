/*
 * Shows one shared StyleDef in its controls and writes each change back into that object before
 * raising the matching signal. init() loads a style and keeps the pointer; until then the font,
 * size, button and colour handlers store nothing. Popups and buttons write at once, while a picked
 * colour first has to pass the link-colour check. The camera swaps the held object for one taken
 * from the page editor, so a caller follows CameraClicked or Style() to stay on the same object.
 */
#include "windows/library/StyleEditorCC.h"

#include "foundation/Globals.h"
#include "foundation/UserPrompts.h"
#include "model/StyleDef.h"
#include "ui/DocumentFontsHost.h"
#include "ui/FontFamilies.h"
#include "ui/StyleTargetHost.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/controls/StyleButtons.h"
#include "ui/dialogs/ColorPickerDlg.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// Later shapes cover earlier ones, so the lens has to be drawn after the body.
QIcon CameraIcon()
{
    QPixmap picture(20, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRoundedRect(QRectF(1.5, 4.5, 17, 10), 2, 2);
    painter.drawRect(QRectF(6.5, 2.5, 6, 2));
    painter.setBrush(QColor(200, 220, 240));
    painter.drawEllipse(QPointF(10, 9.5), 3.2, 3.2);
    return QIcon(picture);
}

} // namespace

StyleEditorCC::StyleEditorCC(StyleEditorHosts hosts, QWidget* parent)
    : QWidget(parent)
    , pHosts(hosts)
{
    setObjectName(QStringLiteral("StyleEditorCC"));
    pFont = new FontPopupMenu(this);
    pFont->setObjectName(QStringLiteral("FontPop"));
    pFont->setToolTip(QStringLiteral("Set text font"));
    pFont->setFont(FontFamilies::SmallSystem());
    pFont->setMinimumContentsLength(16);
    pSize = new SizePopupMenu(this);
    pSize->setObjectName(QStringLiteral("SizePop"));
    pSize->setToolTip(QStringLiteral("Set text size"));
    pSize->setFont(FontFamilies::SmallSystem());
    pColor = new ColorRect(this);
    pColor->setObjectName(QStringLiteral("ColorRect"));
    pColor->setAccessibleName(QStringLiteral("Text color"));
    pColor->setToolTip(QStringLiteral("Set text color"));
    pColor->setFixedSize(22, 22);
    pCamera = new QToolButton(this);
    pCamera->setObjectName(QStringLiteral("CameraBtn"));
    pCamera->setIcon(CameraIcon());
    pCamera->setAccessibleName(QStringLiteral("Take the style of the selected text"));
    pCamera->setToolTip(pCamera->accessibleName());
    pCamera->setFixedSize(28, 25);
    pCamera->hide();

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(pFont, 1);
    top->addWidget(pSize);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    // The index is shared with init() and ButtonAction(): 0 is bold, 1 italic, 2 underline.
    for (int index = 0; index < 3; ++index) {
        pButtons[index] = StyleButtons::Make(index, this);
        bottom->addWidget(pButtons[index]);
        // clicked comes from a press and not from setChecked(), so init() can set the buttons
        // without writing to a style or raising a signal.
        connect(
            pButtons[index], &QToolButton::clicked, this, [this, index](bool value) { ButtonAction(index, value); });
    }
    bottom->addWidget(pColor);
    bottom->addSpacing(8);
    bottom->addWidget(pCamera);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addLayout(bottom);

    connect(pFont, &QComboBox::currentIndexChanged, this, [this](int row) {
        // The popup's own filling is not the writer's choice.
        if (!pStyle || pFont->Ignore || row < 0)
            return;
        pStyle->FontName = pFont->itemText(row);
        Q_EMIT FontChanged(pStyle->FontName);
    });
    connect(pSize, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!pStyle || pSize->ignore || row < 0)
            return;
        pStyle->Size = qint32(pSize->itemText(row).toDouble());
        Q_EMIT SizeChanged(pStyle->Size);
    });
    connect(pColor, &ColorRect::Pressed, this, [this] { ColorRect_MouseDown(); });
    connect(pCamera, &QToolButton::clicked, this, [this] { CameraBtn_Action(); });
}

void StyleEditorCC::init(const std::shared_ptr<StyleDef>& style, bool editorOpen)
{
    if (!style)
        return;
    pButtons[0]->setChecked(style->Bold);
    pButtons[1]->setChecked(style->Italic);
    pButtons[2]->setChecked(style->Underline);
    pFont->init(style->FontName, pHosts.fonts != nullptr ? pHosts.fonts->DocumentFonts() : QStringList(), true);
    // A font missing from the popup's rows is shown as a stored one with a note, and the style's
    // own name stays as it is. An empty name skips this.
    if (!style->FontName.isEmpty() && FontPopupMenu::FindRow(pFont->RowTexts(), style->FontName) < 0)
        pFont->ShowStoredFont(
            style->FontName, QStringLiteral("Not installed on this computer; the style keeps this font."));
    pSize->init(style->Size, QString());
    pSize->ShowStoredSize(style->Size);
    pColor->SetFillColor(style->FontColor);
    // Taken over after the popups are filled: on the first call pStyle is still null until here,
    // so their handlers return before writing or raising a signal.
    pStyle = style;
    HasTextWin = editorOpen;
    pCamera->setVisible(editorOpen);
}

void StyleEditorCC::ButtonAction(int index, bool value)
{
    if (!pStyle)
        return;
    switch (index) {
    case 0:
        pStyle->Bold = value;
        Q_EMIT BoldBtnPressed(value);
        break;
    case 1:
        pStyle->Italic = value;
        Q_EMIT ItalicBtnPressed(value);
        break;
    default:
        pStyle->Underline = value;
        Q_EMIT UnderlineBtnPressed(value);
        break;
    }
}

// The picker works on the swatch itself, so the old colour is kept to put back if the check
// refuses the new one. The style is written after the check, so a refused colour never reaches it
// from here. Old and new are not compared: an unchanged colour that passes also raises
// ColorChanged.
void StyleEditorCC::ColorRect_MouseDown()
{
    const Color before = pColor->FillColor();
    ColorPickerDlg picker(pHosts.prompts, pHosts.palette, this);
    picker.init(before, pColor);
    // One check, on the colour the picker left, once it has closed.
    const Color chosen = pColor->FillColor();
    if (!Globals::CheckAgainstLinkColor(chosen, pHosts.prompts)) {
        pColor->SetFillColor(before);
        return;
    }
    if (pStyle) {
        pStyle->FontColor = chosen;
        Q_EMIT ColorChanged(chosen);
    }
}

void StyleEditorCC::CameraBtn_Action()
{
    if (pHosts.target == nullptr || !pHosts.target->HasPageEditor()) {
        pHosts.prompts.Beep();
        return;
    }
    const std::shared_ptr<StyleDef> taken = pHosts.target->FrontSelectionStyle();
    if (!taken)
        return;
    // The taken style becomes the held object: later changes go into it, and the former one keeps
    // its values. Passing HasTextWin back leaves the camera button's visibility unchanged.
    init(taken, HasTextWin);
    Q_EMIT CameraClicked(taken);
}
