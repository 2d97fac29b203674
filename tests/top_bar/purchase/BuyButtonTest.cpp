#include "top_bar/purchase/BuyButton.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"

#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "engine/object/GameObject.h"
#include "game_server/lobby_acts/PurchaseActs.h"

namespace Tarvo::Lib {
namespace {

using E = EnumEvent;

BuyItemInfo Item(std::string code, int coin, int gCoin, std::vector<int> step = {}, std::vector<int> sub = {}) {
    BuyItemInfo b;
    b.code = std::move(code);
    b.coin = coin;
    b.gCoin = gCoin;
    b.boStep = std::move(step);
    b.boSubStep = std::move(sub);
    return b;
}

platform::StoreProduct Product(std::string id, std::string transaction = "t1") {
    platform::StoreProduct p;
    p.id = std::move(id);
    p.transactionId = std::move(transaction);
    p.receipt = "receipt";
    return p;
}

class BuyButtonTest : public testing::TopBarFixture {
protected:
    BuyButtonTest() {
        PaySetting pay;
        const char* coins[] = {"100co", "50co", "20co", "10co", "5co", "2co"};
        const char* boosts[] = {"100bo", "60bo", "30bo", "15bo", "6bo", "3bo"};
        BuyItemSetting coin, boost;
        for (int i = 0; i < 6; ++i) {
            coin.buy.push_back(Item(coins[i], 100 * (i + 1), 0));
            coin.first.push_back(Item(coins[i], 200 * (i + 1), 0));
            boost.buy.push_back(Item(boosts[i], 0, 1000 + i, {10 + i, 20 + i, 30 + i}, {1, 2, 3}));
            boost.first.push_back(Item(boosts[i], 0, 2000 + i, {40 + i, 50 + i, 60 + i}, {4, 5, 6}));
        }
        pay.coin = coin;
        pay.boCnt = boost;
        pay.buyNow = BuyItemSetting{{Item("30bn", 1, 0), Item("15bn", 1, 0), Item("8bn", 1, 0)},
                                    {Item("30bn", 2, 0), Item("15bn", 2, 0), Item("8bn", 2, 0)}};
        pay.timeOffer = BuyItemSetting{{Item("7to", 1, 0)}, {Item("7to", 2, 0)}};
        pay.goldLotto = BuyItemSetting{{Item("3gl", 0, 3000, {7, 8, 9}, {1, 1, 1})},
                                       {Item("3gl", 0, 4000, {17, 18, 19}, {2, 2, 2})}};
        pay.goldWheel = BuyItemSetting{{Item("2gw", 0, 0)}, {Item("2gw", 0, 0)}};
        pay.luckyBox = BuyItemSetting{{Item("5lb", 10, 0)}, {Item("5lb", 20, 0)}};
        gd().sPackBuy.pay = pay;
        // Digits chosen so that each rival reading gives another answer.
        gd().usr.uRef.firBuy = {0, 10101, 0, 100, 1, 0, 0};
        gd().usr.uLoc.boIsFirst = 7;
        gd().usr.uLoc.boMaxCoin = 12345;
        gd().usr.uLoc.boStep = 99;
        gd().boSubStep = 98;
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        gd().selectRClass = 1;
        button = gd().gameObject()->AddComponent<BuyButton>();
        for (E e : {E::EvMs_Buy, E::EvMs_BuyCoin, E::EvMs_BuyBoost, E::EvMs_BuyBox}) Watch(e);
    }
    engine::Ref<BuyButton> button;
};

struct Row {
    const char* id;
    int boIdx, boItem, boIsFirst; // 7: left as it was
    std::int64_t boMaxCoin;       // 12345: left as it was
    int act, ty;
    const char* productType;
    std::optional<E> mission;
};

TEST_F(BuyButtonTest, EveryProductRecordsItsItemAndSendsItsAct) {
    const Row rows[] = {
        {"100co", 0, 99, 7, 12345, 95000, 0, "co", E::EvMs_BuyCoin},
        {"50co", 1, 99, 7, 12345, 95000, 0, "co", E::EvMs_BuyCoin},
        {"20co", 2, 99, 7, 12345, 95000, 0, "co", E::EvMs_BuyCoin},
        {"10co", 3, 99, 7, 12345, 95000, 0, "co", E::EvMs_BuyCoin},
        {"5co", 4, 99, 7, 12345, 95000, 0, "co", E::EvMs_BuyCoin},
        {"2co", 5, 99, 7, 12345, 95000, 0, "co", E::EvMs_BuyCoin},
        {"100bo", 0, 0, 1, 2000, 95000, 1, "bo", E::EvMs_BuyBoost},
        {"60bo", 1, 0, 0, 1001, 95000, 1, "bo", E::EvMs_BuyBoost},
        {"30bo", 2, 0, 1, 2002, 95000, 1, "bo", E::EvMs_BuyBoost},
        {"15bo", 3, 0, 0, 1003, 95000, 1, "bo", E::EvMs_BuyBoost},
        {"6bo", 4, 0, 1, 2004, 95000, 1, "bo", E::EvMs_BuyBoost},
        {"3bo", 5, 0, 0, 1005, 95000, 1, "bo", E::EvMs_BuyBoost},
        {"30bn", 0, 1, 0, 12345, 95000, 2, "bn", std::nullopt},
        {"15bn", 1, 1, 1, 12345, 95000, 2, "bn", std::nullopt},
        {"20bn", 1, 1, 1, 12345, 95000, 2, "bn", std::nullopt},
        {"8bn", 2, 1, 1, 12345, 95000, 2, "bn", std::nullopt},
        {"9bn", 2, 1, 1, 12345, 95000, 2, "bn", std::nullopt},
        {"10bn", 2, 1, 1, 12345, 95000, 2, "bn", std::nullopt},
        {"7bn", 0, 1, 1, 12345, 95000, 2, "bn", std::nullopt}, // the last digit of 100, not the first
        {"7to", 0, 2, 0, 12345, 95000, 3, "to", std::nullopt},
        {"8to", 0, 2, 0, 12345, 95000, 3, "to", std::nullopt},
        {"3gl", 0, 3, 1, 4000, 95200, 2, "gl", std::nullopt},
        {"2gw", 0, 4, 7, 12345, 95200, 1, "gw", std::nullopt},
        {"5lb", 0, 5, 7, 12345, 95200, 0, "lb", E::EvMs_BuyBox},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        UserLocal& loc = gd().usr.uLoc;
        loc.boIdx = -5;
        loc.boItem = -5;
        loc.boIsFirst = 7;
        loc.boMaxCoin = 12345;
        sent.clear();
        raised.clear();
        button->Fulfill(Product(r.id));
        EXPECT_EQ(loc.boIdx, r.boIdx);
        EXPECT_EQ(loc.boItem, r.boItem);
        EXPECT_EQ(loc.boIsFirst, r.boIsFirst);
        EXPECT_EQ(loc.boMaxCoin, r.boMaxCoin);
        EXPECT_EQ(loc.boStamp, 12271030) << "UTC MMddHHmm of the fixed clock";
        EXPECT_EQ(sent, (std::vector<testing::SentAct>{{r.act, r.ty, r.productType}}));
        EXPECT_TRUE(raised.empty()) << "the mission events come a frame later";
        e.RunFrames(1);
        std::vector<E> want{E::EvMs_Buy};
        if (r.mission) want.push_back(*r.mission);
        EXPECT_EQ(raised, want);
        EXPECT_EQ(loc.boStep, 99) << "outside a stage the boost steps stay";
        EXPECT_EQ(gd().boSubStep, 98);
        ASSERT_TRUE(gd().currentProduct);
        EXPECT_EQ(gd().currentProduct->id, r.id);
    }
}

TEST_F(BuyButtonTest, ABoostBoughtInAStageTakesTheStepsOfTheRoomClass) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    button->Fulfill(Product("60bo")); // digit 1: the normal terms
    EXPECT_EQ(gd().usr.uLoc.boStep, 21);
    EXPECT_EQ(gd().boSubStep, 2);
    button->Fulfill(Product("30bo")); // digit 0: the first-purchase terms
    EXPECT_EQ(gd().usr.uLoc.boStep, 52);
    EXPECT_EQ(gd().boSubStep, 5);
    gd().selectRClass = 2;
    button->Fulfill(Product("3gl"));
    EXPECT_EQ(gd().usr.uLoc.boStep, 19);
    EXPECT_EQ(gd().boSubStep, 2);
    EXPECT_EQ(gd().usr.uLoc.boMaxCoin, 4000);
}

TEST_F(BuyButtonTest, ACoinPurchaseAfterAFirstBoostKeepsTheFirstFlag) {
    button->Fulfill(Product("100bo"));
    ASSERT_EQ(gd().usr.uLoc.boIsFirst, 1);
    button->Fulfill(Product("50co"));
    EXPECT_EQ(gd().usr.uLoc.boIsFirst, 1);
    EXPECT_EQ(gd().usr.uLoc.boItem, 99);
    EXPECT_EQ(gd().usr.uLoc.boMaxCoin, 2000);
}

TEST_F(BuyButtonTest, AnUnknownIdIsKeptAndCountedButCreditsNothing) {
    gd().purchaseDate = 5;
    button->Fulfill(Product("1000co"));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(gd().purchaseDate, 0);
    ASSERT_TRUE(gd().currentProduct);
    EXPECT_EQ(gd().currentProduct->id, "1000co");
    EXPECT_EQ(gd().usr.uLoc.boItem, -1);
    e.RunFrames(1);
    EXPECT_EQ(raised, std::vector<E>{E::EvMs_Buy});
}

TEST_F(BuyButtonTest, NoProductOrAFailureOnlyClearsTheProduct) {
    gd().currentProduct = Product("5co");
    button->Fulfill(std::nullopt);
    EXPECT_FALSE(gd().currentProduct);
    e.RunFrames(1);
    EXPECT_TRUE(raised.empty());
    gd().currentProduct = Product("5co");
    button->Fail(std::nullopt, platform::PurchaseFailureReason::UserCancelled);
    EXPECT_TRUE(gd().currentProduct) << "a failure without a product changes nothing";
    button->Fail(Product("5co"), platform::PurchaseFailureReason::UserCancelled);
    EXPECT_FALSE(gd().currentProduct);
    EXPECT_TRUE(sent.empty());
}

TEST_F(BuyButtonTest, TheStoreReportsReachTheHandler) {
    ASSERT_TRUE(store->listener.onPurchaseCompleted);
    store->listener.onPurchaseCompleted(Product("2gw"));
    EXPECT_EQ(sent, (std::vector<testing::SentAct>{{95200, 1, "gw"}}));
    store->listener.onPurchaseFailed(Product("2gw"), platform::PurchaseFailureReason::PaymentDeclined);
    EXPECT_FALSE(gd().currentProduct);
}

TEST_F(BuyButtonTest, FindMoneyAndFindBoostLookUpByCode) {
    const std::vector<BuyItemInfo>& coins = gd().sPackBuy.pay->coin->buy;
    EXPECT_EQ(BuyButton::FindMoney("20co", coins), 300);
    EXPECT_EQ(BuyButton::FindMoney("nope", coins), 0);
    const auto boost = BuyButton::FindBoost("6bo", gd().sPackBuy.pay->boCnt->first);
    ASSERT_TRUE(boost);
    EXPECT_EQ(boost->gCoin, 2004);
    EXPECT_FALSE(BuyButton::FindBoost("6bo", coins));
}

// With the in-app server: the store hands a purchase in twice (once live, once as unfinished after a
// restart); it is credited once.
TEST_F(BuyButtonTest, APurchaseDeliveredTwiceIsCreditedOnceAcrossARestart) {
    gd().usr.pf = 0;
    gd().usr.uInfo.coin = 1000;
    LocalHandler& h = Server();
    const std::int64_t before = h.usr.uInfo.coin;
    const platform::StoreProduct p = Product("20co", "tx-1");
    button->Fulfill(p);
    const std::int64_t credited = h.usr.uInfo.coin;
    EXPECT_GT(credited, before);
    EXPECT_EQ(store->finished, std::vector<std::string>{"tx-1"});
    e.RunFrames(1);

    // The finish was lost with a killed process: the store still holds the purchase at the next start,
    // which has a handler of its own.
    OpenPrefs();
    e.DestroyImmediate(button.get());
    button = gd().gameObject()->AddComponent<BuyButton>();
    store->unfinished = {p};
    store->finished.clear();
    sent.clear();
    raised.clear();
    EXPECT_TRUE(button->RecreditUnfinished());
    EXPECT_EQ(h.usr.uInfo.coin, credited) << "not credited again";
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(store->finished, std::vector<std::string>{"tx-1"}) << "only finished";
    e.RunFrames(1);
    EXPECT_TRUE(raised.empty()) << "no second purchase counted";

    // The store delivers it once more: the server refuses it.
    button->Fulfill(p);
    EXPECT_EQ(h.usr.uInfo.coin, credited);
}

TEST_F(BuyButtonTest, AnUnfinishedPurchaseNeverCreditedIsCreditedOnceAtStart) {
    gd().usr.pf = 0;
    store->unfinished = {Product("10co", "tx-9")};
    EXPECT_FALSE(button->RecreditUnfinished()) << "no in-app server yet: it waits";
    LocalHandler& h = Server();
    const std::int64_t before = h.usr.uInfo.coin;
    e.RunFrames(2); // the routine started with the component hands it in
    EXPECT_TRUE(button->recredited());
    EXPECT_GT(h.usr.uInfo.coin, before);
    EXPECT_TRUE(store->unfinished.empty());
    const std::int64_t after = h.usr.uInfo.coin;
    store->unfinished = {Product("10co", "tx-9")};
    EXPECT_TRUE(button->RecreditUnfinished());
    EXPECT_EQ(h.usr.uInfo.coin, after) << "once per run";
}

TEST_F(BuyButtonTest, AStoreButtonStartsThePurchaseOfItsProduct) {
    engine::GameObject* go = engine::GameObject::Create("buy");
    auto* b = go->AddComponent<StoreButton>();
    b->productId = "5lb";
    store->listener = {};
    b->Click();
    EXPECT_EQ(store->purchases, std::vector<std::string>{"5lb"});
    EXPECT_TRUE(store->listener.onPurchaseCompleted) << "the handler takes the store's reports back";
}

} // namespace
} // namespace Tarvo::Lib
