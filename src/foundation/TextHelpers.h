#pragma once

// The shared text helpers. Positions are 1-based character (UTF-16 unit) positions and 0 means
// "not found". Everything compares ignoring letter case unless its name ends in Exact.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Text {

// 0-based index of find in text at or after from, -1 when absent: the same answer as
// QStringView::indexOf, found without folding every character of text through Unicode's tables
// when find is ASCII (it almost always is).
qsizetype IndexOf(QStringView text, QStringView find, qsizetype from, Qt::CaseSensitivity cs);
// Whether a and b are equal ignoring letter case, as QString::compare with Qt::CaseInsensitive.
bool Equals(QStringView a, QStringView b);

// Position of the first occurrence of find in text at or after start; 0 when there is none.
// An empty find is found at start (when start lies within text + 1).
int InStr(const QString& text, const QString& find);
int InStr(int start, const QString& text, const QString& find);
int InStrExact(const QString& text, const QString& find);
int InStrExact(int start, const QString& text, const QString& find);
// Position of the last occurrence of find in text; 0 when there is none.
int InStrRev(const QString& text, const QString& find);

inline bool Equals(const QString& a, const QString& b) { return Equals(QStringView(a), QStringView(b)); }
// Negative, zero or positive as a sorts before, with or after b ignoring letter case.
int Compare(const QString& a, const QString& b);
bool StartsWith(QStringView text, QStringView prefix);
bool EndsWith(QStringView text, QStringView suffix);
bool Contains(QStringView text, QStringView find);
bool ContainsExact(QStringView text, QStringView find);

// Replacements find ignoring case and insert the replacement as spelled.
QString ReplaceFirst(const QString& text, const QString& find, const QString& replacement);
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);

// Characters from the 1-based start; a start below 1 counts as 1.
QString Mid(const QString& text, int start);
QString Mid(const QString& text, int start, int length);
QString Left(const QString& text, int count);
QString Right(const QString& text, int count);

// Fields separated by a separator, counted from 1; the separator is matched ignoring case.
int CountFields(const QString& text, const QString& separator);
QString NthField(const QString& text, const QString& separator, int field);

} // namespace Text
