#pragma once

// The splash window: the product picture, the version and the copyright, shown while the
// application starts; gone after two seconds or a click.

#include <QWidget>

class QLabel;

class SplashWin final : public QWidget {
    Q_OBJECT
public:
    explicit SplashWin(QWidget* parent = nullptr);

    // The copyright line for a year, and the rights line under it.
    static QString CopyrightText(int year);

    QLabel* vst = nullptr;
    QLabel* st = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
