#include "top_bar/shop/BuyPopup.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/settings/BuySetting.h"
#include "core/settings/CoinSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/LuckyBoxSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/ShopSetting.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "top_bar/purchase/BuyButton.h"
#include "top_bar/shop/BuyItem.h"

namespace Tarvo::Lib {
namespace {

using Top::BuyItem;
using Top::BuyPopup;
using Top::testing::MakeText;
using E = EnumEvent;

// Answers each show at once with the next scripted result (finished when none is left).
struct ShopAds : platform::RewardedVideoService {
    std::vector<platform::ShowResult> results;
    std::vector<std::string> shown;
    void Initialize(const std::string&, bool, std::function<void(bool)> done) override {
        if (done) done(true);
    }
    bool IsInitialized() const override { return true; }
    bool IsReady(const std::string&) const override { return true; }
    void Show(const std::string& id, ShowCallback onEnd) override {
        shown.push_back(id);
        platform::ShowResult r = platform::ShowResult::Finished;
        if (!results.empty()) {
            r = results.front();
            results.erase(results.begin());
        }
        onEnd(id, r);
    }
};

engine::Sprite Named(const char* name) {
    engine::Sprite s;
    s.name = name;
    return s;
}

BuyItemInfo Item(std::string code, int coin) {
    BuyItemInfo b;
    b.code = std::move(code);
    b.coin = coin;
    b.price = "$" + std::to_string(coin);
    return b;
}

class ShopTest : public testing::TopBarFixture {
protected:
    ShopTest() {
        auto owned = std::make_unique<ShopAds>();
        ads = owned.get();
        platform::RewardedVideoService::SetCurrent(std::move(owned));
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        gd().usr.uInfo.lev = 4;
        gd().common.baseLevel = 1;
        PaySetting pay;
        BuyItemSetting coin;
        for (int i = 0; i < 6; ++i) {
            coin.buy.push_back(Item("c" + std::to_string(i), 100 + i));
            coin.first.push_back(Item("c" + std::to_string(i), 200 + i));
        }
        pay.coin = coin;
        pay.luckyBox = BuyItemSetting{{Item("5lb", 10), Item("5lb", 20), Item("5lb", 30)},
                                      {Item("5lb", 15), Item("5lb", 25), Item("5lb", 35)}};
        gd().sPackBuy.pay = pay;
        gd().coin.ui = {{0, 1}, {1, 1}, {2, 2}, {3, 0}, {0, 0}, {1, 2}};
        gd().luckyBox.todayMaxCnt = 3;
        gd().shopSetting.adViewCnt = {10, 20, 30, 40, 50};

        engine::GameObject* go = engine::GameObject::Create("Shop");
        go->SetActive(false);
        shop = go->AddComponent<BuyPopup>();
        shop->popupAni = go->AddComponent<engine::Animator>();
        auto toggle = [&](const char* n) { return engine::GameObject::Create(n, go)->AddComponent<engine::Toggle>(); };
        shop->coinPageButton = toggle("coinToggle");
        shop->boxPageButton = toggle("boxToggle");
        shop->boosterPageButton = toggle("boostToggle");
        shop->freePageButton = toggle("freeToggle");
        shop->coinPage = engine::GameObject::Create("coinPage", go);
        shop->luckyPage = engine::GameObject::Create("luckyPage", go);
        shop->boosterPage = engine::GameObject::Create("boostPage", go);
        shop->freePage = engine::GameObject::Create("freePage", go);
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* entry = engine::GameObject::Create("item" + std::to_string(i), shop->coinPage.get());
            auto* item = entry->AddComponent<BuyItem>();
            item->background = engine::GameObject::Create("back", entry)->AddComponent<engine::Image>();
            item->tagIcon = engine::GameObject::Create("tag", entry)->AddComponent<engine::Image>();
            item->mark = engine::GameObject::Create("mark", entry)->AddComponent<engine::Image>();
            item->coin = MakeText("coin", entry);
            item->price = MakeText("price", entry);
            item->background->SetSprite(Named("scene back"));
            item->tagIcon->SetSprite(Named("scene tag"));
            entry->AddComponent<StoreButton>();
            shop->buyItems.push_back(item);
        }
        shop->buyBoxButton = engine::GameObject::Create("buyBox", go)->AddComponent<engine::Button>();
        shop->nBoxButton = engine::GameObject::Create("soldOut", go);
        shop->commentText = MakeText("comment", go);
        shop->luckyCoinDefault = {1, 2, 3};
        for (int i = 0; i < 3; ++i) shop->luckyCoinText.push_back(MakeText("lucky", go));
        shop->freeCoinButton = engine::GameObject::Create("watch", go)->AddComponent<engine::Button>();
        for (int i = 0; i < 5; ++i) {
            shop->moneyBack.push_back(engine::GameObject::Create("step", go)->AddComponent<engine::Animator>());
            shop->money.push_back(MakeText("money", go));
            shop->freeItemButtons.push_back(engine::GameObject::Create("stepButton", go));
        }
        shop->blueBack = Named("blue back");
        shop->redBack = Named("red back");
        shop->yellowBack = Named("yellow back");
        shop->blueTag = Named("blue tag");
        shop->redTag = Named("red tag");
        shop->yellowTag = Named("yellow tag");
        shop->bestMark = Named("best");
        shop->hitMark = Named("hit");
        shop->firstMark = Named("first");
        go->SetActive(true); // comes up, then hides itself at its first start
        e.RunFrames(1);
        for (E ev : {E::EvCa_NoBigwin, E::EvCa_PlaySt, E::EvCa_Bigwin, E::EvPop_ErrorStop}) Watch(ev);
    }
    ~ShopTest() override { platform::RewardedVideoService::SetCurrent(nullptr); }

    // Opens through the in-app server's shop state.
    void OpenBy(E ev) {
        (void)Server();
        EventBag::Invoke(ev);
        e.RunFrames(1);
    }
    [[nodiscard]] bool Shown() const { return shop->gameObject()->activeSelf(); }

    ShopAds* ads = nullptr;
    engine::Ref<BuyPopup> shop;
};

TEST_F(ShopTest, OpeningInAStageSettlesTheSpinBatchFirst) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    OpenBy(E::EvPop_BuyCoin);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].act, 11000);
    EXPECT_EQ(sent[1].act, 23000);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(gd().PeekPopup(), shop.get());
}

TEST_F(ShopTest, OpeningInTheLobbyAsksOnlyForTheShopState) {
    OpenBy(E::EvPop_BuyCoin);
    EXPECT_EQ(Acts(), (std::vector<int>{23000, 99500}));
    EXPECT_TRUE(shop->coinPageButton->isOn());
    EXPECT_FALSE(shop->boxPageButton->isOn());
    EXPECT_TRUE(shop->coinPage->activeSelf());
    EXPECT_FALSE(shop->luckyPage->activeSelf());
}

TEST_F(ShopTest, AShopStateWhileAnotherPopupIsOpenOpensNothing) {
    gd().topState = EnumTopState::Es_Popup;
    OpenBy(E::EvPop_BuyCoin);
    EXPECT_FALSE(Shown());
    gd().topState = EnumTopState::Es_None;
    EventBag::Invoke(E::EvPop_Buy); // the refused request does not come back
    EXPECT_FALSE(Shown());
}

TEST_F(ShopTest, EachCoinEntryOffersItsFirstPurchaseUntilBought) {
    gd().usr.uRef.firBuy[0] = 10000; // 010000: only entry 1 was bought
    OpenBy(E::EvPop_BuyCoin);
    const auto entry = [&](int i) { return shop->buyItems[static_cast<std::size_t>(i)].get(); };
    EXPECT_EQ(entry(0)->mark->sprite().name, "first");
    EXPECT_EQ(entry(0)->coin->text(), "800") << "first terms x level factor 4";
    EXPECT_EQ(entry(1)->mark->sprite().name, "best") << "bought: the normal item and its mark";
    EXPECT_EQ(entry(1)->coin->text(), "404");
    EXPECT_EQ(entry(1)->gameObject()->GetComponent<StoreButton>()->productId, "c1");
    EXPECT_EQ(entry(1)->background->sprite().name, "red back");
    EXPECT_EQ(entry(2)->background->sprite().name, "yellow back");
    EXPECT_EQ(entry(3)->background->sprite().name, "scene back") << "colour 3 leaves the scene's sprites";
    EXPECT_EQ(entry(3)->tagIcon->sprite().name, "scene tag");
    EXPECT_EQ(entry(5)->mark->sprite().name, "first");
}

TEST_F(ShopTest, ANewDayOpensTheSoldOutBox) {
    gd().usr.uRef.firBuy[2] = 1;
    gd().usr.uRef.lbCnt = 3;
    gd().usr.uRef.lbDay = 20261226;
    OpenBy(E::EvPop_BuyBox);
    EXPECT_EQ(gd().usr.uRef.lbCnt, 0);
    EXPECT_EQ(gd().usr.uRef.lbDay, 20261227);
    EXPECT_TRUE(shop->buyBoxButton->interactable());
    EXPECT_FALSE(shop->nBoxButton->activeSelf());
    EXPECT_EQ(shop->luckyCoinText[1]->text(), "80") << "the server's list replaces the defaults";
    EXPECT_EQ(shop->commentText->text(),
              "You can buy lucky box 3 times a day. (Today 3/3, 04<color=white>:</color>30 left)");
}

TEST_F(ShopTest, TodaysBoxesSoldOutShowTheSoldOutButton) {
    gd().usr.uRef.firBuy[2] = 1;
    gd().usr.uRef.lbCnt = 3;
    gd().usr.uRef.lbDay = 20261227;
    OpenBy(E::EvPop_BuyBox);
    EXPECT_FALSE(shop->buyBoxButton->interactable());
    EXPECT_TRUE(shop->nBoxButton->activeSelf());
}

TEST_F(ShopTest, AnOwnedBoxPlaysItsOpeningAndIsPaid) {
    gd().usr.uExt.ownItem["cLb"] = 2;
    OpenBy(E::EvPop_BuyBox);
    EXPECT_FALSE(shop->buyBoxButton->interactable());
    sent.clear();
    e.RunFor(3.9);
    EXPECT_TRUE(Shown()) << "one second, the state's length, then three more";
    e.RunFor(0.3);
    EXPECT_EQ(Acts(), std::vector<int>{95400});
    EXPECT_EQ(sent[0].productType, "lb");
    e.RunFor(1.1);
    EXPECT_FALSE(Shown());
}

TEST_F(ShopTest, TheAdvertLadderStopsAtItsLastStep) {
    LocalHandler& h = Server();
    gd().usr.uInfo.coin = 1000;
    h.usr.uInfo.coin = 1000;
    std::vector<std::int64_t> paid;
    for (int i = 0; i < 7; ++i) {
        shop->freeCoinButton->SetInteractable(true);
        shop->ShowAd();
        e.RunFrames(1);
        paid.push_back(gd().coinAniMoney);
        gd().usr.uInfo.coin += gd().coinAniMoney; // the count-up credits it on the device
    }
    EXPECT_EQ(paid, (std::vector<std::int64_t>{40, 80, 120, 160, 200, 200, 200}));
    EXPECT_EQ(gd().usr.uLoc.adCnt, 4);
    EXPECT_EQ(shop->adRewardCnt, 7);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), E::EvCa_PlaySt), 7) << "in the lobby only the count-up";
    EXPECT_EQ(std::count(raised.begin(), raised.end(), E::EvCa_Bigwin), 0);
}

TEST_F(ShopTest, AnAdvertInAStageCountsUpWithoutBigWinScreens) {
    gd().enumSceneState = EnumSceneState::Es_StageScene;
    EventBag::Invoke(E::EvBuy_AdReward);
    EXPECT_EQ(raised, (std::vector<E>{E::EvCa_NoBigwin, E::EvCa_PlaySt, E::EvCa_Bigwin}));
}

TEST_F(ShopTest, AFailedOrSkippedAdvertPaysNothingAndSaysWhy) {
    ads->results = {platform::ShowResult::Failed, platform::ShowResult::Skipped};
    shop->ShowAd();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(shop->freeCoinButton->interactable()) << "the button comes back";
    e.RunFrames(1);
    EXPECT_EQ(raised, std::vector<E>{E::EvPop_ErrorStop});
    EXPECT_EQ(gd().commonPopupMsg, "광고를 불러올 수 없습니다.");
    shop->ShowAd();
    EXPECT_EQ(gd().commonPopupMsg, "광고 시청이 취소되었습니다.");
    EXPECT_TRUE(sent.empty());
}

TEST_F(ShopTest, TheArrowWaitGrowsToItsLimitAndIsStoredUntilThen) {
    std::vector<float> stored;
    for (int i = 0; i < 16; ++i) {
        shop->freeCoinButton->SetInteractable(true);
        shop->ShowAd();
        stored.push_back(UtilPrefs::GetFloat(BuyPopup::kArrowWaitKey, -1));
    }
    EXPECT_FLOAT_EQ(stored.front(), 3.5f);
    EXPECT_FLOAT_EQ(stored[13], 10.0f);
    EXPECT_FLOAT_EQ(shop->arrowWaitTime, 10.0f);
    EXPECT_FLOAT_EQ(stored.back(), 10.0f);
}

TEST_F(ShopTest, BuyApplyCreditsCoinsExceptForBoostItems) {
    gd().usr.uInfo.coin = 100;
    gd().usr.uExt.chip = 1;
    BuyItemInfo boost = Item("3bo", 999);
    boost.chip = 2;
    BuyPopup::BuyApply(boost);
    EXPECT_EQ(gd().usr.uExt.chip, 3);
    EXPECT_EQ(gd().usr.uInfo.coin, 100);
    Watch(E::EvTop_CoinChange);
    BuyItemInfo wheel = Item("2gw", 5000);
    BuyPopup::BuyApply(wheel);
    EXPECT_EQ(gd().usr.uInfo.coin, 5100) << "not scaled by level";
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, 5000);
    EXPECT_EQ(raised.back(), E::EvTop_CoinChange);
}

TEST(LuckyBoxComment, BlinksItsColonAndSpeaksJapanese) {
    EXPECT_EQ(Top::LuckyBoxComment(false, true, 5, 2, 3, 7),
              "You can buy lucky box 5 times a day. (Today 2/5, 03<color=#00000000>:</color>07 left)");
    EXPECT_EQ(Top::LuckyBoxComment(true, false, 5, 2, 13, 0),
              "ラッキーボックスは1日5回購入できます。（本日2/5、13<color=white>:</color>00残り)");
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

TEST_F(ShopTest, TheFirstPurchaseBuilderOffersEveryFirstItem) {
    gd().usr.uRef.firBuy[0] = 111111; // everything bought: the builder ignores the flags
    shop->BuildCoinFirstPage();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        BuyItem* entry = shop->buyItems[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(entry->mark->sprite().name, "first");
        EXPECT_EQ(entry->coin->text(), std::to_string((200 + i) * 4));
        EXPECT_EQ(entry->background->sprite().name, "scene back") << "no colour given";
    }
}

TEST_F(ShopTest, TheAdvertReadyAnswerTurnsOnlyTheShopsPlacementOn) {
    shop->freeCoinButton->SetInteractable(false);
    shop->OnAdReady("interstitial");
    EXPECT_FALSE(shop->freeCoinButton->interactable());
    shop->OnAdReady("rewardedVideo");
    EXPECT_TRUE(shop->freeCoinButton->interactable());
}

} // namespace
} // namespace Tarvo::Lib
