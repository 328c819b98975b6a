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
    // Written for every coloured run of a build: digits directly, no intermediate strings.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const int parts[] = { color.Red(), color.Green(), color.Blue() };
    QString text(7, u'#');
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = QChar(kDigits[parts[i] >> 4]);
        text[2 + 2 * i] = QChar(kDigits[parts[i] & 0xF]);
    }
    return text;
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
