#pragma once

// One icon drawn at a square size: it draws itself, hit-tests a point against its shape (its
// opaque pixels) and turns itself into a picture on a background. Transform holds the drawing
// state; kTransformSelected draws the icon selected.

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;

class MacIcon {
public:
    static constexpr int kTransformSelected = 0x4000;

    explicit MacIcon(const QIcon& icon);

    // The application's icon; the bundle's picture while the application has none set.
    static QIcon ApplicationIcon();

    int Size() const { return pSize; }
    // Never below 1.
    void SetSize(int size);
    Qt::Alignment Alignment() const { return pAlignment; }
    void SetAlignment(Qt::Alignment alignment);
    QColor Background() const { return pBackground; }
    void SetBackground(const QColor& background);
    int Transform() const { return pTransform; }
    void SetTransform(int transform);

    // Draws the icon with its top-left corner at x, y; nothing when there is no icon.
    void Draw(QPainter& painter, int x, int y) const;
    // Whether the point hits the icon's shape when the icon is drawn at 0, 0 or at left, top.
    bool ContainsPoint(int x, int y) const { return ContainsPoint(0, 0, x, y); }
    bool ContainsPoint(int left, int top, int x, int y) const;
    // The icon on its background, Size pixels square; kept until a drawing setting changes.
    QPixmap Picture() const;

private:
    QPixmap Rendered() const;

    QIcon icon;
    mutable QPixmap pPicture;
    Qt::Alignment pAlignment = Qt::AlignCenter;
    QColor pBackground = Qt::white;
    int pSize = 32;
    int pTransform = 0;
};
