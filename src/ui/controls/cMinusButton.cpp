/*
 * Gives the remove button its minus caption and bold 14-point font at the first show only, so a
 * later change of either stays.
 */
#include "ui/controls/cMinusButton.h"

cMinusButton::cMinusButton(QWidget* parent)
    : QToolButton(parent)
{
    setAccessibleName(QStringLiteral("Remove"));
}

void cMinusButton::setVisible(bool visible)
{
    if (visible && !pOpened) {
        pOpened = true;
        setText(QStringLiteral("-"));
        QFont font = this->font();
        font.setPointSize(14);
        font.setBold(true);
        setFont(font);
    }
    QToolButton::setVisible(visible);
}
