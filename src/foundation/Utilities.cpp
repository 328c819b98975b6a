#include "foundation/Utilities.h"

#include "foundation/TextHelpers.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace Utilities {

QString BoolToString(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
bool StringToBool(const QString& text) { return text == u"1"; }
qint32 BoolToNum(bool value) { return value ? 1 : 0; }
bool NumToBool(qint32 value) { return value != 0; }

QString ColorToString(Color color) { return QStringLiteral("%1").arg(color.rgb, 6, 16, QLatin1Char('0')).toUpper(); }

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

namespace {

// Where the digits of a number begin: after leading blanks and tabs and one sign.
qsizetype NumberStart(const QString& text, bool& negative)
{
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    return pos;
}

} // namespace

double Val(const QString& text, bool* ok)
{
    if (ok != nullptr)
        *ok = false;
    const auto isDigit = [&text](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };
    bool negative = false;
    qsizetype pos = NumberStart(text, negative);
    QByteArray digits; // integer and fraction digits, without the point
    qsizetype intDigits = 0;
    for (; isDigit(pos); ++pos, ++intDigits)
        digits += char(text[pos].unicode());
    if (pos < text.size() && text[pos] == u'.') {
        for (++pos; isDigit(pos); ++pos)
            digits += char(text[pos].unicode());
    }
    if (digits.isEmpty())
        return 0;
    // The exponent counts only when a digit follows the letter and its sign.
    qint64 exponent = 0;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        qsizetype at = pos + 1;
        bool minus = false;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            minus = text[at++] == u'-';
        for (; isDigit(at); ++at)
            exponent = std::min<qint64>(exponent * 10 + (text[at].unicode() - u'0'), 1'000'000'000);
        if (minus)
            exponent = -exponent;
    }
    if (ok != nullptr)
        *ok = true;

    const QByteArray ascii = digits.left(intDigits) + '.' + digits.mid(intDigits) + 'e' + QByteArray::number(exponent);
    double value = 0;
    const auto result = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow or underflow, told apart by the decimal magnitude 0.d... x 10^magnitude.
        const qsizetype firstNonZero
            = std::find_if(digits.cbegin(), digits.cend(), [](char c) { return c != '0'; }) - digits.cbegin();
        const qint64 magnitude = qint64(intDigits - firstNonZero) + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

qint32 ToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<qint32>::min();
    constexpr double high = std::numeric_limits<qint32>::max();
    return qint32(std::trunc(qBound(low, value, high)));
}

qint32 IntegerVal(const QString& text)
{
    // Whole numbers, the usual case (every RTF control word's argument), without the general
    // reader's text work; anything with a fraction or an exponent goes the general way.
    bool negative = false;
    qsizetype pos = NumberStart(text, negative);
    qint64 value = 0;
    qsizetype digits = 0;
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9' && digits < 18; ++pos, ++digits)
        value = value * 10 + (text[pos].unicode() - u'0');
    const bool more = pos < text.size()
        && ((text[pos] >= u'0' && text[pos] <= u'9') || text[pos] == u'.' || text[pos] == u'e' || text[pos] == u'E');
    if (more)
        return ToInt32(Val(text));
    return qint32(std::clamp<qint64>(
        negative ? -value : value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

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
    // A plain scan: pages pass through here on every build, and a regular expression compiled
    // per call cost more than the rest of the pass.
    QString result;
    qsizetype from = 0;
    qsizetype at = 0;
    const auto next = [&] {
        if (before.isEmpty())
            return at <= text.size() ? at : -1;
        return Text::IndexOf(text, before, at, Qt::CaseInsensitive);
    };
    while ((at = next()) >= 0) {
        qsizetype end = at + before.size();
        while (end < text.size() && text.at(end).isSpace())
            ++end;
        if (!Text::StartsWith(QStringView(text).mid(end), after)) {
            ++at;
            continue;
        }
        // A match that already reads before + after is left where it is: most pages have many
        // and none to change, and then the text is handed back without a copy.
        const QStringView found = QStringView(text).mid(at, end + after.size() - at);
        if (end != at + before.size() || found.left(before.size()) != before || found.mid(before.size()) != after) {
            if (result.isEmpty())
                result.reserve(text.size());
            result += QStringView(text).mid(from, at - from);
            result += before;
            result += after;
            from = end + after.size();
        }
        at = end + after.size();
        if (before.isEmpty() && after.isEmpty())
            break;
    }
    if (from == 0)
        return text;
    result += QStringView(text).mid(from);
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
