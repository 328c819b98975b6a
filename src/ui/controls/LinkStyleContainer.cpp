/*
 * Builds the strip's controls and wires them so that an edit by the user is reported by a signal,
 * with button and colour edits also written into the strip's own style. Methods that set the
 * controls from code run the other way: SetFontMenu and SetStyleButttons raise Ignore for the
 * while, and the button and font handlers then stay silent. init fills the controls first and
 * replaces the style copy last.
 */
#include "ui/controls/LinkStyleContainer.h"

#include "foundation/Constants.h"
#include "model/StyleDef.h"
#include "ui/FontFamilies.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/StyleButtons.h"

#include <QHBoxLayout>
#include <QMenu>

LinkStyleContainer::LinkStyleContainer(DocumentFontsHost* fonts, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(7, 5, 7, 5);
    layout->setSpacing(12);
    for (int index = 0; index < 3; ++index) {
        pButtons[index] = StyleButtons::Make(index, this);
        layout->addWidget(pButtons[index]);
        connect(pButtons[index], &QToolButton::toggled, this, [this, index](bool value) {
            if (Ignore)
                return;
            if (style) {
                // The order matches the button indexes, so button 1 writes Italic. Before the
                // first init there is no style to write to, and the toggle is only signalled.
                bool* flags[] = { &style->Bold, &style->Italic, &style->Underline };
                *flags[index] = value;
            }
            Q_EMIT StyleButtonPressed(index, value);
        });
    }
    pFont = new FontComboBox(fonts, this);
    pFont->setObjectName(QStringLiteral("FontPop"));
    pFont->setToolTip(QStringLiteral("Select the font to use for link text in Help Book output"));
    pFont->setFont(FontFamilies::SmallSystem());
    layout->addWidget(pFont, 1);
    pColor = new ColorRect(this);
    pColor->setObjectName(QStringLiteral("ColorSelector"));
    pColor->setAccessibleName(QStringLiteral("Text color"));
    pColor->setToolTip(QStringLiteral("Text color"));
    pColor->setFixedSize(20, 20);
    layout->addWidget(pColor);
    pColorMenu = new QMenu(this);

    connect(pFont, &FontComboBox::Change, this, [this] {
        if (!Ignore)
            Q_EMIT SetStyleFont(pFont->currentText());
    });
    connect(pColor, &ColorRect::Pressed, this, [this] {
        BuildColorMenu();
        // exec returns once the menu has closed; a choice reaches ColorChosen through the action's
        // own connection, so its result is not needed here.
        pColorMenu->exec(pColor->mapToGlobal(QPoint(0, pColor->height())));
    });
}

QToolButton* LinkStyleContainer::StyleBtn(int index) const
{
    return index >= 0 && index < 3 ? pButtons[index] : nullptr;
}

void LinkStyleContainer::init(const std::shared_ptr<StyleDef>& given)
{
    if (!given)
        return;
    SetFont(given->FontName);
    SetColor(given->FontColor);
    SetStyleButttons(given->Bold, given->Italic, given->Underline);
    // A fresh object on each call, so later edits on the strip never change the caller's style,
    // and a pointer taken earlier from GetStyle keeps the previous one.
    style = std::make_shared<StyleDef>(given->FontName, given->Size);
    style->Bold = given->Bold;
    style->Italic = given->Italic;
    style->Underline = given->Underline;
    style->FontColor = given->FontColor;
}

void LinkStyleContainer::SetColor(Color color) { pColor->SetFillColor(color); }

void LinkStyleContainer::SetFont(const QString& name) { pFont->init(name, nullptr, true, false); }

void LinkStyleContainer::SetFontMenu(const QString& name)
{
    Ignore = true;
    // Case is ignored, so "arial" leaves a selected "Arial" alone. A name that no row carries, or
    // an empty one, leaves the selection as it was.
    const bool shown = pFont->currentIndex() >= 0 && pFont->currentText().compare(name, Qt::CaseInsensitive) == 0;
    if (pFont->count() > 0 && !shown && !name.isEmpty()) {
        for (int row = 0; row < pFont->count(); ++row) {
            if (pFont->itemText(row).compare(name, Qt::CaseInsensitive) == 0) {
                pFont->setCurrentIndex(row);
                break;
            }
        }
    }
    Ignore = false;
}

void LinkStyleContainer::SetStyleButttons(bool bold, bool italic, bool underline)
{
    // setChecked emits toggled at once. Without the flag the handler would write these values into
    // the present style and report them as the user's.
    Ignore = true;
    pButtons[0]->setChecked(bold);
    pButtons[1]->setChecked(italic);
    pButtons[2]->setChecked(underline);
    Ignore = false;
}

void LinkStyleContainer::SetFontMenuEnabled(bool enabled) { pFont->setEnabled(enabled); }

void LinkStyleContainer::BuildColorMenu()
{
    // Clearing first keeps a second press from doubling the rows; it deletes the menu's own
    // actions and their connections with them.
    pColorMenu->clear();
    for (const Color color : Constants::gColors) {
        if (color == Color(0xFFFFFF))
            continue;
        QAction* item = pColorMenu->addAction(StyleButtons::MakeColorMenuIcon(color), QString());
        item->setToolTip(QColor(QRgb(color.rgb)).name().toUpper());
        connect(item, &QAction::triggered, this, [this, color] { ColorChosen(color); });
    }
}

void LinkStyleContainer::ColorChosen(Color color)
{
    pColor->SetFillColor(color);
    if (style)
        style->FontColor = color;
    Q_EMIT ColorChanged(color);
}
