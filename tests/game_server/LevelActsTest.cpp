#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/LevelUpSetting.h"
#include "core/settings/VipSetting.h"
#include "game_server/LocalHandlerFixture.h"

namespace Tarvo::Lib {
namespace {

class LevelActs : public testing::LocalHandlerFixture {
protected:
    void SetUp() override {
        testing::LocalHandlerFixture::SetUp();
        gd().vip.exp = {100, 300, 600};
        gd().levelUp->rewardCoin = 50; // level L pays 50 x L x 80
    }
    LocalHandler& Server() { return server(); } // the server fills these entries itself
    // The reports since the last mark.
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t mark_ = 0;
};

struct VipCase {
    const char* name;
    int vLev, vExp;                 // the copy before the act
    bool ok;                        //
    int wantLev, wantExp, wantNExp; // the copy after a level-up
};

TEST_F(LevelActs, VipLevelUpTable) {
    const VipCase cases[] = {
        {"below the need", 1, 99, false, 1, 99, 100},
        {"at the need", 1, 100, true, 2, 0, 300},
        {"above the need keeps the rest", 2, 350, true, 3, 50, 600},
        {"last table level goes to the top", 3, 600, true, 4, 0, INT_MAX},
        {"last table level above the need", 3, 700, true, 4, 0, INT_MAX},
    };
    for (const VipCase& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uExt.vLev = 1;
        gd().usr.uExt.vExp = 0;
        LocalHandler& h = Server();
        h.usr.uExt.vLev = c.vLev;
        h.usr.uExt.vExp = c.vExp;
        Mark();
        Send(23700);
        EXPECT_EQ(h.usr.uExt.vLev, c.wantLev);
        EXPECT_EQ(h.usr.uExt.vExp, c.wantExp);
        EXPECT_EQ(h.usr.uExt.vNExp, c.wantNExp);
        if (c.ok) {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(gd().usr.uExt.vLev, c.wantLev);
            EXPECT_EQ(gd().usr.uExt.vExp, c.wantExp);
            EXPECT_EQ(gd().evTop_vExpChange, c.wantExp) << "the new total, not a difference";
        } else {
            const std::string msg = "vip level up failed. vExp 99/100, vLev 1";
            EXPECT_EQ(Fresh(), (std::vector<std::string>{msg, "local msg false : " + msg + ", actid 23700"}));
            EXPECT_EQ(gd().usr.uExt.vLev, 1) << "nothing applied";
        }
    }
}

TEST_F(LevelActs, VipLevelOutsideTheTableFailsWithoutMessage) {
    LocalHandler& h = Server();
    for (int lev : {0, 5}) {
        Mark();
        h.usr.uExt.vLev = lev;
        h.usr.uExt.vExp = 1000;
        Send(23700);
        EXPECT_EQ(Fresh(), (std::vector<std::string>{"local msg false : , actid 23700"}));
        EXPECT_EQ(h.usr.uExt.vLev, lev);
        EXPECT_EQ(h.usr.uExt.vExp, 1000);
    }
}

struct LevelCase {
    const char* name;
    std::int64_t exp, nExp;
    bool ok;
};

TEST_F(LevelActs, PlayerLevelUpAtTheNeedAndAbove) {
    const LevelCase cases[] = {
        {"one below the need", 499, 500, false},
        {"at the need", 500, 500, true},
        {"above the need", 620, 500, true},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uInfo.coin = 1000;
        gd().usr.uInfo.lev = 3;
        LocalHandler& h = Server();
        h.usr.uInfo.coin = 1000;
        h.usr.uInfo.lev = 3;
        h.usr.uInfo.exp = c.exp;
        h.usr.uInfo.nExp = c.nExp;
        gd().usr.uInfo.exp = c.exp;
        gd().usr.uInfo.nExp = c.nExp;
        gd().coinAniMoney = 0;
        Mark();
        Send(11200);
        if (c.ok) {
            const std::int64_t reward = 12'000;
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(h.usr.uInfo.coin, 1000 + reward);
            EXPECT_EQ(h.usr.uInfo.lev, 4);
            EXPECT_EQ(h.usr.uInfo.exp, c.exp - 500);
            EXPECT_EQ(h.usr.uInfo.nExp, gd().GetNextExp(4));
            EXPECT_EQ(gd().usr.uInfo.lev, 4);
            EXPECT_EQ(gd().usr.uInfo.exp, c.exp - 500);
            EXPECT_EQ(gd().usr.uInfo.nExp, gd().GetNextExp(4));
            EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the level-up popup credits the reward";
            EXPECT_EQ(gd().coinAniMoney, reward);
        } else {
            // Not reported by the dispatcher itself, only by the failed reply.
            EXPECT_EQ(Fresh(),
                      (std::vector<std::string>{"local msg false : level up failed. exp 499/500, lev 3, actid 11200"}));
            EXPECT_EQ(h.usr.uInfo.lev, 3);
            EXPECT_EQ(h.usr.uInfo.coin, 1000);
            EXPECT_EQ(gd().usr.uInfo.lev, 3);
            EXPECT_EQ(gd().coinAniMoney, 0);
        }
    }
}

TEST_F(LevelActs, LevelUpRewardStaysSixtyFourBit) {
    gd().usr.uInfo.coin = 3'000'000'000;
    LocalHandler& h = Server();
    h.usr.uInfo.lev = 1;
    h.usr.uInfo.exp = 10;
    h.usr.uInfo.nExp = 10;
    gd().usr.uInfo.coin = 0;
    Send(11200);
    EXPECT_TRUE(Fresh().empty());
    EXPECT_EQ(gd().coinAniMoney, 3'000'004'000);
}

} // namespace
} // namespace Tarvo::Lib
