#pragma once

// A square canvas showing one icon at its own width; it can show the icon selected.

#include "ui/dialogs/MacIcon.h"

#include <QWidget>

#include <optional>

class QKIconCanvas final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QKIconCanvas)
public:
    // Shows the application's icon until another item is set.
    explicit QKIconCanvas(QWidget* parent = nullptr);

    QIcon Item() const { return pItem; }
    // Drops the icon in use; the next paint makes it anew. Does not redraw.
    void SetItem(const QIcon& item);
    int Transform() { return Icon().Transform(); }
    // Changes the next drawing without redrawing.
    void SetTransform(int transform) { Icon().SetTransform(transform); }
    bool Selected() { return (Icon().Transform() & MacIcon::kTransformSelected) != 0; }
    // Redraws only when the state changes.
    void SetSelected(bool selected);

Q_SIGNALS:
    // A paint found the canvas's size changed.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MacIcon& Icon();

    QIcon pItem;
    std::optional<MacIcon> theIcon;
    QSize pOldSize;
};
