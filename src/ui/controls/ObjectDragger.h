#pragma once

// The bar between two panes that the user drags to move the border between them. Both panes
// follow the bar live; each keeps a minimum length. The bar knows nothing of its host: the host
// binds it with Init once it has opened, calls ResetHeight when its layout changes, and hears of
// every move through the bar's signals. The panes and the bar share one parent and are placed by
// hand, not by a layout.

#include "ui/controls/DraggerGeometry.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class ObjectDragger : public QWidget {
    Q_OBJECT
public:
    explicit ObjectDragger(QWidget* parent = nullptr);

    // Binds the bar to its panes and places it after the left one; false when either is not a
    // widget, and then nothing changes.
    bool Init(QObject* left, QObject* right, qint32 leftMin, qint32 rightMin);
    // Moves the bar to a position; both panes change by the distance it moved.
    void Move(qint32 position);
    // Finishes a move: resizes the panes, enforces the minimums and tells the host.
    void HandleMove();
    // Gives the bar the left pane's extent across it.
    void ResetHeight();
    // Places the right pane after the bar, reaching to its recorded far edge.
    void SetROWidth();

    // The bar's position along its axis and its state, for the host and for tests.
    qint32 Position() const { return Vertical ? x() : y(); }
    const DraggerGeometry& Geometry() const { return pGeometry; }

    QPointer<QWidget> LeftObj;
    QPointer<QWidget> RightObj;
    // A dot in place of the grip lines and outline.
    bool ShowOval = false;
    // true: upright, moving left and right. The bar opens upright; a host that wants it flat sets
    // this to false in its handler of Open, before Init.
    bool Vertical = true;

Q_SIGNALS:
    void Open();
    void MouseEnter();
    void MouseExit();
    // On every pointer move over the bar: whether the pointer is near the grip.
    void ShowDraggable(bool near);
    // After every handled move, with the bar's final position.
    void GetLeft(qint32 position);
    void Resized();
    // Last step of every handled move: many times during one drag.
    void MouseUp();

protected:
    void setVisible(bool visible) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    QColor black = QColor(0, 0, 0);
    QColor grey;

private:
    // Reads the bar's and the panes' bounds into the arithmetic, and writes them back.
    void Read();
    void Write();
    void Finish();

    DraggerGeometry pGeometry;
    bool pOpened = false;
    bool pPressed = false;
};
