/*
 * Paints the splash picture unscaled from the top left corner over white, which is all that shows
 * when the picture is null.
 */
#include "app/SplashPicture.h"

#include "ui/ResourcePictures.h"

#include <QPainter>

SplashPicture::SplashPicture(QWidget* parent)
    : QWidget(parent)
{
}

void SplashPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QPixmap picture = ResourcePictures::ZOVSplashPic();
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
}
