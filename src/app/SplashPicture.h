#pragma once

// The product picture behind the splash window and the about box.

#include <QWidget>

class SplashPicture final : public QWidget {
    Q_OBJECT
public:
    explicit SplashPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
