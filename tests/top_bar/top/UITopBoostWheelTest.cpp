#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/WheelSetting.h"
#include "shared_ui/wheel/Wheel2.h"

namespace Tarvo::Lib {
namespace {

using Top::UITop;
using E = EnumEvent;

// A level-10 player (factor 10) in the lobby; the wheel's segments show slots 3, 1, 2 and 0.
class BoostWheelOnTheBar : public testing::TopBarFixture {
protected:
    BoostWheelOnTheBar() {
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        gd().usr.uInfo.lev = 10;
        gd().common.baseLevel = 1;
        gd().boostWheel.coinSlotPos = {3, 1, 2, 0};
        gd().boostWheel.coinSlot = {100, 200, 300, 400};
        bar = Top::testing::MakeBar(gd());
        engine::GameObject* w = engine::GameObject::Create("boostWheel", bar->gameObject());
        w->SetActive(false);
        bar->boostWheel = w->AddComponent<Wheel2>();
        bar->goldWheelClose = engine::GameObject::Create("close", w)->AddComponent<engine::Button>();
        for (E ev : {E::EvTop_CoinAni, E::EvSn_Pause, E::EvSn_Resume, E::Ev_AdClose, E::EvLobby_InActive}) Watch(ev);
        countId_ = EventBag::AddListening(E::EvTop_CoinAni, [this] { counted.push_back(gd().coinAniMoney); });
    }
    ~BoostWheelOnTheBar() override { EventBag::RemoveListening(E::EvTop_CoinAni, countId_); }
    bool Popup() { return UtilEnum::HasState(gd().topState, EnumTopState::Es_Popup); }
    UITop* bar = nullptr;
    std::vector<std::int64_t> counted;

private:
    EventBag::ListenerId countId_{};
};

TEST(BoostWheelAmounts, EachSegmentShowsItsSlotTimesTheLevelFactor) {
    WheelSetting s;
    s.coinSlotPos = {3, 1, 7, -1, 0};
    s.coinSlot = {100, 200, 300, 400};
    // A position outside the slot table, and a segment past the positions, show nothing.
    EXPECT_EQ(UITop::BoostWheelAmounts(s, 6, 10), (std::vector<int>{4000, 2000, 0, 0, 1000, 0}));
    EXPECT_TRUE(UITop::BoostWheelAmounts(s, 0, 10).empty());
}

TEST_F(BoostWheelOnTheBar, AnOwnedSlotIsLandedOnPaidByTheServerThenCountedUp) {
    gd().usr.uExt.ownItem["bw"] = 2; // the server drew slot 2
    Server();                        // its copy of the player owns it too
    bar->BoostWheel();
    e.RunFrames(2);
    ASSERT_TRUE(bar->boostWheel->gameObject()->activeSelf());
    EXPECT_TRUE(Popup());
    EXPECT_FALSE(bar->goldWheelClose->interactable()) << "an owned wheel must be spun";
    EXPECT_EQ(bar->boostWheelAmounts, (std::vector<int>{4000, 2000, 3000, 1000}));
    EXPECT_EQ(bar->boostWheelLanding, 2) << "the segment that shows slot 2";
    EXPECT_EQ(bar->boostWheel->amounts, bar->boostWheelAmounts);
    const std::int64_t coins = gd().usr.uInfo.coin;

    bar->Ev_EndBoostWheel();
    e.RunFor(0.4);
    EXPECT_TRUE(counted.empty()) << "half a second before the prize";
    e.RunFor(0.2);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (testing::SentAct{kActMiniGameEnd, 2, sent.back().productType}));
    EXPECT_EQ(counted, (std::vector<std::int64_t>{3000}));
    EXPECT_EQ(server().usr.uInfo.coin, coins + 3000) << "the server credited the same slot";
    EXPECT_FALSE(gd().usr.uExt.ownItem.Contains("bw"));
    EXPECT_FALSE(bar->boostWheel->gameObject()->activeSelf());
    EXPECT_FALSE(Popup());
    EXPECT_EQ(raised.back(), E::EvSn_Resume);
}

TEST_F(BoostWheelOnTheBar, APrizeTheServerRefusesIsNotCountedUp) {
    Server(); // its copy owns no boost wheel
    gd().usr.uExt.ownItem["bw"] = 2;
    bar->BoostWheel();
    e.RunFrames(2);
    bar->Ev_EndBoostWheel();
    e.RunFor(0.6);
    EXPECT_TRUE(counted.empty());
    EXPECT_FALSE(Popup());
    EXPECT_TRUE(log_.Contains("boost wheel prize refused"));
}

TEST_F(BoostWheelOnTheBar, WithoutAnOwnedSlotItCanBeClosedAndTheLobbyGoesOn) {
    bar->BoostWheel();
    e.RunFrames(2);
    ASSERT_TRUE(Popup());
    EXPECT_TRUE(bar->goldWheelClose->interactable());
    EXPECT_EQ(bar->boostWheelLanding, 0);
    bar->CloseWheel();
    EXPECT_FALSE(bar->boostWheel->gameObject()->activeSelf());
    EXPECT_FALSE(Popup());
    EXPECT_EQ(raised.back(), E::Ev_AdClose);
    EXPECT_TRUE(log_.Contains("gold wheel close"));
    bar->Ev_EndBoostWheel(); // a closed wheel pays nothing
    e.RunFor(0.6);
    EXPECT_TRUE(counted.empty());
}

} // namespace
} // namespace Tarvo::Lib
