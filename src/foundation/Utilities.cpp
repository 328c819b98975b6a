#include "foundation/Utilities.h"

#include "foundation/TextHelpers.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace Utilities {

QString BoolToString(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
bool StringToBool(const QString& text) { return text == u"1"; }
qint32 BoolToNum(bool value) { return value ? 1 : 0; }
bool NumToBool(qint32 value) { return value != 0; }

QString ColorToString(Color color)
{
    return QStringLiteral("%1").arg(color.rgb, 6, 16, QLatin1Char('0')).toUpper();
}

Color StringToColor(const QString& text)
{
    // Reads the leading hexadecimal digits, as a "&h" literal would be read; the lowest three
    // bytes are the colour, so an eight-digit form with a leading alpha byte reads the same.
    quint64 value = 0;
    for (const QChar c : text.trimmed()) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            break;
        value = (value << 4) | quint64(digit);
        value &= 0xFFFFFFFFull;
    }
    return Color(quint32(value & 0xFFFFFFu));
}

Color NumToColor(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return Color();
    return Color(quint32(value.toLongLong()));
}

QString FormatAsInteger(qint32 value) { return QString::number(value); }

QString DeQuote(const QString& text)
{
    QString result = text;
    if (result.startsWith(u'"'))
        result.remove(0, 1);
    if (result.endsWith(u'"'))
        result.chop(1);
    return result;
}

QString RemoveSpaces(const QString& before, const QString& after, const QString& text)
{
    const QRegularExpression pattern(QRegularExpression::escape(before) + u"\\s*"
                                         + QRegularExpression::escape(after),
                                     QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid())
        return text;
    QString result = text;
    result.replace(pattern, before + after);
    return result;
}

bool ArrayEquals(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!Text::Equals(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

QString DateSeparatorIn(const QString& shortDate)
{
    for (const QChar c : shortDate) {
        if (!c.isDigit())
            return QString(c);
    }
    return {};
}

QString GetDateSeparator()
{
    return DateSeparatorIn(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

QString GetSymbol(const QString& kind)
{
    const QLocale locale = QLocale::system();
    if (Text::Equals(kind, QStringLiteral("Decimal")))
        return locale.decimalPoint();
    if (Text::Equals(kind, QStringLiteral("Thousand")))
        return locale.groupSeparator();
    if (Text::Equals(kind, QStringLiteral("Double")))
        return locale.currencySymbol();
    if (Text::Equals(kind, QStringLiteral("DateSep"))) {
        if (gDateSeparator.isEmpty())
            gDateSeparator = GetDateSeparator();
        return gDateSeparator;
    }
    if (Text::Equals(kind, QStringLiteral("TimeSep")))
        return DateSeparatorIn(locale.toString(QTime(11, 22), QLocale::ShortFormat));
    return {};
}

QString GetDecimalSym()
{
    if (gDecimalSym.isEmpty())
        gDecimalSym = GetSymbol(QStringLiteral("Decimal"));
    return gDecimalSym;
}

QString GetTimeSym()
{
    if (gTimeSym.isEmpty())
        gTimeSym = GetSymbol(QStringLiteral("TimeSep"));
    return gTimeSym;
}

} // namespace Utilities
