// The engine's set-up, the spin start with its stake booking, the stops and the pause wait.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/scene/UtilRoutine.h"
#include "core/settings/ReelSetting.h"
#include "stage_v2/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Lib::EnumActionState;

// Runs a routine of its own, as another part of the stage would.
class RoutineHost : public engine::Component {};

class Engine_Std : public EngineFixture {
protected:
    void Spin(SS next) {
        sd->enumStageState = SS::Es_Play;
        sd->nextState = next;
        events.clear();
        Lib::EventBag::Invoke(E::Ev_Spin);
    }
};

TEST_F(Engine_Std, InitDrawsTheFirstResultWithTheNormalRuleAndOpensPlay) {
    sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3};
    sd->enumStageState = SS::Es_FS; // a restored free-spin run
    sd->preState = SS::Es_FS;
    const RuleItem* ruleAtDraw = nullptr;
    Answer(E::EvGn_Gen, [&] { ruleAtDraw = sd->baseRule; });
    eng->Init();
    EXPECT_EQ(Count("gen"), 1);
    EXPECT_EQ(ruleAtDraw, &sd->jsonRule_Engine.rule.ns);
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.fs);
    EXPECT_EQ(sd->jsonRule_Engine.rule.fs.reel.stripSlotCnt, (std::vector<int>{3, 3, 3}));
    EXPECT_FALSE(HasFlag(sd->preState, SS::Es_FS));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_TRUE(HasFlag(sd->spinbarAction, EnumSpinbarAction::Es_Boost));
}

TEST_F(Engine_Std, InitLeavesTheFreeSpinRuleAloneOnAStageWithoutFreeSpins) {
    sd->jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 3, 3};
    sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::NoFS;
    eng->Init();
    EXPECT_TRUE(sd->jsonRule_Engine.rule.fs.reel.stripSlotCnt.empty());
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.ns);
}

TEST_F(Engine_Std, SpinRefusedWithoutPlayOrWhileSpinningOnlyClosesTheSpinStartWatch) {
    for (const SS state : {SS::Es_None, SS::Es_Play | SS::Es_Spin}) {
        sd->enumStageState = state;
        sd->nextState = SS::Es_Play | SS::Es_Spin | SS::Es_Auto;
        eng->actionQueue = {Action::CoinAction};
        events.clear();
        watch_->finishes.clear();
        Lib::EventBag::Invoke(E::Ev_Spin);
        e.RunFrames(2);
        EXPECT_EQ(sd->enumStageState, state);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(Queue(), std::vector<Action>{Action::CoinAction});
        EXPECT_EQ(watch_->finishes, std::vector<EnumActionState>{EnumActionState::Engine_SpinStart});
    }
}

TEST_F(Engine_Std, NormalSpinStartRaisesInOrder) {
    Spin(SS::Es_Play | SS::Es_Spin);
    EXPECT_EQ(sd->enumStageState, SS::Es_Play | SS::Es_Spin);
    EXPECT_EQ(events, (std::vector<std::string>{"stopHighlight", "sound", "saveResult", "saveJackpot"}));
    EXPECT_EQ(sounds, std::vector<int>{1});
    e.RunFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"stopHighlight", "sound", "saveResult", "saveJackpot", "jackpotCheck",
                                                "reelsStart"}));
    // The spin bar and the reel group close the spin-start watch, not the engine.
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_SpinStart));
}

TEST_F(Engine_Std, SpinBeforeThePreviousCountUpStillCreditsThatWin) {
    eng->actionQueue = {Action::CoinAction, Action::CycleEnd, Action::Highlight};
    eng->spinMoney = 77;
    sd->enumStageState = SS::Es_Play | SS::Es_HitAni;
    sd->nextState = SS::Es_Play | SS::Es_Spin;
    Lib::EventBag::Invoke(E::Ev_Spin);
    EXPECT_EQ(gd().lastWin, 77);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "countUp");
    EXPECT_EQ(events[1], "stopHighlight");
    EXPECT_EQ(watch_->starts, (std::vector<WatchChannel::Start>{{EnumActionState::Engine_CoinAni, 5}}));
    EXPECT_TRUE(eng->actionQueue.empty());
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_HitAni));
}

TEST_F(Engine_Std, NormalSpinBooksItsCounters) {
    sd->betLevel = 2;
    sd->genLevIdx = 1;
    sd->SetTotalPay(35);
    sd->firstUpDown = 2;
    Spin(SS::Es_Play | SS::Es_Spin);
    const auto& an = locClass.analyticsData;
    EXPECT_EQ(sd->spinData.spinCnt, 1);
    EXPECT_EQ(gd().usr.uInfo.spinCnt, 1);
    EXPECT_EQ(sd->spinCounts, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(an.bigbonusspin, 1);
    EXPECT_EQ(an.nsUsedCoin, 20);
    EXPECT_EQ(an.nsSpinCount, 1);
    EXPECT_EQ(an.nsHitSpinCount, 1);
    EXPECT_EQ(an.winCoin_bonus, -20);
    EXPECT_EQ(an.gCnt, (std::vector<int>{0, 1}));
    EXPECT_EQ(an.gOut, (std::vector<int>{0, 20}));
    EXPECT_EQ(sd->totalSpinCount, 1u);
    EXPECT_EQ(gd().ga_MoneySpinCount, 1);
    EXPECT_EQ(sd->zeroCancelUsed, 20u);
    EXPECT_EQ(sd->zeroCancelWin, 35u);
    EXPECT_EQ(gd().usr.uLoc.downBoCnt, 1);
}

TEST_F(Engine_Std, RespinOfANormalSpinBooksLessButKeepsTheCancelledPay) {
    sd->thDropDown = true;
    sd->canceledPay = 100;
    sd->tbmRate = 0.5f;
    Spin(SS::Es_Play | SS::Es_Spin | SS::Es_Respin);
    EXPECT_EQ(sd->ClassInfo().tbm, 50);
    EXPECT_EQ(sd->spinCounts[0], 1);
    EXPECT_EQ(sd->spinData.spinCnt, 0);
    EXPECT_EQ(gd().usr.uInfo.spinCnt, 0);
    EXPECT_EQ(sd->zeroCancelUsed, 0u);
    EXPECT_EQ(locClass.analyticsData.bigbonusspin, 0);
    EXPECT_EQ(locClass.analyticsData.nsSpinCount, 1);
}

TEST_F(Engine_Std, FreeSpinBooksNoStakeAndSavesNoJackpot) {
    sd->thDropDown = true;
    sd->canceledPay = 100;
    sd->tbmRate = 0.5f;
    Spin(SS::Es_Play | SS::Es_Spin | SS::Es_FS);
    EXPECT_EQ(sounds, std::vector<int>{2});
    EXPECT_EQ(Count("saveJackpot"), 0);
    EXPECT_EQ(locClass.analyticsData.fsSpinCount, 1);
    EXPECT_EQ(locClass.analyticsData.fsUsedCoin, 20);
    EXPECT_EQ(locClass.analyticsData.nsSpinCount, 0);
    EXPECT_EQ(sd->spinCounts[0], 0);
    EXPECT_EQ(sd->spinData.spinCnt, 0);
    EXPECT_EQ(sd->totalSpinCount, 0u);
    EXPECT_EQ(sd->ClassInfo().tbm, Lib::StageInfo::kUnsetPool);
}

struct StakeCase {
    const char* name;
    int boPoint;
    bool dropDown, dropUp;
    int sdataVer;
    float tbmPer;
    std::int64_t tbm, tbm2;
    int hbm;
};

TEST_F(Engine_Std, CancelledPayIsBookedByTheDropFlagOfTheBoostState) {
    const StakeCase cases[] = {
        {"NoFlag", 0, false, false, 0, 0, 0, Lib::StageInfo::kUnsetPool, 0},
        {"DropDownWithoutPoints", 0, true, false, 0, 0, 30, Lib::StageInfo::kUnsetPool, 25},
        {"DropDownIgnoredWithPoints", 5, true, false, 0, 0, 0, Lib::StageInfo::kUnsetPool, 0},
        {"DropUpWithPoints", 5, false, true, 0, 0, 30, Lib::StageInfo::kUnsetPool, 25},
        {"HitStepTable", 0, false, false, 1, 0, 30, Lib::StageInfo::kUnsetPool, 25},
        {"SecondShareToTheSecondPool", 0, true, false, 0, 0.5f, 30, 25, 0},
        {"PerExactlyOneGoesToThePlayer", 0, true, false, 0, 1.0f, 30, Lib::StageInfo::kUnsetPool, 25},
    };
    for (const StakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        sd->ClassInfo().tbm = 0;
        sd->ClassInfo().tbm2 = Lib::StageInfo::kUnsetPool;
        gd().usr.uLoc.hbm = 0;
        gd().usr.uInfo.boPoint = c.boPoint;
        sd->thDropDown = c.dropDown;
        sd->thDropUp = c.dropUp;
        sd->sdataVer = c.sdataVer;
        sd->tbmPer = c.tbmPer;
        sd->canceledPay = 100;
        sd->tbmRate = 0.3f;
        sd->hbmRate = 0.25f;
        Spin(SS::Es_Play | SS::Es_Spin);
        EXPECT_EQ(sd->ClassInfo().tbm, c.tbm);
        EXPECT_EQ(sd->ClassInfo().tbm2, c.tbm2);
        EXPECT_EQ(gd().usr.uLoc.hbm, c.hbm);
    }
}

TEST_F(Engine_Std, AutoStopCancelsTheQueuedSpinStartUnlessARespinFollows) {
    eng->actionQueue = {Action::CycleEnd, Action::SpinStart};
    sd->enumStageState = SS::Es_Play;
    Lib::EventBag::Invoke(E::Ev_AutoStop);
    EXPECT_TRUE(eng->spinCancel);
    EXPECT_EQ(sounds, std::vector<int>{1}); // the main music stops while no spin runs

    eng->spinCancel = false;
    sd->hitState |= HS::Es_RespinHit;
    Lib::EventBag::Invoke(E::Ev_AutoStop);
    EXPECT_FALSE(eng->spinCancel);
}

TEST_F(Engine_Std, CancelledSpinStartPlaysTheLineHighlightsInstead) {
    eng->actionQueue = {Action::SpinStart};
    eng->spinCancel = true;
    SetWins(2);
    sd->enumStageState = SS::Es_Play;
    Lib::EventBag::Invoke(E::EvNg_Action);
    e.RunFrames(2);
    EXPECT_FALSE(eng->spinCancel);
    EXPECT_EQ(Count("uiSpin"), 0);
    EXPECT_EQ(Count("lineHighlight"), 1);
    EXPECT_FALSE(watch_->Started(EnumActionState::Engine_SpinStart));
}

TEST_F(Engine_Std, PauseHoldsTheQueueAndExtendsEveryWatchEachHalfSecond) {
    eng->actionQueue = {Action::HitAction};
    sd->enumStageState = SS::Es_Play | SS::Es_Pause;
    Lib::EventBag::Invoke(E::EvNg_Action);
    e.RunFor(1.9);
    EXPECT_EQ(Count("hitAnimation"), 0);
    EXPECT_EQ(watch_->extendAll, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    sd->enumStageState &= ~SS::Es_Pause;
    e.RunFor(0.6);
    EXPECT_EQ(Count("hitAnimation"), 1);
    EXPECT_EQ(watch_->extendAll.size(), 4u);
}

TEST_F(Engine_Std, PopupWaitAlreadyExtendingKeepsThePauseWaitFromExtendingAgain) {
    gd().topState = Lib::EnumTopState::Es_Popup;
    auto* holder = engine::GameObject::Create("popup wait")->AddComponent<RoutineHost>();
    holder->StartCoroutine(Lib::UtilRoutine::WaitPopup());
    eng->actionQueue = {Action::HitAction};
    Lib::EventBag::Invoke(E::EvNg_Action);
    e.RunFor(1.9);
    EXPECT_EQ(watch_->extendAll.size(), 4u); // the popup wait's alone
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(0.6);
    EXPECT_EQ(Count("hitAnimation"), 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing

namespace Tarvo::StageScene_v2::testing {
namespace {

TEST_F(Engine_Std, AutomaticNextSpinWaitsByHitThenForPopups) {
    gd().reel.autoSpinTi = 1.0f;
    gd().reel.autoSpinNoHitTi = 0.3f;
    gd().topState = Lib::EnumTopState::Es_Popup;
    eng->autoCor = eng->StartCoroutine(eng->AutoStartNext());
    e.RunFor(1.0);
    EXPECT_EQ(Count("uiSpin"), 0); // the popup holds it
    EXPECT_FALSE(watch_->extendAll.empty());
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(0.6);
    EXPECT_EQ(Count("uiSpin"), 1);
    EXPECT_FALSE(eng->autoCor);

    // After a hit it waits the longer time.
    SetWins(1);
    eng->autoCor = eng->StartCoroutine(eng->AutoStartNext());
    e.RunFor(0.9);
    EXPECT_EQ(Count("uiSpin"), 1);
    e.RunFor(0.2);
    EXPECT_EQ(Count("uiSpin"), 2);
}

TEST_F(Engine_Std, AutoStopEndsThePendingAutomaticSpin) {
    gd().reel.autoSpinNoHitTi = 0.5f;
    eng->autoCor = eng->StartCoroutine(eng->AutoStartNext());
    Lib::EventBag::Invoke(E::Ev_AutoStop);
    EXPECT_FALSE(eng->autoCor);
    e.RunFor(1);
    EXPECT_EQ(Count("uiSpin"), 0);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
