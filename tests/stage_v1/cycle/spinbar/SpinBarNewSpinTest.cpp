#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarNewFixture.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"

namespace Tarvo::StageScene::SpinBar::testing {
namespace {

using SB = EnumSpinbarState;
using HS = EnumStageHitState;
using SA = EnumSpinbarAction;

// Each gate of the spin request, with the state on each side of it: a refused request closes the spin
// start's watch and starts nothing.
TEST_F(SpinBarNewFixture, TheSpinGateRefusesEachHeldState) {
    struct Row {
        const char* name;
        std::function<void()> set;
        bool refused;
    };
    const std::vector<Row> rows = {
        {"idle", [] {}, false},
        {"big win", [this] { sd->stageSceneState |= SS::Es_Bigwin; }, true},
        {"bonus pending", [this] { sd->hitState |= HS::Es_BonusHit; }, true},
        {"bonus pending on a bonus stage",
         [this] {
             sd->hitState |= HS::Es_BonusHit;
             sd->opState |= EnumStageOption::Eo_Bonus;
         },
         false},
        {"bonus pending for a plot",
         [this] {
             sd->hitState |= HS::Es_BonusHit;
             sd->opState |= EnumStageOption::Eo_PlotBonus;
         },
         false},
        {"spin button held", [this] { bar->spinButton->SetInteractable(false); }, true},
        {"spin button held for a respin",
         [this] {
             bar->spinButton->SetInteractable(false);
             sd->hitState |= HS::Es_RespinHit;
         },
         false},
        {"bar out of view", [this] { sd->spinbarState &= ~SB::Es_Show; }, true},
    };
    bar->Init();
    for (const Row& row : rows) {
        sd->stageSceneState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        sd->hitState = HS::Es_None;
        sd->opState = EnumStageOption::Eo_None;
        sd->spinbarState |= SB::Es_Show;
        bar->spinButton->SetInteractable(true);
        row.set();
        const int before = spins, watches = SpinStartsFinished();
        const auto coins = gd().usr.uInfo.coin;
        bar->EvUI_Spin();
        EXPECT_EQ(spins - before, row.refused ? 0 : 1) << row.name;
        EXPECT_EQ(SpinStartsFinished() - watches, row.refused ? 1 : 0) << row.name;
        if (row.refused) EXPECT_EQ(gd().usr.uInfo.coin, coins) << row.name;
        EndSpin();
    }
}

TEST_F(SpinBarNewFixture, CoinsAreShortOnlyWhenTheBetIsGreater) {
    bar->Init();
    gd().betMoney = 1000;
    gd().usr.uInfo.coin = 1000;
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 0);
    EndSpin();

    gd().usr.uInfo.coin = 999;
    bar->AutoSelect(0);
    e.RunFor(1.1); // the first auto spin asks, and coins are short
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 999);
    EXPECT_EQ(Count("EvPop_CoinShort"), 1);
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_EQ(Count("Ev_AutoStop"), 1);
    EXPECT_GE(SpinStartsFinished(), 1);
}

TEST_F(SpinBarNewFixture, ThePaidSpinTakesTheTruncatedStakeThenAddsExperience) {
    bar->Init();
    gd().betMoney = 1400.9f;
    gd().usr.uInfo.exp = 10;
    sd->baUsed = 5;
    events.clear();
    bar->EvUI_Spin();
    EXPECT_EQ(gd().usr.uInfo.coin, 1'000'000 - 1400);
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, -1400.0f);
    EXPECT_FLOAT_EQ(sd->betMoney, 1400.9f);
    EXPECT_EQ(gd().usr.uInfo.exp, 45);
    EXPECT_EQ(gd().evTop_ExpChange, 35);
    EXPECT_EQ(sd->baUsed, 5 + gd().currentBetRate * 20);
    const auto coin = std::find(events.begin(), events.end(), "EvTop_CoinChange");
    const auto exp = std::find(events.begin(), events.end(), "EvTop_ExpChange");
    ASSERT_NE(coin, events.end());
    ASSERT_NE(exp, events.end());
    EXPECT_LT(coin, exp);
}

TEST_F(SpinBarNewFixture, ARespinTakesNoStakeAndUsesNoAutoSpin) {
    bar->Init();
    gd().usr.uInfo.coin = 10; // short of the bet: a respin is free
    sd->nextState |= SS::Es_Respin;
    sd->hitState |= HS::Es_RespinHit;
    sd->stageSceneState |= SS::Es_Auto;
    sd->autoCnt = 3;
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 10);
    EXPECT_EQ(sd->autoCnt, 3);
}

// Five auto spins: 4, 3, 2, 1 are shown as they start; the fifth clears auto play from the next state.
TEST_F(SpinBarNewFixture, AutoPlayCountsDownAndTheLastSpinEndsIt) {
    bar->Init();
    bar->AutoSelect(0);
    EXPECT_EQ(bar->autoText->text(), "5");
    e.RunFor(1.1);
    ASSERT_EQ(spins, 1);
    std::vector<std::string> shown{bar->autoText->text()};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(NextHas(SS::Es_Auto)) << k;
        EndSpin();
        bar->EvUI_Spin(); // the engine's next automatic spin
        shown.push_back(bar->autoText->text());
    }
    EXPECT_EQ(spins, 5);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", ""}));
    EXPECT_FALSE(NextHas(SS::Es_Auto));
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_TRUE(bar->auto_spin->enabled());
}

TEST_F(SpinBarNewFixture, TheFirstOfTenFreeSpinsShowsNineOfTenAndReachesTheEngineAFrameLater) {
    bar->Init();
    sd->stageSceneState |= SS::Es_FS;
    sd->fsCnt = 10;
    sd->fsMax = 10;
    const auto coins = gd().usr.uInfo.coin;
    bar->EvUI_Spin();
    EXPECT_EQ(bar->freeSpinCount->text(), "9/10");
    EXPECT_EQ(sd->displayMent, "9");
    EXPECT_EQ(Count("EvUI_FreeSpinUI"), 1);
    EXPECT_EQ(spins, 0);
    e.RunFrames(1);
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, coins);
}

// A free spin is asked for once while it is on its way to the engine: the player's tap as the stage starts
// it itself, in that frame or the next, is the same spin and counts nothing down.
TEST_F(SpinBarNewFixture, ASecondAskForAFreeSpinOnItsWayIsTheSameSpin) {
    bar->Init();
    e.RunFrames(5); // a stage that has played a while, not its first frame
    sd->stageSceneState |= SS::Es_FS;
    sd->fsCnt = 10;
    sd->fsMax = 10;
    bar->EvUI_Spin();
    bar->EvUI_Spin(); // the tap in the same frame
    EXPECT_EQ(sd->fsCnt, 9);
    e.RunFrames(1);
    bar->EvUI_Spin(); // and in the frame the spin reaches the engine
    EXPECT_EQ(sd->fsCnt, 9);
    EXPECT_EQ(spins, 1);
    e.RunFrames(3);
    EXPECT_EQ(spins, 1) << "one spin went to the engine";
}

// The run's last spin played, a tap before its end starts nothing; a respin in the run still goes.
TEST_F(SpinBarNewFixture, AFreeSpinIsTakenOnlyWhileTheRunHasSpinsLeft) {
    struct Case {
        int left;
        bool respin;
        int spinsAfter, leftAfter;
    };
    const std::vector<Case> cases = {{1, false, 1, 0}, {0, false, 0, 0}, {-1, false, 0, -1}, {0, true, 1, 0}};
    for (const Case& c : cases) {
        spins = 0;
        bar->Init();
        e.RunFrames(5);
        sd->stageSceneState = SS::Es_Play | SS::Es_FS;
        sd->nextState = c.respin ? SS::Es_Respin : SS::Es_None;
        sd->fsCnt = c.left;
        sd->fsMax = 8;
        bar->EvUI_Spin();
        e.RunFrames(2);
        EXPECT_EQ(spins, c.spinsAfter) << c.left << (c.respin ? " respin" : "");
        EXPECT_EQ(sd->fsCnt, c.leftAfter) << c.left << (c.respin ? " respin" : "");
    }
}

TEST_F(SpinBarNewFixture, AFreeRespinDoesNotCountTheRunDown) {
    bar->Init();
    sd->stageSceneState |= SS::Es_FS;
    sd->nextState |= SS::Es_Respin;
    sd->fsCnt = 4;
    bar->EvUI_Spin();
    EXPECT_EQ(sd->fsCnt, 4);
}

// The count-up lasts 1 s below the big-win rate, 1.5 s from it, 2 s from the mega-win rate.
TEST_F(SpinBarNewFixture, TheWinCountsUpForOneOneAndAHalfOrTwoSeconds) {
    struct Row {
        double times;
        float seconds;
    };
    for (const Row& row : {Row{4.9, 1.0f}, Row{5.0, 1.5f}, Row{19.9, 1.5f}, Row{20.0, 2.0f}})
        EXPECT_FLOAT_EQ(SpinBarNew::TotalWinDuration(row.times * 1000, 1000, 5, 20), row.seconds) << row.times;

    bar->Init();
    gd().payBigWinRate = 5;
    gd().payMegaWinRate = 20;
    sd->betMoney = 1000;
    gd().lastWin = 5000; // exactly 5 times: 1.5 s
    bar->EvUI_TotalWin();
    e.RunFor(1.2);
    EXPECT_NE(bar->totalWin->text(), "5,000");
    e.RunFor(0.4);
    EXPECT_EQ(bar->totalWin->text(), "5,000");
}

TEST_F(SpinBarNewFixture, TheFreeSpinLookChangesOnceAndStartsTheRunsTotalsAgain) {
    bar->Init();
    sd->fsTotalMoney = 700;
    bar->oldFSTotalMoney = 300;
    sd->fsCnt = 10;
    sd->fsMax = 10;
    sd->SetSpinbarAction(SA::Es_Fs);
    bar->EvPlay_ChangeFS();
    bar->EvPlay_ChangeFS();
    EXPECT_EQ(sd->fsTotalMoney, 0);
    EXPECT_EQ(bar->oldFSTotalMoney, 0);
    EXPECT_EQ(Count("EvUI_Display"), 1);
    e.RunFor(0.5);
    EXPECT_TRUE(bar->freespinButton->gameObject()->activeSelf());
    EXPECT_FALSE(bar->spinButton->gameObject()->activeSelf());
    EXPECT_EQ(bar->freeSpinCount->text(), "10/10");
}

TEST_F(SpinBarNewFixture, RestoredFreeSpinsInABonusGameSwitchAtOnceExceptOnStage500) {
    for (int stage : {400, 500}) {
        sd->gameId = stage;
        sd->stageSceneState = SS::Es_Play | SS::Es_BonusGame;
        sd->spinbarState &= ~SB::Es_Moving;
        bar->freespinButton->gameObject()->SetActive(false);
        sd->fsCnt = 3;
        sd->fsMax = 8;
        bar->ImportFreeSpin();
        EXPECT_EQ(bar->freespinButton->gameObject()->activeSelf(), stage != 500) << stage;
        EXPECT_EQ(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_Moving), stage == 500) << stage;
    }
}

TEST_F(SpinBarNewFixture, TheBarSlidesOutAndBackOnceEachRequest) {
    bar->Init();
    bar->EvUI_SpinbarDown(); // not requested
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_Show));
    sd->SetSpinbarAction(SA::Es_Down);
    bar->EvUI_SpinbarDown();
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_Show));
    e.RunFor(0.6);
    EXPECT_FALSE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_Moving));
    // Stage 100 gives the buttons back as the bar comes up.
    sd->gameId = 100;
    bar->mission->SetInteractable(false);
    sd->SetSpinbarAction(SA::Es_Up);
    bar->EvUI_SpinbarUp();
    EXPECT_TRUE(Lib::UtilEnum::HasState(sd->spinbarState, SB::Es_Show));
    EXPECT_TRUE(bar->mission->interactable());
    EXPECT_TRUE(SpinBarNew::SpinbarActive());
}

TEST_F(SpinBarNewFixture, APlotTakesTheBarButLeavesTheAutoButton) {
    bar->Init();
    bar->EvUI_SpinbarOff();
    EXPECT_FALSE(bar->spinButton->interactable());
    EXPECT_FALSE(bar->mission->interactable());
    EXPECT_TRUE(bar->autoButton->interactable());
    EXPECT_FALSE(StageHas(SS::Es_Spinbar));
    sd->nextState |= SS::Es_FS; // free spins queued: the bar stays taken
    bar->EvUI_SpinbarOn();
    EXPECT_FALSE(bar->spinButton->interactable());
    sd->nextState &= ~SS::Es_FS;
    bar->EvUI_SpinbarOn();
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_TRUE(bar->mission->interactable());
    EXPECT_TRUE(StageHas(SS::Es_Spinbar));
}

// The stop button ends auto play and leaves the spin button held while a spin or a feature runs.
TEST_F(SpinBarNewFixture, TheStopButtonEndsAutoPlay) {
    struct Row {
        SS state;
        HS hit;
        bool held;
    };
    bar->Init();
    for (const Row& row :
         {Row{SS::Es_Play, HS::Es_None, false}, Row{SS::Es_Play | SS::Es_Spin, HS::Es_None, true},
          Row{SS::Es_Play, HS::Es_BonusCurrent, true}, Row{SS::Es_Play, HS::Es_ScatterCurrent, true}}) {
        sd->stageSceneState = row.state | SS::Es_Auto;
        sd->nextState = SS::Es_Play | SS::Es_Auto;
        sd->hitState = row.hit;
        sd->autoCnt = 7;
        sd->stopTime = 0;
        bar->spinButton->SetInteractable(true);
        events.clear();
        bar->EvUI_Stop();
        EXPECT_FALSE(StageHas(SS::Es_Auto));
        EXPECT_FALSE(NextHas(SS::Es_Auto));
        EXPECT_EQ(sd->autoCnt, 0);
        EXPECT_EQ(bar->spinButton->interactable(), !row.held);
        EXPECT_GT(sd->stopTime, 0);
        EXPECT_EQ(Count("Ev_AutoStop"), 1);
    }
    // During the big-win show the button does nothing.
    sd->stageSceneState = SS::Es_Play | SS::Es_Auto | SS::Es_Bigwin;
    bar->EvUI_Stop();
    EXPECT_TRUE(StageHas(SS::Es_Auto));
}

TEST_F(SpinBarNewFixture, AutoPlayTurnedOffInFreeSpinsKeepsTheFreeSpinLook) {
    bar->Init();
    bar->AutoSelect(0);
    sd->stageSceneState |= SS::Es_FS;
    events.clear();
    bar->EvPlay_AutoOff();
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_EQ(sd->autoCnt, 0);
    EXPECT_EQ(Count("Ev_AutoStop"), 0);
    EXPECT_FALSE(bar->spinButton->gameObject()->activeSelf());
}

TEST_F(SpinBarNewFixture, TheBarRegistersUnderTheEnginesScope) {
    const auto* type = engine::ComponentRegistry::Global().Find("v1:SpinBarNew");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->methodsWithArg.contains("BetSelect"));
    EXPECT_TRUE(type->methods.contains("ChangeFSAction"));
}

} // namespace
} // namespace Tarvo::StageScene::SpinBar::testing

namespace Tarvo::StageScene::SpinBar::testing {
namespace {

// The bar keeps its amounts in 32 bits: a label shows an amount's low 32 bits without sign, while the
// amount itself (the kernel's plain form, which the other engine's bar shows) keeps every coin.
TEST(SpinBarNewLabels, MoneyLabelsShowTheLow32BitsWithoutSign) {
    struct Row {
        std::int64_t value;
        const char* shown;
        const char* whole;
    };
    const std::int64_t two31 = std::int64_t{1} << 31, two32 = std::int64_t{1} << 32;
    for (const Row& r : std::vector<Row>{
             {0, "0", "0"},
             {two31 - 1, "2,147,483,647", "2,147,483,647"},
             {two31, "2,147,483,648", "2,147,483,648"},
             {two31 + 1, "2,147,483,649", "2,147,483,649"},
             {two32 - 1, "4,294,967,295", "4,294,967,295"},
             {two32, "0", "4,294,967,296"},
             {two32 + 5000, "5,000", "4,294,972,296"},
             {-1, "4,294,967,295", "-1"},
             {-two31, "2,147,483,648", "-2,147,483,648"},
         }) {
        EXPECT_EQ(SpinBarNew::Label(r.value), r.shown) << r.value;
        EXPECT_EQ(StageKernel::spinbar::Money(r.value), r.whole) << r.value;
    }
    EXPECT_EQ(SpinBarNew::Label(5.0e9f), "705,032,704") << "a float amount is truncated first";
}

// A win past 2^32 counts up on the bar and ends on its low 32 bits.
TEST_F(SpinBarNewFixture, ATotalWinPast32BitsEndsOnItsLowBits) {
    bar->Init();
    gd().payBigWinRate = 5;
    gd().payMegaWinRate = 20;
    sd->betMoney = 1000;
    gd().lastWin = (std::int64_t{1} << 32) + 5000;
    bar->EvUI_TotalWin();
    e.RunFor(2.5);
    EXPECT_EQ(bar->totalWin->text(), "5,000");
}

} // namespace
} // namespace Tarvo::StageScene::SpinBar::testing
