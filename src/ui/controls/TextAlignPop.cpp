/*
 * Fills itself with rows the first time it is shown and turns each index change into Change,
 * updating LastValue only after the signal.
 */
#include "ui/controls/TextAlignPop.h"

#include <QSignalBlocker>

TextAlignPop::TextAlignPop(QWidget* parent)
    : QComboBox(parent)
{
    setAccessibleName(QStringLiteral("Alignment"));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        Q_EMIT Change();
        LastValue = qint32(index);
    });
}

void TextAlignPop::setVisible(bool visible)
{
    if (visible && !pOpened) {
        pOpened = true;
        Q_EMIT Open();
        {
            // Filling the rows is no change of the host's; only the selection below is.
            const QSignalBlocker quiet(this);
            addItems({ QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right") });
            if (ShowDefault)
                addItem(QStringLiteral("Default"));
        }
        // The first row added already made index 0 current, so this raises Change only with
        // "Default", moving from 0 to 3.
        setCurrentIndex(ShowDefault ? 3 : 0);
    }
    QComboBox::setVisible(visible);
}

void TextAlignPop::Init(qint32 index) { setCurrentIndex(index); }
