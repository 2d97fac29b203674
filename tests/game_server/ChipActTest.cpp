#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/ChipSetting.h"
#include "core/util/UtilTime.h"
#include "game_server/LocalHandlerFixture.h"

namespace Tarvo::Lib {
namespace {

class ChipAct : public testing::LocalHandlerFixture {};

TEST_F(ChipAct, AFullGaugePaysOneChipUpToTheDailyMaximum) {
    const std::int64_t today = UtilTime::DayLocal(0), yesterday = UtilTime::DayLocal(-1);
    struct Case {
        const char* name;
        std::int64_t day;
        int count;
        bool paid;
        int wantCount;
    } cases[] = {
        {"first chip of the day", today, 0, true, 1},
        {"last chip of the day", today, 2, true, 3},
        {"day used up", today, 3, false, 3},
        {"past the maximum", today, 4, false, 4},
        {"yesterday used up: a new day", yesterday, 3, true, 1},
        {"never earned", 0, -1, true, 1},
    };
    gd().chip.dailyMax = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uExt.chip = 10;
        h.usr.uExt.chipDay = c.day;
        h.usr.uExt.chipDayCnt = c.count;
        gd().usr.uExt.chip = 10;
        gd().usr.uExt.chipDay = c.day;
        gd().usr.uExt.chipDayCnt = c.count;
        const std::size_t before = reports().size();
        Send(19000);
        EXPECT_EQ(gd().usr.uExt.chip, c.paid ? 11 : 10);
        EXPECT_EQ(gd().usr.uExt.chipDayCnt, c.wantCount);
        EXPECT_EQ(h.usr.uExt.chipDayCnt, c.wantCount);
        if (c.paid) {
            EXPECT_EQ(gd().usr.uExt.chipDay, today);
            EXPECT_EQ(gd().evTop_ChipChange, 1);
            EXPECT_EQ(reports().size(), before);
        } else {
            ASSERT_GT(reports().size(), before);
            EXPECT_NE(reports().back().find("get chip failed. today " + std::to_string(c.count) + "/3"),
                      std::string::npos);
        }
        gd().evTop_ChipChange = 0;
    }
}

} // namespace
} // namespace Tarvo::Lib
