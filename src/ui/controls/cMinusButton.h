#pragma once

// The "-" button of a list: it fixes its caption and font when it opens; its size and click
// are the host's.

#include <QToolButton>

class cMinusButton : public QToolButton {
    Q_OBJECT
public:
    explicit cMinusButton(QWidget* parent = nullptr);

protected:
    void setVisible(bool visible) override;

private:
    bool pOpened = false;
};
