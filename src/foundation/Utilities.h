#pragma once

// Value conversions and text operations of the Utilities module.

#include "foundation/Color.h"
#include "foundation/OrderedDict.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Utilities {

// The operating-system version as a four-digit number (10.4.0 gives 1040); 0 until set.
inline qint32 SysVers = 0;

// Locale symbols, filled on first use; an empty value means "not looked up yet".
inline QString gDecimalSym;
inline QString gDateSeparator;
inline QString gTimeSym;

QString BoolToString(bool value);
bool StringToBool(const QString& text);
qint32 BoolToNum(bool value);
bool NumToBool(qint32 value);

QString ColorToString(Color color);
Color StringToColor(const QString& text);
Color NumToColor(const QVariant& value);

QString FormatAsInteger(qint32 value);

// The number written at the start of a text: blanks and tabs skipped, an optional sign, decimal
// digits with an optional fraction, and an exponent when digits follow it. 0 (and ok false) when
// the text does not begin with a number; a value beyond a double's range gives an infinity.
double Val(const QString& text, bool* ok = nullptr);
// Val of the text as a whole number: the fraction dropped toward zero, held to the 32-bit range.
qint32 IntegerVal(const QString& text);
// A double as a whole number: the fraction dropped toward zero, held to the 32-bit range, NaN 0.
qint32 ToInt32(double value);

QString DeQuote(const QString& text);

// Closes up white space between before and after (both taken literally, matched ignoring case).
QString RemoveSpaces(const QString& before, const QString& after, const QString& text);

bool ArrayEquals(const QStringList& a, const QStringList& b);

template <typename K, typename V, typename R> QStringList DictionaryValues(const OrderedDict<K, V, R>* dict)
{
    QStringList values;
    if (dict == nullptr)
        return values;
    for (const auto& entry : *dict)
        values.append(QVariant::fromValue(entry.second).toString());
    return values;
}

QString GetSymbol(const QString& kind);
QString GetDecimalSym();
QString GetTimeSym();
QString GetDateSeparator();
// The first character of a formatted date that does not read as a number; empty when none.
QString DateSeparatorIn(const QString& shortDate);

} // namespace Utilities
