#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyNowSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/TimeOfferSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilList.h"
#include "core/util/UtilTime.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "platform/services/MainThreadPump.h"
#include "platform/services/PurchaseService.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/offers/BoostChance.h"
#include "top_bar/offers/Popup_CoinNow.h"
#include "top_bar/offers/TimeOffer.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;

bool PopupOpen(const Lib::GlobalData& g) { return Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup); }

Lib::BuyItemInfo Pack(const std::string& code, int coin, int gCoin, float ratio, int boCnt = 0) {
    Lib::BuyItemInfo i;
    i.code = code;
    i.price = "$" + code;
    i.coin = coin;
    i.gCoin = gCoin;
    i.bonusRatio = ratio;
    i.boCnt = boCnt;
    i.boCntOrg = boCnt / 2;
    i.chip = 3;
    return i;
}

TEST(CoinNowPacing, ShowsByDaysOrByCountedShortages) {
    // buyNow.day 3, buyCashCnt 2; D = 2026-12-27.
    struct Step {
        const char* name;
        std::int64_t today;
        bool show;
        std::int64_t day;
        int cnt;
    };
    const Step steps[] = {
        {"a new player's first shortage", 20261227, true, 20261227, 0},
        {"the same day again: not counted", 20261227, false, 20261227, 0},
        {"the next day: counted once", 20261228, false, 20261227, 1},
        {"a later day: counted twice", 20261229, false, 20261227, 2},
        {"the count reached", 20261229, true, 20261229, 0},
        {"three days after", 20270101, true, 20270101, 0},
    };
    std::int64_t day = 0;
    int cnt = -1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const CoinNowPace p = PaceCoinNow(day, cnt, s.today, 3, 2);
        EXPECT_EQ(p, (CoinNowPace{s.show, s.day, s.cnt}));
        day = p.buyNowDay;
        cnt = p.buyNowCnt;
    }
    EXPECT_TRUE(PaceCoinNow(20261227, 1, 20261230, 3, 2).show) << "day D+3 whatever the count";
    EXPECT_FALSE(PaceCoinNow(20261227, 1, 20261229, 3, 2).show) << "one day short";
}

class OfferFixture : public Lib::testing::GlobalDataFixture {
protected:
    OfferFixture() {
        (void)gd();
        (void)EventBag::Instance();
        platform::MainThreadPump::Install();
        auto& g = gd();
        g.usr.uInfo.lev = 7;
        g.common.baseLevel = 1;
        g.sPackBuy.pay.emplace();
        g.buyNow = Lib::BuyNowSetting{3, 2};
    }
    void StoreReady() {
        platform::PurchaseService::Current().Initialize({});
        e.RunFrames(1);
        ASSERT_TRUE(platform::PurchaseService::Current().IsInitialized());
    }
    engine::Text* MakeText(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); }
    engine::GameObject* MakeObject(const char* name, bool on = false) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(on);
        return o;
    }
};

class CoinNowOffer : public OfferFixture {
protected:
    CoinNowOffer() {
        auto& pay = *gd().sPackBuy.pay;
        pay.buyNow.emplace();
        pay.buyNow->buy = {Pack("a", 100, 80, 25), Pack("b", 200, 150, 33), Pack("c", 300, 200, 50)};
        pay.buyNow->first = {Pack("a1", 1000, 80, 125), Pack("b1", 2000, 150, 133), Pack("c1", 3000, 200, 150)};
        gd().usr.uRef.firBuy[3] = 10; // package b bought once
        dark = MakeObject("dark");
        engine::GameObject* offerObject = MakeObject("offer", true);
        offer = offerObject->AddComponent<Popup_CoinNow>();
        offer->popupAni = offerObject->AddComponent<engine::Animator>();
        offer->noMoneyPopup = MakeObject("notice")->AddComponent<engine::Animator>();
        engine::GameObject* sure = MakeObject("sure");
        offer->surePopup = sure->AddComponent<engine::Animator>();
        engine::GameObject* sureClose = engine::GameObject::Create("close", sure);
        sureClose->AddComponent<engine::Button>();
        offer->darkBack = dark;
        for (int k = 0; k < 3; ++k) {
            offer->oldCoin.emplace_back(MakeText("old"));
            offer->currentCoin.emplace_back(MakeText("cur"));
            offer->percent.emplace_back(MakeText("pct"));
            offer->price.emplace_back(MakeText("price"));
            offer->firstMark.emplace_back(MakeObject("first"));
        }
        e.RunFrames(1); // the scene starts: the offer hides
    }
    [[nodiscard]] bool NoticeShown() const { return offer->noMoneyPopup->gameObject()->activeSelf(); }
    [[nodiscard]] bool OfferShown() const { return offer->gameObject()->activeSelf(); }
    engine::GameObject* dark = nullptr;
    Popup_CoinNow* offer = nullptr;
};

TEST_F(CoinNowOffer, WaitsForTheStore) {
    EventBag::Invoke(EnumEvent::EvPop_CoinShort);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(NoticeShown());
    EXPECT_EQ(gd().usr.uLoc.buyNowCnt, -1);
}

TEST_F(CoinNowOffer, ANewPlayerGetsTheOfferWithItsFirstPurchaseTerms) {
    StoreReady();
    EventBag::Invoke(EnumEvent::EvPop_CoinShort);
    ASSERT_TRUE(OfferShown());
    EXPECT_TRUE(PopupOpen(gd()));
    EXPECT_EQ(gd().usr.uLoc.buyNowDay, 20261227);
    EXPECT_EQ(gd().usr.uLoc.buyNowCnt, 0);
    EXPECT_EQ(offer->currentCoin[0]->text(), "7,000") << "first-purchase package times level 7";
    EXPECT_EQ(offer->currentCoin[1]->text(), "1,400") << "package b was bought: its regular terms";
    EXPECT_EQ(offer->oldCoin[1]->text(), "<sprite index=0>1,050");
    EXPECT_EQ(offer->percent[2]->text(), "150%");
    EXPECT_EQ(offer->price[1]->text(), "$b");
    EXPECT_TRUE(offer->firstMark[0]->activeSelf());
    EXPECT_FALSE(offer->firstMark[1]->activeSelf());

    EventBag::Invoke(EnumEvent::EvPop_CoinShort); // a shortage while it is shown closes it
    EXPECT_FALSE(PopupOpen(gd()));
    e.RunFor(1.1);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(dark->activeSelf());
}

TEST_F(CoinNowOffer, TheSameDayShowsTheNoticeWhichLeadsToTheShop) {
    StoreReady();
    gd().usr.uLoc.buyNowDay = 20261227;
    gd().usr.uLoc.buyNowCnt = 0;
    int shop = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvPop_BuyCoin, [&] { ++shop; });
    EventBag::Invoke(EnumEvent::EvPop_CoinShort);
    EXPECT_TRUE(NoticeShown());
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(dark->activeSelf());
    offer->Click_Buy();
    e.RunFor(0.55);
    EXPECT_FALSE(PopupOpen(gd()));
    EXPECT_EQ(shop, 1);
    EXPECT_TRUE(NoticeShown());
    e.RunFor(0.5);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(dark->activeSelf()) << "the shop takes the backdrop over";
    EventBag::RemoveListening(EnumEvent::EvPop_BuyCoin, id);
}

TEST_F(CoinNowOffer, LeavingTheOfferAsksFirst) {
    StoreReady();
    EventBag::Invoke(EnumEvent::EvPop_CoinShort);
    gd().ClosePopup(); // the back key
    e.RunFor(1.1);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(offer->surePopup->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), offer->iSurePopup.get());
    EXPECT_TRUE(dark->activeSelf());

    offer->ReturnSurePopup();
    EXPECT_TRUE(OfferShown());
    e.RunFor(1.1);
    EXPECT_FALSE(offer->surePopup->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), offer);

    gd().ClosePopup();
    e.RunFor(1.1);
    offer->CloseSurePopup();
    EXPECT_FALSE(offer->isActive);
    EXPECT_FALSE(PopupOpen(gd()));
    EXPECT_FALSE(dark->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

TEST_F(CoinNowOffer, TheShippedOfferAsksBeforeItIsLeft) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Engine::Get().Destroy(offer->gameObject()); // one offer hears the shortage
    e.RunFrames(1);
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/CoinNow", nullptr);
    ASSERT_TRUE(made) << made.error();
    e.RunFrames(1);
    Popup_CoinNow* shipped = (*made)->GetComponentInChildren<Popup_CoinNow>(true);
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE(shipped->gameObject()->activeSelf()) << "hidden once the scene starts";
    StoreReady();
    EventBag::Invoke(EnumEvent::EvPop_CoinShort);
    ASSERT_TRUE(shipped->gameObject()->activeSelf());
    EXPECT_EQ(shipped->currentCoin[2]->text(), "21,000");
    gd().ClosePopup();
    e.RunFor(1.1);
    ASSERT_TRUE(shipped->surePopup->gameObject()->activeSelf());
    gd().ClosePopup(); // Back on the question leaves the offer
    EXPECT_FALSE(shipped->surePopup->gameObject()->activeSelf());
    EXPECT_FALSE(PopupOpen(gd()));
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

TEST_F(CoinNowOffer, ABuyFromTheOfferClosesItAndStartsTheCountAgain) {
    StoreReady();
    gd().usr.uLoc.buyNowCnt = 1; // counted on an earlier day, the offer due by days
    gd().usr.uLoc.buyNowDay = 20261220;
    gd().usr.pf = 0; // a loaded player record is written to preferences
    EventBag::Invoke(EnumEvent::EvBuy_BuyNow);
    EXPECT_EQ(gd().usr.uLoc.buyNowCnt, 1) << "a purchase for a hidden offer changes nothing";
    EventBag::Invoke(EnumEvent::EvPop_CoinShort);
    ASSERT_TRUE(OfferShown());
    gd().usr.uLoc.buyNowCnt = 4;
    EventBag::Invoke(EnumEvent::EvBuy_BuyNow);
    EXPECT_EQ(gd().usr.uLoc.buyNowCnt, 0);
    EXPECT_FALSE(offer->isActive);
    EXPECT_FALSE(PopupOpen(gd()));
    e.RunFor(1.1);
    EXPECT_FALSE(OfferShown());
}

TEST_F(OfferFixture, ThePackagePopupShowsWhatItIsGiven) {
    engine::GameObject* o = MakeObject("package");
    auto* popup = o->AddComponent<Lib::TimeOffer>();
    popup->coinText = MakeText("coin");
    popup->chipText = MakeText("chip");
    popup->priceText = MakeText("price");
    popup->Init(Pack("p", 12345, 0, 0));
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(popup->coinText->text(), "12,345");
    EXPECT_EQ(popup->chipText->text(), "+3 chip");
    EXPECT_EQ(popup->priceText->text(), "$p");
    popup->ClosePopup();
    e.RunFor(1.1);
    EXPECT_FALSE(o->activeSelf());
}

class SaleOffer : public OfferFixture {
protected:
    SaleOffer() {
        auto& pay = *gd().sPackBuy.pay;
        pay.timeOffer.emplace();
        pay.timeOffer->buy = {Pack("s", 500, 400, 20)};
        pay.timeOffer->first = {Pack("s1", 5000, 400, 220)};
        gd().timeOffer.keepHour = 6;
        engine::GameObject* o = MakeObject("sale", true);
        sale = o->AddComponent<LobbyScene::TimeOffer>();
        sale->timeText = MakeText("time");
        sale->coinText = MakeText("coin");
        sale->firstMark = MakeObject("first");
        e.RunFrames(1);
    }
    LobbyScene::TimeOffer* sale = nullptr;
};

TEST_F(SaleOffer, ShowsTheFirstPurchasePackageAndCountsDown) {
    gd().usr.uLoc.timeOfferTime = Lib::UtilTime::UnixTiLocal() - 3600;
    gd().timeOfferUse = true;
    gd().usr.uRef.firBuy[4] = 110; // its last digit: the sale package never bought
    EventBag::Invoke(EnumEvent::EvPop_SaleCoin);
    ASSERT_TRUE(sale->isActive);
    EXPECT_EQ(sale->coinText->text(), "<sprite index=0>35,000");
    EXPECT_TRUE(sale->firstMark->activeSelf());
    EXPECT_EQ(sale->timeText->text(), "05:00:00");
    EventBag::Invoke(EnumEvent::EvPop_SaleCoin); // again: closes
    e.RunFor(1.1);
    EXPECT_FALSE(sale->gameObject()->activeSelf());
    EXPECT_FALSE(PopupOpen(gd()));
    EXPECT_TRUE(gd().timeOfferUse);

    gd().usr.uRef.firBuy[4] = 1;
    gd().usr.uLoc.timeOfferTime = Lib::UtilTime::UnixTiLocal() - 7 * 3600; // ended an hour ago
    EventBag::Invoke(EnumEvent::EvPop_SaleCoin);
    EXPECT_EQ(sale->coinText->text(), "<sprite index=0>3,500");
    EXPECT_FALSE(sale->firstMark->activeSelf());
    EXPECT_EQ(sale->timeText->text(), "00:00");
    EXPECT_FALSE(gd().timeOfferUse);
}

TEST_F(SaleOffer, TheShippedSaleOpensAndCloses) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Engine::Get().Destroy(sale->gameObject());
    e.RunFrames(1);
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/TimeOffer", nullptr);
    ASSERT_TRUE(made) << made.error();
    e.RunFrames(1);
    EXPECT_FALSE((*made)->activeSelf());
    gd().usr.uLoc.timeOfferTime = Lib::UtilTime::UnixTiLocal();
    EventBag::Invoke(EnumEvent::EvPop_SaleCoin);
    ASSERT_TRUE((*made)->activeSelf());
    auto* shipped = (*made)->GetComponent<LobbyScene::TimeOffer>();
    EXPECT_EQ(shipped->timeText->text(), "06:00:00");
    EXPECT_EQ(shipped->chipText->text(), "chip bonus : 3");
    gd().ClosePopup();
    e.RunFor(1.1);
    EXPECT_FALSE((*made)->activeSelf());
    EXPECT_FALSE(PopupOpen(gd()));
}

TEST_F(SaleOffer, AnotherPopupKeepsItClosed) {
    gd().topState = EnumTopState::Es_Popup;
    EventBag::Invoke(EnumEvent::EvPop_SaleCoin);
    EXPECT_FALSE(sale->isActive);
    EXPECT_FALSE(sale->gameObject()->activeSelf());
}

TEST(SaleOfferTime, TwoDigitsEach) {
    EXPECT_EQ(LobbyScene::TimeOffer::TimeLeftText(3725), "01:02:05");
    EXPECT_EQ(LobbyScene::TimeOffer::TimeLeftText(-3), "00:00:00");
}

TEST(BoostPackages, NeverBoughtFirstThenAChoiceInOrder) {
    const auto reverse = [](std::vector<int>& l) { std::reverse(l.begin(), l.end()); };
    // Six packages, digits 101101: packages 1 and 4 never bought.
    EXPECT_EQ(ChooseBoostPackages(101101, 6, 3, reverse), (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(ChooseBoostPackages(101101, 6, 3, [](std::vector<int>&) {}), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(ChooseBoostPackages(111111, 6, 3, reverse), (std::vector<int>{3, 4, 5})) << "all bought";
    EXPECT_EQ(ChooseBoostPackages(100000, 6, 3, reverse), (std::vector<int>{3, 4, 5})) << "five never bought";
    // The real shuffle: always three distinct packages, ascending, the never-bought ones among them.
    for (int i = 0; i < 20; ++i) {
        const std::vector<int> got = ChooseBoostPackages(101101, 6, 3,
                                                         [](std::vector<int>& l) { Lib::UtilList::Shuffle(l, 0, -1); });
        ASSERT_EQ(got.size(), 3u);
        EXPECT_NE(std::find(got.begin(), got.end(), 1), got.end());
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
        EXPECT_NE(std::find(got.begin(), got.end(), 4), got.end());
    }
}

class BoosterOffer : public OfferFixture {
protected:
    BoosterOffer() {
        auto& pay = *gd().sPackBuy.pay;
        pay.boCnt.emplace();
        for (int k = 0; k < 4; ++k) {
            pay.boCnt->buy.push_back(Pack("bo" + std::to_string(k), 0, 0, 10, 100 * (k + 1)));
            pay.boCnt->first.push_back(Pack("bo" + std::to_string(k) + "f", 0, 0, 50, 200 * (k + 1)));
        }
        gd().usr.uRef.firBuy[1] = 1010; // packages 0 and 2 bought
        chance = MakeObject("chance", true)->AddComponent<BoostChance>();
        for (int i = 0; i < 2; ++i) {
            chance->percentText.emplace_back(MakeText("pct"));
            chance->spinText.emplace_back(MakeText("spin"));
            chance->firstMark.emplace_back(MakeObject("first"));
            chance->buttons.emplace_back(MakeObject("buy", true)->AddComponent<engine::Button>());
        }
    }
    BoostChance* chance = nullptr;
};

TEST_F(BoosterOffer, OffersTheNeverBoughtAndMarksThePurchase) {
    std::vector<int> acts;
    const auto id = EventBag::AddListening(EnumEvent::EvNet_Send, [&] { acts.push_back(gd().actID); });
    EventBag::Invoke(EnumEvent::EvPop_BoostChance);
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActFirstBuyRenew}));
    EXPECT_TRUE(chance->gameObject()->activeSelf());
    EXPECT_EQ(chance->productIds, (std::vector<std::string>{"bo1f", "bo3f"}));
    EXPECT_EQ(chance->spinText[0]->text(), "400 s");
    EXPECT_EQ(chance->percentText[1]->text(), "+50%");
    EXPECT_TRUE(chance->firstMark[1]->activeSelf());
    EXPECT_FALSE(chance->buttons[0]->interactable()) << "until its animation lets the player buy";
    chance->InteractButton();
    EXPECT_TRUE(chance->buttons[1]->interactable());

    gd().usr.uLoc.boIdx = 3;
    EventBag::Invoke(EnumEvent::EvBuy_Booster);
    EXPECT_EQ(gd().usr.uRef.firBuy[1], 1011);
    EventBag::Invoke(EnumEvent::EvBuy_Booster); // hidden by then or closing: nothing more
    EXPECT_EQ(gd().usr.uRef.firBuy[1], 1011);
    e.RunFor(1.1);
    EXPECT_FALSE(chance->gameObject()->activeSelf());
    EXPECT_FALSE(PopupOpen(gd()));
    EventBag::RemoveListening(EnumEvent::EvNet_Send, id);
}

TEST_F(BoosterOffer, TheShippedOfferUnlocksItsButtonsAfterItsAnimation) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Engine::Get().Destroy(chance->gameObject());
    e.RunFrames(1);
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/BoostChance", nullptr);
    ASSERT_TRUE(made) << made.error();
    BoostChance* shipped = (*made)->GetComponent<BoostChance>();
    ASSERT_NE(shipped, nullptr);
    EventBag::Invoke(EnumEvent::EvPop_BoostChance);
    ASSERT_TRUE((*made)->activeSelf());
    EXPECT_EQ(shipped->productIds.size(), 3u);
    EXPECT_FALSE(shipped->buttons[0]->interactable());
    e.RunFor(0.3);
    EXPECT_TRUE(shipped->buttons[2]->interactable());
    gd().ClosePopup();
    e.RunFor(1.1);
    EXPECT_FALSE((*made)->activeSelf());

    engine::Result<engine::GameObject*> noti = engine::SceneLoader::InstantiateResource("Top/BoostNoti", nullptr);
    ASSERT_TRUE(noti) << noti.error();
    gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd().usr.uExt.boCnt = 3;
    gd().boost.useBoCnt = {{2, 4, 6, 8}};
    gd().darkBack = MakeObject("dark");
    EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
    ASSERT_TRUE((*noti)->activeSelf());
    EXPECT_EQ((*noti)->GetComponent<boostNoti>()->boostText->text(), "2 BOOST");
}

class BoostPopupNotice : public OfferFixture {
protected:
    BoostPopupNotice() {
        noti = MakeObject("noti", true)->AddComponent<boostNoti>();
        noti->boostText = MakeText("text");
        gd().darkBack = MakeObject("dark");
        gd().boost.useBoCnt = {{1, 2, 3, 4}, {2, 4, 6, 8}, {3, 6, 9, 12}};
        gd().selectRClass = 1;
        gd().usr.uExt.boCnt = 5;
        gd().GetBetLevel = [] { return 2; };
    }
    boostNoti* noti = nullptr;
};

TEST_F(BoostPopupNotice, ShowsTheBoostsASpinUsesInAStage) {
    EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
    EXPECT_FALSE(noti->gameObject()->activeSelf()) << "only in a stage";
    gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
    gd().usr.uExt.boCnt = 0;
    EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
    EXPECT_FALSE(noti->gameObject()->activeSelf()) << "no boosts left";
    gd().usr.uExt.boCnt = 5;
    gd().language = "ja";
    EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
    ASSERT_TRUE(noti->gameObject()->activeSelf());
    EXPECT_EQ(noti->boostText->text(), "6 B");
    EXPECT_TRUE(gd().darkBack->activeSelf()) << "the shared backdrop when the scene gave none";

    int multi = 0;
    const auto id = EventBag::AddListening(EnumEvent::EvUI_ChangeBoMulti, [&] { ++multi; });
    gd().ClosePopup();
    EXPECT_FALSE(gd().darkBack->activeSelf());
    e.RunFrames(1);
    EXPECT_EQ(multi, 1);
    e.RunFor(1.1);
    EXPECT_FALSE(noti->gameObject()->activeSelf());
    EXPECT_FALSE(PopupOpen(gd()));
    gd().language = "en";
    EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
    EXPECT_EQ(noti->boostText->text(), "6 BOOST");
    EventBag::RemoveListening(EnumEvent::EvUI_ChangeBoMulti, id);
}

} // namespace
} // namespace Tarvo::Top
