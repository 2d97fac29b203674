#include "engine/base/Clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct CivilCase {
    std::int64_t unixMs;
    int offsetMinutes;
    DateTime expected;
};

TEST(Clock, CivilConversionTable) {
    const CivilCase cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0, 4, 1, 0}},
        {-1, 0, {1969, 12, 31, 23, 59, 59, 999, 3, 365, 0}},
        // 2024-12-31 23:59:59.500 UTC, a leap year's last day
        {1735689599500, 0, {2024, 12, 31, 23, 59, 59, 500, 2, 366, 0}},
        // the same instant in KST is already the new year
        {1735689599500, 540, {2025, 1, 1, 8, 59, 59, 500, 3, 1, 540}},
        // and five hours behind UTC it is still the evening before
        {1735689599500, -300, {2024, 12, 31, 18, 59, 59, 500, 2, 366, -300}},
        {951782400000, 0, {2000, 2, 29, 0, 0, 0, 0, 2, 60, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unixMs);
        const DateTime d = Clock::ToDateTime(c.unixMs, c.offsetMinutes);
        EXPECT_EQ(d, c.expected);
        EXPECT_EQ(Clock::ToUnixMs(d, c.offsetMinutes), c.unixMs);
    }
}

TEST(Clock, FixedClockMovesOnlyByAdvance) {
    Clock::SetUtc(2026, 12, 31, 23, 59, 59);
    const auto start = Clock::UtcNowMs();
    Clock::Advance(0.75);
    EXPECT_EQ(Clock::UtcNowMs(), start + 750);
    for (int i = 0; i < 60; ++i) Clock::Advance(1.0 / 60.0);
    EXPECT_EQ(Clock::UtcNowMs(), start + 1750);
    EXPECT_EQ(Clock::UtcNow().year, 2027);
    Clock::SetLocalOffsetMinutes(-600);
    EXPECT_EQ(Clock::LocalNow().YyyyMmDd(), 20261231);
    Clock::UseSystemTimeZone();
    Clock::UseSystemClock();
    EXPECT_FALSE(Clock::IsFixed());
}

} // namespace
} // namespace engine
