#include "windows/editor/StyleStrip.h"

#include "foundation/Constants.h"
#include "foundation/TextHelpers.h"
#include "ui/AccessibleControls.h"
#include "ui/FontFamilies.h"
#include "ui/controls/StyleButtons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

StyleStrip::StyleStrip(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("StyleCont"));
    // The strip's controls take the keyboard by Tab only: a click leaves it with the page.
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 3, 9, 3);
    layout->setSpacing(6);

    pFont = new FontPopupMenu(this);
    pFont->setObjectName(QStringLiteral("FontPop"));
    pFont->setAccessibleName(QStringLiteral("Font"));
    pFont->setToolTip(QStringLiteral("Text font"));
    pFont->setFocusPolicy(Qt::TabFocus);
    pFont->init(QString(), {}, false);
    pFont->setMinimumContentsLength(16);
    pFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(pFont, &QComboBox::activated, this, [this](int index) {
        if (pFont->Ignore || index < 0
            || pFont->itemData(index, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            return;
        // The popup reports choosing the font it showed too: that is no change.
        const QString name = pFont->itemText(index);
        if (Text::Equals(name, pShownFont))
            return;
        pShownFont = name;
        Q_EMIT FontChanged(name);
    });
    layout->addWidget(pFont, 1);

    pSize = new QComboBox(this);
    pSize->setObjectName(QStringLiteral("SizePop"));
    pSize->setAccessibleName(QStringLiteral("Size"));
    pSize->setToolTip(QStringLiteral("Text size"));
    pSize->setEditable(true);
    pSize->setInsertPolicy(QComboBox::NoInsert);
    // The edit field takes the focus and is read on its own.
    pSize->lineEdit()->setAccessibleName(QStringLiteral("Size"));
    pSize->setValidator(new QIntValidator(1, 999, pSize));
    for (const char* size : { "7", "8", "9", "10", "11", "12", "13", "14", "16", "18", "24", "36", "48", "72" })
        pSize->addItem(QString::fromLatin1(size));
    pSize->setMinimumContentsLength(3);
    pSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(pSize, &QComboBox::activated, this, [this] { SizeEntered(); });
    layout->addWidget(pSize);

    for (int index = 0; index < 3; ++index) {
        QToolButton* button = StyleButtons::Make(index, this);
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QToolButton::clicked, this,
            [this, index](bool state) { Q_EMIT StyleButtonPressed(index, state); });
        pButtons[index] = button;
        layout->addWidget(button);
    }

    pColor = new QToolButton(this);
    pColor->setObjectName(QStringLiteral("ColorSwatch"));
    pColor->setAccessibleName(QStringLiteral("Text color"));
    pColor->setToolTip(QStringLiteral("Text color"));
    pColor->setFocusPolicy(Qt::TabFocus);
    pColorMenu = new QMenu(pColor);
    pColor->setMenu(pColorMenu);
    pColor->setPopupMode(QToolButton::InstantPopup);
    // Built afresh each time, so the menu shows the palette as it is now.
    connect(pColorMenu, &QMenu::aboutToShow, this, [this] { BuildColorMenu(); });
    BuildColorMenu();
    layout->addWidget(pColor);
    SetColor(Color());

    pAlign = new QComboBox(this);
    pAlign->setObjectName(QStringLiteral("AlignPop"));
    pAlign->setAccessibleName(QStringLiteral("Alignment"));
    pAlign->setFocusPolicy(Qt::TabFocus);
    pAlign->addItems({ QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right") });
    connect(pAlign, &QComboBox::activated, this, [this](int index) {
        // The popup reports choosing the row it showed too: that is no change.
        if (index < 0 || index == pShownAlign)
            return;
        pShownAlign = index;
        // A choice in the popup is the writer's own; the flag is spent once it is handled.
        UserChange = true;
        Q_EMIT AlignChanged(index);
        UserChange = false;
    });
    layout->addWidget(pAlign);
}

QToolButton* StyleStrip::StyleButton(int index) const { return index >= 0 && index < 3 ? pButtons[index] : nullptr; }

void StyleStrip::SetStyleEnabled(bool enabled, bool alignEnabled)
{
    pFont->setEnabled(enabled);
    pSize->setEnabled(enabled);
    for (QToolButton* button : pButtons)
        button->setEnabled(enabled);
    pColor->setEnabled(enabled);
    pAlign->setEnabled(enabled || alignEnabled);
}

void StyleStrip::SetAlign(int index)
{
    const QSignalBlocker quiet(pAlign);
    pAlign->setCurrentIndex(index);
    pShownAlign = pAlign->currentIndex();
}

void StyleStrip::SetFontMenu(const QString& name)
{
    if (name.isEmpty())
        return;
    const QSignalBlocker quiet(pFont);
    pShownFont = name;
    const int row = pFont->findText(name, Qt::MatchFixedString);
    if (row < 0 || (pFont->HasStoredFont() && row == 0)) {
        // A family stored in the page but not installed here is shown as it is stored, set apart
        // from the installed ones, so the strip never names a font the text does not have.
        pFont->ShowStoredFont(name, QStringLiteral("Not installed on this computer; the text keeps this font."));
        return;
    }
    if (pFont->HasStoredFont()) {
        pFont->DropStoredFont();
        pFont->setCurrentIndex(row - 1);
        return;
    }
    if (row != pFont->currentIndex())
        pFont->setCurrentIndex(row);
}

void StyleStrip::SetSizeMenu(const QString& sizeText)
{
    if (sizeText.toInt() < 1)
        return;
    pShownSize = sizeText.toInt();
    const int row = pSize->findText(sizeText, Qt::MatchExactly);
    const AccessibleControls::ComboValueWatch told(*pSize);
    const QSignalBlocker quiet(pSize);
    if (row >= 0)
        pSize->setCurrentIndex(row);
    // A size between the rows still shows in the field.
    pSize->setEditText(sizeText);
}

void StyleStrip::SetColor(Color color)
{
    pShownColor = color;
    QPixmap swatch(16, 16);
    swatch.fill(QColor(QRgb(color.rgb)));
    QPainter frame(&swatch);
    frame.setPen(palette().color(QPalette::Mid));
    frame.drawRect(0, 0, 15, 15);
    frame.end();
    pColor->setIcon(QIcon(swatch));
    // Named for what it sets, the button says the colour it shows; Qt announces the change.
    pColor->setAccessibleDescription(AccessibleControls::ColorReading(color));
}

void StyleStrip::SetStyleButttons(bool bold, bool italic, bool underline)
{
    const bool states[] = { bold, italic, underline };
    for (int index = 0; index < 3; ++index)
        pButtons[index]->setChecked(states[index]);
}

void StyleStrip::PickColor(Color color)
{
    SetColor(color);
    Q_EMIT ColorChanged(color);
}

void StyleStrip::BuildColorMenu()
{
    pColorMenu->clear();
    for (const Color color : Constants::gColors) {
        if (color == Color(0xFFFFFF))
            continue;
        // A menu item reads by its text: each chip says its colour.
        const QString name = AccessibleControls::ColorReading(color);
        QAction* item = pColorMenu->addAction(StyleButtons::MakeColorMenuIcon(color), name);
        item->setToolTip(name);
        item->setStatusTip(name);
        connect(item, &QAction::triggered, this, [this, color] { PickColor(color); });
    }
}

void StyleStrip::InitFonts(const QString& name, const QStringList& documentFonts)
{
    pFont->init(name, documentFonts, true);
    pShownFont = pFont->currentText();
}

void StyleStrip::SizeEntered()
{
    // Choosing or entering the size already shown changes nothing.
    const int size = pSize->currentText().toInt();
    if (size < 1 || size == pShownSize)
        return;
    pShownSize = size;
    Q_EMIT SizeChanged(qint32(size));
}
