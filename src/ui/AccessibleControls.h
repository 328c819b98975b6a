#pragma once

// How a screen reader reads the controls Qt reads by what they hold rather than what they are
// for. Combo boxes keep Qt's own reading: named by their value, which Qt announces as it changes,
// and labelled by the label whose buddy they are; a box that shows no label gets a hidden one
// with its accessible name. A colour well is a push button named for what it colours, and the
// colour grid a colour chooser.

#include "foundation/Color.h"

#include <QString>

class QAccessibleInterface;
class QComboBox;
class QObject;

namespace AccessibleControls {

void Install();
QAccessibleInterface* Factory(const QString& className, QObject* object);

// Gives the box a hidden label of its accessible name unless a label already names it; a box
// without a name or a parent keeps what it has. Install does this for every box as it shows.
void LabelComboBox(QComboBox& box);

// A colour as a reader says it: "black", else its hex code ("#CC0000").
QString ColorReading(Color color);

// Qt announces a box's value when its current row changes or is renamed. An edited box whose
// text is set while the row stays (a size between the rows) is announced when this goes out of
// scope.
class ComboValueWatch final {
public:
    explicit ComboValueWatch(QComboBox& box);
    ~ComboValueWatch();
    ComboValueWatch(const ComboValueWatch&) = delete;
    ComboValueWatch& operator=(const ComboValueWatch&) = delete;

private:
    QComboBox& pBox;
    int pRow;
    QString pText;
};

} // namespace AccessibleControls
