#include "stage_v1/cycle/features/jackpot/Jackpot.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/cycle/jackpot_time/JackpotBid.h"
#include "stage_v1/cycle/mission/Mission_Std.h"
#include "stage_v1/cycle/room/Social.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using G = EnumJackpotGrade;
using HS = StageKernel::EnumStageHitState;

constexpr int kJp = 11; // the jackpot symbol

// Stage 400 at room class 0: five reels with one hidden row above and below three visible ones, the
// jackpot symbol 11, a pay table giving Mini for 5 symbols up to Maxi for 10, player level 20, every
// grade shown with a text, and the in-app server a listener that notes the acts with their ty and step.
class JackpotV1 : public Lib::testing::GlobalDataFixture {
protected:
    void Hear(EnumEvent ev, std::string name) {
        EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    JackpotV1() {
        gd().usr.uInfo.lev = 20;
        gd().betMoney = 100;
        engine::GameObject* hubObj = engine::GameObject::Create("StageSceneData");
        sd = hubObj->AddComponent<StageSceneData>();
        acts = hubObj->AddComponent<StageHubActs>();
        sd->gameId = 400;
        sd->reelCount = 5;
        sd->betMoney = 100;
        sd->nStep = -1;
        sd->userStage = &gd().userStageData[400];
        sd->userStage->rClass[0].emplace();
        room().sExt.emplace();
        room().sExt->bigSelCnt = std::vector<int>{1, 1, 1, 1, 1, 1};
        room().sInfo.tbm = 1000;
        sd->jsonRule_Symbol.jackpotId = {kJp};
        auto& reel = sd->jsonRule_Engine.rule.ns.reel;
        reel.top = 1, reel.bottom = 1;
        reel.stripSlotCnt.assign(5, 3);
        sd->jsonRule_Engine.rule.fs.reel = reel;
        sd->jsonRule_Pay.payNS.jackpot = {G::None,  G::None,  G::None,  G::None, G::None, G::Mini,
                                          G::Minor, G::Major, G::Grand, G::Mega, G::Maxi};
        sd->payRule = &sd->jsonRule_Pay.payNS;
        sd->resultJackpot.assign(5, {});
        sd->pReelFirstHit.assign(5, std::vector<int>(5, 0));
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            sent.push_back(std::to_string(gd().actID) + ":" + std::to_string(gd().ty) + ":" +
                           std::to_string(gd().stepA));
        });
        for (auto [ev, name] : {std::pair{EnumEvent::EvNg_Action, "EvNg_Action"},
                                {EnumEvent::EvJpRg_PlayHighlightSt, "HighlightSt"},
                                {EnumEvent::EvGn_Gen, "EvGn_Gen"},
                                {EnumEvent::Ev_JackpotRedist, "Redist"}})
            Hear(ev, name);
    }

    Lib::UserStageClass& room() { return *sd->userStage->rClass[0]; }

    Jackpot& Make(EnumJackpotHitType rule = EnumJackpotHitType::Count) {
        sd->jsonRule_Engine.rule.ns.jackpotHit = rule;
        engine::GameObject* go = engine::GameObject::Create("Jackpot");
        go->SetActive(false);
        jp = go->AddComponent<Jackpot>();
        for (int g = 2; g <= 7; ++g) {
            JackpotData d;
            d.jackpotText = engine::GameObject::Create("grade" + std::to_string(g), go)->AddComponent<engine::Text>();
            d.value = 100.0f * static_cast<float>(g);
            jp->jackpotData.Add(static_cast<G>(g), d);
        }
        go->SetActive(true);
        jp->Init();
        return *jp;
    }
    // Puts `count` jackpot symbols into the visible rows of the drawn window, reel by reel.
    void Window(int count) {
        sd->pReelFirstHit.assign(5, std::vector<int>(5, 0));
        for (int r = 0; r < 5 && count > 0; ++r)
            for (int j = 1; j <= 3 && count > 0; ++j, --count) sd->pReelFirstHit[std::size_t(r)][std::size_t(j)] = kJp;
        // The hidden rows never count.
        sd->pReelFirstHit[0][0] = kJp;
        sd->pReelFirstHit[4][4] = kJp;
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    [[nodiscard]] float Value(G g) const { return jp->jackpotData.Find(g)->value; }

    StageSceneData* sd = nullptr;
    StageHubActs* acts = nullptr;
    Jackpot* jp = nullptr;
    std::vector<std::string> sent, events;
};

// With tbm 1,000, floor 100, level 20 and Major's share 0.5: base 2,000 coins, Major 1,000. Shares whose
// product ends in a half round to the even neighbour; bet-based grades keep their amounts.
TEST_F(JackpotV1, PoolAmountsFromTheStagePool) {
    Make();
    jp->baseTotal = 100;
    jp->reDist = {{G::Major, 0.5f}, {G::Grand, 0.00025f}, {G::Mega, 0.00075f}, {G::Maxi, 0.00125f}, {G::Mini, 9}};
    jp->SaveMoney();
    EXPECT_EQ(Value(G::Major), 1000.0f);
    EXPECT_EQ(Value(G::Grand), 0.0f) << "0.5 to even";
    EXPECT_EQ(Value(G::Mega), 2.0f) << "1.5 to even";
    EXPECT_EQ(Value(G::Maxi), 2.0f) << "2.5 to even";
    EXPECT_EQ(Value(G::Mini), 200.0f) << "bet-based: untouched";
    EXPECT_EQ(jp->jackpotData.Find(G::Major)->lastValue, 400.0f);
    EXPECT_EQ(room().sInfo.tbm, 1000);
}

// A pool below the floor is raised to it before the grades are recomputed; an unset pool too.
TEST_F(JackpotV1, APoolBelowTheFloorIsRaisedFirst) {
    Make();
    jp->baseTotal = 100;
    jp->reDist = {{G::Major, 0.5f}};
    for (std::int64_t tbm : {std::int64_t{99}, Lib::StageInfo::kUnsetPool}) {
        SCOPED_TRACE(tbm);
        room().sInfo.tbm = tbm;
        jp->SaveMoney();
        EXPECT_EQ(room().sInfo.tbm, 100);
        EXPECT_EQ(Value(G::Major), 100.0f) << "half of the floor's 200 coins";
    }
    room().sInfo.tbm = 100; // at the floor: kept
    jp->SaveMoney();
    EXPECT_EQ(room().sInfo.tbm, 100);
}

// Five symbols never cancel; six check Minor (index 1), not Mini.
TEST_F(JackpotV1, FiveSymbolsNeverCancelSixCheckMinor) {
    Make();
    jp->useBase = {0, 0, 0, 0, 0, 0};
    room().sExt->bigSelCnt = std::vector<int>{0, 0, 0, 0, 0, 0};
    Window(5);
    EventBag::Invoke(EnumEvent::EvJp_CheckGen);
    EXPECT_FALSE(Jackpot::Next().cancelJackpot);

    room().sExt->bigSelCnt = std::vector<int>{0, 1, 0, 0, 0, 0};
    Window(6);
    EventBag::Invoke(EnumEvent::EvJp_CheckGen);
    EXPECT_FALSE(Jackpot::Next().cancelJackpot) << "Minor has a selection left";

    room().sExt->bigSelCnt = std::vector<int>{1, 0, 0, 0, 0, 0};
    EventBag::Invoke(EnumEvent::EvJp_CheckGen);
    EXPECT_TRUE(Jackpot::Next().cancelJackpot);
    EXPECT_TRUE(Jackpot::Next().isJackpot);
}

// Eleven or more symbols are checked as Maxi, never past the six-entry tables.
TEST_F(JackpotV1, ElevenSymbolsAreCheckedAsTheTopGrade) {
    Make();
    jp->useBase = {1, 1, 1, 1, 1, 0};
    for (int count : {11, 15}) {
        SCOPED_TRACE(count);
        Window(count);
        room().sExt->bigSelCnt = std::vector<int>{0, 0, 0, 0, 0, 1};
        Jackpot::Next() = {};
        EventBag::Invoke(EnumEvent::EvJp_CheckGen);
        EXPECT_FALSE(Jackpot::Next().cancelJackpot);
        room().sExt->bigSelCnt = std::vector<int>{1, 1, 1, 1, 1, 0};
        EventBag::Invoke(EnumEvent::EvJp_CheckGen);
        EXPECT_TRUE(Jackpot::Next().cancelJackpot);
    }
    EXPECT_EQ(Jackpot::GradeIndexOfCount(4), -1);
    EXPECT_EQ(Jackpot::GradeIndexOfCount(10), 5);
    EXPECT_EQ(Jackpot::GradeIndexOfCount(11), 5);
}

// When the schedule is due the next draw is steered, even when the last result paid a grade that has
// no selection left; the schedule is saved into the plot string.
TEST_F(JackpotV1, TheScheduleWinsOverTheSelectionCount) {
    Make();
    room().sExt->bigSelCnt = std::vector<int>{1, 1, 0, 1, 1, 1};
    jp->sdGradeNext = {G::Major};
    jp->bigAppear = 3;
    jp->checkCount = 3;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_TRUE(Jackpot::Next().isJackpot);
    EXPECT_FALSE(Jackpot::Next().cancelJackpot);
    EXPECT_EQ(jp->checkCount, 0);
    EXPECT_EQ(sd->plotString, R"({"checkCnt":0,"currentAppear":3})");
    // One short of the schedule, the same grade is cancelled.
    jp->checkCount = 2;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_TRUE(Jackpot::Next().cancelJackpot);
    EXPECT_EQ(sd->plotString, R"({"checkCnt":2,"currentAppear":3})");
}

TEST_F(JackpotV1, EmptySelectionCountsAreRefilledFromTheReference) {
    Make();
    room().sExt->bigSelCnt = std::vector<int>{0, 0, 0, 0, 0, 0};
    jp->SetResultTable({2, 2, 1});
    jp->bigAppear = 10;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_EQ(*room().sExt->bigSelCnt, (std::vector<int>{2, 2, 1, 0, 0, 0}));
}

TEST_F(JackpotV1, ARespinOrAScatterHitChecksNothing) {
    Make();
    jp->bigAppear = 0;
    Jackpot::Next().isJackpot = true;
    sd->SetHitState(HS::Es_ScatterHit);
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_FALSE(Jackpot::Next().isJackpot) << "the flags are cleared first";
    EXPECT_TRUE(sd->plotString.empty());
}

// In the N-step mode of room class 0 every chance jackpot is cancelled, a scheduled one is not, and an
// awarded one leaves the pool alone and ends the mode.
TEST_F(JackpotV1, NStepModeCancelsChanceJackpotsOnly) {
    Make();
    sd->nStep = 2;
    jp->sdGradeNext = {G::Grand};
    jp->bigAppear = 5;
    jp->checkCount = 0;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_TRUE(Jackpot::Next().cancelJackpot);
    Window(8);
    EventBag::Invoke(EnumEvent::EvJp_CheckGen);
    EXPECT_TRUE(Jackpot::Next().cancelJackpot) << "even with selections left";
    jp->checkCount = 5;
    EventBag::Invoke(EnumEvent::EvJp_CheckNext);
    EXPECT_TRUE(Jackpot::Next().isJackpot);
    EXPECT_FALSE(Jackpot::Next().cancelJackpot);

    // The scheduled Grand is paid and shown.
    jp->baseTotal = 100;
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_FALSE(jp->isRandomHit);
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
    e.RunFor(1);
    EXPECT_EQ(room().sInfo.tbm, 1000) << "the pool is not touched";
    EXPECT_EQ(sent, std::vector<std::string>{"16004:2:3"});
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
}

// An empty list pays nothing, drops the jumbo hit and keeps the last grade.
TEST_F(JackpotV1, AnEmptyListPaysNothing) {
    Make();
    jp->winGrade = G::Major;
    gd().jackpotWinMoney = 77;
    sd->SetHitState(HS::Es_JumboHit);
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(gd().jackpotWinMoney, 0);
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->hitState, HS::Es_JumboHit));
    EXPECT_EQ(jp->winGrade, G::Major);
    EXPECT_EQ(jp->checkCount, 1) << "a plain spin counts";
    sd->enumGen = StageKernel::EnumGenState::Es_BoNS;
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(jp->checkCount, 1) << "a boost-table spin does not";
}

// A won grade's amount is whole coins in 64 bits, and is taken out of the pool whole.
TEST_F(JackpotV1, ALargeGradeIsPaidAndTakenOutWhole) {
    Make();
    jp->jackpotData.Find(G::Maxi)->value = 3.0e9f;
    room().sInfo.tbm = 2'000'000'000'000;
    jp->baseTotal = 100;
    jp->sdGradeNext = {G::Maxi};
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(gd().jackpotWinMoney, 3'000'000'000);
    EXPECT_TRUE(jp->isRandomHit);
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
    e.RunFor(1);
    EXPECT_EQ(room().sInfo.tbm, 2'000'000'000'000 - 3'000'000'000 / 20 * 10);
    EXPECT_EQ(sent, std::vector<std::string>{"16004:1:5"});
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

constexpr const char* kPopupController = R"({"name": "JackpotPopup", "defaultState": "idle",
  "states": [{"name": "idle", "length": 1}, {"name": "normal", "length": 0.5}, {"name": "big", "length": 2}]})";

// A won Grand: the stage's analytics hear grade 8, the popup shows the symbol count that pays it in its
// big state for that state's length, and the award goes to the server after it.
TEST_F(JackpotV1, AWonGrandIsShownInTheBigPopupThenReported) {
    Make();
    engine::GameObject* pop = engine::GameObject::Create("popup");
    auto* anim = pop->AddComponent<engine::Animator>();
    auto parsed = engine::AnimatorController::Parse(kPopupController, "popup");
    ASSERT_TRUE(parsed.controller) << parsed.error;
    anim->SetController(parsed.controller);
    pop->SetActive(false);
    jp->jackpotPopup = anim;
    jp->resultText = engine::GameObject::Create("result", pop)->AddComponent<engine::Text>();
    std::vector<std::pair<int, int>> udp;
    jp->sendStageUdpAnalytics = [&udp](int kind, int value) { udp.emplace_back(kind, value); };
    jp->sdGradeNext = {G::Grand};
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EXPECT_EQ(sd->bonusGameLevel, 8);
    EXPECT_EQ(sd->selectedIndex, 3);
    EXPECT_EQ(sd->currentPlayData, &sd->resultJackpotCurrent);
    EXPECT_EQ(udp, (std::vector<std::pair<int, int>>{{1, 8}}));
    e.RunFrames(1);
    EXPECT_EQ(Count("HighlightSt"), 1);
    EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
    e.RunFrames(2);
    EXPECT_TRUE(pop->activeSelf());
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("big"));
    EXPECT_EQ(jp->resultText->text(), "8");
    EXPECT_TRUE(sent.empty()) << "reported after the popup";
    e.RunFor(2.1);
    EXPECT_FALSE(pop->activeSelf());
    EXPECT_EQ(sent, std::vector<std::string>{"16004:1:3"});
    EXPECT_EQ(sd->afterSpinState, StageKernel::EnumAfterSpinState::Es_Jackpot);
}

// A grade below Mini shows no popup and sends no act, but the engine still goes on.
TEST_F(JackpotV1, BelowMiniTheAfterActionOnlyLetsTheEngineGoOn) {
    Make();
    jp->sdGradeNext = {G::Base};
    EventBag::Invoke(EnumEvent::EvNgJp_CheckMoney);
    EXPECT_EQ(gd().jackpotWinMoney, 100);
    EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
    EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
    EXPECT_EQ(Count("EvNg_Action"), 0);
    e.RunFrames(2);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(Count("EvNg_Action"), 1);
}

// Every jackpot action ends with the engine's next action, whatever the stage's hit rule.
TEST_F(JackpotV1, EveryRuleEndsItsJackpotAction) {
    for (EnumJackpotHitType rule : {EnumJackpotHitType::All, EnumJackpotHitType::Random, EnumJackpotHitType::Collect,
                                    EnumJackpotHitType::Count}) {
        SCOPED_TRACE(static_cast<int>(rule));
        events.clear();
        Make(rule);
        sd->jackpotPay = {G::Mini};
        jp->winGrade = G::Mini;
        EventBag::Invoke(EnumEvent::EvNgJp_PlayJackpotSt);
        if (Count("HighlightSt") == 0) e.RunFrames(1);
        if (Count("HighlightSt") > 0) EventBag::Invoke(EnumEvent::EvRgJp_PlayHighlightEn);
        e.RunFor(1);
        EXPECT_EQ(Count("EvNg_Action"), 1);
        jp->gameObject()->SetActive(false);
        e.Destroy(jp->gameObject());
        e.RunFrames(1);
    }
}

// The pay table is read by count, a count past its end paying its last grade.
TEST_F(JackpotV1, PayByCountHoldsToTheTable) {
    Make();
    struct Row {
        int count;
        G grade;
    };
    for (const Row& r : {Row{4, G::None}, Row{5, G::Mini}, Row{6, G::Minor}, Row{10, G::Maxi}, Row{13, G::Maxi}}) {
        SCOPED_TRACE(r.count);
        sd->pResultSymbol.assign(5, std::vector<int>(3, 0));
        int n = r.count;
        for (auto& reel : sd->pResultSymbol)
            for (int& c : reel)
                if (n > 0) c = kJp, --n;
        jp->sdGradeNext = {G::Major};
        EventBag::Invoke(EnumEvent::EvJp_CheckFSM);
        EXPECT_EQ(sd->jackpotPay, std::vector<G>{G::Major}) << "the last result's grades move on";
        EXPECT_EQ(jp->sdGradeNext, r.grade == G::None ? std::vector<G>{} : std::vector<G>{r.grade});
        EXPECT_EQ(Lib::UtilEnum::HasState(sd->hitState, HS::Es_JumboGenHit), r.grade != G::None);
    }
}

// The hub's answers to the jackpot replies reach the jackpot.
TEST_F(JackpotV1, TheHubsJackpotCallsArriveHere) {
    Make();
    jp->checkCount = 4;
    acts->SetBigAppear(9);
    EXPECT_EQ(jp->bigAppear, 9);
    EXPECT_EQ(jp->checkCount, 0);
    acts->SetJackpotCount(2);
    EXPECT_EQ(room().sExt->step, 2);
    EXPECT_EQ(Jackpot::Next().jackpotCount, 7);
    EXPECT_EQ(Count("EvGn_Gen"), 1);
    acts->SetRedist({11, 22, 33});
    EXPECT_EQ(Value(G::Mini), 11.0f);
    EXPECT_EQ(Value(G::Major), 33.0f);
    EXPECT_EQ(jp->jackpotData.Find(G::Major)->lastValue, 400.0f);
    EXPECT_EQ(Count("Redist"), 0);
    e.RunFrames(1);
    EXPECT_EQ(Count("Redist"), 1);
}

TEST_F(JackpotV1, TheSavedScheduleIsReadAtSetUp) {
    Make();
    room().sExt->step = 3;
    sd->plotString = R"({"checkCnt":6,"currentAppear":40})";
    jp->ImportFirst();
    EXPECT_EQ(jp->checkCount, 6);
    EXPECT_EQ(jp->bigAppear, 40);
    EXPECT_EQ(Jackpot::Next().jackpotCount, 8);
    // The hooks: floors and shares from the tuning.
    room().sInfo.tbm = 10;
    jp->SetJackpotBaseValue(300, {0.1f, 0.2f, 0.5f});
    EXPECT_EQ(jp->baseTotal, 300);
    EXPECT_EQ(room().sInfo.tbm, 300);
    EXPECT_EQ(jp->reDist.at(G::Major), 0.5f);
    EXPECT_EQ(jp->initCoin.at(G::Major), 300); // 0.5 × (300 / 10 × 20)
}

TEST_F(JackpotV1, ExportAndImportKeepTheAmounts) {
    Make();
    const std::vector<float> saved = jp->Export();
    EXPECT_EQ(saved, (std::vector<float>{200, 300, 400, 500, 600, 700}));
    jp->jackpotMoney = {1, 2, 3, 4, 5, 6};
    jp->Import();
    EXPECT_EQ(Value(G::Maxi), 6.0f);
    EXPECT_EQ(jp->jackpotData.Find(G::Maxi)->lastValue, 6.0f);
}

TEST(CyclePeripheryV1, RegistersUnderItsScope) {
    Tarvo::StageScene::RegisterStageV1Components();
    const auto& r = engine::ComponentRegistry::Global();
    for (const char* name : {"v1:Jackpot", "v1:JackpotBid", "v1:Social", "v1:SocialItem", "v1:Mission_Std"}) {
        SCOPED_TRACE(name);
        const engine::ComponentType* type = r.Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->key, name);
        EXPECT_EQ(type->scope, "v1");
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play
