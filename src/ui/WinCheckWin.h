#pragma once

// The base of the program's windows: it keeps a window on the screens, as it opens and when the
// screens change, and, when the window asks for it, remembers its bounds between runs under the
// window's class name.

#include <QMainWindow>

class QScreen;

class WinCheckWin : public QMainWindow {
    Q_OBJECT
public:
    // className names the preference key of the bounds ("winMain" stores "winMain.winMain").
    explicit WinCheckWin(const QString& className, QWidget* parent = nullptr);

    // Restores the stored bounds when it opens and stores them after every move and resize.
    bool AutoSizePosition = false;

    void setVisible(bool visible) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The subclass's own opening, before the bounds are restored.
    virtual void Open() { }
    // The window was minimised.
    virtual void Minimize() { }

    QString sIntrospectionName;

private:
    // False when no usable bounds are stored.
    bool RestoreBounds();
    void StoreBounds();
    QRect KeptOnScreens(const QRect& rect) const;
    void WatchScreen(QScreen* screen);
    // Brings the open window back onto the screens after they changed.
    void ScreensChanged();

    QString pClassName;
    bool pOpened = false;
    // Showing moves and resizes the window once more; those do not count as the user's.
    bool pTracking = false;
};
