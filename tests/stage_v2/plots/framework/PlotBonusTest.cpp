/*
 * Drives a plot's rows through a whole bonus cycle and checks the marks left on the row, the plot
 * and the stage's state and hit words. Collected symbols fill a row's gauge, completion marks the
 * bonus, a later event starts the game or declines it, and a reset puts played rows back. Rows,
 * letters and stage options are set up first, then Up() brings the plot to life, and from there
 * the tests reach a row through RowAt. Several events follow a frame late, so many checks look
 * once before and once after running frames.
 */
#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "stage_v2/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

class PlotBonusTest : public PlotFixture {
protected:
    PlotBonusTest() {
        // When one of these events is raised, its name is added to events, which Count tallies.
        for (const auto& [ev, name] :
             std::vector<std::pair<EnumEvent, std::string>>{{EnumEvent::EvNg_ActionBonus, "actionBonus"},
                                                            {EnumEvent::Ev_StartBonus, "startBonus"},
                                                            {EnumEvent::EvNgBn_PlayBonusSt, "playBonus"},
                                                            {EnumEvent::Ev_SaveStateNow, "saveNow"}})
            Hear(ev, name);
    }
    // A row that completes when its gauge is full (two symbols), with its own game.
    PlotData& BonusRow(EnumPlotComplete kind, bool withGame = true) {
        // Two symbols of id 7 fill this gauge, which is why the tests call Collect(7, 2). The
        // returned reference points into plotData, so finish with it before pushing another row: a
        // growing container may move its elements.
        plot->plotData.push_back(GaugeRow({7}, 200, 2));
        PlotData& r = plot->plotData.back();
        r.plotComplete = kind;
        r.moveObject = Mover("hero", 0);
        r.selPer = {0.3f, 0.2f};
        if (withGame) r.targetBonusGame = Game("game");
        return r;
    }
    // Letters start inactive, so Lit() begins all false. Call this before filling a gauge, since
    // the number of letters decides which completion is the last one.
    void Letters(int n) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* l = engine::GameObject::Create("letter" + std::to_string(i));
            l->SetActive(false);
            plot->bonusLetters.push_back(l);
        }
    }
    [[nodiscard]] std::vector<bool> Lit() const {
        std::vector<bool> out;
        for (const auto& l : plot->bonusLetters) out.push_back(l->activeSelf());
        return out;
    }
    // One spin that fills the gauge, then the gauge's fill time.
    void Fill() {
        Collect(7, 2);
        PlotSpin();
        e.RunFor(0.3 + 4.2);
    }
    // The tally covers the whole test and is not cleared between steps, so an unchanged count
    // proves that nothing was raised again.
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

TEST_F(PlotBonusTest, ABonusRowCompletingWhileIdleAsksTheEngineNextFrame) {
    BonusRow(EnumPlotComplete::Bonus);
    Up();
    Collect(7, 2);
    PlotSpin();
    // A non-zero count set after the spin makes the later check for 0 meaningful: only the
    // completion can have cleared it.
    plot->spinCount = 5;
    // Run until the gauge routine completes the row, then look before the next frame.
    ASSERT_TRUE(e.RunUntil([&] { return plot->isBonus; }));
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_BonusNext));
    EXPECT_EQ(plot->SpinCount(), 0);
    EXPECT_EQ(Count("actionBonus"), 0);
    // The mark is set at once but the request to the engine comes a frame later, hence 0 before
    // these frames and 1 after them.
    e.RunFrames(2);
    EXPECT_EQ(Count("actionBonus"), 1);
    // A pending plot takes no further completion nor plot spin.
    EXPECT_TRUE(plot->CheckCondition(RowAt(0)));
    e.RunFrames(2);
    EXPECT_EQ(Count("actionBonus"), 1);
}

TEST_F(PlotBonusTest, ACompletionDuringAutoPlayOnlyMarksTheBonus) {
    BonusRow(EnumPlotComplete::Bonus);
    Up();
    // Setting the gauge straight to its full width lets CheckCondition complete the row without a
    // collect or a spin.
    RowAt(0).gauge->SetSize({RowAt(0).gaugeMax, 0.5f});
    for (SS busy : {SS::Es_Auto, SS::Es_FS, SS::Es_Spin, SS::Es_BonusGame}) {
        // Both marks must be cleared on each pass, because a plot that is already pending takes no
        // further completion and the next busy state would go untested.
        plot->isBonus = false;
        RowAt(0).isBonus = false;
        sd->enumStageState = SS::Es_Play | busy;
        sd->hitState = HS::Es_None;
        EXPECT_TRUE(plot->CheckCondition(RowAt(0)));
        e.RunFrames(2);
        EXPECT_TRUE(plot->isBonus);
        EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
        EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
        EXPECT_EQ(Count("actionBonus"), 0);
    }
}

TEST_F(PlotBonusTest, ARestartRowLightsALetterAndRestartsUntilTheLastOne) {
    PlotTestScript* s = Script();
    Letters(3);
    BonusRow(EnumPlotComplete::Restart);
    Up();
    plot->CheckCondition(RowAt(0)); // gauge empty: nothing
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false}));
    for (int k = 1; k <= 2; ++k) {
        // Each fill ends with the row reset to an empty gauge, so the same two symbols fill it
        // again. With three letters, passes 1 and 2 leave level and index at 1 and 2, and the
        // third fill reaches the last letter.
        Fill();
        EXPECT_EQ(plot->bonusLevel, k);
        EXPECT_EQ(plot->bonusIdx, k);
        EXPECT_FALSE(plot->isRestart);          // the letter effect reset the row at once
        EXPECT_EQ(RowAt(0).gauge->size().x, 0); // back to its start
        EXPECT_FALSE(plot->isBonus);
    }
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(s->Count("reset"), 2);
    // The last letter marks the bonus; the letter effect's reset clears the plot's mark and hit state,
    // the row's own mark stays for the engine's next check.
    Fill();
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false})); // all lit, then the reset cleared them
    EXPECT_EQ(plot->bonusLevel, 0);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_FALSE(plot->isBonus);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    // The check event finds the row's surviving mark and raises the plot's mark again, so the
    // reset does not lose the earned bonus.
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_TRUE(plot->isBonus);
}

TEST_F(PlotBonusTest, LettersBeyondTheLastRelightItAndKeepThePlotPending) {
    Letters(2);
    BonusRow(EnumPlotComplete::None);
    Up();
    plot->maxBonusLevel = 5; // a script may raise it: the letter count still decides the bonus
    plot->BonusOn(RowAt(0), 10);
    EXPECT_FALSE(plot->isBonus);
    EXPECT_TRUE(RowAt(0).waiting);
    plot->BonusOn(RowAt(0), 10);
    EXPECT_TRUE(plot->isBonus);
    // With two letters the calls take the level to 1, 2 and 3. The bonus is marked at 2, and at 3
    // the index stays at 1, the last valid letter, instead of running past the list.
    plot->BonusOn(RowAt(0), 10);
    EXPECT_EQ(plot->bonusLevel, 3);
    EXPECT_EQ(plot->bonusIdx, 1);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true}));
    EXPECT_TRUE(plot->isBonus);
}

TEST_F(PlotBonusTest, ACollectRestartRowAtTheLastLetterWaitsForItsBonus) {
    PlotTestScript* s = Script();
    // A single letter is both the first and the last, so one fill is enough to reach the bonus.
    Letters(1);
    PlotData& r = BonusRow(EnumPlotComplete::CollectRestart);
    r.mb1 = true;
    Up();
    Fill();
    EXPECT_TRUE(plot->isBonus);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_TRUE(plot->isRestart); // no reset: the letter effect ended early
    EXPECT_EQ(s->Count("bonus:0"), 0);
    EXPECT_EQ(s->Count("reset"), 0);
}

TEST_F(PlotBonusTest, TheMoveCompleteHookIsAwaitedAndMayMarkTheRow) {
    PlotTestScript* s = Script();
    s->markOnComplete = true;
    // The hook takes one second. After 4.5 seconds it has been called but has not finished, and
    // the further 1.2 seconds carry it past its end, when the mark it set takes effect.
    s->completeTime = 1.0f;
    PlotData& r = BonusRow(EnumPlotComplete::Etc);
    r.mc1 = true;
    Up();
    Collect(7, 2);
    PlotSpin();
    e.RunFor(4.5);
    EXPECT_EQ(s->Count("complete:0"), 1);
    EXPECT_FALSE(plot->isBonus); // still waiting for the hook
    e.RunFor(1.2);
    EXPECT_TRUE(plot->isBonus);
    e.RunFrames(2);
    EXPECT_EQ(Count("actionBonus"), 1);
}

TEST_F(PlotBonusTest, BonusStartSettlesThenHandsTheRowItsGameNextFrame) {
    PlotTestScript* s = Script();
    PlotData& r = BonusRow(EnumPlotComplete::Bonus);
    r.mb1 = true;
    Up();
    // Setting both marks by hand stands for a completed row, so the test can begin at the bonus
    // start without filling the gauge.
    RowAt(0).isBonus = plot->isBonus = true;
    // Play is switched on here so that its absence later shows that the bonus start took it away.
    sd->enumStageState = SS::Es_Play | SS::Es_BonusReady;
    gd().topState = Lib::EnumTopState::Es_Popup;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_EQ(acts, std::vector<int>{Lib::kActSpinBatch}); // the batch is settled first, popup or not
    e.RunFor(1.2);
    EXPECT_EQ(s->Count("bonus:0"), 0); // waits while the popup is open
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(0.5);
    EXPECT_EQ(s->Count("bonus:0"), 1);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_FLOAT_EQ(sd->currentPayRate, 0.5f);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.3f, 0.2f}));
    Bonus::BonusGame* g = RowAt(0).targetBonusGame.get();
    EXPECT_TRUE(g->gameObject()->activeSelf());
    EXPECT_TRUE(g->enabled());
    // The row moves from pending to played: isBonus goes and bonusPlay comes. The reset later uses
    // bonusPlay to tell which rows to put back.
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_EQ(Count("startBonus"), 1);
    e.RunFor(5.1);
    EXPECT_FALSE(RowAt(0).moveObject->gameObject()->activeSelf());
}

TEST_F(PlotBonusTest, BonusStartWithoutAPendingRowHandsTheCycleBack) {
    BonusRow(EnumPlotComplete::Bonus);
    Up();
    // The state word is assigned whole, without Play, and no row is marked. Play returning and the
    // engine's bonus action finishing therefore both come from the plot handing the cycle back.
    sd->enumStageState = SS::Es_BonusReady;
    sd->SetHitState(HS::Es_BonusHit);
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(1.0);
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_EQ(Count("startBonus"), 0);
}

TEST_F(PlotBonusTest, APendingRowWithoutAnyGameIsClearedAndTheCycleHandedBack) {
    BonusRow(EnumPlotComplete::Bonus, false);
    Up();
    RowAt(0).isBonus = plot->isBonus = true;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(1.0);
    // The row counts as played even though no game ran, so it does not stay pending and ask again.
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_FALSE(plot->isBonus);
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_EQ(Count("startBonus"), 0);
}

TEST_F(PlotBonusTest, FreeSpinsDeclineThePlotBonusWithNoBonusFsAndKeepTheRowPending) {
    plot->noBonusFs = true;
    BonusRow(EnumPlotComplete::Bonus);
    Up();
    // The option is set on the plot before Up(), which carries it over to the stage data.
    EXPECT_TRUE(sd->optNoBonusFs);
    RowAt(0).isBonus = plot->isBonus = true;
    sd->enumStageState = SS::Es_FS | SS::Es_BonusNext;
    sd->SetHitState(HS::Es_BonusHit);
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    // No frames run between the event and these checks, so the decline takes effect at once. Only
    // the plot's mark is dropped; the row keeps its own for after the free spins.
    EXPECT_FALSE(plot->isBonus);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusNext));
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_Play));
    EXPECT_TRUE(watch_->Finished(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_TRUE(acts.empty());
}

TEST_F(PlotBonusTest, AnOrdinaryBonusHitStartsTheStagesOwnGame) {
    // This game is what separates the case from a start with nothing pending: no row is marked,
    // yet the stage has a game of its own to enable instead of handing the cycle back.
    plot->customBonusGame = Game("stageGame");
    BonusRow(EnumPlotComplete::Bonus);
    Up();
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_TRUE(plot->customBonusGame->enabled());
    EXPECT_EQ(Count("playBonus"), 0);
    e.RunFrames(2);
    EXPECT_EQ(Count("playBonus"), 1);
    EXPECT_TRUE(acts.empty());
}

TEST_F(PlotBonusTest, ResetPutsPlayedRowsBackAndRunsTheIntroOnTheScriptsWord) {
    PlotTestScript* s = Script();
    plot->st1 = true;
    Letters(2);
    PlotData& r = BonusRow(EnumPlotComplete::Bonus);
    r.midAction = {50};
    plot->plotData.push_back(MoveRow({8}, Mover("idle", 0), 0, 10, 5));
    Up();
    // Calls recorded while the plot came up are dropped, so the later comparison holds only what
    // the reset caused.
    s->calls.clear();
    // Mid-way: the played row's gauge at half, its mover elsewhere, one letter lit.
    RowAt(0).gauge->SetSize({1.0f, 0.5f});
    RowAt(0).midActionIdx = -1;
    RowAt(0).bonusPlay = true;
    RowAt(0).moveObject->gameObject()->SetActive(false);
    RowAt(0).targetBonusGame->SetEnabled(true);
    RowAt(1).moveTrans->SetLocalPosition({4, 0, 0});
    // The long wait keeps the letter effect from finishing during the test, so the one lit letter
    // of two is still there when the reset arrives.
    plot->BonusOn(RowAt(1), 100); // lights letter 0, waits long
    plot->isBonus = plot->isRestart = true;
    sd->SetHitState(HS::Es_BonusHit);
    sd->enumStageState |= SS::Es_BonusNext;

    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_FALSE(RowAt(0).bonusPlay);
    EXPECT_EQ(RowAt(0).gauge->size().x, 0);
    EXPECT_TRUE(RowAt(0).moveObject->gameObject()->activeSelf());
    EXPECT_FALSE(RowAt(0).targetBonusGame->enabled());
    EXPECT_EQ(RowAt(0).midActionIdx, 0);
    EXPECT_EQ(RowAt(1).moveTrans->localPosition().x, 4.0f); // not played: left alone
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false}));     // short of the letter count: kept
    EXPECT_EQ(plot->bonusLevel, 1);
    EXPECT_FALSE(plot->isBonus);
    EXPECT_FALSE(plot->isRestart);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusNext));
    // Order matters here: the script is asked about the reset first, and its answer decides
    // whether the intro starts.
    EXPECT_EQ(s->calls, (std::vector<std::string>{"reset", "start"}));
    EXPECT_EQ(Count("saveNow"), 0);
    e.RunFrames(2);
    EXPECT_EQ(Count("saveNow"), 1);

    // The script says no intro: none follows.
    s->calls.clear();
    s->resetAnswer = false;
    // The first reset cleared this mark, so it is set again; without a played row the script would
    // not be asked at all.
    RowAt(0).bonusPlay = true;
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(s->calls, std::vector<std::string>{"reset"});
    // No row played: the intro follows without asking the script.
    s->calls.clear();
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(s->calls, std::vector<std::string>{"start"});
}

TEST_F(PlotBonusTest, AMoverIsPutBackOnItsStartByTheReset) {
    plot->plotData.push_back(MoveRow({8}, Mover("wolf", 0), 0, 10, 5));
    Up();
    RowAt(0).moveTrans->SetLocalPosition({7, 1.5f, 0});
    RowAt(0).bonusPlay = true;
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().x, 0.0f);
    // Only x returns to the start. The height of 1.5 is kept, so a reset does not undo a vertical
    // offset.
    EXPECT_EQ(RowAt(0).moveTrans->localPosition().y, 1.5f);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
