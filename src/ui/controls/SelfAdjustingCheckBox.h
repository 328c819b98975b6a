#pragma once

// A check box whose width follows its caption when the caption is set through SetCaption: as
// wide as the box, the space after it and the text in the box's own font, so that the text is
// never cut. Setting the text directly changes no width.

#include <QCheckBox>

class SelfAdjustingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit SelfAdjustingCheckBox(QWidget* parent = nullptr);
    explicit SelfAdjustingCheckBox(const QString& caption, QWidget* parent = nullptr);

    // Sets the caption, then fits the width to it; left, top and height stay.
    virtual void SetCaption(const QString& caption);

    // The width for a caption measured at textWidth pixels, with the style's indicator and the
    // space between it and the text.
    static int FittedWidth(qreal textWidth, int indicatorWidth, int spacing);

private:
    void SetWidth();
};
