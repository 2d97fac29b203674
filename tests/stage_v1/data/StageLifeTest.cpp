#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilTime.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "platform/services/MainThreadQueue.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

using S = EnumStageSceneState;
using Lib::EnumEvent;
using Lib::EventBag;

// A global store, a stage-500 hub come up on a scene object, and the events heard.
class HubLife : public Lib::testing::GlobalDataFixture {
protected:
    HubLife() {
        gd().selectRClass = 1;
        gd().usr.uInfo.lev = 10;
        gd().usr.uInfo.coin = 135;
        gd().betMoney = 2500.7f;
        gd().betLevel = 2;
        go_ = engine::GameObject::Create("StageSceneData");
        go_->SetActive(false);
        sd = go_->AddComponent<StageSceneData>();
        sd->gameId = 500;
        sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
    }
    void ComeUp() { go_->SetActive(true); }
    void Hear(EnumEvent e, const std::string& name) {
        EventBag::AddListening(e, [this, name] { events.push_back(name); });
    }

    engine::GameObject* go_ = nullptr;
    StageSceneData* sd = nullptr;
    std::vector<std::string> events;
};

TEST_F(HubLife, ComingUpTakesTheStoreTheRoomClassAndTheBet) {
    gd().usr.uExt.boCnt = 2;
    ComeUp();
    EXPECT_EQ(sd->userStage, &gd().userStageData[500]);
    // The local part is read with the class the hub held before it took the selected one.
    ASSERT_TRUE(gd().userStageData[500].sLocClass.has_value());
    EXPECT_EQ(sd->uLocClass, &*(*gd().userStageData[500].sLocClass)[0]);
    EXPECT_EQ(sd->stageClassLevel, 1);
    EXPECT_EQ(sd->betLevel, 2);
    EXPECT_EQ(sd->reelCount, 5);
    EXPECT_EQ(sd->baStartCoin, 13); // 135 / 10
    EXPECT_TRUE(Lib::HasFlag(sd->bonusState, EnumBonusState::Es_SelectEnable));
    EXPECT_EQ(sd->udpAnalyticsData.boStCoin, 1); // 135 / 100 = 1.35
    EXPECT_EQ(sd->udpAnalyticsData.nsTbm, 135);
}

// The boost analytics' start coin rounds halves to the even neighbour.
TEST_F(HubLife, BoostStartCoinRoundsHalvesToEven) {
    gd().usr.uExt.boCnt = 1;
    gd().usr.uInfo.lev = 1;
    for (const auto& [coin, expected] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{{125, 12}, {135, 14}, {126, 13}}) {
        gd().usr.uInfo.coin = coin;
        engine::GameObject* go = engine::GameObject::Create("hub");
        go->SetActive(false);
        auto* hub = go->AddComponent<StageSceneData>();
        hub->gameId = 400;
        go->SetActive(true);
        EXPECT_EQ(hub->udpAnalyticsData.boStCoin, expected) << coin;
    }
}

TEST_F(HubLife, HooksAnswerForTheHubAndTheDefaultsOnceItIsGone) {
    ComeUp();
    sd->stageSceneState = S::Es_Spin;
    sd->nextState = S::Es_Respin;
    sd->scatterCount = 3;
    sd->hitState = EnumStageHitState::Es_ScatterCurrent;
    EXPECT_TRUE(gd().CheckState(S::Es_Respin));
    EXPECT_TRUE(gd().CheckState(S::Es_Spin));
    EXPECT_TRUE(gd().IsScatterHit());
    EXPECT_EQ(gd().CheckScatterCount(), 3);
    EXPECT_EQ(gd().GetBetMoney(), 2500);
    EXPECT_EQ(gd().GetBetLevel(), 2);
    sd->EvSd_ShutdownWait();
    EXPECT_TRUE(gd().IsShutdownWait());
    engine::Engine::Get().DestroyImmediate(go_);
    EXPECT_FALSE(gd().CheckState(S::Es_Spin));
    EXPECT_EQ(gd().GetBetLevel(), 0);
}

TEST_F(HubLife, SpinbarActionsAreTestedAndConsumed) {
    using A = EnumSpinbarAction;
    sd->SetSpinbarAction(A::Es_Up);
    EXPECT_FALSE(sd->CheckSpinbarAction(A::Es_Up | A::Es_Down));
    EXPECT_FALSE(sd->CheckSpinbarAction(A::Es_Up)); // cleared all the same
    sd->SetSpinbarAction(A::Es_Up | A::Es_Down | A::Es_Fs);
    EXPECT_TRUE(sd->CheckSpinbarAction(A::Es_Up | A::Es_Down));
    EXPECT_EQ(sd->spinbarAction, A::Es_Fs);
    sd->spinbarState = EnumSpinbarState::Es_Active;
    EXPECT_FALSE(sd->SpinbarActive());
    sd->spinbarState |= EnumSpinbarState::Es_Show;
    EXPECT_TRUE(sd->SpinbarActive());
    sd->hitState = EnumStageHitState::Es_ScatterHit;
    EXPECT_FALSE(sd->IsScatterHit());
}

TEST_F(HubLife, TheListenersComeAndGoTogether) {
    ComeUp();
    sd->EventRegister();
    sd->EventRegister(); // once is enough
    EventBag::Invoke(EnumEvent::EvPlay_Play);
    EventBag::Invoke(EnumEvent::EvPlay_Pause);
    EXPECT_EQ(sd->stageSceneState, S::Es_Play | S::Es_Pause);
    EventBag::Invoke(EnumEvent::EvPlay_PauseOff);
    EXPECT_EQ(sd->stageSceneState, S::Es_Play);
    gd().betMoney = 40;
    EventBag::Invoke(EnumEvent::EvSd_CopyBetMoney);
    EXPECT_EQ(sd->betMoney, 40.0f);
    sd->EventUnRegister();
    EventBag::Invoke(EnumEvent::EvPlay_PlayOff);
    EventBag::Invoke(EnumEvent::EvSd_ShutdownWait);
    EXPECT_EQ(sd->stageSceneState, S::Es_Play);
    EXPECT_FALSE(sd->shutDownWait);
}

TEST_F(HubLife, LeavingCreditsTheUndecidedWinStopsTheNoticesAndSettles) {
    ComeUp();
    Hear(EnumEvent::EvNet_PeriodStop, "stop");
    Hear(EnumEvent::EvNet_Send, "send");
    struct Case {
        float nonGetMoney;
        std::int64_t coins;
        bool logged;
    };
    for (const Case& c : {Case{0, 135, false}, Case{10.7f, 145, true}}) {
        gd().usr.uInfo.coin = 135;
        sd->nonGetMoney = c.nonGetMoney;
        events.clear();
        log_.Clear();
        gd().actID = 0;
        sd->EvSd_SendLast();
        EXPECT_EQ(gd().usr.uInfo.coin, c.coins);
        EXPECT_EQ(log_.Contains("sdata non get coin 145"), c.logged);
        EXPECT_EQ(events, (std::vector<std::string>{"stop", "send"}));
        EXPECT_EQ(gd().actID, 11000);
    }
}

TEST_F(HubLife, JackpotRedistributionFillsTheTailAndNeverPastTheStart) {
    ComeUp();
    struct Case {
        std::string payload;
        std::vector<float> expected;
    };
    const std::vector<float> start{1, 2, 3, 4, 5, 6};
    for (const Case& c : std::vector<Case>{{"[70,80]", {1, 2, 3, 4, 70, 80}},
                                           {"[9,10,11,12,13,14,15,16]", {11, 12, 13, 14, 15, 16}},
                                           {"[]", start},
                                           {"[7,-8]", start},          // no coin amount: the table stays
                                           {"\"not json\"", start}}) { // not a list
        sd->jsonRule_Engine.initOption.jackpotOption.saveMoney = start;
        gd().netReceived = Lib::JsonText::Parse(c.payload);
        sd->EvNetSd_1040();
        EXPECT_EQ(sd->jsonRule_Engine.initOption.jackpotOption.saveMoney, c.expected) << c.payload;
        EXPECT_EQ(gd().netReceived, "");
    }
}

TEST_F(HubLife, LevelUpSetsTheBigWinCoinFromTheStagesRate) {
    ComeUp();
    gd().bigWin.rate = {10, 20, 30};
    struct Case {
        int umb, bmuCoin;
    };
    for (const Case& c : {Case{0, 75000}, Case{2, 25000}}) {
        sd->userStage->comm.sInfo.umb = c.umb;
        sd->betMoney = 2500.7f; // the bet truncated first: 30 x 2500, not 30 x 2500.7
        sd->bmuCoin = 1;
        sd->EvSd_SetLevelUp();
        EXPECT_EQ(sd->bmuCoin, c.bmuCoin) << c.umb;
    }
}

// The offer comes on the first entry after its period, then every third entry within it; the period's
// days are calendar days, across a month's end too.
TEST_F(HubLife, BoostChanceOfferSchedule) {
    Hear(EnumEvent::EvPop_BoostChance, "chance");
    const auto offersOpened = [this] {
        // The offer waits for the store's prices, which answer through the main-thread queue.
        for (int i = 0; i < 4; ++i) {
            platform::MainThreadQueue::Shared().Pump();
            engine::Engine::Get().RunFrames(1);
        }
        return static_cast<int>(std::count(events.begin(), events.end(), "chance"));
    };
    ComeUp();
    gd().usr.uInfo.lev = 50;
    gd().boost.stageIn.first = 5;
    gd().boost.stageIn.cnt = 3;
    gd().boost.stageIn.dayCnt = 7;
    auto& loc = gd().usr.uLoc;
    engine::Scene loading;
    loading.name = "Loading";
    loading.buildIndex = 1;
    int offers = 0;
    const auto enter = [&] {
        sd->OnSceneUnloaded(loading);
        offers = offersOpened();
    };
    loc.boChanceDay = 0; // long ago
    enter();
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(loc.boChanceDay, Lib::UtilTime::DayLocal(0));
    EXPECT_EQ(loc.boChanceCnt, 0);
    enter();
    enter();
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(loc.boChanceCnt, 2);
    enter();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(loc.boChanceCnt, 0);
    // Three days before, across the year's end: still within the seven days.
    engine::Clock::SetUtc(2027, 1, 2, 3, 0, 0);
    loc.boChanceDay = 20261230;
    loc.boChanceCnt = 0;
    enter();
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(loc.boChanceCnt, 1);
    EXPECT_EQ(loc.boChanceDay, 20261230);
}

// A generator that says when it is let go.
struct FakeGen : IGen {
    explicit FakeGen(int& destroyed) : destroyed_(destroyed) {}
    void Init() override {}
    void EvGn_Gen() override {}
    void Destroy() override { ++destroyed_; }
    int& destroyed_;
};

TEST_F(HubLife, TheScenesEndLetsGoUnlessTheAppIsQuitting) {
    for (const bool quitting : {false, true}) {
        engine::GameObject* go = engine::GameObject::Create("hub");
        go->SetActive(false);
        auto* hub = go->AddComponent<StageSceneData>();
        hub->gameId = 400;
        go->SetActive(true);
        int destroyed = 0;
        hub->gen = std::make_unique<FakeGen>(destroyed);
        hub->currentPayRate = 1.5f;
        hub->isquitting = quitting;
        engine::Engine::Get().DestroyImmediate(go);
        EXPECT_EQ(destroyed, quitting ? 0 : 1) << quitting;
        EXPECT_EQ(prefs().GetFloat("400_1_currentPayRate", 0), 1.5f);
    }
}

} // namespace
} // namespace Tarvo::StageScene
