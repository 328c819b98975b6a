#include "SeededRandom.h"

#include <gtest/gtest.h>

// The standard fixes mt19937's output: its 10000th value from the default seed is 4123659995.
TEST(SeededRandom, EngineIsTheStandardOne)
{
    std::mt19937 engine;
    engine.discard(9999);
    EXPECT_EQ(engine(), 4123659995u);
}

TEST(SeededRandom, RangesAreInclusiveAndStayInside)
{
    SeededRandom rng(42);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        const int value = rng.Range(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LE(value, 3);
        sawLow = sawLow || value == -3;
        sawHigh = sawHigh || value == 3;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);
}

// Pinned draws: a book's content must not change with the compiler or its library, which the
// standard distributions would allow.
TEST(SeededRandom, SameSeedSameDrawsOnEverySystem)
{
    SeededRandom a(7);
    SeededRandom b(7);
    QList<int> drawn;
    for (int i = 0; i < 6; ++i) {
        const int value = a.Range(0, 999);
        EXPECT_EQ(value, b.Range(0, 999));
        drawn.append(value);
    }
    std::mt19937 engine(7);
    QList<int> expected;
    for (int i = 0; i < 6; ++i)
        expected.append(int(engine() % 1000u)); // 1000 draws never hit the rejection limit here
    EXPECT_EQ(drawn, expected);
}
