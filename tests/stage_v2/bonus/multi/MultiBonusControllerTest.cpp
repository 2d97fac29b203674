/*
 * Drives the multi-bonus controller through its cycle of wheel spin, prize, retrigger game and
 * result, mostly by posting the events the stage would post. Tuning fills two bags, one of wheel
 * kinds and one of retrigger outcomes; switching the controller's object on draws a plan from
 * them, and the plan then decides how many spins are played and how the retrigger is steered. The
 * plan and its length are static, shared by all controllers, so tests that enter midway set them
 * by hand. Save and restore are tested both within a running stage and for a stage loaded afresh.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "stage_v2/bonus/BonusFixture.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

using MS = MultiBonusController::BonusState;
using SS = EnumStageSceneState;

// A multi-bonus controller on its own object, with a 16-segment wheel, up and switched off as in a scene.
class MultiBonusTest : public BonusFixture {
protected:
    MultiBonusTest() {
        sd->stageClassLevel = 0;
        engine::GameObject* wo = engine::GameObject::Create("wheel");
        wheel = wo->AddComponent<Lib::Wheel2>();
        for (int i = 0; i < 16; ++i) {
            // Coin segments start with an amount of 1, which is replaced by a real prize when the
            // wheel opens; segment 4 gets -1 and the other segments 0.
            const bool coin = std::find(std::begin(kCoins), std::end(kCoins), i) != std::end(kCoins);
            wheel->amounts.push_back(coin ? 1 : (i == 4 ? -1 : 0));
            wheel->slotTypes.push_back(coin ? Lib::EnumWheelSlotType::Coin : Lib::EnumWheelSlotType::Ticket);
        }
        engine::GameObject* go = engine::GameObject::Create("multi");
        mb = go->AddComponent<MultiBonusController>();
        mb->wheel = wheel;
        // One step lets the controller initialise and switch itself off. Tests start a bonus by
        // switching its object on again.
        e.Step();
    }
    void Tune(const std::string& bonus) {
        sd->bonusExternalString = bonus;
        EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    }
    [[nodiscard]] std::string StoredBag() const {
        // The fallback tells a bag that was never stored apart from one stored empty, which reads
        // "[]".
        return Lib::UtilPrefs::GetString(MultiBonusController::WheelResultKey(100, 0), "(none)");
    }
    static constexpr int kCoins[] = {2, 3, 6, 7, 10, 11, 14, 15};
    engine::Ref<Lib::Wheel2> wheel;
    engine::Ref<MultiBonusController> mb;
};

TEST_F(MultiBonusTest, ComesUpSwitchedOff) {
    EXPECT_TRUE(mb->isInit);
    EXPECT_FALSE(mb->gameObject()->activeSelf());
}

TEST_F(MultiBonusTest, EachPlannedKindLandsOnItsSegment) {
    struct Case {
        int gNo;
        int segment; // -2: any coin segment
    };
    // Kinds 1 to 4 have one fixed segment each. A kind outside the table gives -1 and not a
    // segment the wheel could stop on.
    for (const Case& c : {Case{1, 8}, Case{2, 12}, Case{3, 4}, Case{4, 0}, Case{5, -1}, Case{-1, -1}})
        EXPECT_EQ(mb->TargetSegment(c.gNo), c.segment) << "kind " << c.gNo;
    std::set<int> coins;
    // Kind 0 picks among the eight coin segments. If they are equally likely, the chance that 400
    // draws miss one is about 8 x (7/8)^400, which is next to nothing.
    for (int i = 0; i < 400; ++i) coins.insert(mb->TargetSegment(0));
    EXPECT_EQ(coins, (std::set<int>{2, 3, 6, 7, 10, 11, 14, 15})) << "every coin segment, and only those";
}

TEST_F(MultiBonusTest, AFreshBagFollowsTheCountsAndIsSavedAtOnce) {
    // The key is missing at first, then stored empty, then as "null".
    for (const char* stored : std::vector<const char*>{nullptr, "", "null"}) {
        SCOPED_TRACE(stored ? stored : "missing");
        if (stored) Lib::UtilPrefs::SetString(MultiBonusController::WheelResultKey(100, 0), stored);
        // The bag in memory still holds the previous round's entries and has to go, so that the
        // counts are what fills it.
        mb->wheelResults.clear();
        // Position is the kind and the number is how many of it go in: [2,0,1] gives kind 0 twice,
        // kind 1 never and kind 2 once, hence [0,0,2].
        Tune(R"({"wSelCnt":{"a":[2,0,1],"v":[3]},"rtSelCnt":{"a":[1],"v":[-1]},"rtFailCoin":2})");
        EXPECT_EQ(mb->wheelResults, (std::vector<int>{0, 0, 2}));
        EXPECT_EQ(StoredBag(), "[0,0,2]");
    }
}

TEST_F(MultiBonusTest, AStoredBagIsKeptAndTheTuningFillsTheSelects) {
    // The stored bag differs from what the counts would give ([0,0,2]), so finding [3,1] proves
    // that tuning does not refill a bag already begun.
    Lib::UtilPrefs::SetString(MultiBonusController::WheelResultKey(100, 0), "[3,1]");
    Tune(R"({"wSelCnt":{"a":[2,0,1],"v":[-1]},"rtSelCnt":{"a":[0,2],"v":[-1]},"wCoin":{"a":[0.5,1.5],"v":[-1]},)"
         R"("pPer":{"a":[0.1,0.2],"v":[-1]},"bigSelPer":{"a":[0.5],"v":[-1]},)"
         R"("aPer":{"a":[[0.3],[0.4,0.6]],"v":[2,-1]},"rtFailCoin":2.5,"bigSelCnt":{"a":[1],"v":[-1]},)"
         R"("rtBad":{"a":[1],"v":[5]}})");
    EXPECT_EQ(mb->wheelResults, (std::vector<int>{3, 1}));
    ASSERT_EQ(mb->bonusSelects.size(), 4u);
    // Entry 0 comes from bigSelPer, entry 1 from pPer and entry 3 from aPer, where the second of
    // the two rows is taken.
    EXPECT_EQ(mb->bonusSelects[0], std::vector<float>{0.5f});
    EXPECT_EQ(mb->bonusSelects[1], (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(mb->bonusSelects[3], (std::vector<float>{0.4f, 0.6f}));
    // The outcome counts read like the wheel's: [0,2] is outcome 0 never and outcome 1 twice.
    EXPECT_EQ(mb->rtResults, (std::deque<int>{1, 1}));
    EXPECT_FLOAT_EQ(mb->rtFailCoin, 2.5f);
    EXPECT_EQ(mb->wheelCoinRatio, (std::vector<float>{0.5f, 1.5f}));
}

TEST_F(MultiBonusTest, ADrawKeepsItsEntryUntilItsEndAndAnEmptyBagRefills) {
    mb->wheelResultSrc = {1, 0, 0, 1};
    mb->wheelResults = {3};
    // A draw only copies the entry to wheelResult. It stays in the bag until WheelResultEnd, so a
    // save made during the spin still contains the kind being played.
    mb->SetWheelResult();
    EXPECT_EQ(mb->wheelResult, 3);
    EXPECT_EQ(mb->wheelResults, std::vector<int>{3}) << "a draw leaves the entry in the bag";
    mb->WheelResultEnd();
    EXPECT_TRUE(mb->wheelResults.empty());
    EXPECT_EQ(StoredBag(), "[]");
    // The bag is empty now, so this draw refills it first: {1, 0, 0, 1} gives one kind 0 and one
    // kind 3. Which of them is drawn is left to chance, and both stay stored.
    mb->SetWheelResult();
    EXPECT_EQ(StoredBag(), "[0,3]") << "refilled from the counts";
    EXPECT_TRUE(mb->wheelResult == 0 || mb->wheelResult == 3);
}

TEST_F(MultiBonusTest, APlanHasOneSpinMoreThanTheRetriggersItsOutcomeGives) {
    // No outcome counts are set, so there is nothing to refill the outcome bag from; the plan
    // stays empty and the caller learns it from the result.
    EXPECT_FALSE(mb->BuildPlan()) << "no outcome counts: no plan";
    EXPECT_TRUE(MultiBonusController::results().empty());
    // Only outcome 2 can be drawn. It grants two retriggers, and with the first spin that makes
    // three, exactly as many as the bag below holds, so no refill hides an entry used twice.
    mb->rtResultSrc = {0, 0, 1};
    mb->wheelResultSrc = {1, 1, 1, 1, 1};
    mb->wheelResults = {4, 2, 2};
    ASSERT_TRUE(mb->BuildPlan());
    EXPECT_EQ(MultiBonusController::retriggerWinMax(), 3);
    ASSERT_EQ(MultiBonusController::results().size(), 3u);
    std::vector<int> kinds;
    for (const auto& s : MultiBonusController::results()) {
        kinds.push_back(s.gNo);
        EXPECT_EQ(s.bm, 12000) << "the average total bet times the level factor";
    }
    // The bag is drawn in random order, so the kinds are compared sorted.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{2, 2, 4})) << "the bag's three kinds, each used once";
    EXPECT_TRUE(mb->wheelResults.empty());
    EXPECT_TRUE(mb->rtResults.empty());
}

TEST_F(MultiBonusTest, ASaveAtTheWheelMakesTheStageReEnterTheBonus) {
    mb->wheelResults = {0, 2};
    mb->rtResults = {1, 0};
    // Both saved states are filled first, so that the checks can tell a state that was dropped
    // from one that was never there.
    sd->fsSaveState.emplace();
    sd->bonusSaveState.emplace();
    sd->enumStageState = SS::Es_Play | SS::Es_Auto | SS::Es_FS;
    // In the retrigger state the export writes the two bags only and leaves the stage's saved
    // states alone.
    mb->bonusState = MS::Retrigger;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(sd->plotString, R"({"wheelResult":[0,2],"rtResults":[1,0]})");
    EXPECT_TRUE(sd->fsSaveState) << "only the wheel's save drops the prize's state";
    EXPECT_TRUE(sd->bonusSaveState);

    // At the wheel nothing of a prize is kept; a bonus the stage's own free spins brought keeps their run.
    struct Case {
        const char* what;
        SS state, next;
        bool fsKept;
        SS saved;
    };
    // The saved state is rebuilt, not copied: Es_Play and Es_HitAni are dropped, Es_BonusGame and
    // Es_Spinbar come in, and Es_Auto and Es_FS carry over. So Es_Play with Es_Auto is saved as
    // the bonus, the spin bar and auto play.
    for (const Case& c : {
             Case{"normal play", SS::Es_Play | SS::Es_HitAni, SS::Es_Play, false, SS::Es_BonusGame | SS::Es_Spinbar},
             Case{"auto play", SS::Es_Play | SS::Es_Auto, SS::Es_Play, false,
                  SS::Es_BonusGame | SS::Es_Spinbar | SS::Es_Auto},
             Case{"free spins", SS::Es_Play | SS::Es_FS | SS::Es_HitAni, SS::Es_FS, true,
                  SS::Es_BonusGame | SS::Es_Spinbar | SS::Es_FS},
             Case{"free spins in auto play", SS::Es_FS | SS::Es_Auto, SS::Es_FS, true,
                  SS::Es_BonusGame | SS::Es_Spinbar | SS::Es_FS | SS::Es_Auto},
         }) {
        SCOPED_TRACE(c.what);
        sd->fsSaveState.emplace();
        sd->bonusSaveState.emplace();
        sd->enumStageState = c.state;
        sd->nextState = c.next;
        // Cleared so that the last check proves the export sets preState as well as the current
        // state.
        sd->preState = SS::Es_None;
        mb->bonusState = MS::Wheel;
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
        EXPECT_EQ(sd->fsSaveState.has_value(), c.fsKept);
        EXPECT_FALSE(sd->bonusSaveState);
        EXPECT_EQ(sd->enumStageState, c.saved);
        EXPECT_EQ(sd->preState, c.saved);
    }
}

TEST_F(MultiBonusTest, TheNStepModeWalksItsStepsAndEndsAfterTheLast) {
    // The lists run in parallel over the steps. wResult holds one row of kind counts per step: [1]
    // is one kind 0, [0,1] one kind 1 and [0,0,1] one kind 2, so each step's bag has a single
    // known entry.
    sd->plotExternalString =
        R"({"nStep":{"rtCnt":{"a":[1,1,1],"v":[3]},"wResult":{"a":[[1],[0,1],[0,0,1]],"v":[3,-1]},)"
        R"("rForceFs":{"a":[30,40,50],"v":[-1]},"tbm":{"a":[5,6,7],"v":[-1]},"bigCnt":2}})";
    sd->nStep = 0;
    sd->userStage->comm.sExt.nStep = 0;
    // The mode comes from the plot string, so an empty bonus string is enough to post the tuning
    // event.
    Tune("");
    EXPECT_EQ(sd->subStep, 3);
    EXPECT_EQ(mb->wheelResults, std::vector<int>{0});
    // On entry the limit may lie anywhere from 30 to 49, while an advance takes the step's own
    // entry exactly: 40, then 50.
    EXPECT_GE(sd->maxSerialNoFS, 30);
    EXPECT_LT(sd->maxSerialNoFS, 50);
    EXPECT_EQ(sd->nTbm, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(sd->bigCnt, 2);
    mb->AdvanceNStep();
    EXPECT_EQ(sd->nStep, 1);
    EXPECT_EQ(sd->maxSerialNoFS, 40);
    EXPECT_EQ(mb->wheelResults, std::vector<int>{1});
    EXPECT_EQ(StoredBag(), "[1]");
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, 0) << "the stored step is cleared only when the mode ends";
    mb->AdvanceNStep();
    EXPECT_EQ(sd->maxSerialNoFS, 50);
    EXPECT_EQ(mb->wheelResults, std::vector<int>{2});
    // Step 2 was the last, so this call leaves the mode: both the live and the stored step become
    // -1. The next call has to find -1 and do nothing.
    mb->AdvanceNStep();
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
    mb->AdvanceNStep();
    EXPECT_EQ(sd->nStep, -1) << "outside the mode nothing moves";
}

TEST_F(MultiBonusTest, AStageRestoredWithoutASaveAddsItsShareOnly) {
    sd->plotString.clear();
    // The wheel state alone would ask for a restore; it is the empty plot string that keeps the
    // controller off.
    mb->bonusState = MS::Wheel;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FALSE(mb->isImport);
    EXPECT_FALSE(mb->gameObject()->activeSelf());
}

TEST_F(MultiBonusTest, ACheckWithTheBonusHitIsRecordedAndSaved) {
    int saves = 0;
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, [&saves] { ++saves; });
    // A check without the bonus hit has to leave hitBonus unset and ask for no save, as the single
    // save counted at the end covers both checks.
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_FALSE(mb->hitBonus);
    sd->SetHitState(EnumStageHitState::Es_BonusHit);
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_TRUE(mb->hitBonus);
    EXPECT_EQ(saves, 1);
}

TEST_F(MultiBonusTest, ACoinPrizeIsCreditedOnceAndTheFinalCountUpOnlyPresentsIt) {
    mb->rtResultSrc = {0, 1}; // outcome 1: one retrigger won, two wheel spins
    mb->wheelResultSrc = {2}; // both coin spins
    mb->wheelResults = {};
    // One ratio for each of the eight coin segments, in wheel order. Segment 2 is the first of
    // them and so gets the 0.5.
    mb->wheelCoinRatio = {0.5f, 1, 1, 1, 1, 1, 1, 1};
    // Switching the object on is what starts the bonus: it draws the plan and opens the wheel,
    // which is turning after three seconds.
    mb->gameObject()->SetActive(true);
    e.RunFor(3.0);
    ASSERT_EQ(mb->bonusState, MS::Wheel);
    ASSERT_EQ(MultiBonusController::retriggerWinMax(), 2);
    EXPECT_EQ(wheel->amounts[2], 6000) << "0.5 of the coin base 12,000, cut to three digits";
    EXPECT_TRUE(wheel->spin);
    const std::int64_t before = gd().usr.uInfo.coin;
    // The test stops the wheel by hand: it names the segment and posts the end event, which makes
    // the controller pay that segment's amount.
    wheel->selectedSlot = 2;
    EventBag::Invoke(EnumEvent::Ev_EndWheel);
    // Long enough for the prize to be paid and counted up and for the controller to move on to the
    // retrigger.
    e.RunFor(12.0);
    EXPECT_EQ(gd().usr.uInfo.coin, before + 6000);
    EXPECT_EQ(mb->totalBonusMoney, 6000);
    EXPECT_EQ(mb->bonusState, MS::Retrigger);
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_Manipulate));
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin)) << "a planned spin remains: steered to a win";
    std::vector<int> sent;
    for (const SentAct& a : acts) sent.push_back(a.act);
    EXPECT_NE(std::find(sent.begin(), sent.end(), Lib::kSockActCollectWinFlag), sent.end());
    // Jumps to the end without playing the retrigger. The 6,000 were credited at the wheel, so the
    // closing count-up may only show them.
    mb->bonusState = MS::Result;
    mb->CloseEndBonus();
    e.RunFor(6.0);
    EXPECT_EQ(gd().usr.uInfo.coin, before + 6000) << "the final count-up credits nothing twice";
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_FALSE(mb->gameObject()->activeSelf());
    EXPECT_EQ(mb->bonusState, MS::None);
}

// The wheel's free spins: outside a run they hand the reels to the engine (the bar's change posted first)
// and come back through the result popup, closed once; inside a run they join it.
TEST_F(MultiBonusTest, AFreeSpinPrizeHandsTheReelsOverOrJoinsTheRunningRun) {
    struct Case {
        const char* name;
        bool inRun;
        int fsCnt, fsMax; // after the prize
    };
    // The prize is 8 free spins. Outside a run they make up the run, 8 of 8; inside one they are
    // added to both numbers: 5 + 8 = 13 left and 10 + 8 = 18 in total.
    for (const Case c : {Case{"outside a run", false, 8, 8}, Case{"inside a run", true, 13, 18}}) {
        SCOPED_TRACE(c.name);
        // Outcome 0 gives a plan of one spin, and the only kind in the counts is 4, which lands on
        // segment 0. The bags and counters are reset because the second case uses the same
        // controller.
        mb->rtResultSrc = {1};
        mb->wheelResultSrc = {0, 0, 0, 0, 1};
        mb->wheelResults = {};
        mb->rtResults.clear();
        mb->freeSpinCount = 8;
        mb->wheelFS = 0;
        wheel->slotTypes[0] = Lib::EnumWheelSlotType::FreeSpin;
        sd->FSPopup = engine::GameObject::Create("FSPopup");
        sd->FSPopup->SetActive(false);
        sd->enumStageState = c.inRun ? SS::Es_Play | SS::Es_FS : SS::Es_Play;
        sd->fsCnt = c.inRun ? 5 : 0;
        sd->fsMax = c.inRun ? 10 : 0;
        sd->spinbarAction = EnumSpinbarAction::Es_None;
        int changes = 0;
        // The handle is kept so the listener can be removed at the end of the round: it refers to
        // a local counter that is gone after that.
        const auto heard = EventBag::AddListening(EnumEvent::EvPlay_ChangeFS, [&changes] { ++changes; });
        mb->gameObject()->SetActive(true);
        e.RunFor(3.0);
        ASSERT_EQ(mb->bonusState, MS::Wheel);
        wheel->selectedSlot = 0;
        EventBag::Invoke(EnumEvent::Ev_EndWheel);
        e.RunFor(8.0);
        EXPECT_EQ(sd->fsCnt, c.fsCnt);
        EXPECT_EQ(sd->fsMax, c.fsMax);
        EXPECT_EQ(mb->wheelFS, 1);
        if (c.inRun) {
            EXPECT_EQ(changes, 0) << "the run is already on";
            EXPECT_EQ(mb->bonusState, MS::Retrigger);
        } else {
            EXPECT_EQ(changes, 1);
            EXPECT_TRUE(HasFlag(sd->spinbarAction, EnumSpinbarAction::Es_Fs));
            ASSERT_EQ(mb->bonusState, MS::FreeSpin);
            // The run's bonus symbols are no second bonus.
            sd->SetHitState(EnumStageHitState::Es_BonusHit);
            EventBag::Invoke(EnumEvent::EvNgPl_Check);
            EXPECT_FALSE(mb->hitBonus);
            sd->RemoveHitState(EnumStageHitState::Es_BonusHit);
            // The run's winnings reach the bonus only through EndFreeSpin. Called twice it may
            // count them once, so the total has to be 900 and not 1,800.
            sd->fsTotalMoney = 900;
            EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
            e.RunFor(0.1);
            EXPECT_TRUE(sd->FSPopup->activeSelf());
            mb->EndFreeSpin();
            mb->EndFreeSpin(); // the popup's auto close and the button: one end
            EXPECT_EQ(mb->bonusState, MS::Retrigger);
            EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_FS));
            e.RunFor(3.0);
            EXPECT_EQ(mb->totalBonusMoney, 900);
        }
        EventBag::RemoveListening(EnumEvent::EvPlay_ChangeFS, heard);
        // Closes the bonus in both cases, so that the next round starts from a controller that is
        // off again and from an empty popup list.
        mb->bonusState = MS::Result;
        mb->CloseEndBonus();
        e.RunFor(6.0);
        gd().ClearPopup();
    }
}

TEST_F(MultiBonusTest, WithoutAPlanTheBonusHandsStraightBack) {
    // No counts were tuned, so no plan can be drawn. The controller has to report the end and
    // switch itself off, or the stage would wait for a bonus that never runs.
    mb->gameObject()->SetActive(true);
    e.RunFor(1.0);
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_EQ(mb->bonusState, MS::None);
    EXPECT_FALSE(mb->gameObject()->activeSelf());
}

// A restore takes up the bonus where it was saved: the result popup, the wheel from its opening, or the
// retrigger game steered by the plan; a stage without a running bonus stays as it is.
TEST_F(MultiBonusTest, ARestoreTakesUpTheBonusInTheStateItWasSavedIn) {
    engine::GameObject* popup = engine::GameObject::Create("total");
    popup->SetActive(false);
    mb->totalResultPopup = popup;
    mb->totalResultText = engine::GameObject::Create("totalText")->AddComponent<engine::Text>();
    // The plot carries the bags but no run, so these restores rely on the state the controller
    // still holds in memory.
    sd->plotString = R"({"wheelResult":[],"rtResults":[]})";
    // Each entry is a kind and its coin base. The plan is set directly, as no tuning is done here,
    // and its length has to match retriggerWinMax.
    MultiBonusController::results() = {{0, 12000}, {3, 12000}};
    MultiBonusController::retriggerWinMax() = 2;

    mb->bonusState = MS::None;
    sd->enumStageState = SS::Es_Play;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FALSE(mb->gameObject()->activeSelf()) << "no bonus was running";

    mb->bonusState = MS::Result;
    mb->totalBonusMoney = 4500;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(mb->totalResultText->text(), "4,500");
    EXPECT_TRUE(HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    EXPECT_FALSE(mb->isImport) << "the result waits for its button";
    // Takes down what the result restore left behind, the popup flag and the popup list, so that
    // it cannot affect the next restore.
    mb->gameObject()->SetActive(false);
    gd().topState &= ~Lib::EnumTopState::Es_Popup;
    while (gd().PeekPopup()) gd().PopupRemove(false);

    mb->bonusState = MS::Retrigger;
    // No retrigger is won yet in a plan of two spins, so one wheel spin is still to come.
    mb->retriggerWinCount = 0;
    // Cleared so that the win steering seen below can only come from the restore.
    sd->bonusState = EnumBonusState::Es_None;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    e.RunFor(0.5);
    EXPECT_TRUE(mb->gameObject()->activeSelf());
    EXPECT_EQ(mb->bonusState, MS::Retrigger);
    EXPECT_TRUE(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin)) << "one planned spin remains";
    mb->gameObject()->SetActive(false);

    mb->bonusState = MS::Wheel;
    // A bonus started anew would begin from its own total; 700 shows that the wheel opens again
    // without resetting it.
    mb->totalBonusMoney = 700;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    e.RunFor(3.0);
    EXPECT_EQ(mb->bonusState, MS::Wheel);
    EXPECT_EQ(mb->totalBonusMoney, 700) << "a restored wheel keeps the total";
    EXPECT_FALSE(mb->isImport);
    EXPECT_TRUE(wheel->spin);
}

// The wheel's free spins outlive the process with the stage's run: their save carries the bonus, and a
// stage loaded afresh in that run takes it up; one loaded outside a run, or from an older save, does not.
// A bonus at its wheel is kept and taken up again, inside the stage's own run as outside it.
TEST_F(MultiBonusTest, AStageLoadedAfreshInTheWheelsRunTakesUpItsBonus) {
    // The two spins differ in kind and coin base, so the saved text shows that the plan is written
    // in order, as pairs of kind and base.
    MultiBonusController::results() = {{4, 12000}, {0, 15000}};
    MultiBonusController::retriggerWinMax() = 2;
    mb->bonusState = MS::FreeSpin;
    mb->totalBonusMoney = 640;
    mb->retriggerWinCount = 0;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string saved = sd->plotString;
    EXPECT_EQ(saved, R"({"wheelResult":[],"rtResults":[],"run":{"total":640,"win":0,"plan":[[4,12000],[0,15000]]}})");
    // At its wheel the bonus keeps the same, marked as the wheel's, so a kill comes back to that wheel spin.
    mb->bonusState = MS::Wheel;
    // One retrigger won means the wheel stands at the second spin, index 1. That number is saved
    // with the run, and the restore below has to come back to it.
    mb->retriggerWinCount = 1;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string atWheel = sd->plotString;
    EXPECT_EQ(
        atWheel,
        R"({"wheelResult":[],"rtResults":[],"run":{"total":640,"win":1,"plan":[[4,12000],[0,15000]],"wheel":true}})");
    // During a prize game the export writes the bags only, so a fresh load in this state has no
    // run to take up.
    mb->bonusState = MS::Retrigger;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(sd->plotString, R"({"wheelResult":[],"rtResults":[]})") << "a prize game under way keeps no run";
    mb->bonusState = MS::Wheel;
    sd->enumStageState |= SS::Es_FS;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(sd->plotString, atWheel) << "a bonus won in the stage's own run is kept at its wheel too";
    sd->enumStageState &= ~SS::Es_FS;

    struct Case {
        const char* what;
        std::string plot;
        bool inRun;
        MS next;
        bool inBonus = false;
        bool stageRun = false; // the stage's own free-spin run is under way
        // Ranges over the plan's indices. A run saved without its win starts at 0, and one saved
        // with 5 in a plan of two is brought back to 1, the last spin.
        int win = 0;           // the wheel spin a run taken up stands at
    };
    // A malformed run is refused whole, not taken up in part: a total that is a word or 2147483648
    // (one past the 32-bit maximum), a win of 0.5 or an empty plan all leave the controller at
    // None. A run marked as the wheel's is taken up only in a stage that is in its bonus, an
    // unmarked one only with a saved free-spin run.
    const Case cases[] = {
        {"in the run", saved, true, MS::FreeSpin},
        {"outside a run", saved, false, MS::None},
        {"a save without the run", R"({"wheelResult":[],"rtResults":[]})", true, MS::None},
        {"a run without a plan", R"({"wheelResult":[],"rtResults":[],"run":{"total":5,"win":0,"plan":[]}})", true,
         MS::None},
        {"a run whose total is a word", R"({"run":{"total":"many","win":0,"plan":[[4,12000],[0,15000]]}})", true,
         MS::None},
        {"a run whose total is past a count", R"({"run":{"total":2147483648,"win":0,"plan":[[4,12000],[0,15000]]}})",
         true, MS::None},
        {"a run whose win is a fraction", R"({"run":{"total":640,"win":0.5,"plan":[[4,12000],[0,15000]]}})", true,
         MS::None},
        {"a run saved past its plan", R"({"run":{"total":640,"win":5,"plan":[[4,12000],[0,15000]]}})", true,
         MS::FreeSpin, false, false, 1},
        {"a run saved without its win", R"({"run":{"total":640,"plan":[[4,12000],[0,15000]]}})", true, MS::FreeSpin},
        {"at the wheel, in the bonus", atWheel, false, MS::Wheel, true},
        {"at the wheel, outside the bonus", atWheel, false, MS::None},
        {"at the wheel, in a run but outside the bonus", atWheel, true, MS::None},
        {"at the wheel, in the bonus, inside the stage's own run", atWheel, true, MS::Wheel, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mb->gameObject()->SetActive(false);
        mb->bonusState = MS::None;
        mb->totalBonusMoney = 0;
        // Together with the zero total and the cleared plan this stands for a fresh load. The 9
        // fits no plan used here, so a restore that failed to set the count would show.
        mb->retriggerWinCount = 9;
        MultiBonusController::results().clear();
        sd->plotString = c.plot;
        sd->bonusSaveState.reset();
        sd->fsSaveState.reset();
        // A saved free-spin state is what makes the stage count as loaded inside a run; its
        // contents play no part in these checks.
        if (c.inRun) sd->fsSaveState.emplace();
        sd->enumStageState = c.inBonus ? SS::Es_BonusGame : SS::Es_Play;
        if (c.stageRun) sd->enumStageState |= SS::Es_FS;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        e.RunFor(0.1);
        EXPECT_EQ(mb->bonusState, c.next);
        if (c.next == MS::Wheel) {
            EXPECT_EQ(mb->totalBonusMoney, 640) << "the prizes paid before the wheel count in the total";
            EXPECT_EQ(mb->retriggerWinCount, 1) << "the wheel spin it stood at";
            EXPECT_EQ(MultiBonusController::results().size(), 2u) << "the plan is kept, not drawn again";
            EXPECT_TRUE(mb->gameObject()->activeSelf());
        }
        // For the cases that take up nothing the state is the whole check; the rest below applies
        // to the wheel's free-spin run only.
        if (c.next != MS::FreeSpin) continue;
        EXPECT_EQ(mb->totalBonusMoney, 640);
        EXPECT_EQ(MultiBonusController::results().size(), 2u);
        EXPECT_EQ(MultiBonusController::retriggerWinMax(), 2);
        EXPECT_EQ(mb->retriggerWinCount, c.win) << "a saved win past the plan stands at its last spin";
        EXPECT_TRUE(mb->gameObject()->activeSelf());
        EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_BonusGame)) << "the bonus steps aside for the run";
    }
    mb->gameObject()->SetActive(false);
}

// The retrigger game's grade decides (0 won, 1 lost), but no wheel spin is played past the plan: a won
// retrigger with no planned spin left ends the bonus as a lost one does.
TEST_F(MultiBonusTest, ARetriggerWonPastThePlanEndsTheBonus) {
    engine::GameObject* go = engine::GameObject::Create("retrigger");
    mb->retriggerGame = go->AddComponent<BonusGame>();
    e.Step();
    struct Case {
        std::size_t planned;
        int grade;
        MS next;
        int wins;
    };
    // A won retrigger leads to the wheel only while the next spin is still in the plan: with two
    // planned, spin 1 exists and the count goes to 1; with one planned there is none and the count
    // stays 0. Grade 7 is neither won nor lost, so the state does not move.
    for (const Case& c : {Case{2, 0, MS::Wheel, 1}, Case{1, 0, MS::Result, 0}, Case{2, 1, MS::Result, 0},
                          Case{2, 7, MS::Retrigger, 0}}) {
        SCOPED_TRACE("plan " + std::to_string(c.planned) + ", grade " + std::to_string(c.grade));
        // The entries are alike because only their number matters to this decision.
        MultiBonusController::results().assign(c.planned, {0, 12000});
        MultiBonusController::retriggerWinMax() = static_cast<int>(c.planned);
        // Up as a restored result, which starts nothing of its own.
        mb->isImport = true;
        mb->bonusState = MS::Result;
        mb->gameObject()->SetActive(true);
        mb->bonusState = MS::Retrigger;
        mb->retriggerWinCount = 0;
        mb->retriggerGame->grade = c.grade;
        // Set beforehand so that the checks below show the steering being removed, also for the
        // grade that changes nothing else.
        sd->bonusState |= EnumBonusState::Es_Manipulate | EnumBonusState::Es_BigbonusWin;
        EventBag::Invoke(EnumEvent::Ev_BonusRetriggerEn);
        e.RunFor(0.1);
        EXPECT_EQ(mb->bonusState, c.next);
        EXPECT_EQ(mb->retriggerWinCount, c.wins);
        // The retrigger's steering ends with it: a jackpot game after it is steered by its own try rule.
        EXPECT_FALSE(HasFlag(sd->bonusState, EnumBonusState::Es_Manipulate));
        EXPECT_FALSE(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin));
        // A wheel or result sequence begun by this case may still be running; it is stopped so
        // that it cannot carry over into the next one.
        mb->StopAllCoroutines();
        mb->gameObject()->SetActive(false);
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
