/*
 * Runs tables of operands through the division and power helpers and compares each quotient with
 * the exact expected value. Every division row also checks the error channel: a quotient that
 * cannot be formed must give the caller's default and one report, and a normal one must stay
 * silent. A recorder object built inside the loop gathers those reports, so each count belongs to
 * a single row.
 */
#include "core/util/UtilMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "core/errors/ErrorCapture.h"

using namespace Tarvo::Lib;

namespace {

// Collects what reaches the game's error channel while it lives.
class Reports {
public:
    std::vector<std::string> lines;

private:
    // Declared after lines, so it is destroyed first and its callback, which holds this, cannot
    // write into a dead vector.
    Tarvo::Lib::testing::ErrorCapture capture_{[this](const std::string& text) { lines.push_back(text); }};
};

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

TEST(UtilMath, IntDivisionTruncatesAndFallsBackWithAReport) {
    struct Case {
        int baseval, div, defaultval, expected;
        const char* report; // nullptr: no report
    };
    const Case cases[] = {
        {7, 2, 0, 3, nullptr},
        {-7, 2, 0, -3, nullptr},
        {7, -1, 0, -7, nullptr},
        {INT_MAX, -1, 0, -INT_MAX, nullptr},
        {INT_MIN, 1, 0, INT_MIN, nullptr},
        {INT_MIN, 2, 0, INT_MIN / 2, nullptr},
        {5, 0, -1, -1, "divide by zero, "},
        {0, 0, 9, 9, "divide by zero, "},
        {INT_MIN, -1, 42, 42, "divide overflow, "}, // -INT_MIN does not fit an int
    };
    for (const auto& c : cases) {
        Reports reports;
        EXPECT_EQ(UtilMath::Divide(c.baseval, c.div, c.defaultval), c.expected) << c.baseval << "/" << c.div;
        if (c.report) {
            // ASSERT leaves the test here when the count is wrong, so lines[0] below is not read
            // from an empty vector.
            ASSERT_EQ(reports.lines.size(), 1u) << c.baseval << "/" << c.div;
            EXPECT_TRUE(StartsWith(reports.lines[0], c.report)) << reports.lines[0];
            EXPECT_GT(reports.lines[0].size(), std::string(c.report).size()) << "the call stack follows";
        } else {
            EXPECT_TRUE(reports.lines.empty());
        }
    }
}

TEST(UtilMath, LongDivisionKeepsMoneyWhole) {
    struct Case {
        std::int64_t baseval;
        int div;
        std::int64_t defaultval, expected;
        bool reported;
    };
    // The values lie beyond 32 bits, so narrowing to int would show. 5000000001 / 2 is
    // 2500000000.5 and is cut toward zero, for both signs.
    const Case cases[] = {
        {5000000001LL, 2, 0, 2500000000LL, false},
        {-5000000001LL, 2, 0, -2500000000LL, false},
        {5000000000LL, -1, 0, -5000000000LL, false},
        {5000000000LL, 0, -1, -1, true},
        {INT64_MIN, -1, 7, 7, true},
    };
    for (const auto& c : cases) {
        Reports reports;
        EXPECT_EQ(UtilMath::Divide(c.baseval, c.div, c.defaultval), c.expected) << c.baseval << "/" << c.div;
        EXPECT_EQ(reports.lines.size(), c.reported ? 1u : 0u);
    }
}

TEST(UtilMath, FloatDivisionByEitherZeroFallsBack) {
    struct Case {
        float baseval, div, defaultval, expected;
        bool reported;
    };
    // -0.0f compares equal to 0.0f, so both take the fallback. The other quotients are exact in
    // binary, which permits EXPECT_EQ.
    const Case cases[] = {
        {1.0f, 4.0f, 0.0f, 0.25f, false},
        {1.0f, 0.0f, 0.0f, 0.0f, true},
        {1.0f, -0.0f, 3.5f, 3.5f, true},
        {-9.0f, 3.0f, 0.0f, -3.0f, false},
    };
    for (const auto& c : cases) {
        Reports reports;
        EXPECT_EQ(UtilMath::Divide(c.baseval, c.div, c.defaultval), c.expected) << c.baseval << "/" << c.div;
        EXPECT_EQ(reports.lines.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_TRUE(StartsWith(reports.lines[0], "divide by zero, "));
        }
    }
}

TEST(LibMath, UnsignedPowerWrapsModulo2To64) {
    struct Case {
        std::uint64_t base;
        int exp;
        std::uint64_t expected;
    };
    // 3^40 still fits below 2^64, while 2^64 itself wraps to 0. A negative exponent gives the
    // reciprocal cut to a whole number: 1/10 becomes 0, 1/1 stays 1.
    const Case cases[] = {
        {10, 3, 1000}, {2, 64, 0}, {3, 4, 81},          {0, 0, 1},
        {7, 0, 1},     {7, 1, 7},  {2, 63, 1ULL << 63}, {3, 40, 12157665459056928801ULL},
        {10, -1, 0},   {1, -5, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(LibMath::Pow(c.base, c.exp), c.expected) << c.base << "^" << c.exp;
}
