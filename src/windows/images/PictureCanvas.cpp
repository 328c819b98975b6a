/*
 * Keeps the unscaled picture and a percentage, and scales anew for each paint and each GetPicture,
 * so repeated changes of size do not add up losses. Both go through Draw, which gives the saved
 * picture the same scaling as the one on screen.
 */
#include "windows/images/PictureCanvas.h"

#include <QPainter>

PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PicCan"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Picture"));
}

QSize PictureCanvas::ScaledSize(const QSize& size, qint32 magnification)
{
    // Zero stands for 100. Fractions are cut off: 333 by 200 at 45 gives 149 by 90, and a side of
    // 9 at 10 gives 0, for which GetPicture returns a null image.
    const qint64 m = magnification == 0 ? 100 : magnification;
    return QSize(qint32(m * size.width() / 100), qint32(m * size.height() / 100));
}

void PictureCanvas::init(const QImage& pic, qint32 magnification)
{
    pPic = pic;
    pMagnification = magnification;
    Update();
}

void PictureCanvas::SetMagnification(qint32 magnification)
{
    pMagnification = magnification;
    Update();
}

void PictureCanvas::Update()
{
    if (!pPic.isNull())
        resize(ScaledSize(pPic.size(), pMagnification));
    update();
    if (parentWidget() != nullptr)
        parentWidget()->update();
}

QImage PictureCanvas::GetPicture() const
{
    if (pPic.isNull())
        return {};
    const QSize scaled = ScaledSize(pPic.size(), pMagnification);
    if (scaled.isEmpty())
        return {};
    QImage picture(scaled, QImage::Format_ARGB32);
    if (picture.isNull())
        return {};
    // A new QImage has uninitialised pixels, which would show through the transparent parts of the
    // picture.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    Draw(painter);
    return picture;
}

void PictureCanvas::paintEvent(QPaintEvent* /*event*/)
{
    if (pPic.isNull())
        return;
    QPainter painter(this);
    painter.eraseRect(rect());
    Draw(painter);
}

void PictureCanvas::Draw(QPainter& painter) const
{
    const QSize scaled = ScaledSize(pPic.size(), pMagnification);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), scaled), pPic, pPic.rect());
}
