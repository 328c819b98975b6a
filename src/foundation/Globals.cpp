#include "foundation/Globals.h"

namespace Globals {

QString Enquote(const QString& text) { return u'"' + text + u'"'; }

QString hexPad(const QString& text)
{
    QString result = text;
    while (result.size() < 2)
        result.prepend(u'0');
    return result;
}

QString ColorToHexString(Color color)
{
    return u'#' + hexPad(QString::number(color.Red(), 16).toUpper()) + hexPad(QString::number(color.Green(), 16).toUpper())
        + hexPad(QString::number(color.Blue(), 16).toUpper());
}

QString WinHex(qint32 value) { return QStringLiteral("0x") + QString::number(quint32(value), 16).toUpper(); }

void BuildTagArray(const QString& text, const QString& tag, QList<int>& positions)
{
    if (tag.isEmpty())
        return;
    qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        positions.append(int(at) + 1);
        at = text.indexOf(tag, at + 1, Qt::CaseInsensitive);
    }
}

} // namespace Globals
