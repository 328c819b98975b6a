#include "ui/FontFamilies.h"

#include <QFontDatabase>
#include <QRegularExpression>

namespace FontFamilies {

QString PlainName(const QString& family)
{
    static const QRegularExpression kFoundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QString name = family;
    name.remove(kFoundry);
    return name;
}

QStringList Installed()
{
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        names.append(PlainName(family));
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace FontFamilies
