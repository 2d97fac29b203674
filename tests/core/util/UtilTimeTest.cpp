#include "core/util/UtilTime.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/base/Log.h"

using namespace Tarvo::Lib;
using engine::Clock;

namespace {

// Every test fixes the clock and the zone; the test fixture puts both back afterwards.
class UtilTimeTest : public ::testing::Test {
protected:
    // Fixes the clock so that the local reading is the given one in a zone `offsetMin` from UTC.
    static void SetLocal(int offsetMin, int y, int mo, int d, int h, int mi, int s) {
        Clock::SetLocalOffsetMinutes(offsetMin);
        engine::DateTime local;
        local.year = y, local.month = mo, local.day = d, local.hour = h, local.minute = mi, local.second = s;
        Clock::SetUtcMs(Clock::ToUnixMs(local, 0) - static_cast<std::int64_t>(offsetMin) * 60000);
    }
};

} // namespace

TEST_F(UtilTimeTest, LocalStampsAtTheEdgesOfTheDayInTwoZones) {
    struct Case {
        int offset;
        int y, mo, d, h, mi, s;
        std::int64_t day, hour, minute, timeVer, dayNext;
    };
    const Case cases[] = {
        // Seoul (+9) and Los Angeles (-8): the local calendar decides, not the UTC one.
        {540, 2021, 9, 16, 0, 0, 0, 20210916, 2021091600, 202109160000, 2021091600000, 20210917},
        {540, 2021, 9, 16, 23, 59, 59, 20210916, 2021091623, 202109162359, 2021091686399, 20210917},
        {540, 2021, 12, 31, 23, 59, 59, 20211231, 2021123123, 202112312359, 2021123186399, 20220101},
        {-480, 2021, 12, 31, 23, 59, 59, 20211231, 2021123123, 202112312359, 2021123186399, 20220101},
        {-480, 2022, 1, 1, 0, 0, 0, 20220101, 2022010100, 202201010000, 2022010100000, 20220102},
        {-480, 2021, 1, 31, 12, 0, 0, 20210131, 2021013112, 202101311200, 2021013143200, 20210201},
        {540, 2024, 2, 28, 23, 59, 59, 20240228, 2024022823, 202402282359, 2024022886399, 20240229},
    };
    for (const auto& c : cases) {
        SetLocal(c.offset, c.y, c.mo, c.d, c.h, c.mi, c.s);
        SCOPED_TRACE(c.timeVer);
        EXPECT_EQ(UtilTime::DayLocal(0), c.day);
        EXPECT_EQ(UtilTime::DayLocal(1), c.dayNext);
        EXPECT_EQ(UtilTime::Hour(), c.hour);
        EXPECT_EQ(UtilTime::Minute(), c.minute);
        EXPECT_EQ(UtilTime::TimeVer(), c.timeVer);
    }
}

TEST_F(UtilTimeTest, UtcAndLocalDaysDifferAcrossTheYearEnd) {
    // 2021-12-31 23:59:59 in Los Angeles is already 2022-01-01 07:59:59 UTC.
    SetLocal(-480, 2021, 12, 31, 23, 59, 59);
    EXPECT_EQ(UtilTime::DayUtc(0), 20220101);
    EXPECT_EQ(UtilTime::DayLocal(0), 20211231);
    EXPECT_EQ(UtilTime::BuyStamp(), 1010759);
    EXPECT_EQ(UtilTime::UnixTiLocal() - UtilTime::UnixTick(), -8 * 3600);
    // In Seoul the same local reading is 14:59:59 UTC the same day.
    SetLocal(540, 2021, 12, 31, 23, 59, 59);
    EXPECT_EQ(UtilTime::DayUtc(0), 20211231);
    EXPECT_EQ(UtilTime::BuyStamp(), 12311459);
    EXPECT_EQ(UtilTime::DayUtc(-365), 20201231);
}

TEST_F(UtilTimeTest, UnixSecondsOfTheThreeClocks) {
    Clock::SetLocalOffsetMinutes(120);
    Clock::SetUtcMs(1631800800'999); // 2021-09-16 14:00:00.999 UTC: the fraction is dropped
    EXPECT_EQ(UtilTime::UnixTick(), 1631800800);
    EXPECT_EQ(UtilTime::Uniq(), "1631800800");
    EXPECT_EQ(UtilTime::UnixTiKr() - UtilTime::UnixTick(), 32400);
    EXPECT_EQ(UtilTime::UnixTiLocal(), 1631800800 + 7200);
    EXPECT_EQ(UtilTime::NowKR().hour, 23);
}

TEST_F(UtilTimeTest, DateTimeConversions) {
    EXPECT_EQ(UtilTime::DateTimeToUnixTick(UtilTime::unixYear0), 0);
    const auto d = UtilTime::UnixTickToDateTime(1631800800);
    EXPECT_EQ(d.YyyyMmDd(), 20210916);
    EXPECT_EQ(d.hour, 14);
    EXPECT_EQ(UtilTime::DateTimeToUnixTick(d), 1631800800);
    EXPECT_EQ(UtilTime::DateTimeToUnixTick(UtilTime::UnixTickToDateTime(-1)), -1);
    EXPECT_EQ(UtilTime::UnixTickToDateTimeTick(0), 621355968000000000);
    const auto first = UtilTime::DayToDateTime(0);
    EXPECT_EQ(first.year, 1);
    EXPECT_EQ(first.weekday, 1);                          // 0001-01-01 was a Monday
    EXPECT_EQ(UtilTime::DayToDateTime(20210229).year, 1); // not a date
    EXPECT_EQ(UtilTime::DayToDateTime(20240229).YyyyMmDd(), 20240229);
}

TEST_F(UtilTimeTest, KstToUtcStamps) {
    struct Case {
        std::int64_t kst, utc;
    };
    const Case minutes[] = {
        {202109161405, 202109160505}, {202101010830, 202012312330}, {202103010000, 202102281500},
        {202104010859, 202103312359}, {202402290830, 202402282330}, {202109160900, 202109160000},
    };
    for (const auto& c : minutes) EXPECT_EQ(UtilTime::KRToUtcMin(c.kst), c.utc) << c.kst;
    const Case hours[] = {{2021091614, 2021091605}, {2021010108, 2020123123}, {2021030100, 2021022815}};
    for (const auto& c : hours) EXPECT_EQ(UtilTime::KRToUtcHour(c.kst), c.utc) << c.kst;
}

TEST_F(UtilTimeTest, KstStampThatIsNotADateIsLoggedAndReturned) {
    for (std::int64_t bad : {202113161405LL, 202102301405LL, 202109162405LL, 20210916LL, -1LL}) {
        engine::LogCapture capture;
        EXPECT_EQ(UtilTime::KRToUtcMin(bad), bad);
        EXPECT_TRUE(capture.Contains("wrong kr to utc time format " + std::to_string(bad)));
    }
    engine::LogCapture capture;
    EXPECT_EQ(UtilTime::KRToUtcHour(2021131614), 2021131614);
    EXPECT_TRUE(capture.Contains("wrong kr to utc time format 2021131614"));
}

TEST_F(UtilTimeTest, KstMinuteStampIsTheInstantNineHoursEarlierInUtc) {
    // 2026-12-28 09:05 KST is 00:05 UTC; 08:30 KST falls on the UTC day before.
    EXPECT_EQ(UtilTime::KRMinuteToUnixMs(202612280905LL), engine::Clock::ToUnixMs({2026, 12, 28, 0, 5}, 0));
    EXPECT_EQ(UtilTime::KRMinuteToUnixMs(202601010830LL), engine::Clock::ToUnixMs({2025, 12, 31, 23, 30}, 0));
    engine::LogCapture capture;
    EXPECT_EQ(UtilTime::KRMinuteToUnixMs(202612321405LL), std::nullopt);
    EXPECT_TRUE(capture.Contains("wrong kr time format 202612321405"));
}

TEST_F(UtilTimeTest, DayDiff) {
    struct Case {
        std::int64_t current, old;
        int days;
    };
    const Case cases[] = {
        {20210301, 20210228, 1}, {20200301, 20200228, 2}, {20210228, 20210301, 0},
        {20210301, 20210301, 0}, {20220101, 20211231, 1}, {20220101, 20210101, 365},
    };
    for (const auto& c : cases) EXPECT_EQ(UtilTime::DayDiff(c.current, c.old), c.days) << c.current << " " << c.old;
    EXPECT_GT(UtilTime::DayDiff(20210916, 0), 700000); // never played: long ago
}

TEST_F(UtilTimeTest, OptIsFourDigitsAndFollowsTheMinute) {
    Clock::SetUtcMs(1000000000'000); // unix minute 16666666
    for (const std::string source : {"a", "guest-1234", "0123456789abcdef0123456789abcdef", "1631800800"}) {
        const auto code = UtilTime::Opt(source);
        ASSERT_EQ(code.size(), 4u) << source;
        for (char ch : code) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch))) << source;
        EXPECT_EQ(UtilTime::Opt(source), code); // the same within the minute
    }
    Clock::SetUtcMs(60'000); // unix minute 1: the only digit is kept with its leading zeros
    EXPECT_EQ(UtilTime::Opt("abc"), "1111");
    Clock::SetUtcMs(600'000);                 // minute 10: digits "1" and "0"
    EXPECT_EQ(UtilTime::Opt("aaaa"), "0000"); // 'a' = 97 chooses position 1
    EXPECT_EQ(UtilTime::Opt("bbbb"), "1111");
    EXPECT_EQ(UtilTime::Opt("abab"), "0101");
}

TEST_F(UtilTimeTest, InitCultureLogsTheLanguage) {
    engine::LogCapture capture;
    UtilTime::InitCulture();
    EXPECT_TRUE(capture.Contains("[CurrentCulture.strTwoLetterISOLanguage] "));
}

TEST_F(UtilTimeTest, SystemZoneWithDaylightSavingGivesWallClockStamps) {
    // The system's own zone rules, not a fixed offset: New York, on the day clocks went forward and at
    // the year end. The test fixture puts the previous TZ back so other tests see the machine's zone.
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    Clock::UseSystemTimeZone();
    struct Case {
        int y, mo, d, h, mi, s; // UTC
        std::int64_t day, timeVer, dayNext;
    };
    const Case cases[] = {
        {2021, 3, 15, 3, 59, 59, 20210314, 2021031486399, 20210315}, // 23:59:59 EDT
        {2021, 3, 14, 6, 59, 59, 20210314, 2021031407199, 20210315}, // 01:59:59 EST, just before the change
        {2022, 1, 1, 4, 59, 59, 20211231, 2021123186399, 20220101},  // 23:59:59 EST
        {2022, 1, 1, 5, 0, 0, 20220101, 2022010100000, 20220102},
    };
    for (const auto& c : cases) {
        Clock::SetUtc(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(UtilTime::DayLocal(0), c.day) << c.timeVer;
        EXPECT_EQ(UtilTime::TimeVer(), c.timeVer);
        EXPECT_EQ(UtilTime::DayLocal(1), c.dayNext) << c.timeVer;
    }
}
