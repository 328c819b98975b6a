#pragma once

// The palettes float above the document windows: while the application is active its palettes
// ask the window manager to keep them above other windows, so that neither the project window
// nor an editor covers them, also when a click raises one; while another application is active
// they are stacked as any other window. Whenever a document window (the project window, a page
// editor, a preview) comes to the front the open palettes are raised above it as well, for a
// window manager that keeps no window above. While a modal question or the splash window is open
// they stack as any other window, so that it shows above them. Installed on the application.

#include <QObject>

class QWidget;

class FloatingWindows final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FloatingWindows)
public:
    explicit FloatingWindows(QObject* parent = nullptr);

    // A tool window without an owner, which nothing else keeps above the document windows.
    static bool Floats(const QWidget* window);

private:
    static void KeepAbove(QWidget* palette, bool above);
    static void KeepPalettesAbove(bool above);
    static bool ModalOpen();
    static bool SplashOpen();
    // While the application is active and neither a modal window nor the splash window is open.
    static bool PalettesFloat();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
