#include "ui/dialogs/QKIconCanvas.h"

#include <QPainter>

QKIconCanvas::QKIconCanvas(QWidget* parent)
    : QWidget(parent)
    , pItem(MacIcon::ApplicationIcon())
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Application icon"));
}

void QKIconCanvas::SetItem(const QIcon& item)
{
    pItem = item;
    theIcon.reset();
}

void QKIconCanvas::SetSelected(bool selected)
{
    if (selected == Selected())
        return;
    Icon().SetTransform(Icon().Transform() ^ MacIcon::kTransformSelected);
    update();
}

MacIcon& QKIconCanvas::Icon()
{
    if (!theIcon) {
        theIcon.emplace(pItem);
        theIcon->SetSize(width());
    }
    return *theIcon;
}

void QKIconCanvas::paintEvent(QPaintEvent* /*event*/)
{
    if (size() != pOldSize) {
        Icon().SetSize(width());
        pOldSize = size();
        Q_EMIT Resized();
    }
    QPainter painter(this);
    Icon().Draw(painter, 0, 0);
}
