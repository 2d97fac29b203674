#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/user/VIPData.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/VipSetting.h"
#include "core/util/UtilTime.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/lobbywheel/LobbyWheel.h"

namespace Tarvo::LobbyScene {
namespace {

TEST(LobbyWheelRules, TheSegmentSearchFindsTheFirstSegmentShowingThePick) {
    const std::vector<int> pos{5, 3, 0, 3, 1};
    struct Case {
        int pick, segments, want;
    };
    const Case cases[] = {
        {3, 5, 1},  // the first of two
        {5, 5, 0},  // the first segment
        {1, 5, 4},  // the last segment
        {1, 4, -1}, // beyond the wheel's segments
        {7, 5, -1}, // shown by none
    };
    for (const Case& c : cases) EXPECT_EQ(LobbyWheel::FindSegment(pos, c.pick, c.segments), c.want) << c.pick;
}

TEST(LobbyWheelRules, AmountsAreSlotCoinsTimesTheFactorDoubledOnTheFirstPurchase) {
    Lib::WheelSetting w;
    w.coinSlot = {100, 200, 300, 400, 500, 600};
    w.coinSlotPos = {5, 3, 0, 9};
    EXPECT_EQ(LobbyWheel::Amounts(w, 4, 10, false), (std::vector<int>{6000, 4000, 1000, 0}));
    EXPECT_EQ(LobbyWheel::Amounts(w, 4, 10, true), (std::vector<int>{12000, 8000, 2000, 0}));
    EXPECT_EQ(LobbyWheel::Amounts(w, 2, 10, false), (std::vector<int>{6000, 4000}));
}

TEST(LobbyWheelRules, TheVipTotalIsShownRoundedAndCountedTruncated) {
    EXPECT_EQ(LobbyWheel::ShownTotal(1.5f, 1001), 1502);
    EXPECT_EQ(LobbyWheel::CountedTotal(1.5f, 1001), 1501);
    EXPECT_EQ(LobbyWheel::ShownTotal(1.5f, 1000), 1500);
    EXPECT_EQ(LobbyWheel::CountedTotal(1.5f, 1000), 1500);
}

class LobbyWheelFlow : public testing::LobbyFeatureFixture {
protected:
    LobbyWheelFlow() {
        Lib::GlobalData& g = gd();
        g.dailyWheel.coinSlot = {500, 1000, 2000, 4000, 8000, 16000};
        g.dailyWheel.coinSlotPos = {5, 3, 0, 1, 2, 4};
        g.goldWheel = g.dailyWheel;
        g.vip.reward = {Lib::VIPData{0, 0, 1.5f}};
        g.usr.uExt.vLev = 1;
        Hear(Lib::EnumEvent::Ev_AdClose, "adClose");
        Hear(Lib::EnumEvent::EvPop_ErrorStop, "error");
        Lib::EventBag::AddListening(Lib::EnumEvent::EvCa_PlaySt, [this] {
            counted.push_back(gd().coinAniMoney);
            gd().usr.uInfo.coin += gd().coinAniMoney; // the count-up credits what it shows
        });
    }
    LobbyWheel& Make() {
        wheel = engine::GameObject::Create("Wheels")->AddComponent<LobbyWheel>();
        return *wheel.get();
    }
    engine::Ref<LobbyWheel> wheel;
    std::vector<std::int64_t> counted;
};

TEST_F(LobbyWheelFlow, TheDailyWheelLandsOnThePickAndPaysWhatTheServerSettled) {
    gd().usr.uExt.ownItem["dw"] = 3;
    gd().isTutorial = true; // the gold wheel offer is skipped
    Lib::LocalHandler& h = server();
    h.usr.uExt.ownItem["dw"] = 3;
    LobbyWheel& w = Make();
    w.InitWheel();
    EXPECT_EQ(w.Landing(), 1);
    e.RunFor(8);
    // The server added 1.5 x 4000 x 10 and the record took its coins; the prize was shown arriving.
    EXPECT_EQ(gd().usr.uInfo.coin, 5000 + 60000);
    EXPECT_EQ(counted, (std::vector<std::int64_t>{60000}));
    EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("dw"));
    EXPECT_EQ(gd().usr.uExt.dwDay, Lib::UtilTime::DayLocal(0));
    EXPECT_EQ(Count("adClose"), 1);
    EXPECT_EQ(Count("error"), 0);
}

TEST_F(LobbyWheelFlow, ARefusedDailyWheelPaysNothingAndLeavesTheDayUnstamped) {
    gd().usr.uExt.ownItem["dw"] = 3;
    gd().usr.uExt.dwDay = 20261201;
    server().usr.uExt.ownItem.Erase("dw"); // the server's copy owns none: the act is refused
    LobbyWheel& w = Make();
    w.InitWheel();
    e.RunFor(5);
    EXPECT_EQ(gd().usr.uInfo.coin, 5000);
    EXPECT_TRUE(counted.empty());
    EXPECT_EQ(gd().usr.uExt.dwDay, 20261201);
    EXPECT_EQ(Count("error"), 1);
    EXPECT_EQ(Count("adClose"), 1);
    EXPECT_TRUE(w.dailyRefused);
}

TEST_F(LobbyWheelFlow, APickNoSegmentShowsMovesTheFlowOn) {
    gd().usr.uExt.ownItem["dw"] = 9;
    LobbyWheel& w = Make();
    w.InitWheel();
    e.RunFrames(2);
    EXPECT_EQ(Count("adClose"), 1);
    EXPECT_TRUE(w.dailyRefused);
    ASSERT_EQ(reports().size(), 1u);
}

TEST_F(LobbyWheelFlow, ABoughtGoldWheelLeftUnspunSpinsAtLobbyStartAndSettlesOnce) {
    gd().usr.uExt.ownItem["cGw"] = 2;
    gd().sPackBuy.pay = Lib::PaySetting{};
    gd().sPackBuy.pay->goldWheel = Lib::BuyItemSetting{};
    gd().sPackBuy.pay->goldWheel->buy = {Lib::BuyItemInfo{}};
    gd().sPackBuy.pay->goldWheel->first = {Lib::BuyItemInfo{}};
    Lib::LocalHandler& h = server();
    h.usr.uExt.ownItem["cGw"] = 2;
    LobbyWheel& w = Make();
    e.RunFrames(1);
    const std::int64_t before = gd().usr.uInfo.coin;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_GoldWheel);
    EXPECT_EQ(gd().usr.uInfo.coin, before); // nothing credited on the device before the act
    e.RunFor(5);
    EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("cGw"));
    EXPECT_FALSE(h.usr.uExt.ownItem.Contains("cGw"));
    // Slot 2 (2000) x 10, doubled for a wheel never bought.
    EXPECT_EQ(gd().usr.uInfo.coin, before + 40000);
    EXPECT_EQ(Count("adClose"), 1);
    (void)w;
}

TEST_F(LobbyWheelFlow, TheGoldWheelOfferClosedUnboughtGoesOnWithTheFlow) {
    gd().usr.uExt.ownItem["dw"] = 3;
    server().usr.uExt.ownItem["dw"] = 3;
    LobbyWheel& w = Make();
    w.InitWheel();
    e.RunFor(8);
    ASSERT_EQ(w.wheelState, LobbyWheel::WheelState::GoldWheel);
    EXPECT_EQ(Count("adClose"), 0);
    w.CloseWheel();
    e.RunFor(2);
    EXPECT_EQ(w.wheelState, LobbyWheel::WheelState::Wheel);
    EXPECT_EQ(Count("adClose"), 1);
}

TEST_F(LobbyWheelFlow, AGoldWheelBoughtOnScreenSpinsToItsSlotAndSettles) {
    gd().usr.uExt.ownItem["dw"] = 3;
    gd().sPackBuy.pay = Lib::PaySetting{};
    gd().sPackBuy.pay->goldWheel = Lib::BuyItemSetting{};
    gd().sPackBuy.pay->goldWheel->buy = {Lib::BuyItemInfo{}};
    gd().sPackBuy.pay->goldWheel->first = {Lib::BuyItemInfo{}};
    Lib::LocalHandler& h = server();
    h.usr.uExt.ownItem["dw"] = 3;
    LobbyWheel& w = Make();
    w.InitWheel();
    e.RunFor(8);
    ASSERT_EQ(w.wheelState, LobbyWheel::WheelState::GoldWheel);
    const std::int64_t before = gd().usr.uInfo.coin;
    // The purchase credited: the server drew slot 0 (segment 2).
    gd().usr.uExt.ownItem["cGw"] = 0;
    h.usr.uExt.ownItem["cGw"] = 0;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_GoldWheel);
    e.RunFor(5);
    EXPECT_EQ(w.Landing(), 2);
    EXPECT_EQ(gd().usr.uInfo.coin, before + 500 * 10 * 2);
    EXPECT_EQ(Count("adClose"), 1);
}

TEST_F(LobbyWheelFlow, TheOlderTouchMappingClosesTheGoldWheelOnATapOnItsCloseObject) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 5;
    engine::GameObject* close = engine::GameObject::Create("Close");
    close->AddComponent<engine::BoxCollider2D>();
    LobbyWheel& w = Make();
    w.goldWheelClose = close->AddComponent<engine::Button>();
    w.wheelState = LobbyWheel::WheelState::GoldWheel;
    w.StartCoroutine(w.GoldWheelButton());
    e.RunFrames(1);
    e.input().Tap({static_cast<float>(e.screenWidth()) / 2, static_cast<float>(e.screenHeight()) / 2});
    e.RunFor(2);
    EXPECT_EQ(w.wheelState, LobbyWheel::WheelState::Wheel);
    EXPECT_EQ(Count("adClose"), 1);
}

} // namespace
} // namespace Tarvo::LobbyScene
