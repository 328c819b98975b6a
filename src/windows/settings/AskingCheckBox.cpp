/*
 * Puts an optional veto before Qt's own click step, which setChecked never reaches.
 */
#include "windows/settings/AskingCheckBox.h"

AskingCheckBox::AskingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

void AskingCheckBox::nextCheckState()
{
    if (AskToToggle && !AskToToggle())
        return;
    QCheckBox::nextCheckState();
}
