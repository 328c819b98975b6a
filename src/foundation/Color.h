#pragma once

#include <QtGlobal>

// A 24-bit colour held as 0xRRGGBB. The headless layers cannot use QColor (Qt Gui);
// windows convert with QColor(Color::rgb).
struct Color {
    quint32 rgb = 0;

    constexpr Color() = default;
    constexpr explicit Color(quint32 value)
        : rgb(value & 0xFFFFFFu)
    {
    }
    static constexpr Color FromRGB(int red, int green, int blue)
    {
        return Color((quint32(red & 0xFF) << 16) | (quint32(green & 0xFF) << 8) | quint32(blue & 0xFF));
    }

    constexpr int Red() const { return int((rgb >> 16) & 0xFF); }
    constexpr int Green() const { return int((rgb >> 8) & 0xFF); }
    constexpr int Blue() const { return int(rgb & 0xFF); }

    friend constexpr bool operator==(Color a, Color b) { return a.rgb == b.rgb; }
};
