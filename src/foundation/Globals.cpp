/*
 * Formats colours and numbers as text, checks colours for clashes and finds tags. The two checks
 * report a clash through the prompts they are given and return false; dropping the colour is left
 * to the caller.
 */
#include "foundation/Globals.h"

#include "foundation/UserPrompts.h"

namespace Globals {

QString Enquote(const QString& text) { return u'"' + text + u'"'; }

// "A" becomes "0A" and an empty text "00"; longer texts stay whole.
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
        // A part of 150 is 0x96: the shift gives 9, the mask 6.
        text[1 + 2 * i] = QChar(kDigits[parts[i] >> 4]);
        text[2 + 2 * i] = QChar(kDigits[parts[i] & 0xF]);
    }
    return text;
}

bool CheckAgainstLinkColor(Color color, UserPrompts& prompts)
{
    if (!(color == LinkColor()))
        return true;
    prompts.myAlert(
        QStringLiteral("Your color choice cannot be implemented because it is the same as your link color."), true);
    return false;
}

bool CheckLinkColorEdit(Color color, const QList<Color>& palette, UserPrompts& prompts)
{
    // Entry 0 is black, the plain text colour, and is never compared.
    for (qsizetype index = 1; index < palette.size() && index <= 15; ++index) {
        if (palette[index] == color) {
            prompts.myAlert(
                QStringLiteral("The color you picked for your link color matches one of your pre-defined colors."),
                true);
            return false;
        }
    }
    return true;
}

// Negative values show their 32-bit pattern: -1 gives 0xFFFFFFFF.
QString WinHex(qint32 value) { return QStringLiteral("0x") + QString::number(quint32(value), 16).toUpper(); }

void BuildTagArray(const QString& text, const QString& tag, QList<int>& positions)
{
    if (tag.isEmpty())
        return;
    qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
    while (at >= 0) {
        positions.append(int(at) + 1);
        // Moves on by one character, not by the tag's length, so "aa" in "aaa" gives 1 and 2.
        at = text.indexOf(tag, at + 1, Qt::CaseInsensitive);
    }
}

} // namespace Globals
