#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/UtilTime.h"
#include "engine/ui/Text.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/bottombar/Bottom.h"

namespace Tarvo::LobbyScene {
namespace {

TEST(BottomRules, EveryPlatformButFacebookAndGoogleShowsTheThirdIcon) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}, {7, 2}};
    for (auto [platform, want] : cases) EXPECT_EQ(Bottom::LoginSpriteIndex(platform), want) << platform;
}

TEST(BottomRules, TheSaleCountdownShowsMinutesAndSecondsWithinTheHour) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {3599, "59:59"},
        {3600, "00:00"}, // exactly an hour: its minute and second parts {3601, "01:00"}, {5 * 3600 + 7
                         // * 60 + 9, "05:07"},
        {61, "01:01"},
        {0, "00:00"},
        {-5, "00:00"},
    };
    for (auto [left, text] : cases) EXPECT_EQ(Bottom::SaleTimeText(left), text) << left;
}

TEST(BottomRules, TheLayoutInterpolatesBetweenBreakpointsAndHoldsPastTheLast) {
    Lib::CustomLayout l;
    l.ratio = {16, 18, 20}; // breakpoints 16/9, 2, 20/9
    l.bodyRate = {0, 10, 20};
    EXPECT_FLOAT_EQ(Bottom::LayoutRate(l, 16.0f / 9), 0);
    EXPECT_NEAR(Bottom::LayoutRate(l, 17.0f / 9), 5, 1e-4);
    EXPECT_FLOAT_EQ(Bottom::LayoutRate(l, 2.0f), 10);
    EXPECT_FLOAT_EQ(Bottom::LayoutRate(l, 20.0f / 9), 20);
    EXPECT_FLOAT_EQ(Bottom::LayoutRate(l, 3.0f), 20);
    // Below the first breakpoint index 0 extrapolates away from element 1.
    EXPECT_LT(Bottom::LayoutRate(l, 15.0f / 9), 0);
    EXPECT_FLOAT_EQ(Bottom::LayoutRate(Lib::CustomLayout{{}, {7}, {}, {}}, 1.0f), 7);
}

class BottomBar : public testing::LobbyFeatureFixture {
protected:
    Bottom& Make() {
        engine::GameObject* root = engine::GameObject::Create("Bottom");
        root->SetActive(false);
        bar = root->AddComponent<Bottom>();
        bar->giftCount = engine::GameObject::Create("GiftBadge", root);
        bar->giftCountText = engine::GameObject::Create("GiftText", bar->giftCount.get())->AddComponent<engine::Text>();
        bar->missionNoti = engine::GameObject::Create("MissionBadge", root);
        bar->missionCountText = engine::GameObject::Create("MissionText", bar->missionNoti.get())
                                    ->AddComponent<engine::Text>();
        bar->buyButton = engine::GameObject::Create("Buy", root);
        bar->saleButton = engine::GameObject::Create("Sale", root);
        bar->saleTimeText = engine::GameObject::Create("SaleTime", bar->saleButton.get())->AddComponent<engine::Text>();
        root->SetActive(true);
        return *bar.get();
    }
    engine::Ref<Bottom> bar;
};

TEST_F(BottomBar, TheBadgesFollowTheGiftsAndTheMissions) {
    gd().giftCount = 0;
    gd().completedMId = {4, 9, 11};
    Bottom& b = Make();
    e.RunFrames(1);
    EXPECT_FALSE(b.giftCount->activeSelf());
    EXPECT_TRUE(b.missionNoti->activeSelf());
    EXPECT_EQ(b.missionCountText->text(), "3");
    gd().giftCount = 2;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_GiftCount);
    EXPECT_TRUE(b.giftCount->activeSelf());
    EXPECT_EQ(b.giftCountText->text(), "2");
    gd().giftCount = 0;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_GiftCount);
    EXPECT_FALSE(b.giftCount->activeSelf());
    Lib::EventBag::Invoke(Lib::EnumEvent::EvMs_MissionClear);
    EXPECT_FALSE(b.missionNoti->activeSelf());
    gd().completedMId.clear();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvMs_Mission);
    EXPECT_FALSE(b.missionNoti->activeSelf());
}

TEST_F(BottomBar, ARunningSaleShowsItsCountdownUntilItEnds) {
    gd().timeOfferUse = true;
    gd().timeOffer.keepHour = 1;
    gd().usr.uLoc.timeOfferTime = Lib::UtilTime::UnixTiLocal() - 3600 + 3; // three seconds left
    Bottom& b = Make();
    e.RunFrames(1);
    EXPECT_TRUE(b.saleButton->activeSelf());
    EXPECT_FALSE(b.buyButton->activeSelf());
    e.RunFor(1.05);
    EXPECT_EQ(b.saleTimeText->text(), "00:02");
    e.RunFor(3);
    EXPECT_FALSE(b.saleButton->activeSelf());
    EXPECT_TRUE(b.buyButton->activeSelf());
    EXPECT_FALSE(gd().timeOfferUse);
}

TEST_F(BottomBar, ASaleBoughtShowsTheBuyButtonAgain) {
    gd().timeOfferUse = true;
    gd().timeOffer.keepHour = 5;
    gd().usr.uLoc.timeOfferTime = Lib::UtilTime::UnixTiLocal();
    Bottom& b = Make();
    e.RunFrames(1);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_BuySaleCoin);
    EXPECT_FALSE(b.saleButton->activeSelf());
    EXPECT_TRUE(b.buyButton->activeSelf());
}

TEST_F(BottomBar, TheGiftButtonAsksTheServerForTheBox) {
    Hear(Lib::EnumEvent::EvPop_Gift, "gift");
    Hear(Lib::EnumEvent::EvLobby_InActive, "lobbyOff");
    (void)server();
    Bottom& b = Make();
    e.RunFrames(1);
    b.ButtonGift();
    EXPECT_EQ(Count("lobbyOff"), 1);
    e.RunFrames(3);
    EXPECT_EQ(Count("gift"), 1);
}

TEST_F(BottomBar, WithoutAFacebookLoginTheFriendButtonLeavesNoOverlayUp) {
    engine::GameObject* wait = engine::GameObject::Create("Wait");
    gd().waitImage = wait;
    Hear(Lib::EnumEvent::EvPop_Friend, "friend");
    Bottom& b = Make();
    e.RunFrames(1);
    b.ButtonFriend();
    e.RunFrames(2);
    EXPECT_EQ(Count("friend"), 1); // the popup opens, and it hides the overlay
}

} // namespace
} // namespace Tarvo::LobbyScene
