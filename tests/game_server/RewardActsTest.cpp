#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
        gd().lastWin = c.lastWin;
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

} // namespace
} // namespace Tarvo::Lib
