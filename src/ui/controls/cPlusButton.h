#pragma once

// The "+" button of a list: it fixes its caption and font when it opens; its size and click
// are the host's.

#include <QToolButton>

class cPlusButton : public QToolButton {
    Q_OBJECT
public:
    explicit cPlusButton(QWidget* parent = nullptr);

protected:
    void setVisible(bool visible) override;

private:
    bool pOpened = false;
};
