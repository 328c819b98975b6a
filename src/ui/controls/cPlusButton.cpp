/*
 * Gives the add button its plus caption and bold 14-point font at the first show only; showing it
 * again resets neither.
 */
#include "ui/controls/cPlusButton.h"

cPlusButton::cPlusButton(QWidget* parent)
    : QToolButton(parent)
{
    setAccessibleName(QStringLiteral("Add"));
}

void cPlusButton::setVisible(bool visible)
{
    if (visible && !pOpened) {
        pOpened = true;
        setText(QStringLiteral("+"));
        QFont font = this->font();
        font.setPointSize(14);
        font.setBold(true);
        setFont(font);
    }
    QToolButton::setVisible(visible);
}
