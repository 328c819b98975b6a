/*
 * Puts a missing size before the first larger row, or at the end when none is larger.
 */
#include "windows/settings/SizeRows.h"

#include "foundation/Utilities.h"

#include <QStringList>

namespace SizeRows {

QString ListWith(qint32 size, const QString& list)
{
    QStringList rows = list.split(u',');
    if (size <= 0)
        return list;
    // Size 11 in "9,10,12,14" gives at = 2 and "9,10,11,12,14".
    int at = rows.size();
    for (int row = 0; row < rows.size(); ++row) {
        const double value = Utilities::Val(rows.at(row));
        if (value == double(size))
            return list;
        if (value > double(size) && at == rows.size())
            at = row;
    }
    rows.insert(at, QString::number(size));
    return rows.join(u',');
}

} // namespace SizeRows
