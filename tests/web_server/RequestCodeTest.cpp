#include "web_server/RequestCode.h"

#include <gtest/gtest.h>

#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"

namespace webserver {
namespace {

// The server's check and the game's code are one rule: at any time, for any text, the game's code passes.
TEST(RequestCode, IsTheGamesCodeOfTheMinute) {
    const std::vector<std::string> sources = {"a", "0123456789abcdef0123456789abcdef", "1700000000", "dev-é",
                                              std::string(1, '\xff')};
    for (const std::int64_t ms : {0LL, 59'999LL, 1'700'000'000'000LL, 1'700'000'059'999LL, 4'102'444'800'000LL}) {
        engine::Clock::SetUtcMs(ms);
        for (const auto& s : sources) {
            const std::string code = Tarvo::Lib::UtilTime::Opt(s);
            EXPECT_EQ(RequestCode(s, ms / 60'000), code) << s << " at " << ms;
            EXPECT_TRUE(RequestCodeMatches(code, s, ms / 1000)) << s << " at " << ms;
        }
    }
}

TEST(RequestCode, MatchesOnlyFourDigitsOfANeighbouringMinute) {
    // Each 'w' picks the minute's last digit: the minutes around `now` all have codes of their own.
    const std::string s = "wwww";
    const std::int64_t now = 1'700'000'030;
    EXPECT_EQ(RequestCode(s, now / 60), "3333");
    for (int offset = -2; offset <= 2; ++offset)
        EXPECT_EQ(RequestCodeMatches(RequestCode(s, now / 60 + offset), s, now), offset >= -1 && offset <= 1) << offset;
    EXPECT_FALSE(RequestCodeMatches(RequestCode(s, now / 60) + "0", s, now));
    EXPECT_FALSE(RequestCodeMatches(RequestCode(s, now / 60).substr(0, 3), s, now));
    EXPECT_FALSE(RequestCodeMatches("", s, now));
    EXPECT_EQ(RequestCode("", now / 60), "0000");
}

} // namespace
} // namespace webserver
