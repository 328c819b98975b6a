#include "ui/FontFamilies.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace FontFamilies {

QString PlainName(const QString& family)
{
    // Matches a bracketed part at the end alone: "Courier [Xyz]" becomes "Courier".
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
    // Families that differed just by foundry are equal by now.
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

void InstallSubstitutions()
{
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const char* stored : { "System", "SmallSystem", "Lucida Grande" }) {
        const QString name = QString::fromLatin1(stored);
        // An installed font of that name draws itself.
        if (!QFontDatabase::hasFamily(name))
            QFont::insertSubstitutions(name, { general });
    }
}

QFont SmallSystem()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // 10 points become 8, and 7 become 6; a font sized in pixels reports -1 and also gets 6.
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 2));
    return font;
}

} // namespace FontFamilies
