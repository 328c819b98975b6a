/*
 * Places the icon canvas flush with the right and bottom edges of a fixed area: 20 + 64 = 84, 14 +
 * 64 = 78.
 */
#include "ui/dialogs/DialogIconContainer.h"

#include "ui/dialogs/QKIconCanvas.h"

DialogIconContainer::DialogIconContainer(QWidget* parent)
    : QWidget(parent)
    , pCanvas(new QKIconCanvas(this))
{
    setFixedSize(84, 78);
    setFocusPolicy(Qt::NoFocus);
    pCanvas->setGeometry(20, 14, 64, 64);
}
