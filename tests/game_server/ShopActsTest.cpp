#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/settings/BuyFirstInfo.h"
#include "core/settings/BuySetting.h"
#include "core/settings/ChipExchangeItem.h"
#include "core/settings/ChipSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/ShopSetting.h"
#include "engine/base/Clock.h"
#include "game_server/lobby_acts/ShopActs.h"

namespace Tarvo::Lib {
namespace {

BuyItemInfo Product(std::string code) {
    BuyItemInfo b;
    b.code = std::move(code);
    return b;
}

// The fixture's clock: 2026-12-27 10:30 UTC, 19:30 local; today (local and UTC) is 20261227.
class ShopAct : public testing::LocalHandlerFixture {
protected:
    ShopAct() {
        gd().chip.dailyMax = 3;
        gd().usr.uInfo.lev = 4;
        gd().common.baseLevel = 2;
        gd().usr.uInfo.coin = 1000;
        gd().shopSetting.chipChange = {ChipExchangeItem{10, 100}, ChipExchangeItem{50, 600}};
        gd().shopSetting.adViewCnt = {100, 300, 500};
    }
    void Mark() { mark_ = reports().size(); }
    [[nodiscard]] std::vector<std::string> Fresh() const {
        const std::vector<std::string> all = reports();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    void ExpectFailed(int act, const std::string& m) {
        EXPECT_EQ(Fresh(), (std::vector<std::string>{m, "local msg false : " + m + ", actid " + std::to_string(act)}));
    }
    std::size_t mark_ = 0;
};

TEST_F(ShopAct, GaugeChipsStopAtTheDailyMaximumAndRenewNextDay) {
    LocalHandler& h = server();
    h.usr.uExt.chip = 10;
    h.usr.uExt.chipDay = 20261226;
    h.usr.uExt.chipDayCnt = 3;
    for (int i = 1; i <= 3; ++i) {
        Send(19000);
        EXPECT_EQ(h.usr.uExt.chipDayCnt, i);
        EXPECT_EQ(gd().usr.uExt.chip, 10 + i);
        EXPECT_EQ(gd().evTop_ChipChange, 1);
    }
    EXPECT_EQ(h.usr.uExt.chipDay, 20261227);
    Mark();
    Send(19000);
    ExpectFailed(19000, "get chip failed. today 3/3");
    EXPECT_EQ(h.usr.uExt.chip, 13);
    EXPECT_EQ(gd().usr.uExt.chip, 13);
    engine::Clock::SetUtc(2026, 12, 28, 10, 30, 0);
    Mark();
    Send(19000);
    EXPECT_TRUE(Fresh().empty());
    EXPECT_EQ(h.usr.uExt.chipDayCnt, 1);
    EXPECT_EQ(gd().usr.uExt.chip, 14);
}

struct RenewCase {
    const char* name;
    int isReset;
    std::int64_t bought; // UTC day stamp of product 1's first purchase
    int wantFlags;
};

// Three coin products: the flag word is three digits wide for reading and clearing alike.
TEST_F(ShopAct, FirstPurchaseFlagsRenewAfterTheirResetDays) {
    PaySetting pay;
    pay.coin = BuyItemSetting{{Product("1co"), Product("2co"), Product("3co")}, {}};
    pay.boCnt = BuyItemSetting{{Product("1bo"), Product("2bo")}, {}};
    gd().sPackBuy.pay = pay;
    const RenewCase cases[] = {
        {"seven days after: kept", 1, 20261220, 111},
        {"eight days after: cleared", 1, 20261219, 101},
        {"a month after", 1, 20261101, 101},
        {"a product that does not renew", 0, 20261101, 111},
        {"no purchase day", 1, 0, 111},
    };
    for (const RenewCase& c : cases) {
        SCOPED_TRACE(c.name);
        gd().shopSetting.coinFirst = {BuyFirstInfo{7, 1}, BuyFirstInfo{7, c.isReset}, BuyFirstInfo{7, 1}};
        gd().shopSetting.boFirst = {BuyFirstInfo{7, 1}, BuyFirstInfo{7, 1}};
        gd().usr.uRef.firBuyDay[0] = std::vector<std::int64_t>{20261225, c.bought, 0};
        gd().usr.uRef.firBuyDay[1] = std::vector<std::int64_t>{20261201, 20261226};
        LocalHandler& h = server();
        h.usr.uRef.firBuy = {111, 11, 1, 0, 0, 0, 0};
        gd().usr.uRef.firBuy = {0, 0, 0, 0, 0, 0, 0};
        Send(23000);
        EXPECT_EQ(h.usr.uRef.firBuy[0], c.wantFlags);
        EXPECT_EQ(h.usr.uRef.firBuy[1], 1) << "boost product 0 bought 26 days ago";
        EXPECT_EQ(gd().usr.uRef.firBuy, h.usr.uRef.firBuy);
        ASSERT_NE(h.msg.Get<F23000>(), nullptr);
        EXPECT_EQ(h.msg.Get<F23000>()->firBuy, &h.usr.uRef.firBuy) << "the copy's own flags";
    }
}

TEST_F(ShopAct, TheLuckyBoxDayRenewsOnANewLocalDay) {
    LocalHandler& h = server();
    h.usr.uRef.lbDay = 20261226;
    h.usr.uRef.lbCnt = 3;
    h.usr.uRef.lbSelCnt = std::vector<int>{0, 0, 1};
    gd().usr.uRef.lbCnt = 3;
    Send(23200);
    EXPECT_EQ(h.usr.uRef.lbDay, 20261227);
    EXPECT_EQ(h.usr.uRef.lbCnt, 0);
    EXPECT_EQ(h.usr.uRef.lbSelCnt, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(gd().usr.uRef.lbCnt, 0);
    h.usr.uRef.lbCnt = 2;
    Send(23200);
    EXPECT_EQ(h.usr.uRef.lbCnt, 2) << "the same day keeps its count";
    EXPECT_EQ(gd().usr.uRef.lbCnt, 2);

    gd().usr.uExt.boLevGap = 6;
    Send(23100);
    EXPECT_EQ(h.usr.uExt.boLevGap, 6);
}

struct ExchangeCase {
    const char* name;
    int idx, chip;
    std::int64_t wantCoin;
    int wantChip;
    bool ok;
};

TEST_F(ShopAct, ChipsExchangeForCoinsTimesTheLevelFactor) {
    const ExchangeCase cases[] = {
        {"first item", 0, 60, 1000 + 100 * 4, 50, true},
        {"exactly the item's chips", 1, 50, 1000 + 600 * 4, 0, true},
        {"one chip short", 1, 49, 1000, 49, false},
        {"item outside the list", 2, 60, 1000, 60, false},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uExt.chip = c.chip;
        gd().usr.uExt.chip = c.chip;
        gd().coinAniMoney = 0;
        gd().selectedIndex = c.idx;
        Mark();
        Send(23400);
        EXPECT_EQ(h.usr.uInfo.coin, c.wantCoin);
        EXPECT_EQ(h.usr.uExt.chip, c.wantChip);
        EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the count-up credits the coins";
        EXPECT_EQ(gd().usr.uExt.chip, c.wantChip);
        if (c.ok) {
            EXPECT_TRUE(Fresh().empty());
            EXPECT_EQ(gd().coinAniMoney, c.wantCoin - 1000);
            EXPECT_EQ(gd().evTop_ChipChange, c.wantChip - c.chip);
        } else {
            ExpectFailed(23400, "23400 chip exchange error " + std::to_string(c.idx));
            EXPECT_EQ(gd().coinAniMoney, 0);
        }
    }
}

TEST_F(ShopAct, AdvertsPayTheirRewardTimesThePlainLevel) {
    gd().common.baseLevel = 50; // not used: the plain level counts
    LocalHandler& h = server();
    h.usr.uInfo.lev = 30;
    h.usr.uInfo.coin = 1000;
    gd().usr.uLoc.adCnt = 2;
    Send(23600);
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 500 * 30);
    EXPECT_EQ(gd().coinAniMoney, 15000);
    EXPECT_EQ(gd().usr.uLoc.adCnt, 2) << "the last reward repeats";
    gd().usr.uLoc.adCnt = 0;
    Send(23600);
    EXPECT_EQ(gd().usr.uLoc.adCnt, 1);
    gd().usr.uLoc.adCnt = 3;
    Mark();
    Send(23600);
    ExpectFailed(23600, "23600 ad coin reward failed");
    EXPECT_EQ(gd().usr.uLoc.adCnt, 3);
}

TEST_F(ShopAct, OneFlagWidthPerFamilyIsItsProductCount) {
    PaySetting pay;
    pay.coin = BuyItemSetting{std::vector<BuyItemInfo>(6), {}};
    pay.timeOffer = BuyItemSetting{std::vector<BuyItemInfo>(2), {}};
    gd().sPackBuy.pay = pay;
    EXPECT_EQ(FlagWidth(gd(), 0), 6);
    EXPECT_EQ(FlagWidth(gd(), 4), 2);
    EXPECT_EQ(FlagWidth(gd(), 2), 1) << "the lucky box's plain flag";
    EXPECT_EQ(FlagWidth(gd(), 5), 1) << "a family without products";
}

} // namespace
} // namespace Tarvo::Lib
