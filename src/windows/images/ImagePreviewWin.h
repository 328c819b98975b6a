#pragma once

// One picture of the book at its own size, in a window exactly as large as the picture. It
// carries the application's menu bar and answers File > Close itself; every other command is
// the application's. All previews share one remembered position.

#include "ui/CommandRouter.h"
#include "ui/WinCheckWin.h"

#include <QImage>

class AppHost;

class ImagePreviewWin final : public WinCheckWin, public CommandTarget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePreviewWin)
public:
    // Without a host the window has no menu bar.
    explicit ImagePreviewWin(AppHost* host, QWidget* parent = nullptr);

    // Takes the picture's size and the title, and shows the window.
    void init(const QImage& picture, const QString& title);

    const QImage& pic() const { return pPic; }
    QWidget* imagecanvas() const { return pCanvas; }

    const MenuHandlerTable* MenuHandlers() const override { return &pHandlers; }
    void EnableMenuItems(MenuState& state) override;

protected:
    void Open() override { AutoSizePosition = true; }

private:
    QImage pPic;
    QWidget* pCanvas = nullptr;
    MenuHandlerTable pHandlers;
};
