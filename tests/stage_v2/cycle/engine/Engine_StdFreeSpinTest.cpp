// Free spins: into them from the scatter or a choice, the retrigger, the end of the run with its
// settlement and result, the way back to normal spins and the restore of a saved run.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/AutoPopupSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/ReelSetting.h"
#include "core/store/IPopup.h"
#include "core/util/UtilNumber.h"
#include "engine/ui/Button.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_v2/cycle/engine/EngineFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Lib::EnumActionState;
using Action = Play::Engine_Std::EnumEngineAction;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

class Engine_StdFreeSpin : public EngineFixture {
protected:
    Engine_StdFreeSpin() {
        sd->enumStageState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        sd->optFSChangeTime = 1;
        gd().reel.autoSpinNoHitTi = 0.2f;
        eng->FSObject = {engine::GameObject::Create("fs")};
        eng->NSObject = {engine::GameObject::Create("ns")};
        eng->fsMent = engine::GameObject::Create("ment");
        eng->FSObject[0]->SetActive(false);
        eng->fsMent->SetActive(false);
        eng->spinbarFSText = engine::GameObject::Create("bar")->AddComponent<engine::Text>();
        eng->fsResultFormulaText = engine::GameObject::Create("formula")->AddComponent<engine::Text>();
        eng->fsResultMoneyText = engine::GameObject::Create("money")->AddComponent<engine::Text>();
        eng->fsAmountResultText = engine::GameObject::Create("amount")->AddComponent<engine::Text>();
        sd->FSPopup = engine::GameObject::Create("FSPopup");
        sd->FSPopup->SetActive(false);
        Hear(E::EvRg_FreeSpin, "fsStrips");
        Hear(E::Ev_FreeSpinEn, "fsEnd");
        Hear(E::EvPlay_ChangeFS, "changeFS");
        Hear(E::EvCa_PlaySt, "totalCountUp");
    }
    void UseSelectScatter() {
        sd->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
        sd->optFsSelect = {{5, 3.0f}, {10, 2.0f}, {20, 1.0f}};
    }
};

TEST_F(Engine_StdFreeSpin, ScatterEndChangesToFreeSpinsAndStartsTheFirst) {
    sd->fsCnt = 8;
    sd->fsMax = 8;
    sd->fsHitCnt = 4;
    Lib::EventBag::Invoke(E::EvScNg_PlayScatterEn);
    EXPECT_EQ(Count("changeFS"), 0); // one frame later
    e.RunFrames(1);
    EXPECT_EQ(acts, std::vector<int>{11000});
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_FS));
    EXPECT_TRUE(HasFlag(sd->nextState, SS::Es_FS));
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_FS);
    EXPECT_EQ(Count("fsStrips"), 1);
    EXPECT_EQ(Count("gen"), 1);
    EXPECT_EQ(Count("save"), 1);
    EXPECT_EQ(sd->fsHitCnt, 0);
    EXPECT_EQ(eng->spinbarFSText->text(), "8");
    EXPECT_TRUE(eng->FSObject[0]->activeSelf());
    EXPECT_TRUE(eng->fsMent->activeSelf());
    e.RunFor(0.9);
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    e.RunFor(0.2);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    EXPECT_FALSE(eng->NSObject[0]->activeSelf());
    e.RunFor(0.3);
    EXPECT_EQ(Count("uiSpin"), 1); // the first free spin starts by itself
}

TEST_F(Engine_StdFreeSpin, ChangeWhileInFreeSpinsOrWhileSpinningOnlyTouchesTheStateWords) {
    sd->enumStageState = SS::Es_Play | SS::Es_FS;
    sd->fsSpinCnt = 3;
    Lib::EventBag::Invoke(E::EvPlay_ChangeFS);
    EXPECT_EQ(acts, std::vector<int>{11000});
    EXPECT_EQ(sd->fsSpinCnt, 0);
    EXPECT_EQ(Count("gen"), 0);

    sd->enumStageState = SS::Es_Spin;
    Lib::EventBag::Invoke(E::EvPlay_ChangeFS);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_FS));
    EXPECT_TRUE(HasFlag(sd->nextState, SS::Es_FS));
    EXPECT_EQ(Count("gen"), 0);
    EXPECT_EQ(Count("fsStrips"), 0);
}

TEST_F(Engine_StdFreeSpin, SelectScatterStartsFromItsEndAndTheChoice) {
    UseSelectScatter();
    Lib::EventBag::Invoke(E::EvPlay_ChangeFS); // the engine's own handler leaves it to the choice
    EXPECT_TRUE(acts.empty());
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_FS));

    Lib::EventBag::Invoke(E::EvScNg_PlayScatterEn);
    EXPECT_EQ(acts, std::vector<int>{11000});
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_FS));
    EXPECT_EQ(sd->suState.state & 1, 1);
    EXPECT_EQ(Count("gen"), 1);

    gd().topState = Lib::EnumTopState::Es_Popup;
    eng->FsSelect(1); // ignored under a popup
    EXPECT_EQ(sd->fsMax, 0);
    gd().topState = Lib::EnumTopState::Es_None;
    eng->FsSelect(7); // not offered
    EXPECT_EQ(sd->fsMax, 0);
    eng->FsSelect(1);
    EXPECT_EQ(sd->selectedFs, 1);
    EXPECT_EQ(sd->fsCnt, 10);
    EXPECT_EQ(sd->fsMax, 10);
    EXPECT_EQ(sd->scatterPay, 10);
    EXPECT_FLOAT_EQ(sd->multiplier, 2.0f);
    e.RunFor(1.5);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    EXPECT_EQ(Count("uiSpin"), 1);
}

struct ChangeCase {
    bool choice;    // the run's package is chosen at the scatter's end
    SS heldBy;      // a state word set while the change plays
    int firstSpins; // spins started by themselves once the change is through
};

class Engine_StdFreeSpinChange : public Engine_StdFreeSpin, public ::testing::WithParamInterface<ChangeCase> {};

// A bonus game under way or next holds a run's first spin, unless the player has just chosen the package.
TEST_P(Engine_StdFreeSpinChange, TheRunsFirstSpinStartsByItselfUnlessABonusHoldsIt) {
    const ChangeCase c = GetParam();
    if (c.choice) {
        UseSelectScatter();
        Lib::EventBag::Invoke(E::EvScNg_PlayScatterEn);
        eng->FsSelect(1);
    } else {
        sd->fsCnt = 8;
        sd->fsMax = 8;
        Lib::EventBag::Invoke(E::EvScNg_PlayScatterEn);
    }
    e.RunFrames(1);
    sd->enumStageState |= c.heldBy;
    e.RunFor(1.5);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    EXPECT_EQ(Count("uiSpin"), c.firstSpins);
}

INSTANTIATE_TEST_SUITE_P(Holds, Engine_StdFreeSpinChange,
                         ::testing::Values(ChangeCase{false, SS::Es_None, 1}, ChangeCase{false, SS::Es_BonusNext, 0},
                                           ChangeCase{false, SS::Es_BonusGame, 0},
                                           ChangeCase{true, SS::Es_BonusNext, 1}));

// This engine's watchdog gives the change back to normal spins its change time.
TEST_F(Engine_StdFreeSpin, TheChangeBackToNormalSpinsIsWatchedForItsChangeTime) {
    sd->optFSChangeTime = 1.5f;
    eng->NormalSpin();
    e.RunFrames(2);
    EXPECT_EQ(watch_->extends, (std::vector<WatchChannel::Start>{{EnumActionState::Engine_NormalSpin, 1.5f}}));
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_NormalSpin));
    e.RunFor(1.6);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_NormalSpin));
    EXPECT_TRUE(eng->NSObject[0]->activeSelf());
}

// The choice takes one tap: before the scatter's end opens it, and once the run is under way, a tap on
// an option changes neither the run's count nor its multiplier.
TEST_F(Engine_StdFreeSpin, AFreeSpinChoiceIsTakenOnlyWhileItIsOpen) {
    UseSelectScatter();
    eng->FsSelect(0); // no run yet
    EXPECT_EQ(sd->fsMax, 0);
    EXPECT_EQ(sd->fsCnt, 0);
    EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);

    Lib::EventBag::Invoke(E::EvScNg_PlayScatterEn);
    eng->FsSelect(2);
    ASSERT_EQ(sd->fsMax, 20);
    sd->fsCnt = 13; // spins played meanwhile
    eng->FsSelect(0);
    EXPECT_EQ(sd->selectedFs, 2);
    EXPECT_EQ(sd->fsCnt, 13);
    EXPECT_EQ(sd->fsMax, 20);
    EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);
}

// The choice is open while the next draw is a free spin and no option is taken, though the stage state
// itself is not yet in free spins.
TEST_F(Engine_StdFreeSpin, AChoiceWhoseNextDrawIsAFreeSpinTakesTheTap) {
    UseSelectScatter();
    sd->enumStageState &= ~SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    eng->FsSelect(1);
    EXPECT_EQ(sd->selectedFs, 1);
    EXPECT_EQ(sd->fsMax, 10);
    EXPECT_FLOAT_EQ(sd->multiplier, 2.0f);
}

TEST_F(Engine_StdFreeSpin, RetriggerShowsTheAddedSpinsThenGoesOn) {
    eng->retriggerObject = {engine::GameObject::Create("retrigger")};
    eng->retriggerObject[0]->SetActive(false);
    eng->retriggerAmountText = engine::GameObject::Create("added")->AddComponent<engine::Text>();
    sd->fsCnt = 12;
    sd->scatterPayCurrent = 5;
    sd->SetHitState(HS::Es_BonusHit);
    Lib::EventBag::Invoke(E::EvPlay_Retrigger);
    EXPECT_EQ(eng->spinbarFSText->text(), "12");
    EXPECT_EQ(eng->retriggerAmountText->text(), "5");
    EXPECT_TRUE(eng->retriggerObject[0]->activeSelf());
    e.RunFor(1.4);
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    e.RunFor(0.2);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_FreeSpin));
    EXPECT_FALSE(eng->retriggerObject[0]->activeSelf());
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    e.RunFrames(1);
    EXPECT_EQ(Count("uiSpin"), 1);
}

TEST_F(Engine_StdFreeSpin, EndOfTheRunSettlesItAndOpensTheResult) {
    struct Case {
        const char* name;
        float multiplier;
        int total;
        const char* formula;
        const char* money;
    };
    const Case cases[] = {
        {"Doubled", 2.0f, 12000, "6,000 x 2.0 = 12,000", "12,000"},
        {"NoMultiplier", 0.0f, 12000, "12,000 x 0.0 = 12,000", "12,000"},
        // Spins paid under their own multipliers (the last one x5): no one base gives the total.
        {"PerSpinBelow", 5.0f, 849, "849", "849"},
        {"PerSpinExact", 5.0f, 850, "170 x 5.0 = 850", "850"},
        {"PerSpinAbove", 5.0f, 851, "851", "851"},
    };
    gd().usr.uInfo.lev = 30;
    gd().common.baseLevel = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acts.clear();
        locClass.analyticsData.winCoin_bonus = 0;
        sd->fsMax = 15;
        sd->fsTotalMoney = c.total;
        sd->multiplier = c.multiplier;
        eng->actionQueue = {Action::FreeSpinEnd};
        Lib::EventBag::Invoke(E::EvNg_Action);
        e.RunFor(2.1);
        EXPECT_EQ(acts, std::vector<int>{11100});
        EXPECT_EQ(gd().changeCoin, c.total);
        EXPECT_EQ(eng->fsResultFormulaText->text(), c.formula);
        EXPECT_EQ(eng->fsResultMoneyText->text(), c.money);
        EXPECT_EQ(eng->fsAmountResultText->text(), "15");
        const int factor = Lib::UtilNumber::GetLevelFactor(-1, 30, 10);
        EXPECT_EQ(locClass.analyticsData.fsPayAmount, c.total / factor);
        EXPECT_EQ(locClass.analyticsData.winCoin_bonus, c.total / factor);
        EXPECT_TRUE(sd->FSPopup->activeSelf());
        gd().ClearPopup();
        sd->FSPopup->SetActive(false);
    }
}

// The run's end kept at once, as a presenter without a screen keeps it: no wait, the total settled once,
// the parts that close the run named, and the engine's result shown only where its popup closes the run.
TEST_F(Engine_StdFreeSpin, RunEndBooksKeptAtOnceNameWhoClosesTheRun) {
    using RunEnd = Play::Engine_Std::RunEnd;
    struct Case {
        const char* name;
        bool bonusRun, totalPaid;
        RunEnd end;
        bool popup, bonusGame;
    };
    const Case cases[] = {
        {"a plain run", false, false, RunEnd::Result, true, false},
        {"a run paid as one total", false, true, RunEnd::Total, false, false},
        {"a bonus game's run", true, false, RunEnd::Bonus, false, true},
        {"a bonus game's run paid as one total", true, true, RunEnd::Bonus, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        acts.clear();
        events.clear();
        sd->enumStageState = SS::Es_FS;
        sd->jsonRule_Engine.rule.bonusFS.totalMoney = c.totalPaid;
        eng->bonusRun_ = c.bonusRun;
        sd->fsMax = 15;
        sd->fsTotalMoney = 900;
        gd().changeCoin = 5;
        EXPECT_EQ(eng->KeepRunEndBooks(), c.end);
        EXPECT_EQ(acts, std::vector<int>{11100});
        EXPECT_EQ(gd().changeCoin, 900);
        EXPECT_EQ(Count("fsEnd"), c.end == RunEnd::Result ? 0 : 1);
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_BonusGame), c.bonusGame);
        e.RunFrames(2);
        EXPECT_EQ(sd->FSPopup->activeSelf(), c.popup);
        gd().ClearPopup();
        sd->FSPopup->SetActive(false);
    }
    eng->bonusRun_ = false;
}

TEST_F(Engine_StdFreeSpin, TotalPaidRunEndsWithoutTheEnginesPopup) {
    sd->jsonRule_Engine.rule.bonusFS.totalMoney = true;
    sd->fsTotalMoney = 900;
    eng->actionQueue = {Action::FreeSpinEnd};
    Lib::EventBag::Invoke(E::EvNg_Action);
    e.RunFor(2.1);
    EXPECT_EQ(Count("fsEnd"), 1);
    EXPECT_EQ(acts, std::vector<int>{11100});
    EXPECT_FALSE(sd->FSPopup->activeSelf());
}

// Free spins that a running bonus game asks for are its prize: they start by themselves, their bonus
// symbols start no second bonus, and their end hands back to the bonus with no popup of the engine's.
TEST_F(Engine_StdFreeSpin, ARunABonusGameAsksForIsPlayedAndHandedBackToIt) {
    struct Case {
        const char* name;
        bool inBonus;
    };
    for (const Case c : {Case{"in a bonus game", true}, Case{"outside one", false}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        acts.clear();
        sd->enumStageState = SS::Es_Play | (c.inBonus ? SS::Es_BonusGame : SS::Es_None);
        sd->nextState = SS::Es_Play;
        sd->fsCnt = sd->fsMax = 8;
        Lib::EventBag::Invoke(E::EvPlay_ChangeFS);
        EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_FS));
        EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusGame)) << "the bonus steps aside for its run";
        e.RunFor(1.5);
        EXPECT_EQ(Count("uiSpin"), 1) << "the run's first spin starts by itself";

        // A bonus hit on the run's spin starts a second bonus only outside a bonus's run.
        sd->hitFlag |= HS::Es_BonusHit;
        sd->hitState |= HS::Es_BonusHit;
        sd->fsCnt = 3;
        eng->EvRgNg_SpinEn();
        const std::vector<Action> q = Queue();
        EXPECT_EQ(std::find(q.begin(), q.end(), Action::BonusGame) != q.end(), !c.inBonus);
        EXPECT_EQ(HasFlag(sd->hitState, HS::Es_BonusHit), !c.inBonus);
        if (!c.inBonus) {
            sd->RemoveHitState(HS::Es_BonusHit | HS::Es_BonusCurrent);
            sd->enumStageState &= ~(SS::Es_FS | SS::Es_BonusNext);
            eng->actionQueue.clear();
            e.RunFor(3);
            continue;
        }
        acts.clear();
        sd->fsTotalMoney = 700;
        // The popup still holds an earlier ordinary run's figures.
        eng->fsAmountResultText->SetText("15");
        eng->fsResultMoneyText->SetText("12,000");
        eng->actionQueue = {Action::FreeSpinEnd};
        Lib::EventBag::Invoke(E::EvNg_Action);
        e.RunFor(2.1);
        EXPECT_EQ(Count("fsEnd"), 1);
        EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_BonusGame)) << "the bonus takes over again";
        EXPECT_EQ(acts, std::vector<int>{11100});
        EXPECT_EQ(gd().changeCoin, 700);
        EXPECT_FALSE(sd->FSPopup->activeSelf()) << "the bonus shows the result";
        EXPECT_EQ(eng->fsAmountResultText->text(), "8") << "the bonus's own run";
        EXPECT_EQ(eng->fsResultMoneyText->text(), "700");
        // The result popup's button reaches the engine too: the bonus's run is the bonus's to close.
        eng->CloseFreeSpin();
        EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_FS));
        EXPECT_EQ(sd->fsTotalMoney, 700);
        EXPECT_EQ(Count("totalCountUp"), 0);
        // The bonus closes it and changes back to normal spins: the run is over and its total counted.
        sd->enumStageState &= ~SS::Es_FS;
        Lib::EventBag::Invoke(E::EvPlay_ChangeNS);
        EXPECT_EQ(sd->fsTotalMoney, 0);
        e.RunFor(3);
        sd->FSPopup->SetActive(true);
        eng->CloseFreeSpin();
        EXPECT_FALSE(sd->FSPopup->activeSelf()) << "a later run is the engine's again";
        gd().ClearPopup();
    }
}

TEST_F(Engine_StdFreeSpin, ClosingInAutoPlayChangesToNormalSpinsThenSpins) {
    sd->enumStageState = SS::Es_Play | SS::Es_FS | SS::Es_Auto;
    sd->nextState = sd->enumStageState;
    sd->fsTotalMoney = 700;
    sd->fsMoney = 50;
    sd->suState.state = 1;
    eng->CloseFreeSpin();
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::NormalSpin, Action::SpinStart}));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_FS));
    EXPECT_FALSE(HasFlag(sd->nextState, SS::Es_FS));
    EXPECT_EQ(sd->suState.state, 0);
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_NS);
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, 700);
    EXPECT_EQ(sd->fsTotalMoney, 0);
    EXPECT_EQ(sd->fsMoney, 0);
    EXPECT_EQ(Count("plotCheck"), 0);
    EXPECT_EQ(Count("totalCountUp"), 0);
    e.RunFor(0.45);
    EXPECT_EQ(Count("changeNS"), 0);
    e.RunFor(0.1); // autoWaitTime
    EXPECT_TRUE(watch_->Started(EnumActionState::Engine_NormalSpin));
    e.RunFor(0.8); // within optFSChangeTime
    EXPECT_EQ(Count("uiSpin"), 0);
    EXPECT_FALSE(watch_->Finished(EnumActionState::Engine_NormalSpin));
    e.RunFor(0.4);
    EXPECT_TRUE(watch_->Finished(EnumActionState::Engine_NormalSpin));
    EXPECT_TRUE(eng->NSObject[0]->activeSelf());
    EXPECT_FALSE(eng->FSObject[0]->activeSelf());
    EXPECT_EQ(sd->fsMax, 0);
    EXPECT_EQ(Count("uiSpin"), 1);
}

TEST_F(Engine_StdFreeSpin, ClosingTotalPaidRunCountsUpTheTotalAndEndsTheCycle) {
    sd->enumStageState = SS::Es_Play | SS::Es_FS;
    sd->jsonRule_Engine.rule.bonusFS.totalMoney = true;
    sd->fsTotalMoney = 4321;
    eng->CloseFreeSpin();
    EXPECT_EQ(Count("totalCountUp"), 1);
    EXPECT_EQ(gd().coinAniMoney, 4321);
    EXPECT_EQ(Count("plotCheck"), 1);
    EXPECT_EQ(Queue(), (std::vector<Action>{Action::NormalSpin, Action::CycleEnd}));
}

// A total-paid run that won nothing has nothing to count up: the bar comes back at once, and the queue
// runs once, as after any run.
TEST_F(Engine_StdFreeSpin, ClosingATotalPaidRunThatWonNothingGivesTheBarBackWithoutACountUp) {
    struct Case {
        int total;
        int countUps, barOns;
    };
    Hear(E::EvUI_SpinbarOn, "barOn");
    for (const Case c : {Case{0, 0, 1}, Case{1, 1, 0}}) {
        SCOPED_TRACE(c.total);
        events.clear();
        sd->enumStageState = SS::Es_Play | SS::Es_FS;
        sd->preState = SS::Es_Play | SS::Es_FS;
        sd->jsonRule_Engine.rule.bonusFS.totalMoney = true;
        sd->fsTotalMoney = c.total;
        eng->actionQueue.clear();
        eng->CloseFreeSpin();
        EXPECT_EQ(Count("totalCountUp"), c.countUps);
        EXPECT_EQ(Count("barOn"), c.barOns);
        EXPECT_EQ(gd().changeCoin, c.total);
        EXPECT_EQ(Queue(), (std::vector<Action>{Action::NormalSpin, Action::CycleEnd}));
        eng->actionQueue.clear();
        e.RunFrames(2);
    }
}

// A plot bonus that came due in the run: the close queues only the change to normal spins and holds the
// bar; the change starts the bonus, or, when the bonus was taken back meanwhile, ends the cycle (which
// saves the stage) and gives the bar back.
TEST_F(Engine_StdFreeSpin, APlotBonusDueAtTheCloseHoldsTheBarUntilTheChangeToNormalSpins) {
    Hear(E::Ev_SaveStateLocal, "save");
    for (const bool takenBack : {false, true}) {
        SCOPED_TRACE(takenBack ? "taken back" : "still due");
        sd->jsonRule_Symbol.bonusId = -1;
        sd->enumStageState = SS::Es_FS; // the run's end took the bar
        sd->nextState = sd->enumStageState;
        sd->SetHitState(HS::Es_BonusHit);
        eng->actionQueue.clear();
        eng->CloseFreeSpin();
        EXPECT_EQ(Queue(), (std::vector<Action>{Action::NormalSpin}));
        EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
        eng->actionQueue.clear();
        if (takenBack) sd->RemoveHitState(HS::Es_BonusHit);
        events.clear();
        Lib::EventBag::Invoke(E::EvPlay_ChangeNS);
        e.RunFor(1.5); // optFSChangeTime
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_BonusReady), !takenBack) << "the bonus started";
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_Play), takenBack);
        EXPECT_EQ(Count("save") > 0, takenBack) << "the cycle ended";
        sd->enumStageState = SS::Es_None;
        sd->RemoveHitState(HS::Es_BonusHit);
        eng->actionQueue.clear();
        e.RunFrames(2);
    }
}

TEST_F(Engine_StdFreeSpin, ResultPopupClosesItselfAfterTheSettingsWait) {
    gd().fs.autoClose = true;
    gd().fs.autoCloseTi = 3;
    sd->fsTotalMoney = 100;
    sd->enumStageState = SS::Es_Play | SS::Es_FS;
    eng->actionQueue = {Action::FreeSpinEnd};
    Lib::EventBag::Invoke(E::EvNg_Action);
    e.RunFor(2.1);
    ASSERT_TRUE(sd->FSPopup->activeSelf());
    e.RunFor(2.8);
    EXPECT_TRUE(sd->FSPopup->activeSelf());
    e.RunFor(0.3);
    EXPECT_FALSE(sd->FSPopup->activeSelf());
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_FS));
    EXPECT_EQ(gd().PopupCount(), 0);
}

// The wait's end closes the result as a press of its button does; a result the player closed first is
// left alone, and so is the popup opened over the stage since.
TEST_F(Engine_StdFreeSpin, TheResultsWaitPressesItsButtonOnlyWhileItShows) {
    struct OtherPopup : Lib::IPopup {
        void ClosePopup() override {}
        void DisablePopup() override {}
    } other;
    for (const bool playerCloses : {false, true}) {
        gd().fs.autoClose = true;
        gd().fs.autoCloseTi = 3;
        sd->fsResultPopup = engine::GameObject::Create("result")->AddComponent<StageKernel::FSResultPopup>();
        auto* button = engine::GameObject::Create("close")->AddComponent<engine::Button>();
        int presses = 0, pressesWhileUp = 0;
        button->onClick.AddListener([&] {
            ++presses;
            if (sd->FSPopup->activeSelf()) ++pressesWhileUp;
            eng->CloseFreeSpin();
        });
        sd->fsResultPopup->closeButton = button;
        sd->fsTotalMoney = 100;
        sd->enumStageState = SS::Es_Play | SS::Es_FS;
        eng->actionQueue = {Action::FreeSpinEnd};
        Lib::EventBag::Invoke(E::EvNg_Action);
        e.RunFor(2.1);
        ASSERT_TRUE(sd->FSPopup->activeSelf()) << playerCloses;
        if (playerCloses) {
            button->onClick.Invoke();
            ASSERT_FALSE(sd->FSPopup->activeSelf());
            gd().PushPopup(&other);
        }
        e.RunFor(3.5);
        EXPECT_FALSE(sd->FSPopup->activeSelf()) << playerCloses;
        EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_FS)) << playerCloses;
        EXPECT_EQ(presses, 1) << playerCloses;
        EXPECT_EQ(pressesWhileUp, 1) << playerCloses;
        EXPECT_EQ(gd().PopupCount(), playerCloses ? 1 : 0) << playerCloses;
        if (playerCloses) (void)gd().PopupRemove(false);
    }
}

TEST_F(Engine_StdFreeSpin, RestoreOfARunInProgressTakesTheFreeSpinData) {
    e.RunFrames(2); // the hub's own start re-applies its (empty) saved state first
    float progress = 0;
    sd->stateSeams.progressAdd = [&](float p) { progress += p; };
    sd->enumStageState = SS::Es_FS;
    sd->fsCnt = 4;
    sd->fsMax = 10;
    Lib::EventBag::Invoke(E::EvPlay_ImportFS);
    EXPECT_TRUE(HasFlag(sd->nextState, SS::Es_FS));
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_FS);
    e.RunFrames(2);
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.fs);
    EXPECT_EQ(Count("fsStrips"), 1);
    EXPECT_EQ(Count("gen"), 1);
}

TEST_F(Engine_StdFreeSpin, RestoreOfAPlayedOutRunShowsTheResultOnceTheStageIsShown) {
    bool gaugeFull = false;
    sd->stateSeams.loadingGaugeFull = [&] { return gaugeFull; };
    sd->fsCnt = 0;
    sd->fsMax = 10;
    sd->fsTotalMoney = 3000;
    sd->multiplier = 1;
    Lib::EventBag::Invoke(E::EvPlay_ImportFS);
    e.RunFrames(5);
    EXPECT_FALSE(sd->FSPopup->activeSelf());
    EXPECT_EQ(Count("gen"), 0);
    gaugeFull = true;
    e.RunFrames(2);
    EXPECT_TRUE(sd->FSPopup->activeSelf());
    EXPECT_EQ(eng->fsResultFormulaText->text(), "3,000 x 1.0 = 3,000");
    EXPECT_EQ(Count("normalStrips"), 1);
    EXPECT_EQ(Count("gen"), 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
