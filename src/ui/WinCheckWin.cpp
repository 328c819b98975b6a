#include "ui/WinCheckWin.h"

#include "platform/Preferences.h"
#include "ui/MovedWindowCheck.h"
#include "ui/ScreenGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

WinCheckWin::WinCheckWin(const QString& className, QWidget* parent)
    : QMainWindow(parent)
    , pClassName(className)
{
    new MovedWindowCheck(this);
    // A screen taken away or rearranged can leave the window where it cannot be reached.
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        WatchScreen(screen);
        ScreensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WinCheckWin::ScreensChanged);
}

void WinCheckWin::WatchScreen(QScreen* screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, &WinCheckWin::ScreensChanged, Qt::UniqueConnection);
}

void WinCheckWin::ScreensChanged()
{
    // The screen list settles once the change has been handled.
    QTimer::singleShot(0, this, [this] {
        if (!pOpened || !isVisible() || isMinimized())
            return;
        const QRect kept = KeptOnScreens(geometry());
        if (kept != geometry())
            setGeometry(kept);
    });
}

void WinCheckWin::setVisible(bool visible)
{
    if (visible && !pOpened) {
        pOpened = true;
        Open();
        // Without stored bounds a window opens in the middle of the main screen, unless its own
        // opening placed it (as a new page editor is placed beside the one before it).
        if ((!AutoSizePosition || !RestoreBounds()) && !testAttribute(Qt::WA_Moved)) {
            // Centred at the size it opens with: a window nobody sized takes its layout's size
            // only as it is shown, and is then still free to be sized as Qt would.
            if (!testAttribute(Qt::WA_Resized)) {
                adjustSize();
                setAttribute(Qt::WA_Resized, false);
            }
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                QRect centred = geometry();
                centred.moveCenter(screen->availableGeometry().center());
                setGeometry(centred);
            }
        }
        setGeometry(KeptOnScreens(geometry()));
        QMainWindow::setVisible(true);
        QTimer::singleShot(0, this, [this] { pTracking = true; });
        return;
    }
    QMainWindow::setVisible(visible);
}

QRect WinCheckWin::KeptOnScreens(const QRect& rect) const
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return ScreenGeometry::KeepOnScreens(rect, screens);
}

bool WinCheckWin::RestoreBounds()
{
    sIntrospectionName = pClassName + u'.' + pClassName;
    // The frame height is known only once the window is mapped; a title bar is near 22 pixels.
    const int frameTop = isVisible() ? geometry().top() - frameGeometry().top() : 22;
    const auto bounds = ScreenGeometry::ParseBounds(Preferences::WindowValue(sIntrospectionName), frameTop);
    if (!bounds || bounds->width() <= 0 || bounds->height() <= 0)
        return false;
    setGeometry(*bounds);
    return true;
}

void WinCheckWin::StoreBounds()
{
    if (!AutoSizePosition || !pTracking || sIntrospectionName.isEmpty())
        return;
    const QRect bounds = geometry();
    Preferences::SetWindowValue(sIntrospectionName, { bounds.top(), bounds.left(), bounds.width(), bounds.height() });
}

void WinCheckWin::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    StoreBounds();
}

void WinCheckWin::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    StoreBounds();
}

void WinCheckWin::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (isMinimized() && !change->oldState().testFlag(Qt::WindowMinimized))
        Minimize();
}
