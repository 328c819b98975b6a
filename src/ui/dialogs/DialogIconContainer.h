#pragma once

// The icon area at the top-left corner of the kit's dialogs: the application's icon, 64 pixels
// square, 20 pixels from the left and 14 from the top of an 84 by 78 area.

#include <QWidget>

class QKIconCanvas;

class DialogIconContainer final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogIconContainer)
public:
    explicit DialogIconContainer(QWidget* parent = nullptr);

    QKIconCanvas* MacIconCanvas() const { return pCanvas; }

private:
    QKIconCanvas* pCanvas;
};
