#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/records/user/VIPData.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"

namespace Tarvo::Lib {
namespace {

class WheelAct : public testing::LocalHandlerFixture {
protected:
    WheelAct() {
        gd().usr.uInfo.lev = 7;
        gd().common.baseLevel = 3; // level factor 7
        gd().usr.uInfo.coin = 1000;
        gd().usr.uExt.chip = 2;
        gd().lotto = LottoGameInfo{5, 100, 40, RewardData{0, 10}};
        gd().dailyWheel.coinSlot = {500, 1000, 2000};
        gd().dailyWheel.coinSlotPos = {2, 1, 0};
        gd().boostWheel.coinSlot = {100, 300};
        gd().boostWheel.selCnt = {0, 3};
        gd().vip.reward = {VIPData{0, 0, 1.5f}, VIPData{0, 0, 2.0f}};
    }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t mark_ = 0;
};

TEST_F(WheelAct, TheLottoBoardStartsANewCollectCycleAndIsOwnedOnce) {
    LocalHandler& h = server();
    h.usr.uExt.collectCnt = 4;
    for (int round = 0; round < 2; ++round) {
        gd().ty = 0;
        Send(20400);
        ASSERT_NE(h.msg.Get<PickResult>(), nullptr);
        EXPECT_EQ(h.msg.Get<PickResult>()->pick, 1);
        EXPECT_EQ(h.usr.uExt.collectCnt, 0);
        EXPECT_EQ(h.usr.uExt.ownItem, (RecordMap<std::string, int>{{"lo", 1}}));
        EXPECT_EQ(gd().usr.uExt.ownItem, (RecordMap<std::string, int>{{"lo", 1}}));
    }
    gd().ty = 1;
    Send(20400);
    EXPECT_EQ(h.msg.Get<PickResult>()->pick, -1);
    EXPECT_TRUE(reports().empty());
}

TEST_F(WheelAct, ABoostWheelDrawIsRefusedWhileOneIsOwned) {
    LocalHandler& h = server();
    gd().ty = 2;
    Send(20400);
    EXPECT_EQ(h.msg.Get<PickResult>()->pick, 1);
    EXPECT_EQ(h.usr.uExt.ownItem.Get("bw", -1), 1);
    EXPECT_EQ(gd().usr.uExt.ownItem.Get("bw", -1), 1);
    EXPECT_EQ(*h.SelCnt(LocalHandler::SelBag::bw), (std::vector<int>{0, 2}));
    gd().ty = 2;
    Mark();
    Send(20400);
    const std::string m = "error 20400. ty 2, msg item bw is already owned";
    EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 20400"}));
    EXPECT_EQ(*h.SelCnt(LocalHandler::SelBag::bw), (std::vector<int>{0, 2})) << "nothing drawn";
    EXPECT_EQ(gd().usr.uExt.ownItem.Get("bw", -1), 1);
}

struct SettleCase {
    const char* name;
    int ty, stepA, stepB;
    const char* item; // owned before, with value 1 ("" none)
    int vLev;
    std::int64_t wantCopyCoin, wantLiveCoin;
    const char* message; // nullptr: succeeds
};

TEST_F(WheelAct, EachGamePaysItsItemOnce) {
    const SettleCase cases[] = {
        {"lotto seven line and coin bonus", 0, 1, 0, "lo", 1, 1000 + (100 + 10) * 7, 1000 + 110 * 7, nullptr},
        {"lotto both lines", 0, 1, 1, "lo", 1, 1000 + (100 + 40 + 10) * 7, 1000 + 150 * 7, nullptr},
        {"lotto not started", 0, 1, 1, "", 1, 1000, 1000, "lotto game is not started."},
        {"daily wheel 1.5 x 1000 x 7", 1, 0, 0, "dw", 1, 1000 + 10500, 1000 + 10500, nullptr},
        {"daily wheel at vip 2", 1, 0, 0, "dw", 2, 1000 + 14000, 1000 + 14000, nullptr},
        {"daily wheel not started", 1, 0, 0, "", 1, 1000, 1000, "daily wheel is not started."},
        {"daily wheel vip outside the rewards", 1, 0, 0, "dw", 3, 1000, 1000, ""},
        {"boost wheel, the record keeps its coins", 2, 0, 0, "bw", 1, 1000 + 300 * 7, 1000, nullptr},
        {"boost wheel not started", 2, 0, 0, "", 1, 1000, 1000, "boost wheel is not started."},
        {"other ty", 5, 0, 0, "", 1, 1000, 1000, nullptr},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uExt.chip = 2;
        h.usr.uExt.vLev = c.vLev;
        h.usr.uExt.ownItem.clear();
        gd().usr.uExt.ownItem.clear();
        gd().usr.uInfo.coin = 1000;
        gd().usr.uExt.chip = 0;
        const std::string item = c.item;
        if (!item.empty()) {
            h.usr.uExt.ownItem[item] = 1;
            gd().usr.uExt.ownItem[item] = 1;
        }
        gd().ty = c.ty;
        gd().stepA = c.stepA;
        gd().stepB = c.stepB;
        Mark();
        Send(20500);
        EXPECT_EQ(h.usr.uInfo.coin, c.wantCopyCoin);
        if (c.message) {
            const std::string m = c.message;
            if (m.empty()) {
                EXPECT_EQ(Fresh(), (std::vector<std::string>{"local msg false : , actid 20500"}));
            } else {
                EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 20500"}));
            }
            EXPECT_EQ(h.usr.uExt.ownItem.Contains(item), !item.empty()) << "the game can be settled again";
            EXPECT_EQ(gd().usr.uInfo.coin, 1000);
            EXPECT_EQ(gd().usr.uExt.chip, 0);
        } else {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_TRUE(h.usr.uExt.ownItem.empty());
            EXPECT_TRUE(gd().usr.uExt.ownItem.empty());
            EXPECT_EQ(gd().usr.uInfo.coin, c.wantLiveCoin);
            EXPECT_EQ(gd().usr.uExt.chip, 2);
        }
    }
}

TEST_F(WheelAct, TheLottoBonusPaysItsKindToTheCopy) {
    gd().lotto.bonus = RewardData{3, 4};
    LocalHandler& h = server();
    h.usr.uExt.chip = 2;
    h.usr.uExt.ownItem["lo"] = 1;
    gd().ty = 0;
    gd().stepA = 0;
    gd().stepB = 0;
    Send(20500);
    EXPECT_EQ(h.usr.uExt.chip, 6);
    EXPECT_EQ(gd().usr.uExt.chip, 6);
    EXPECT_EQ(h.usr.uInfo.coin, gd().usr.uInfo.coin);
}

} // namespace
} // namespace Tarvo::Lib
