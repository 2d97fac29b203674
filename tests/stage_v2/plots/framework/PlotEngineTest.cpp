// The plot with the real spin engine: a pending row handed to the engine's bonus action, declined while a
// scatter plays, and picked up again once the scatter or the free-spin run is over.

#include <gtest/gtest.h>

#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Action = Engine_Std::EnumEngineAction;

class PlotEngineTest : public PlotFixture {
protected:
    PlotEngineTest() {
        sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::Plot;
        sd->opState = EnumStageOption::Eo_PlotBonus;
        sd->optFSChangeTime = 1;
        sd->nextState = SS::Es_Play;
        eng = engine::GameObject::Create("Engine_Std")->AddComponent<Engine_Std>();
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvNgPl_Bonus, "plotBonus");
    }
    // A row whose gauge completes it, with its own game (or none).
    PlotData& Row(bool withGame = true) {
        plot->plotData.push_back(GaugeRow({7}, 200, 2));
        PlotData& r = plot->plotData.back();
        r.plotComplete = EnumPlotComplete::Bonus;
        if (withGame) r.targetBonusGame = Game("game");
        return r;
    }
    // The row completed while the stage looked idle: it asks the engine for its bonus.
    void CompleteWhileIdle() {
        RowAt(0).isBonus = plot->isBonus = true;
        sd->enumStageState &= ~SS::Es_Play;
        sd->SetHitState(HS::Es_BonusHit);
        sd->enumStageState |= SS::Es_BonusNext;
        EventBag::Invoke(EnumEvent::EvNg_ActionBonus);
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    engine::Ref<Engine_Std> eng;
};

TEST_F(PlotEngineTest, ABonusDeclinedWhileAScatterPlaysLeavesTheStageFreeToSpin) {
    Row();
    Up();
    sd->SetHitState(HS::Es_ScatterCurrent);
    CompleteWhileIdle();
    e.RunFrames(4);
    ASSERT_EQ(Count("plotBonus"), 1);
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusReady));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_EQ(Count("startBonus"), 0);
    // The row is still due: the plot keeps its marks for the engine's next look.
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));

    // The scatter is over; the next cycle end asks the plot again and its game starts.
    sd->RemoveHitState(HS::Es_ScatterCurrent);
    eng->ActionEnQueue(Action::CycleEnd);
    EventBag::Invoke(EnumEvent::EvNg_Action);
    e.RunFor(1.0);
    EXPECT_EQ(Count("plotBonus"), 2);
    EXPECT_EQ(Count("startBonus"), 1);
    EXPECT_FALSE(RowAt(0).isBonus);
}

TEST_F(PlotEngineTest, ABonusDueAtACyclesEndOnTheScatterMarkEndsTheCycleAndComesWithTheNextSpin) {
    Row();
    Up();
    Hear(EnumEvent::EvUI_SpinEnd, "spinEnd");
    Hear(EnumEvent::EvBnNg_PlayBonusEnNoReset, "cycleHandedBack");
    sd->SetHitState(HS::Es_ScatterCurrent);
    RowAt(0).isBonus = plot->isBonus = true;
    // The cycle's end asks the plot, which marks the bonus; the engine waits on the game.
    eng->ActionEnQueue(Action::CycleEnd);
    EventBag::Invoke(EnumEvent::EvNg_Action);
    e.RunFor(2.0);
    ASSERT_EQ(Count("plotBonus"), 1) << "asked once, not again in the same cycle";
    EXPECT_EQ(Count("startBonus"), 0);
    EXPECT_EQ(Count("cycleHandedBack"), 1);
    EXPECT_GE(Count("spinEnd"), 1) << "the bar is handed back";
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusNext));
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_ScatterCurrent)) << "no run of the scatter is to come";
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_TRUE(eng->actionQueue.empty());
    EXPECT_TRUE(RowAt(0).isBonus) << "the row stays due";

    // The next spin's reels stop and its cycle ends: the game starts.
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    eng->ActionEnQueue(Action::CycleEnd);
    EventBag::Invoke(EnumEvent::EvNg_Action);
    e.RunFor(1.0);
    EXPECT_EQ(Count("plotBonus"), 2);
    EXPECT_EQ(Count("startBonus"), 1);
}

// Every way the plot can decline the engine's bonus action gives the stage back to the player.
struct DeclineCase {
    const char* name;
    bool scatter, freeSpins, noBonusFs, pendingRow, withGame;
    bool rowStillDue; // the row keeps its bonus for a later look
};

class PlotEngineDeclineTest : public PlotEngineTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(PlotEngineDeclineTest, TheEnginesBonusMarkGoesAndTheStagePlaysAgain) {
    const DeclineCase& c = GetParam();
    plot->noBonusFs = c.noBonusFs;
    Row(c.withGame);
    Up();
    if (c.scatter) sd->SetHitState(HS::Es_ScatterCurrent);
    if (c.freeSpins) sd->enumStageState |= SS::Es_FS;
    sd->enumStageState &= ~SS::Es_Play;
    if (c.pendingRow) RowAt(0).isBonus = plot->isBonus = true;
    sd->SetHitState(HS::Es_BonusHit);
    eng->ActionEnQueue(Action::BonusGame);
    EventBag::Invoke(EnumEvent::EvNg_Action);
    e.RunFor(1.0);
    ASSERT_EQ(Count("plotBonus"), 1);
    EXPECT_EQ(Count("startBonus"), 0);
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusReady));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_EQ(RowAt(0).isBonus, c.rowStillDue);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotEngineDeclineTest,
    ::testing::Values(DeclineCase{"ScatterHit", true, false, false, true, true, true},
                      DeclineCase{"ScatterHitWithoutFreeSpinBonus", true, false, true, true, true, true},
                      DeclineCase{"FreeSpinsWithoutFreeSpinBonus", false, true, true, true, true, true},
                      DeclineCase{"NoRowDue", false, false, false, false, true, false},
                      DeclineCase{"RowDueWithoutAGame", false, false, false, true, false, false}),
    [](const ::testing::TestParamInfo<DeclineCase>& i) { return std::string(i.param.name); });

// With no free-spin bonus on the stage, a row due during the run is handed to the engine as the run closes.
struct RunCase {
    const char* name;
    bool declinedBefore; // the engine's bonus action ran on the scatter spin and was declined
    bool autoPlay;
};

class PlotEngineRunTest : public PlotEngineTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(PlotEngineRunTest, ARowDueDuringFreeSpinsStartsItsGameAfterTheRun) {
    const RunCase& c = GetParam();
    plot->noBonusFs = true;
    Row();
    Up();
    if (c.declinedBefore) {
        sd->SetHitState(HS::Es_ScatterCurrent);
        CompleteWhileIdle();
        e.RunFrames(4);
        ASSERT_EQ(Count("plotBonus"), 1);
        EXPECT_FALSE(plot->isBonus); // cancelled for the run
        EXPECT_TRUE(RowAt(0).isBonus);
        EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    } else {
        RowAt(0).isBonus = true; // completed during the run
    }
    // The run: the last free spin has been played, without a scatter.
    sd->RemoveHitState(HS::Es_ScatterCurrent);
    // The run leaves alone whatever else the state word holds.
    sd->enumStageState |= SS::Es_Play | SS::Es_FS | (c.autoPlay ? SS::Es_Auto : SS::Es_None);
    sd->nextState = SS::Es_Play | SS::Es_FS;
    sd->preState = sd->enumStageState;
    eng->CloseFreeSpin();
    e.RunFor(2.0);
    EXPECT_EQ(Count("startBonus"), 1);
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlotEngineRunTest,
                         ::testing::Values(RunCase{"DueInTheRun", false, false},
                                           RunCase{"DeclinedOnTheScatterSpin", true, false},
                                           RunCase{"DeclinedOnTheScatterSpinInAutoPlay", true, true}),
                         [](const ::testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
