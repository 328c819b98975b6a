#pragma once

// The vocabulary of the CSS definition editor: the property names by category for its category
// menu, the values its value menu offers for each property (keywords, colours, font names, and
// number templates in which "X" stands for the number the writer types), and the normaliser of a
// typed value.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace CSSCatalogue {

// Category name to its property names, comma-separated, in the order the menu lists them.
using AttributesTable = QList<QPair<QString, QString>>;

AttributesTable BuildAttributes();

// The value list of a property, comma-separated; empty when the property has no value menu.
// The name is taken as typed: untrimmed, any case.
QString GetValues(const QString& property);

// The 216 web colours, RRGGBB without "#", red changing slowest.
const QStringList& Colors();

// A typed value as it is kept: empty for blanks only; a number and a unit with blanks between
// them ("12 px") joined; anything else unchanged.
QString CheckValueEntry(const QString& value);

} // namespace CSSCatalogue
