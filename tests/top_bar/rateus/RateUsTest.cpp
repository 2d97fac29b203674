#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/RateSetting.h"
#include "core/text/TextModule.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "game_server/LocalHandlerFixture.h"
#include "platform/net/Reachability.h"
#include "shared_ui/popups/CommonPopup.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/rateus/RateUs.h"

namespace Tarvo::Top {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

class RateUsPopup : public Lib::testing::LocalHandlerFixture {
protected:
    RateUsPopup() {
        gd().usr.uInfo.lev = 12;
        gd().common.baseLevel = 1;
        gd().evaluation.reward = 500;
        gd().isRateCheck = true;
        gd().networkHandler = engine::Ref<Lib::INetworkHandler>(&server());
        platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        dark = engine::GameObject::Create("dark");
        check = engine::GameObject::Create("check");
        reward = engine::GameObject::Create("reward");
        engine::GameObject* o = engine::GameObject::Create("rateus");
        // The scene's references are in place before the popup wakes.
        o->SetActive(false);
        rate = o->AddComponent<RateUs>();
        rate->darkBack = dark;
        rate->rateCheck = check;
        rate->rateReward = reward;
        o->SetActive(true);
        o->SetActive(false);
        adClose = EventBag::AddListening(EnumEvent::Ev_AdClose, [this] { ++adCloses; });
        errors = EventBag::AddListening(EnumEvent::EvPop_ErrorStop, [this] { ++errorPopups; });
        coins = EventBag::AddListening(EnumEvent::EvTop_CoinAni, [this] { credited += gd().coinAniMoney; });
    }
    ~RateUsPopup() override {
        EventBag::RemoveListening(EnumEvent::Ev_AdClose, adClose);
        EventBag::RemoveListening(EnumEvent::EvPop_ErrorStop, errors);
        EventBag::RemoveListening(EnumEvent::EvTop_CoinAni, coins);
    }
    engine::GameObject *dark = nullptr, *check = nullptr, *reward = nullptr;
    RateUs* rate = nullptr;
    int adCloses = 0, errorPopups = 0;
    std::int64_t credited = 0;
    Lib::EventBag::ListenerId adClose = 0, errors = 0, coins = 0;
};

TEST_F(RateUsPopup, PaysOnceAfterTheStoreVisit) {
    EventBag::Invoke(EnumEvent::EvPop_RateUs);
    ASSERT_TRUE(rate->gameObject()->activeSelf());
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(reward->activeSelf());
    e.SetPaused(true);
    e.SetPaused(false);
    EXPECT_FALSE(reward->activeSelf()) << "a pause before the rating changes nothing";

    rate->RateButton();
    EXPECT_TRUE(gd().usr.uLoc.rateGet);
    EXPECT_FALSE(check->activeSelf());
    const auto& opened = e.System<engine::UrlOpener>().opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, Lib::CommonPopup::kStoreUrl);
    e.SetPaused(true);
    e.SetPaused(false);
    EXPECT_TRUE(reward->activeSelf()) << "back from the store";

    const std::int64_t before = server().usr.uInfo.coin;
    rate->RewardButton();
    rate->RewardButton();
    EXPECT_EQ(credited, 6000) << "500 x level 12, once";
    EXPECT_EQ(server().usr.uInfo.coin - before, 6000);
    EXPECT_FALSE(gd().isRateCheck);
    EXPECT_FALSE(dark->activeSelf());
    e.RunFor(1.1);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_TRUE(check->activeSelf()) << "ready for the next time";
    EXPECT_FALSE(reward->activeSelf());
    EXPECT_EQ(adCloses, 1);
    EXPECT_EQ(gd().PeekPopup(), nullptr);
}

TEST_F(RateUsPopup, OfflineShowsTheErrorAndTheDailyFlowGoesOn) {
    platform::Reachability::Force(platform::NetworkReachability::NotReachable);
    EventBag::Invoke(EnumEvent::EvPop_RateUs);
    rate->RateButton();
    EXPECT_FALSE(gd().usr.uLoc.rateGet) << "the prompt may come again";
    e.RunFor(1.1);
    EXPECT_EQ(errorPopups, 1);
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::webconnfail);
    EXPECT_EQ(adCloses, 1);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    EXPECT_TRUE(dark->activeSelf()) << "the error popup keeps the backdrop";
}

TEST_F(RateUsPopup, TheBackKeyClosesWithoutReward) {
    EventBag::Invoke(EnumEvent::EvPop_RateUs);
    gd().ClosePopup();
    e.RunFor(1.1);
    EXPECT_EQ(credited, 0);
    EXPECT_EQ(adCloses, 1);
    EXPECT_FALSE(rate->gameObject()->activeSelf());
    EXPECT_FALSE(Lib::UtilEnum::HasState(gd().topState, Lib::EnumTopState::Es_Popup));
}

// The shipped popup: its buttons stay locked until the opening animation lets the player tap.
TEST_F(RateUsPopup, TheShippedPopupPaysThroughItsButtons) {
    engine::RegisterEngineComponents();
    Lib::RegisterTopBarComponents();
    engine::Result<engine::GameObject*> made = engine::SceneLoader::InstantiateResource("Top/RateUs", nullptr);
    ASSERT_TRUE(made) << made.error();
    RateUs* shipped = (*made)->GetComponent<RateUs>();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FALSE((*made)->activeSelf());
    // Two popups would both hear the event: the fixture's one goes first.
    engine::Engine::Get().Destroy(rate->gameObject());
    e.RunFrames(1);
    EventBag::Invoke(EnumEvent::EvPop_RateUs);
    ASSERT_TRUE((*made)->activeSelf());
    engine::Button* rateButton = shipped->buttons[0].get();
    EXPECT_FALSE(rateButton->interactable());
    e.RunFor(0.3);
    ASSERT_TRUE(rateButton->interactable());
    rateButton->OnPointerClick({});
    EXPECT_TRUE(gd().usr.uLoc.rateGet);
    e.SetPaused(true);
    e.SetPaused(false);
    ASSERT_TRUE(shipped->rateReward->activeSelf());
    shipped->buttons[1]->OnPointerClick({});
    EXPECT_EQ(credited, 6000);
    e.RunFor(1.1);
    EXPECT_FALSE((*made)->activeSelf());
    EXPECT_EQ(adCloses, 1);
}

} // namespace
} // namespace Tarvo::Top
