#pragma once

#include <QString>
#include <QStringView>

#include <type_traits>

// A QString from a literal, which QT_NO_CAST_FROM_ASCII keeps from converting by itself. One
// definition for every test, since a test executable compiles its files together.
inline QString S(const char* text) { return QString::fromUtf8(text); }
inline QString Q(const char* text) { return QString::fromUtf8(text); }

// A UTF-16 literal whole (embedded U+0000 included, no byte-order mark handling), or the text up
// to the first U+0000 behind a pointer.
template <typename Text> QString S(const Text& text)
{
    if constexpr (std::is_array_v<Text>) {
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<Text>>, char16_t>);
        return QStringView(text, qsizetype(std::extent_v<Text> - 1)).toString();
    } else {
        return QString::fromUtf16(text);
    }
}
