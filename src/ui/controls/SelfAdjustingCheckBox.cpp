#include "ui/controls/SelfAdjustingCheckBox.h"

#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

SelfAdjustingCheckBox::SelfAdjustingCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

SelfAdjustingCheckBox::SelfAdjustingCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
}

void SelfAdjustingCheckBox::SetCaption(const QString& caption)
{
    setText(caption);
    SetWidth();
}

int SelfAdjustingCheckBox::FittedWidth(qreal textWidth, int indicatorWidth, int spacing)
{
    // A part pixel of text still needs a whole one.
    return indicatorWidth + spacing + int(std::ceil(textWidth));
}

void SelfAdjustingCheckBox::SetWidth()
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QString shown = text();
    int fitted = FittedWidth(QFontMetricsF(font()).horizontalAdvance(shown), indicator, spacing);
    // Some styles add a frame for the focus around the text: take what the style asks when it is more.
    if (!shown.isEmpty())
        fitted = std::max(fitted, sizeHint().width());
    setFixedWidth(fitted);
}
