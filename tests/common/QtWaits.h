#pragma once

// Qt Test's checking macros report through Qt Test's own log and then return, which a GoogleTest
// test never sees: a wait that times out would pass. Every test source gets this header first (a
// forced include), so the same macros fail the running GoogleTest test instead, with the
// expression and, for a comparison, both values. Like Qt Test's, they return from the function.

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace QtWaits {

constexpr int DefaultTimeoutMs = 5000;

template <typename T> std::string Text(const T& value)
{
    const std::unique_ptr<char[]> text(QTest::toString(value));
    return text ? std::string(text.get()) : std::string("(a value with no text form)");
}

inline std::string VerifyMessage(const char* expr, int timeoutMs)
{
    std::ostringstream out;
    if (timeoutMs > 0)
        out << "Still false after waiting " << timeoutMs << " ms: " << expr;
    else
        out << "False: " << expr;
    return out.str();
}

template <typename A, typename E>
std::string CompareMessage(const char* expr, const char* expected, const A& actual, const E& wanted, int timeoutMs)
{
    std::ostringstream out;
    if (timeoutMs > 0)
        out << "Still unequal after waiting " << timeoutMs << " ms: ";
    else
        out << "Unequal: ";
    out << expr << " == " << expected << "\n  " << expr << " is " << Text(actual) << "\n  " << expected << " is "
        << Text(wanted);
    return out.str();
}

} // namespace QtWaits

#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT

// The condition is checked once more after the wait, as Qt Test does, so a value that arrives on
// the last event loop turn still counts.
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout)                                                              \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, (timeout)) && !static_cast<bool>(expr))        \
            GTEST_FAIL() << QtWaits::VerifyMessage(#expr, (timeout)) << "\n  " << (message);                           \
    } while (false)

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                        \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&]() { return static_cast<bool>(expr); }, (timeout)) && !static_cast<bool>(expr))        \
            GTEST_FAIL() << QtWaits::VerifyMessage(#expr, (timeout));                                                  \
    } while (false)

#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                             \
    do {                                                                                                               \
        static_cast<void>(QTest::qWaitFor([&]() { return static_cast<bool>((expr) == (expected)); }, (timeout)));      \
        const auto& qtWaitsActual = (expr);                                                                            \
        const auto& qtWaitsExpected = (expected);                                                                      \
        if (!static_cast<bool>(qtWaitsActual == qtWaitsExpected))                                                      \
            GTEST_FAIL() << QtWaits::CompareMessage(#expr, #expected, qtWaitsActual, qtWaitsExpected, (timeout));      \
    } while (false)

#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, QtWaits::DefaultTimeoutMs)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, QtWaits::DefaultTimeoutMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, QtWaits::DefaultTimeoutMs)

// The plain checks wait for nothing.
#define QVERIFY2(expr, message)                                                                                        \
    do {                                                                                                               \
        if (!static_cast<bool>(expr))                                                                                  \
            GTEST_FAIL() << QtWaits::VerifyMessage(#expr, 0) << "\n  " << (message);                                   \
    } while (false)

#define QVERIFY(expr) QVERIFY2(expr, "")

#define QCOMPARE(expr, expected)                                                                                       \
    do {                                                                                                               \
        const auto& qtWaitsActual = (expr);                                                                            \
        const auto& qtWaitsExpected = (expected);                                                                      \
        if (!static_cast<bool>(qtWaitsActual == qtWaitsExpected))                                                      \
            GTEST_FAIL() << QtWaits::CompareMessage(#expr, #expected, qtWaitsActual, qtWaitsExpected, 0);              \
    } while (false)
