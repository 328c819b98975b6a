#pragma once

// Lets GoogleTest show texts as text in failure messages, the same way in every test file.

#include <QString>
#include <QStringBuilder>

#include <ostream>
#include <string>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace QtPrinting {

template <typename T> T Shown(T value) { return value; }
inline std::string Shown(const QString& text) { return text.toStdString(); }
template <typename A, typename B> std::string Shown(const QStringBuilder<A, B>& text)
{
    return QString(text).toStdString();
}

} // namespace QtPrinting

// Compares values, texts as UTF-8 so that a failure shows them readably.
#define EXPECT_SAME(a, b) EXPECT_EQ(QtPrinting::Shown(a), QtPrinting::Shown(b))
