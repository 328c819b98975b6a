#pragma once

// The popup that chooses a text alignment: "Left", "Center", "Right" and, when asked for,
// "Default". Inside a handler of Change, LastValue still holds the index chosen before, so the
// host can tell a real change from a repeated one.

#include <QComboBox>

class TextAlignPop : public QComboBox {
    Q_OBJECT
public:
    explicit TextAlignPop(QWidget* parent = nullptr);

    // Selects the row; no check of its own.
    void Init(qint32 index);
    qint32 ListIndex() const { return qint32(currentIndex()); }

    // The selected index as it stood at the end of the last change.
    qint32 LastValue = 0;
    // Offer "Default" as a fourth row; set it in a handler of Open.
    bool ShowDefault = false;

Q_SIGNALS:
    // Once, when the popup opens, before its rows are added.
    void Open();
    // The selection changed, by the user or from code; LastValue is updated after it.
    void Change();

protected:
    void setVisible(bool visible) override;

private:
    bool pOpened = false;
};
