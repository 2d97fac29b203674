#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActStore.h"
#include "LocalHandlerFixture.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/VipSetting.h"
#include "core/settings/WheelSetting.h"
#include "engine/object/GameObject.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/lobby_acts/PurchaseActs.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {
namespace {

BuyItemInfo Terms(std::string code, int coin, int chip = 0, int boCnt = 0, int boPoint = 0, int vExp = 0) {
    BuyItemInfo b;
    b.code = std::move(code);
    b.coin = coin;
    b.chip = chip;
    b.boCnt = boCnt;
    b.boPoint = boPoint;
    b.vExp = vExp;
    return b;
}

// Two coin products, two boost products, one timed offer, one gold wheel, one gold lotto, three boxes.
class PurchaseAct : public testing::LocalHandlerFixture {
protected:
    PurchaseAct() : store(testing::ActStore::Install()) {
        PaySetting pay;
        pay.coin = BuyItemSetting{{Terms("1co", 100, 1), Terms("2co", 300)}, {Terms("1co", 200, 2), Terms("2co", 600)}};
        pay.boCnt = BuyItemSetting{{Terms("1bo", 999, 0, 10, 100), Terms("2bo", 0, 0, 30, 101)},
                                   {Terms("1bo", 999, 0, 20, 100), Terms("2bo", 0, 0, 60, 101)}};
        pay.timeOffer = BuyItemSetting{{Terms("1to", 50)}, {Terms("1to", 80)}};
        pay.goldWheel = BuyItemSetting{{Terms("1gw", 0, 3, 0, 0, 7)}, {Terms("1gw", 0, 5, 0, 0, 9)}};
        pay.goldLotto = BuyItemSetting{{Terms("1gl", 0, 1, 4)}, {Terms("1gl", 0, 2, 8)}};
        pay.luckyBox = BuyItemSetting{{Terms("a", 10), Terms("b", 20), Terms("c", 30)},
                                      {Terms("a", 15, 1), Terms("b", 25, 1), Terms("c", 35, 1)}};
        gd().sPackBuy.pay = pay;
        gd().boost.boPLev = {10, 30};
        gd().boost.boPMulti = {1.0f, 1.5f};
        gd().boost.boFirstSize = 30;
        gd().vip.exp = {100, 300};
        gd().goldWheel = WheelSetting{{1, 0}, {1000, 2000}, {0, 2}, {}};
        gd().goldLotto = LottoGameInfo{0, 700, 300, std::nullopt};
        gd().luckyBox.todayMaxCnt = 2;
        gd().usr.uInfo.lev = 5;
        gd().common.baseLevel = 2; // level factor 5
        gd().usr.uInfo.coin = 1000;
        gd().usr.uRef.firBuyDay = {std::vector<std::int64_t>(2, 0), std::vector<std::int64_t>(2, 0)};
        gd().usr.pf = 0; // a player is loaded: the record is saved
    }
    ~PurchaseAct() override { testing::ActStore::Uninstall(); }

    void Buy(int act, int ty, const std::string& type, const std::string& code, const std::string& transaction) {
        platform::StoreProduct p;
        p.id = code;
        p.transactionId = transaction;
        p.receipt = "receipt-of-" + transaction;
        gd().currentProduct = p;
        gd().productType = type;
        gd().ty = ty;
        Send(act);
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
    testing::ActStore& store;
};

TEST_F(PurchaseAct, TheFirstPurchaseOfAProductGetsTheFirstTerms) {
    LocalHandler& h = server();
    h.usr.uExt.chip = 0;
    Buy(95000, 0, "co", "2co", "t1");
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 600 * 5);
    EXPECT_EQ(h.usr.uRef.firBuy[0], 1) << "product 1 of two: the second digit";
    EXPECT_EQ(gd().usr.uRef.firBuy[0], 1);
    EXPECT_EQ(*gd().usr.uRef.firBuyDay[0], (std::vector<std::int64_t>{0, 20261227}));
    EXPECT_EQ(gd().usr.uInfo.coin, 1000) << "the count-up credits the coins";
    EXPECT_EQ(gd().coinAniMoney, 3000);

    Buy(95000, 0, "co", "2co", "t2");
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 600 * 5 + 300 * 5) << "bought before: the regular terms";
    Buy(95000, 0, "co", "1co", "t3");
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 900 * 5 + 200 * 5);
    EXPECT_EQ(gd().usr.uRef.firBuy[0], 11);
    EXPECT_EQ(gd().usr.uExt.chip, 2);
    EXPECT_EQ(store.finished, (std::vector<std::string>{"t1", "t2", "t3"}));
}

TEST_F(PurchaseAct, APurchaseDeliveredTwiceIsCreditedOnce) {
    LocalHandler& h = server();
    Buy(95000, 0, "co", "1co", "t1");
    const User copy = h.usr;
    const User live = gd().usr;
    gd().ty = 0;
    Mark();
    Buy(95000, 0, "co", "1co", "t1");
    ExpectFailed(95000, "purchase already credited. transaction t1, code 1co");
    EXPECT_EQ(h.usr, copy);
    EXPECT_EQ(gd().usr, live);
    EXPECT_EQ(store.finished, (std::vector<std::string>{"t1", "t1"})) << "the store is told again it is done";

    // The credited ids went to disk with the record: a restarted game still refuses the transaction.
    OpenPrefs();
    EXPECT_TRUE(IsCredited("t1"));
    EXPECT_FALSE(IsCredited("t2"));
}

TEST_F(PurchaseAct, AFailedCreditLeavesTheStoreTransactionUnfinished) {
    LocalHandler& h = server();
    const User live = gd().usr;
    Mark();
    Buy(95000, 0, "co", "9co", "t9");
    ExpectFailed(95000, "buy item failed. store 0, type 0, code 9co, receipt [masked 13 chars], msg the family does "
                        "not list the product");
    EXPECT_EQ(h.usr.uInfo.coin, 1000);
    EXPECT_EQ(gd().usr, live);
    EXPECT_TRUE(store.finished.empty());
    EXPECT_FALSE(IsCredited("t9"));
    Mark();
    Buy(95000, 7, "", "1co", "t10");
    ExpectFailed(95000, "buy item failed. store 0, type 7, code 1co, receipt [masked 14 chars], msg no terms for "
                        "the product");
}

TEST_F(PurchaseAct, ADeliveryWithoutATransactionIdIsRefusedEveryTime) {
    LocalHandler& h = server();
    const User copy = h.usr;
    const User live = gd().usr;
    for (int delivery = 0; delivery < 2; ++delivery) {
        SCOPED_TRACE(delivery);
        Mark();
        Buy(95000, 0, "co", "1co", "");
        ExpectFailed(95000, "purchase without transaction id. code 1co");
        Mark();
        Buy(95200, 2, "gl", "1gl", "");
        ExpectFailed(95200, "purchase without transaction id. code 1gl");
    }
    EXPECT_EQ(h.usr, copy);
    EXPECT_EQ(gd().usr, live);
    EXPECT_TRUE(store.finished.empty()) << "left open in the store";
}

TEST_F(PurchaseAct, ADeliveryBeforeAPlayerIsLoadedWaitsInTheStore) {
    LocalHandler& h = server();
    gd().usr.pf = -1;
    Mark();
    Buy(95000, 0, "co", "1co", "t1");
    ExpectFailed(95000, "purchase before a player is loaded. transaction t1");
    EXPECT_EQ(h.usr.uInfo.coin, 1000);
    EXPECT_TRUE(store.finished.empty());
    gd().usr.pf = 0;
    Buy(95000, 0, "co", "1co", "t1");
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 200 * 5);
    EXPECT_EQ(store.finished, (std::vector<std::string>{"t1"}));
}

// Level 30 falls past the last multiplier: the credit fails after the flag and the coins were written.
TEST_F(PurchaseAct, ACreditThatFailsPartWayLeavesBothRecordsAsTheyWere) {
    gd().boost.boPMulti = {1.0f};
    gd().usr.uInfo.lev = 30;
    LocalHandler& h = server();
    h.usr.uInfo.coin = 1000;
    const User copy = h.usr;
    const User live = gd().usr;
    for (int delivery = 0; delivery < 2; ++delivery) {
        SCOPED_TRACE(delivery);
        Mark();
        Buy(95000, 0, "co", "2co", "t1");
        ASSERT_EQ(Fresh().size(), 2u);
        EXPECT_EQ(h.usr, copy) << "no coins and no first-purchase flag kept";
        EXPECT_EQ(gd().usr, live) << "no first-purchase day kept";
    }
    EXPECT_TRUE(store.finished.empty());
    EXPECT_FALSE(IsCredited("t1"));

    gd().boost.boPMulti = {1.0f, 1.5f};
    Buy(95000, 0, "co", "2co", "t1");
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 600 * 30) << "credited once, with the first terms";
    EXPECT_EQ(h.usr.uRef.firBuy[0], 1);
    EXPECT_EQ(store.finished, (std::vector<std::string>{"t1"}));
}

// The live record's box bag is short: the apply fails after the request drew the box into the copy.
TEST_F(PurchaseAct, AnApplyThatFailsTakesTheCreditBackFromTheCopy) {
    LocalHandler& h = server();
    h.usr.uRef.lbDay = gd().usr.uRef.lbDay = 20261227;
    h.usr.uRef.lbSelCnt = std::vector<int>{0, 0, 1}; // draws box 2
    gd().usr.uRef.lbSelCnt = std::vector<int>{1};
    const User copy = h.usr;
    const User live = gd().usr;
    Mark();
    Buy(95200, 0, "lb", "a", "t1");
    EXPECT_EQ(Fresh().size(), 1u) << "the apply failure is reported";
    EXPECT_EQ(h.usr, copy);
    EXPECT_EQ(gd().usr, live);
    EXPECT_TRUE(store.finished.empty());
    EXPECT_FALSE(IsCredited("t1")) << "the id is kept only with the credited record";

    gd().usr.uRef.lbSelCnt = std::vector<int>{1, 1, 1};
    Mark();
    Buy(95200, 0, "lb", "a", "t1");
    EXPECT_TRUE(Fresh().empty());
    EXPECT_EQ(h.usr.uExt.ownItem.Get("cLb", -1), 2);
    EXPECT_EQ(gd().usr.uExt.ownItem.Get("cLb", -1), 2);
    EXPECT_EQ(store.finished, (std::vector<std::string>{"t1"}));
    OpenPrefs();
    EXPECT_TRUE(IsCredited("t1"));
}

TEST_F(PurchaseAct, ATransactionIsFinishedOnlyOnceItsCreditIsOnDisk) {
    LocalHandler& h = server();
    platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(dir_.string())); // a folder: unwritable
    Mark();
    Buy(95000, 0, "co", "1co", "t1");
    ASSERT_FALSE(Fresh().empty());
    EXPECT_EQ(Fresh().back(), "purchase not saved yet. transaction t1");
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 200 * 5);
    EXPECT_TRUE(store.finished.empty()) << "the store keeps it open";

    Buy(95000, 0, "co", "1co", "t1"); // handed in again before any save went through
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 200 * 5) << "not credited twice";
    EXPECT_TRUE(store.finished.empty()) << "still not on disk";
}

struct BoostCase {
    const char* name;
    int lev, boCnt, boPoint;
    const char* code;
    int wantBoCnt, wantBoPoint, wantFirst;
};

TEST_F(PurchaseAct, BoostPurchasesTakeTheLevelBandsMultiplier) {
    const BoostCase cases[] = {
        {"level 5, band 0", 5, 2, 10, "2bo", 62, 111, 30},
        {"level 10, band 1", 10, 2, 10, "2bo", 62, 162, 45},
        {"level 30, past the last band", 30, 2, 10, "2bo", 62, 162, 45},
        {"negatives are replaced", 5, -3, -50, "2bo", 60, 101, 30},
        {"a boost code gets no coins", 5, 0, 0, "1bo", 20, 100, 30},
    };
    for (const BoostCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.coin = 1000;
        h.usr.uInfo.lev = c.lev;
        h.usr.uExt.boCnt = c.boCnt;
        h.usr.uInfo.boPoint = c.boPoint;
        h.usr.uRef.firBuy[1] = 0;
        gd().usr.uRef.firBuy[1] = 0;
        gd().usr.uLoc.boPointFirst = 0;
        gd().usr.uInfo.boPoint = 0;
        Buy(95000, 1, "bo", c.code, std::string("b-") + c.name);
        EXPECT_EQ(h.usr.uInfo.coin, 1000);
        EXPECT_EQ(h.usr.uExt.boCnt, c.wantBoCnt);
        EXPECT_EQ(h.usr.uInfo.boPoint, c.wantBoPoint);
        ASSERT_NE(h.msg.Get<BuyResult>(), nullptr);
        EXPECT_EQ(h.msg.Get<BuyResult>()->boPointFirst, c.wantFirst);
        EXPECT_EQ(gd().usr.uExt.boCnt, c.wantBoCnt);
        EXPECT_EQ(gd().usr.uLoc.boSpinMax, c.wantBoCnt);
        EXPECT_EQ(gd().usr.uInfo.boPoint, c.wantBoPoint);
        EXPECT_EQ(gd().usr.uLoc.boPointFirst, c.wantFirst);
    }
}

TEST_F(PurchaseAct, CoinsCountUpWithTheSceneEvents) {
    std::vector<std::string> order;
    EventBag::AddListening(EnumEvent::EvCa_NoBigwin, [&] { order.push_back("nobig"); });
    EventBag::AddListening(EnumEvent::EvCa_PlaySt, [&] { order.push_back("play"); });
    EventBag::AddListening(EnumEvent::EvCa_Bigwin, [&] { order.push_back("big"); });
    server();
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    Buy(95000, 0, "co", "1co", "t1");
    EXPECT_EQ(order, (std::vector<std::string>{"play"}));
    order.clear();
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    Buy(95000, 0, "co", "1co", "t2");
    EXPECT_EQ(order, (std::vector<std::string>{"nobig", "play", "big"}));
}

TEST_F(PurchaseAct, ALargeCoinPackCountsUpWhole) {
    gd().sPackBuy.pay->coin->first[0].coin = 1000000000; // times 5: past 32 bits
    server();
    Buy(95000, 0, "co", "1co", "t1");
    EXPECT_EQ(gd().coinAniMoney, 5000000000LL);
    EXPECT_EQ(server().usr.uInfo.coin, 1000 + 5000000000LL);
}

TEST_F(PurchaseAct, ATimedOfferClosesTheOfferAndVipGrows) {
    gd().sPackBuy.pay->timeOffer->first[0].vExp = 12;
    LocalHandler& h = server();
    gd().timeOfferUse = gd().timeOfferStart = true;
    Buy(95000, 3, "to", "1to", "t1");
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 80 * 5);
    EXPECT_EQ(gd().usr.uRef.firBuy[4], 1);
    EXPECT_FALSE(gd().timeOfferUse);
    EXPECT_FALSE(gd().timeOfferStart);
    EXPECT_EQ(gd().usr.uLoc.timeOfferBuyTime, 20261227);
    EXPECT_EQ(gd().usr.uExt.vExp, 12);
    h.usr.uExt.vLev = 3; // the top VIP level
    gd().sPackBuy.pay->timeOffer->buy[0].vExp = 12;
    Buy(95000, 3, "to", "1to", "t2");
    EXPECT_EQ(h.usr.uExt.vExp, 12);
}

// A lucky box bought on a new day is tested against the new day's count, and a refusal comes before the
// sale, so a paid box is never lost.
TEST_F(PurchaseAct, TheLuckyBoxDayIsRenewedBeforeItsCountIsTested) {
    LocalHandler& h = server();
    h.usr.uRef.lbDay = 20261227;
    h.usr.uRef.lbCnt = 2;
    EXPECT_EQ(CheckBeforeSale(h, 0), std::optional<std::string>("lucky boxes of the day used up. 2/2"));
    Mark();
    Buy(95200, 0, "lb", "a", "t1");
    ExpectFailed(95200, "buy item failed. store 0, type 0, code a, receipt [masked 13 chars]");
    EXPECT_FALSE(h.usr.uExt.ownItem.Contains("cLb"));
    EXPECT_TRUE(store.finished.empty()) << "kept for a later credit";
    EXPECT_FALSE(IsCredited("t1"));

    h.usr.uRef.lbDay = 20261226; // yesterday's count
    h.usr.uRef.lbSelCnt = std::vector<int>{0, 0, 0};
    EXPECT_EQ(CheckBeforeSale(h, 0), std::nullopt);
    gd().rnd = engine::SysRandom(7);
    Buy(95200, 0, "lb", "a", "t1");
    ASSERT_NE(h.msg.Get<PickResult>(), nullptr);
    const int box = h.msg.Get<PickResult>()->pick;
    EXPECT_EQ(h.usr.uRef.lbCnt, 0);
    EXPECT_EQ(h.usr.uExt.ownItem.Get("cLb", -1), box);
    EXPECT_EQ(gd().usr.uExt.ownItem.Get("cLb", -1), box);
    std::vector<int> left{1, 1, 1};
    left[static_cast<std::size_t>(box)] = 0;
    EXPECT_EQ(*h.usr.uRef.lbSelCnt, left);
    EXPECT_EQ(*gd().usr.uRef.lbSelCnt, left) << "the record takes the same box from its bag";
    EXPECT_EQ(store.finished, (std::vector<std::string>{"t1"}));

    Mark();
    Buy(95200, 0, "lb", "a", "t2");
    ExpectFailed(95200, "buy item failed. store 0, type 0, code a, receipt [masked 13 chars]");
}

TEST_F(PurchaseAct, ABoughtLuckyBoxPaysItsBoxOnce) {
    LocalHandler& h = server();
    h.usr.uExt.ownItem["cLb"] = 1;
    h.usr.uRef.lbDay = 20261227;
    h.usr.uRef.lbCnt = 0;
    gd().usr.uExt.ownItem["cLb"] = 1;
    gd().ty = 0;
    Send(95400);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(h.usr.uInfo.coin, 1000 + 25 * 5) << "the first box: the first terms";
    EXPECT_EQ(h.usr.uRef.lbCnt, 1);
    EXPECT_EQ(h.usr.uRef.firBuy[2], 1);
    EXPECT_EQ(gd().usr.uRef.firBuy[2], 1);
    EXPECT_EQ(gd().usr.uRef.lbCnt, 1);
    EXPECT_EQ(gd().usr.uExt.chip, h.usr.uExt.chip);
    EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("cLb"));
    Mark();
    gd().ty = 0;
    Send(95400);
    ExpectFailed(95400, "cLb not exist.");
}

TEST_F(PurchaseAct, TheFirstGoldWheelDoublesItsSlot) {
    gd().usr.uInfo.lev = 10; // level factor 10
    LocalHandler& h = server();
    gd().rnd = engine::SysRandom(3);
    Buy(95200, 1, "gw", "1gw", "w1");
    ASSERT_NE(h.msg.Get<PickResult>(), nullptr);
    EXPECT_EQ(h.msg.Get<PickResult>()->pick, 1) << "the bag holds value 1 only";
    EXPECT_EQ(gd().usr.uExt.ownItem.Get("cGw", -1), 1);
    Mark();
    Buy(95200, 1, "gw", "1gw", "w2");
    ExpectFailed(95200, "buy item failed. store 0, type 1, code 1gw, receipt [masked 13 chars]");

    h.usr.uInfo.coin = 0;
    gd().ty = 1;
    Send(95400);
    EXPECT_EQ(h.usr.uInfo.coin, 2000 * 2 * 10);
    EXPECT_EQ(h.usr.uExt.chip, 5);
    EXPECT_EQ(h.usr.uExt.vExp, 9);
    EXPECT_EQ(gd().usr.uRef.firBuy[5], 1);
    EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("cGw"));

    Buy(95200, 1, "gw", "1gw", "w3");
    h.usr.uInfo.coin = 0;
    gd().ty = 1;
    Send(95400);
    EXPECT_EQ(h.usr.uInfo.coin, 2000 * 10) << "bought before: no doubling, the regular terms";
    EXPECT_EQ(h.usr.uExt.chip, 5 + 3);
    Mark();
    gd().ty = 1;
    Send(95400);
    ExpectFailed(95400, "cGw not exist.");
}

TEST_F(PurchaseAct, AMiniGamePurchaseOfNoKnownKindIsNotTakenAsCredited) {
    LocalHandler& h = server();
    const User copy = h.usr;
    Mark();
    Buy(95200, 5, "", "1gw", "x1");
    EXPECT_TRUE(Fresh().empty());
    EXPECT_EQ(h.usr, copy);
    EXPECT_TRUE(store.finished.empty()) << "kept in the store for a later credit";
    EXPECT_FALSE(IsCredited("x1"));
}

TEST_F(PurchaseAct, TheShopOpensOnceTheStoreIsReadyWithFreshPrices) {
    int opened = 0;
    EventBag::AddListening(EnumEvent::EvPop_Buy, [&] { ++opened; });
    platform::StoreProduct product;
    product.id = "1co";
    product.localizedPriceString = "US$1.99";
    product.isoCurrencyCode = "USD";
    store.catalogue = {product};
    BuyItemInfo& item = gd().sPackBuy.pay->coin->buy[0];
    item.price = "old";

    // Ready at once: no wait and no price refresh.
    server().StartCoroutine(server().InitPopup({}));
    EXPECT_EQ(store.initializations, 0);
    EXPECT_EQ(opened, 0) << "next frame";
    e.RunFrames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(item.price, "old");

    store.ready = false;
    server().StartCoroutine(server().InitPopup({}));
    EXPECT_EQ(store.initializations, 1) << "the store is asked to start";
    e.RunFrames(3);
    EXPECT_EQ(opened, 1) << "waiting for the store";
    store.ready = true;
    e.RunFrames(2);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(item.price, "$ 1.99");
    EXPECT_EQ(gd().sPackBuy.pay->coin->first[0].price, "$ 1.99");
}

TEST_F(PurchaseAct, TheBoostPointTableFallsToZeroByTheLevelGap) {
    gd().usr.uExt.boLevGap = 1000;
    gd().boost.totalLevExt = 4;
    GenBoPointTable(gd());
    EXPECT_EQ(gd().boostPoint, (std::vector<int>{3000, 2000, 1000, 0}));
    gd().usr.uExt.boLevGap = 7;
    GenBoPointTable(gd());
    EXPECT_EQ(gd().boostPoint, (std::vector<int>{21, 14, 7, 0}));
    gd().boost.totalLevExt = 0;
    GenBoPointTable(gd());
    EXPECT_TRUE(gd().boostPoint.empty());
}

// The running stage's data hub, as a purchase sees it, recording what it is told.
struct BoostStage : engine::Component, IPurchaseStage {
    std::vector<std::string> calls;
    std::vector<std::vector<float>> table{{1.0f, 1.1f}, {2.0f, 2.5f, 2.75f}};
    void SetBoStCoin(std::int64_t coins) override { calls.push_back("boStCoin " + std::to_string(coins)); }
    void SetBoostCnt() override { calls.push_back("SetBoostCnt"); }
    void SetBoUnit() override { calls.push_back("SetBoUnit"); }
    const std::vector<std::vector<float>>& boMultiTbl() const override { return table; }
    void SetBoMulti(float multi) override { calls.push_back("boMulti " + std::to_string(multi)); }
};

TEST_F(PurchaseAct, ABoostBoughtInAStageStartsTheRunInTheStage) {
    std::vector<std::string> lines;
    gd().gameLog.SendBuyUdpAnalytics = [&](const std::string& p, int f) {
        lines.push_back("buy2 " + p + " " + std::to_string(f));
    };
    gd().gameLog.SendAllinUdpAnalytics = [&](const std::string& p, int f) {
        lines.push_back("alling2 " + p + " " + std::to_string(f));
    };
    LocalHandler& h = server();
    engine::Ref<BoostStage> stage = engine::GameObject::Create("hub")->AddComponent<BoostStage>();
    h.purchaseStage = engine::Ref<IPurchaseStage>(stage.get());
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    gd().selectRClass = 1;
    gd().betLevel = 2;
    gd().usr.uExt.boCnt = 0;
    gd().usr.uInfo.coin = 1001; // per level 5: 200.2 x 10
    gd().usr.uLoc.boMaxCoin = 7000;
    gd().usr.uLoc.boStep = 3;
    gd().udpBoData.totalBoCnt = 5;
    Buy(95000, 1, "bo", "2bo", "b1");
    EXPECT_EQ(stage->calls,
              (std::vector<std::string>{"boStCoin 2002", "SetBoostCnt", "SetBoUnit", "boMulti 2.750000"}));
    const BoAnalyticsData& bo = gd().udpBoData;
    EXPECT_EQ(bo.item, "2bo");
    EXPECT_EQ(bo.stBoCnt, 60);
    EXPECT_EQ(bo.totalBoCnt, 65);
    EXPECT_EQ(bo.gtco, 7000);
    EXPECT_EQ(gd().bostepcoins, std::vector<int>(3, 0));
    EXPECT_EQ(lines, (std::vector<std::string>{"buy2 2bo 0", "alling2 2bo 0"}));

    // A boost run already running: no new start figure; outside a stage the stage is left alone.
    stage->calls.clear();
    Buy(95000, 1, "bo", "2bo", "b2");
    EXPECT_EQ(stage->calls, (std::vector<std::string>{"SetBoostCnt", "SetBoUnit", "boMulti 2.750000"}));
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    stage->calls.clear();
    Buy(95000, 1, "bo", "2bo", "b3");
    EXPECT_TRUE(stage->calls.empty());
    EXPECT_EQ(lines.back(), "alling2 2bo 1") << "bought before";
}

TEST_F(PurchaseAct, EveryCreditedPurchaseReachesTheGameLog) {
    std::vector<std::string> lines;
    gd().gameLog.SendBuyUdpAnalytics = [&](const std::string& p, int f) {
        lines.push_back("buy2 " + p + " " + std::to_string(f));
    };
    gd().gameLog.SendAllinUdpAnalytics = [&](const std::string& p, int f) {
        lines.push_back("alling2 " + p + " " + std::to_string(f));
    };
    LocalHandler& h = server();
    Buy(95000, 0, "co", "1co", "c1");
    Buy(95000, 0, "co", "1co", "c2");
    Buy(95000, 3, "to", "1to", "o1");
    EXPECT_EQ(lines, (std::vector<std::string>{"buy2 1co 0", "alling2 1co 0", "buy2 1co 1", "alling2 1co 1",
                                               "buy2 1to 0", "alling2 1to 0"}));
    lines.clear();
    Buy(95000, 0, "co", "9co", "c3"); // not credited
    EXPECT_TRUE(lines.empty());

    h.usr.uExt.ownItem["cGl"] = 1;
    gd().usr.uExt.ownItem["cGl"] = 1;
    gd().ty = 2;
    Send(95400);
    h.usr.uExt.ownItem["cLb"] = 0;
    gd().usr.uExt.ownItem["cLb"] = 0;
    gd().usr.uRef.firBuy[2] = 1;
    gd().ty = 0;
    Send(95400);
    EXPECT_EQ(lines, (std::vector<std::string>{"buy2 3gl 0", "alling2 3gl 0", "buy2 5lb 1", "alling2 5lb 1"}));
}

struct LottoCase {
    const char* name;
    int stepA, stepB;
    bool boughtBefore;
    std::int64_t wantCoin;
    int wantBoCnt;
};

TEST_F(PurchaseAct, TheGoldLottoPaysItsLines) {
    const LottoCase cases[] = {
        {"both lines, bought before", 1, 1, true, (700 + 300) * 5, 4},
        {"seven line, first purchase doubles", 1, 0, false, 700 * 2 * 5, 8},
        {"no line, first purchase", 0, 0, false, 0, 8},
    };
    for (const LottoCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHandler& h = server();
        h.usr.uInfo.coin = 0;
        h.usr.uExt.boCnt = 0;
        h.usr.uRef.firBuy[6] = 0;
        gd().usr.uRef.firBuy[6] = c.boughtBefore ? 1 : 0;
        gd().usr.uExt.boCnt = 0;
        Buy(95200, 2, "gl", "1gl", std::string("l-") + c.name);
        EXPECT_EQ(gd().usr.uExt.ownItem.Get("cGl", -1), 1);
        gd().ty = 2;
        gd().stepA = c.stepA;
        gd().stepB = c.stepB;
        Send(95400);
        EXPECT_EQ(h.usr.uInfo.coin, c.wantCoin);
        EXPECT_EQ(h.usr.uExt.boCnt, c.wantBoCnt);
        EXPECT_EQ(gd().usr.uExt.boCnt, c.wantBoCnt);
        EXPECT_EQ(gd().usr.uLoc.boSpinMax, c.wantBoCnt);
        EXPECT_EQ(gd().usr.uRef.firBuy[6], 1);
        EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("cGl"));
    }
    Mark();
    gd().ty = 2;
    Send(95400);
    ExpectFailed(95400, "cGl not exist.");
}

} // namespace
} // namespace Tarvo::Lib
