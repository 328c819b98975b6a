/*
 * Keeps the arrow's direction in step with the checked state and passes each change on as Action.
 */
#include "ui/controls/LockingDisclosureArrow.h"

LockingDisclosureArrow::LockingDisclosureArrow(QWidget* parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setAccessibleName(QStringLiteral("Expand or Collapse"));
    ShowState(false);
    connect(this, &QToolButton::toggled, this, [this](bool open) {
        ShowState(open);
        Q_EMIT Action();
    });
}

void LockingDisclosureArrow::ShowState(bool open) { setArrowType(open ? Qt::DownArrow : Qt::RightArrow); }

void LockingDisclosureArrow::LockAndSet(bool value)
{
    // toggled is emitted inside setChecked, so handlers called directly see the flag raised.
    // Setting the present value emits nothing.
    locked = true;
    setChecked(value);
    locked = false;
}
