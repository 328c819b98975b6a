/*
 * Shows sixteen colour chips in two rows of eight, to be chosen or edited by mouse or keyboard.
 * Two positions are kept apart: pFocusChip, where the keyboard stands, and inColorNum, the current
 * colour, marked only while showSelectionHilite is on. A press, Space and, with the mark on, the
 * arrow keys end in ChooseChip, which emits ColorChoice; a double-click and Return end in
 * EditChip, which writes the new colour into Constants::gColors and emits ChipEdited. Both refresh
 * the screen reader's text through UpdateReading.
 */
#include "ui/dialogs/ColorPaletteCanvas.h"

#include "foundation/Constants.h"
#include "foundation/Globals.h"
#include "foundation/UserPrompts.h"
#include "ui/AccessibleControls.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const Color kWhite(0xFFFFFF);

// Chips run row by row: index 10 is column 2 of the second row, so its left edge is 2 * kChipSize
// and its top kChipSize.
QRect ChipRect(int index)
{
    return { (index % 8) * ColorPaletteCanvas::kChipSize, (index / 8) * ColorPaletteCanvas::kChipSize,
        ColorPaletteCanvas::kChipSize, ColorPaletteCanvas::kChipSize };
}

} // namespace

ColorPaletteCanvas::ColorPaletteCanvas(UserPrompts& prompts, QWidget* parent)
    : QWidget(parent)
    , pPrompts(prompts)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Colors"));
    UpdateReading();
    SelectColor = [](Color current, QWidget* owner) -> std::optional<Color> {
        const QColor chosen
            = QColorDialog::getColor(QColor(QRgb(current.rgb)), owner, QStringLiteral("Select a color"));
        // The dialog hands back an invalid colour when it is cancelled.
        if (!chosen.isValid())
            return std::nullopt;
        return Color(chosen.rgb());
    };
}

// The column comes from x and the row from y: x = 2 * kChipSize + 1 with y = kChipSize + 1 gives 2
// + 8, chip 10.
int ColorPaletteCanvas::ClickChip(int x, int y) { return x / kChipSize + (y > kChipSize ? 8 : 0); }

void ColorPaletteCanvas::init(Color color)
{
    inColorNum = -1;
    showSelectionHilite = true;
    // Chip 0 is left out of the search: a colour found only there leaves inColorNum at -1, no chip
    // marked and the keyboard where it was. Of equal chips the first wins.
    for (int index = 1; index <= 15 && index < Constants::gColors.size(); ++index) {
        if (Constants::gColors[index] == color) {
            inColorNum = index;
            break;
        }
    }
    // The keyboard starts on the colour shown as current.
    if (inColorNum >= 0)
        pFocusChip = inColorNum;
    UpdateReading();
}

QString ColorPaletteCanvas::ChipReading(int index) const
{
    if (index < 0 || index >= Constants::gColors.size())
        return {};
    const Color color = Constants::gColors[index];
    // White reads as "empty" because ChooseChip emits no colour for it.
    QString text = color == kWhite ? QStringLiteral("empty") : AccessibleControls::ColorReading(color);
    text += QStringLiteral(", %1 of 16").arg(index + 1);
    if (showSelectionHilite && index == inColorNum)
        text += QStringLiteral(", current");
    return text;
}

void ColorPaletteCanvas::UpdateReading()
{
    // A screen reader reads the chip the keyboard stands on, and whether it is the current colour.
    setAccessibleDescription(ChipReading(pFocusChip));
}

void ColorPaletteCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    for (int index = 0; index < 16; ++index) {
        const QRect chip = ChipRect(index);
        if (index < Constants::gColors.size())
            painter.fillRect(chip, QColor(QRgb(Constants::gColors[index].rgb)));
        const bool highlighted = showSelectionHilite && index == inColorNum;
        const int pen = index == 0 || highlighted ? 3 : 1;
        // The frame lies inside the chip, as a pen of that width drawn along its edge would.
        QPen frame(highlighted ? QColor(Qt::black) : QColor(0xBB, 0xBB, 0xBB));
        frame.setWidth(pen);
        frame.setJoinStyle(Qt::MiterJoin);
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // Half the pen width on each side: a frame 3 wide is drawn 1.5 in, so its outer edge meets
        // the chip's.
        const qreal inset = pen / 2.0;
        painter.drawRect(QRectF(chip).adjusted(inset, inset, -inset, -inset));
        if (hasFocus() && index == pFocusChip) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            // Four pixels in on each side, clear of the widest frame; -5 makes up for the pixel
            // drawRect adds at the right and bottom.
            painter.drawRect(chip.adjusted(4, 4, -5, -5));
        }
    }
}

void ColorPaletteCanvas::ChooseChip(int index)
{
    if (index < 0 || index >= Constants::gColors.size())
        return;
    pFocusChip = index;
    if (showSelectionHilite)
        inColorNum = index;
    UpdateReading();
    update();
    const Color color = Constants::gColors[index];
    // White takes the focus and the mark but is not sent as a choice.
    if (color == kWhite)
        return;
    Q_EMIT ColorChoice(color);
}

void ColorPaletteCanvas::EditChip(int index)
{
    if (index < 0 || index >= Constants::gColors.size())
        return;
    if (index == 0) {
        pPrompts.myAlert(QStringLiteral("Sorry, black cannot be edited."), true);
        return;
    }
    // An unset SelectColor counts as a cancelled one, and the link colour check runs only on a
    // colour that was chosen.
    const std::optional<Color> chosen = SelectColor ? SelectColor(Constants::gColors[index], this) : std::nullopt;
    if (!chosen || !Globals::CheckAgainstLinkColor(*chosen, pPrompts))
        return;
    // The table itself changes, not a copy held by this widget, so whatever reads gColors
    // afterwards gets the new colour.
    Constants::gColors[index] = *chosen;
    UpdateReading();
    update();
    Q_EMIT ChipEdited(index);
}

void ColorPaletteCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int index = ClickChip(at.x(), at.y());
    if (index >= 0)
        ChooseChip(index);
}

void ColorPaletteCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The first press of the double-click has already gone through ChooseChip, so a ColorChoice
    // with the old colour can precede the edit.
    EditChip(ClickChip(at.x(), at.y()));
}

void ColorPaletteCanvas::keyPressEvent(QKeyEvent* event)
{
    int chip = pFocusChip;
    switch (event->key()) {
    case Qt::Key_Left:
        // Adding 15 steps back by one without a negative remainder: chip 0 goes to 15.
        chip = (chip + 15) % 16;
        break;
    case Qt::Key_Right:
        chip = (chip + 1) % 16;
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With two rows, up and down are the same move: 3 goes to 11, and 11 + 8 = 19 wraps to 3.
        chip = (chip + 8) % 16;
        break;
    case Qt::Key_Space:
        ChooseChip(pFocusChip);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EditChip(pFocusChip);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Where a current colour is shown, the arrow keys choose as they go, as in a group of radio
    // buttons; elsewhere (the floating palette, which colours the page) Space chooses.
    if (showSelectionHilite) {
        ChooseChip(chip);
        return;
    }
    // Only the keyboard's place moves here; no ColorChoice goes out.
    pFocusChip = chip;
    UpdateReading();
    update();
}
