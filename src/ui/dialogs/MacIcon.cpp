#include "ui/dialogs/MacIcon.h"

#include "platform/FilesAndFolders.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

MacIcon::MacIcon(const QIcon& item)
    : icon(item)
{
}

QIcon MacIcon::ApplicationIcon()
{
    const QIcon own = QApplication::windowIcon();
    if (!own.isNull())
        return own;
    const QString folder = Globals::ResourcesFolder();
    return folder.isEmpty() ? QIcon() : QIcon(QDir(folder).filePath(QStringLiteral("picAppIcon.png")));
}

void MacIcon::SetSize(int size)
{
    size = std::max(size, 1);
    if (size != pSize) {
        pSize = size;
        pPicture = QPixmap();
    }
}

void MacIcon::SetAlignment(Qt::Alignment alignment)
{
    if (alignment != pAlignment) {
        pAlignment = alignment;
        pPicture = QPixmap();
    }
}

void MacIcon::SetBackground(const QColor& background)
{
    if (background != pBackground) {
        pBackground = background;
        pPicture = QPixmap();
    }
}

void MacIcon::SetTransform(int transform)
{
    if (transform != pTransform) {
        pTransform = transform;
        pPicture = QPixmap();
    }
}

void MacIcon::Draw(QPainter& painter, int x, int y) const
{
    if (icon.isNull())
        return;
    const QIcon::Mode mode = (pTransform & kTransformSelected) != 0 ? QIcon::Selected : QIcon::Normal;
    icon.paint(&painter, QRect(x, y, pSize, pSize), pAlignment, mode);
}

bool MacIcon::ContainsPoint(int left, int top, int x, int y) const
{
    if (icon.isNull())
        return false;
    const QPoint inside(x - left, y - top);
    if (inside.x() < 0 || inside.y() < 0 || inside.x() >= pSize || inside.y() >= pSize)
        return false;
    return qAlpha(Rendered().toImage().pixel(inside)) > 0;
}

QPixmap MacIcon::Picture() const
{
    if (pPicture.isNull()) {
        QPixmap picture(pSize, pSize);
        picture.fill(pBackground);
        QPainter painter(&picture);
        Draw(painter, 0, 0);
        painter.end();
        pPicture = picture;
    }
    return pPicture;
}

// The icon alone on a transparent square, for its shape.
QPixmap MacIcon::Rendered() const
{
    QPixmap shape(pSize, pSize);
    shape.fill(Qt::transparent);
    QPainter painter(&shape);
    Draw(painter, 0, 0);
    return shape;
}
