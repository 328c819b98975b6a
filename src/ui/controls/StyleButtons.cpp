/*
 * Builds the parts of a style strip: a checkable button picked by index, and a framed colour chip
 * painted into a pixmap.
 */
#include "ui/controls/StyleButtons.h"

#include <QPainter>
#include <QPixmap>

namespace StyleButtons {

QToolButton* Make(int index, QWidget* parent)
{
    // index is not checked here: it must be 0 to 2, the range of these tables.
    static const char* const captions[] = { "B", "I", "U" };
    static const char* const names[] = { "Bold", "Italic", "Underline" };
    static const char* const tips[] = { "Bold text", "Italic text", "Underline text" };
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(captions[index]));
    button->setAccessibleName(QString::fromLatin1(names[index]));
    button->setToolTip(QString::fromLatin1(tips[index]));
    button->setCheckable(true);
    // Only Tab gives the button the focus; a click leaves it where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setFixedSize(25, 22);
    QFont look = button->font();
    look.setBold(index == 0);
    look.setItalic(index == 1);
    look.setUnderline(index == 2);
    button->setFont(look);
    return button;
}

QIcon MakeColorMenuIcon(Color color)
{
    QPixmap chip(16, 16);
    chip.fill(QColor(QRgb(color.rgb)));
    QPainter frame(&chip);
    frame.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past its width, so 15 lands on the last of the 16
    // pixels.
    frame.drawRect(0, 0, 15, 15);
    frame.end();
    return QIcon(chip);
}

} // namespace StyleButtons
