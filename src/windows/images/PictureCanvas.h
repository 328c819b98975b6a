#pragma once

// A picture scaled by a whole percentage, shown from the top-left corner, and the same scaled
// picture rendered anew for saving. The canvas takes the scaled size when it is given a picture
// or a magnification, never while it paints.

#include <QImage>
#include <QSize>
#include <QWidget>

class PictureCanvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureCanvas)
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // The size of a picture at m percent (0 counts as 100): each side m × side / 100, the
    // fraction dropped.
    static QSize ScaledSize(const QSize& size, qint32 magnification);

    void init(const QImage& pic, qint32 magnification);
    void SetMagnification(qint32 magnification);
    // Takes the scaled size and repaints itself and the frame around it.
    void Update();
    // A new 32-bit picture of the scaled size; null without a picture or when a side comes to 0.
    QImage GetPicture() const;

    qint32 Magnification() const { return pMagnification == 0 ? 100 : pMagnification; }
    bool HasPicture() const { return !pPic.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter) const;

    QImage pPic;
    qint32 pMagnification = 0;
};
