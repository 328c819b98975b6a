#include "windows/images/ImagePreviewWin.h"

#include "ui/AppHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"

#include <QLayout>
#include <QPainter>

namespace {

// Draws the picture once at its own size from the top-left corner; nothing without one.
class PictureView final : public QWidget {
public:
    PictureView(const QImage& picture, QWidget* parent)
        : QWidget(parent)
        , pPicture(picture)
    {
        setObjectName(QStringLiteral("imagecanvas"));
        setAccessibleName(QStringLiteral("Picture"));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        if (pPicture.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), pPicture);
    }

private:
    const QImage& pPicture;
};

} // namespace

ImagePreviewWin::ImagePreviewWin(AppHost* host, QWidget* parent)
    : WinCheckWin(QStringLiteral("ImagePreviewWin"), parent)
{
    setObjectName(QStringLiteral("ImagePreviewWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Image Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    if (host != nullptr)
        new WindowMenuBar(MenuDescription::AppMenu(), this, *host, *host);
    pCanvas = new PictureView(pPic, this);
    setCentralWidget(pCanvas);
    pCanvas->setFixedSize(300, 300);
    // The window follows the picture; the writer cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        close();
        return false;
    });
}

void ImagePreviewWin::init(const QImage& picture, const QString& title)
{
    pPic = picture;
    // The content is the picture's size; of remembered bounds only the place is kept.
    pCanvas->setFixedSize(picture.size());
    setWindowTitle(title);
    show();
}

void ImagePreviewWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }
