// The popups that the title puts on the run-long popup canvas, reached in the shipped lobby the way a
// player or the game reaches them: the bar's mission and option buttons by taps, the daily flow's,
// the spin bar's and the sign-in's events as those raisers send them. Each one opens over the bar and,
// once closed, leaves the bar as it stood.
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "core/base/UtilEnum.h"
#include "core/records/user/User.h"
#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/ui/Text.h"
#include "support/LocalGameWebServer.h"
#include "title_lobby/support/LobbyCountUp.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/account/LoginSelect.h"
#include "top_bar/missions/MissionNew.h"
#include "top_bar/offers/Popup_CoinNow.h"
#include "top_bar/offers/TimeOffer.h"
#include "top_bar/rateus/RateUs.h"
#include "top_bar/settings/Settings.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;

// What a player sees of the bar between popups.
struct BarLook {
    EnumTopState topState{};
    bool active = false;
    std::string coins;
    int popups = 0;
    friend bool operator==(const BarLook&, const BarLook&) = default;
};

class TitlePopups : public TitleFixture {
protected:
    TitlePopups() {
        Lib::RegisterTopBarComponents();
        LobbyScene::testing::RegisterLobbyCountUp(); // the shipped lobby's coin count-up
        engine::Settings::Set("url_base", local.BaseUrl());
    }

    // The shipped lobby with the bar up and no popup of the lobby's own left open.
    void ToLobby() {
        StartTitle(2);
        ASSERT_TRUE(Until([&] { return InLobby(); }, 10000)) << Trace();
        bar = e.FindObjectOfType<Top::UITop>(true);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(Until([&] { return bar->gameObject()->activeInHierarchy(); }, 3000));
        // Whatever the lobby opens as it starts is closed the way a player would, by the back key; one
        // that will not go (a wheel that must be spun) is cleared from the stack.
        for (int round = 0; round < 2; ++round) {
            e.RunFrames(120);
            for (int i = 0; i < 5 && Lib::HasFlag(gd().topState, EnumTopState::Es_Popup); ++i) {
                e.input().PressBack();
                e.RunFrames(120);
            }
            if (Lib::HasFlag(gd().topState, EnumTopState::Es_Popup)) {
                gd().ClearPopup();
                gd().topState = gd().topState & ~EnumTopState::Es_Popup;
            }
        }
        e.RunFrames(2);
        ASSERT_FALSE(Lib::HasFlag(gd().topState, EnumTopState::Es_Popup)) << Trace();
    }
    BarLook Look() {
        return {gd().topState, bar->gameObject()->activeInHierarchy(),
                bar->txtMoney ? bar->txtMoney->text() : std::string(), gd().PopupCount()};
    }
    std::string BarPath(const std::string& child) const {
        return bar->gameObject()->parent()->name() + "/" + bar->gameObject()->name() + "/" + child;
    }
    template <class T>
    T* Popup() {
        T* p = e.FindObjectOfType<T>(true);
        EXPECT_NE(p, nullptr);
        if (p) EXPECT_EQ(p->gameObject()->root(), gd().popupCanvas->root()) << "on the run-long popup canvas";
        return p;
    }
    // The path of a popup's child from its canvas, for a tap.
    static std::string PathOf(const engine::GameObject* o) {
        std::string path = o->name();
        for (const engine::GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        return path;
    }
    static bool Open(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    bool OnTop(Lib::IPopup* p) { return gd().PeekPopup() == p; }

    testsupport::LocalGameWebServer local{kPack};
    Top::UITop* bar = nullptr;
};

TEST_F(TitlePopups, EveryRunLongPopupIsMadeOnceUnderThePopupCanvas) {
    ToLobby();
    for (const engine::Component* c : std::vector<const engine::Component*>{
             Popup<Top::MissionNew>(), Popup<Top::RateUs>(), Popup<Top::Settings>(), Popup<Top::Popup_CoinNow>(),
             Popup<LobbyScene::TimeOffer>(), Popup<Lib::LoginSelect>()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name() << " is shown at lobby start";
    }
    EXPECT_TRUE(Popup<Top::MissionNew>()->isInit) << "the title's mission event set the missions up";
    EXPECT_FALSE(reports->Has("top bar template")) << "every popup came with its look\n" << Trace();
}

TEST_F(TitlePopups, TheBarsMissionButtonOpensTheMissionPopupAndItsCloseButtonRestoresTheBar) {
    ToLobby();
    auto* mission = Popup<Top::MissionNew>();
    ASSERT_NE(mission, nullptr);
    const BarLook before = Look();
    e.input().TapObject(BarPath("Mission"));
    e.RunFrames(3);
    EXPECT_TRUE(Open(mission));
    EXPECT_TRUE(OnTop(mission));
    EXPECT_TRUE(Lib::HasFlag(gd().topState, EnumTopState::Es_Popup));
    // The shipped missions of the day: the lobby's list and one row for each stage that has a list.
    EXPECT_GE(gd().dailyMissionData.size(), 2u);
    EXPECT_EQ(mission->page1Items.size(), gd().dailyMissionData.size());
    // A second tap while it is up opens nothing more.
    e.input().TapObject(BarPath("Mission"));
    e.RunFrames(3);
    EXPECT_EQ(gd().PopupCount(), before.popups + 1);

    e.input().TapObject(PathOf(mission->gameObject()) + "/CloseButton");
    e.RunFrames(90);
    EXPECT_FALSE(Open(mission));
    EXPECT_EQ(Look(), before);
}

TEST_F(TitlePopups, TheOptionMenusSettingsButtonOpensTheSettingsAndClosingRestoresTheBar) {
    ToLobby();
    auto* settings = Popup<Top::Settings>();
    ASSERT_NE(settings, nullptr);
    const BarLook before = Look();
    e.input().TapObject(BarPath("OptionButton"));
    e.RunFrames(30);
    ASSERT_TRUE(Lib::HasFlag(gd().topState, EnumTopState::Es_Option)) << "the option menu is open";
    e.input().TapObject(BarPath("Option/SettingsButton"));
    e.RunFrames(3);
    EXPECT_TRUE(Open(settings));
    EXPECT_TRUE(OnTop(settings));
    e.RunFrames(90);
    EXPECT_FALSE(Lib::HasFlag(gd().topState, EnumTopState::Es_Option)) << "the menu closed behind it";
    EXPECT_TRUE(Open(settings));

    e.input().TapObject(PathOf(settings->gameObject()) + "/CloseButton");
    e.RunFrames(90);
    EXPECT_FALSE(Open(settings));
    EXPECT_EQ(Look(), before);
}

TEST_F(TitlePopups, TheOptionMenusSoundSwitchFlipsTheSoundAndKeepsIt) {
    ToLobby();
    ASSERT_TRUE(gd().soundOn) << "a new install starts with sound";
    e.input().TapObject(BarPath("OptionButton"));
    e.RunFrames(30);
    e.input().TapObject(BarPath("Option/Sound"));
    e.RunFrames(2);
    EXPECT_FALSE(gd().soundOn);
    EXPECT_EQ(prefs().GetInt("sound", -1), 0);
    e.input().TapObject(BarPath("Option/Sound"));
    e.RunFrames(2);
    EXPECT_TRUE(gd().soundOn);
    EXPECT_EQ(prefs().GetInt("sound", -1), 1);
}

TEST_F(TitlePopups, TheDailyFlowsRateUsOpensAndItsBackKeyClosesWithTheFlowsEndEvent) {
    ToLobby();
    auto* rate = Popup<Top::RateUs>();
    ASSERT_NE(rate, nullptr);
    int adClosed = 0;
    const auto id = EventBag::AddListening(EnumEvent::Ev_AdClose, [&] { ++adClosed; });
    const BarLook before = Look();
    EventBag::Trigger(EnumEvent::EvPop_RateUs);
    e.RunFrames(3);
    EXPECT_TRUE(Open(rate));
    EXPECT_TRUE(OnTop(rate));
    e.input().PressBack();
    e.RunFrames(90);
    EXPECT_FALSE(Open(rate));
    EXPECT_EQ(adClosed, 1);
    EXPECT_EQ(Look(), before);
    EventBag::RemoveListening(EnumEvent::Ev_AdClose, id);
}

TEST_F(TitlePopups, ACoinShortageOpensTheCoinNowOfferAndLeavingItThroughTheQuestionRestoresTheBar) {
    ToLobby();
    auto* offer = Popup<Top::Popup_CoinNow>();
    ASSERT_NE(offer, nullptr);
    const BarLook before = Look();
    EventBag::Trigger(EnumEvent::EvPop_CoinShort);
    e.RunFrames(3);
    ASSERT_TRUE(Open(offer)) << "a new player is offered the packages at the first shortage";
    e.input().PressBack(); // the "are you sure" question
    e.RunFrames(90);
    ASSERT_NE(offer->surePopup, nullptr);
    ASSERT_TRUE(offer->surePopup->gameObject()->activeSelf());
    e.input().TapObject(PathOf(offer->surePopup->gameObject()) + "/Leave");
    e.RunFrames(90);
    EXPECT_FALSE(Open(offer));
    EXPECT_FALSE(offer->surePopup->gameObject()->activeSelf());
    EXPECT_EQ(Look(), before);
}

TEST_F(TitlePopups, TheBarsDealButtonOpensTheRunningSaleAndItsCloseButtonRestoresTheBar) {
    ToLobby();
    auto* sale = Popup<LobbyScene::TimeOffer>();
    ASSERT_NE(sale, nullptr);
    // A sale runs: the bar shows its deal button in place of the buy button.
    gd().timeOfferUse = true;
    gd().usr.uLoc.timeOfferTime = engine::Clock::UnixSeconds();
    bar->Init();
    ASSERT_TRUE(bar->btnSale->activeSelf());
    const BarLook before = Look();
    e.input().TapObject(BarPath("Sale"));
    e.RunFrames(3);
    EXPECT_TRUE(Open(sale));
    EXPECT_TRUE(OnTop(sale));
    e.input().TapObject(PathOf(sale->gameObject()) + "/Close");
    e.RunFrames(90);
    EXPECT_FALSE(Open(sale));
    EXPECT_EQ(Look(), before);
}

TEST_F(TitlePopups, TheAccountChoiceOpensOnItsEventIgnoresBackAndClosesByItsButton) {
    ToLobby();
    auto* choice = Popup<Lib::LoginSelect>();
    ASSERT_NE(choice, nullptr);
    gd().qUser = gd().usr;
    const BarLook before = Look();
    EventBag::Trigger(EnumEvent::EvPop_Login);
    e.RunFrames(3);
    EXPECT_TRUE(Open(choice));
    EXPECT_TRUE(gd().pause);
    e.input().PressBack();
    e.RunFrames(60);
    EXPECT_TRUE(Open(choice)) << "the choice is not dismissed by the back key";
    e.input().TapObject(PathOf(choice->gameObject()) + "/Close");
    e.RunFrames(90);
    EXPECT_FALSE(Open(choice));
    EXPECT_FALSE(gd().pause);
    EXPECT_EQ(Look(), before);
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
