#pragma once

// The generator's only source of chance. std::mt19937's output is fixed by the standard, but the
// standard distributions are not, so ranges are drawn here by rejection: the same seed gives
// the same book with every compiler and library.

#include <QList>
#include <QtGlobal>

#include <cstdint>
#include <random>

class SeededRandom {
public:
    explicit SeededRandom(quint32 seed)
        : pEngine(seed)
    {
    }

    // A whole number from low to high, both included; low when high is not above it.
    int Range(int low, int high)
    {
        if (high <= low)
            return low;
        const std::uint32_t span = std::uint32_t(high - low) + 1u;
        // The largest multiple of span that fits: draws above it would favour small values.
        const std::uint32_t limit = std::uint32_t((std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span));
        std::uint32_t draw = 0;
        do {
            draw = std::uint32_t(pEngine());
        } while (limit != 0 && draw >= limit);
        return low + int(draw % span);
    }

    // True in percent cases out of 100.
    bool Chance(int percent) { return Range(0, 99) < percent; }

    template <typename T> const T& Pick(const QList<T>& items) { return items.at(Range(0, int(items.size()) - 1)); }

private:
    std::mt19937 pEngine;
};
