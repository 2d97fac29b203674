#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/user/VIPData.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/RateSetting.h"
#include "core/settings/VipSetting.h"
#include "game_server/LocalHandlerFixture.h"

namespace Tarvo::Lib {
namespace {

class RateUsAct : public testing::LocalHandlerFixture {
protected:
    void SetUp() override {
        testing::LocalHandlerFixture::SetUp();
        gd().evaluation.reward = 500;
        gd().usr.uInfo.lev = 3;
        gd().usr.uInfo.coin = 1000;
    }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t mark_ = 0;
};

struct RateCase {
    const char* name;
    int ty;
    int baseLevel;
    float lastWin;
    bool ok;
    std::int64_t wantAni; // the count-up amount after a good reply
    const char* report;   // the one report of a failed reply
};

TEST_F(RateUsAct, PaysUpToTheRewardTimesTheLevelFactor) {
    const RateCase cases[] = {
        {"at the reward, player level 3", 0, 2, 1500.0f, true, 1500, ""},
        {"fraction cut off", 0, 2, 1500.9f, true, 1500, ""},
        {"one coin above", 0, 2, 1501.0f, false, 0,
         "local msg false : rate us reward mismatch. gCoin 1501, reward 500 x 3, actid 20210"},
        {"base level above the player's", 0, 5, 2500.0f, true, 2500, ""},
        {"base level above, one coin more", 0, 5, 2501.0f, false, 0,
         "local msg false : rate us reward mismatch. gCoin 2501, reward 500 x 5, actid 20210"},
        {"other ty", 1, 2, 100.0f, false, 0, "local msg false : , actid 20210"},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        gd().common.baseLevel = c.baseLevel;
        gd().lastWin = static_cast<std::int64_t>(c.lastWin);
        gd().ty = c.ty;
        gd().coinAniMoney = 0;
        gd().evTop_CoinChange = 0;
        Mark();
        Send(20210);
        EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the top bar's count-up credits the record";
        if (c.ok) {
            const std::int64_t gCoin = static_cast<std::int64_t>(c.lastWin);
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(h.usr.uInfo.coin, 1000 + gCoin);
            ASSERT_NE(h.msg.Get<NetCoinReward>(), nullptr);
            EXPECT_EQ(h.msg.Get<NetCoinReward>()->coin, 1000 + gCoin);
            EXPECT_EQ(gd().coinAniMoney, c.wantAni);
            EXPECT_EQ(gd().evTop_CoinChange, static_cast<float>(c.wantAni));
        } else {
            // The dispatcher sends no report of its own: only the failed reply's.
            EXPECT_EQ(Fresh(), (std::vector<std::string>{c.report}));
            EXPECT_EQ(h.usr.uInfo.coin, 1000);
            EXPECT_EQ(gd().coinAniMoney, 0);
        }
    }
}

// The fixture's clock: 2026-12-27 10:30:00 UTC (unix 1798367400), 19:30 local, so today is 20261227.
class CollectAct : public RateUsAct {
protected:
    void SetUp() override {
        RateUsAct::SetUp();
        gd().collect.coin = 100; // x level factor 3
        gd().collect.totalCnt = 3;
        gd().vip.reward = {VIPData{50, 2, 0}, VIPData{80, 4, 0}};
        gd().usr.uExt.chip = 10;
    }
};

struct CollectCase {
    const char* name;
    int ty, stepA;
    float ti;
    std::int64_t stTi, vCoinDay, vChipDay;
    int vLev;
    std::int64_t wantCoin;
    int wantChip;
    std::int64_t wantStTi;
    int wantCnt;
    const char* message; // nullptr: succeeds; "": fails without a message of its own
};

TEST_F(CollectAct, SettlesEachKindAgainstTheCopy) {
    const CollectCase cases[] = {
        {"collect due this second", 0, 1, 400.0f, 1798367, 0, 0, 2, 1300, 10, 1798367, 2, nullptr},
        {"collect due counts from the truncated start", 0, 1, 1400.0f, 1798366, 0, 0, 2, 1300, 10, 1798367, 2, nullptr},
        {"collect one second early", 0, 1, 1401.0f, 1798366, 0, 0, 2, 1000, 10, 1798366, 1,
         "collect not due. collectStTi 1798366, ti 1401, now 1798367400"},
        {"last step below the cycle", 0, 2, 400.0f, 1798366, 0, 0, 2, 1300, 10, 1798367, 2, nullptr},
        {"step at the cycle renews the timer", 0, 3, 400.0f, 1798366, 0, 0, 2, 1000, 10, 1798367, 1,
         "collect step overflow. stepA 3, totalCnt 3"},
        {"vip coin yesterday", 2, 0, 0.0f, 0, 20261226, 0, 2, 1240, 10, 0, 1, nullptr},
        {"vip coin today already", 2, 0, 0.0f, 0, 20261227, 0, 2, 1000, 10, 0, 1,
         "vCoinDay mismatch. vCoinDay 20261227, today 20261227"},
        {"vip chips yesterday", 3, 0, 0.0f, 0, 0, 20261226, 1, 1000, 12, 0, 1, nullptr},
        {"vip chips today already", 3, 0, 0.0f, 0, 0, 20261227, 1, 1000, 10, 0, 1,
         "vChipDay mismatch. vChipDay 20261227, today 20261227"},
        {"vip level outside the rewards", 2, 0, 0.0f, 0, 0, 0, 3, 1000, 10, 0, 1, ""},
        {"other ty", 5, 0, 0.0f, 0, 0, 0, 2, 1000, 10, 0, 1, nullptr},
    };
    for (const CollectCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uExt.chip = 10;
        h.usr.uExt.collectStTi = c.stTi;
        h.usr.uExt.collectCnt = 1;
        h.usr.uExt.vCoinDay = c.vCoinDay;
        h.usr.uExt.vChipDay = c.vChipDay;
        h.usr.uExt.vLev = c.vLev;
        gd().usr.uExt.chip = 10;
        gd().collect.ti = c.ti;
        gd().ty = c.ty;
        gd().stepA = c.stepA;
        Mark();
        Send(20200);
        EXPECT_EQ(h.usr.uInfo.coin, c.wantCoin);
        EXPECT_EQ(h.usr.uExt.chip, c.wantChip);
        EXPECT_EQ(h.usr.uExt.collectStTi, c.wantStTi);
        EXPECT_EQ(h.usr.uExt.collectCnt, c.wantCnt);
        EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the requester credits the coins";
        EXPECT_EQ(gd().usr.uExt.chip, c.wantChip);
        if (!c.message) {
            EXPECT_TRUE(Fresh().empty());
        } else if (std::string(c.message).empty()) {
            EXPECT_EQ(Fresh(), (std::vector<std::string>{"local msg false : , actid 20200"}));
        } else {
            const std::string m = c.message;
            EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 20200"}));
        }
    }
}

TEST_F(CollectAct, ClaimedDaysMoveToToday) {
    LocalHandler& h = server();
    h.usr.uExt.vLev = 1;
    gd().ty = 2;
    Send(20200);
    gd().ty = 3;
    Send(20200);
    EXPECT_EQ(h.usr.uExt.vCoinDay, 20261227);
    EXPECT_EQ(h.usr.uExt.vChipDay, 20261227);
    EXPECT_TRUE(reports().empty());
}

} // namespace
} // namespace Tarvo::Lib
