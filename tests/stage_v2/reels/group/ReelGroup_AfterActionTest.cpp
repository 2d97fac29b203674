/*
 * Checks what a ReelGroup_Std does between the landing of its reels and its answer Action: the
 * chain run at spin end and the list of after-spin routines, both chosen from the stage rules and
 * kept in one version for normal spins and one for free spins. Rules live in sd and are read when
 * the group is set up, so a test writes them first and then calls Start, or calls InitAction again
 * after changing them. Locking, expansion, collecting and the switches to and from free spins are
 * then run through events and judged by sd and the recorded names.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/group/StageKinds.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

// Three reels of three rows; at rest the middle reel shows the lock symbol on its top row.
class ReelGroup_AfterAction : public ReelFixture {
protected:
    ReelGroup_AfterAction() {
        SetLayout({3, 3, 3}, {30, 33, 36});
        auto strip = [](int n) {
            std::vector<int> s = PlainStrip(n);
            // Takes the lock symbol out of the plain strips, so that the one placed on the middle
            // reel is the only one and a lockingCount of 1 is exact. The cast is needed because
            // std::replace wants both values to have the same type.
            std::replace(s.begin(), s.end(), static_cast<int>(kLockSymbol), 0);
            return s;
        };
        std::vector<int> middle = strip(33);
        middle[31] = kLockSymbol;
        SetStrip(0, strip(30));
        SetStrip(1, middle);
        SetStrip(2, strip(36));
        engine::GameObject* go = engine::GameObject::Create("ReelGroup");
        group = go->AddComponent<ReelGroup_Std>();
        for (int i = 0; i < 3; ++i) group->reelArray.emplace_back(MakeReel(i));
        group->effectReel = effect;
        sd->loadCompleted = true;
        sd->arrReelFixed.assign(3, std::vector<int>(5, -1));
        sd->lockSymbolList = {kLockSymbol};
        for (auto [ev, name] : {std::pair{EnumEvent::EvRgNg_SpinEn, "SpinEn"},
                                {EnumEvent::EvNg_Action, "Action"},
                                {EnumEvent::EvUI_Spin, "UISpin"},
                                {EnumEvent::EvRgPl_Action, "PlotAction"},
                                {EnumEvent::EvNgRs_PlayRespinEn, "RespinEn"}})
            Hear(ev, name);
    }
    // Kept apart from the constructor because the lists are built here. Rules, state and neighbour
    // listeners that should count have to be set before this call.
    void Start() {
        EventBag::Invoke(EnumEvent::EvRg_Init);
        EventBag::Invoke(EnumEvent::EvRg_InitView);
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    Reel* ReelAt(int i) const { return group->reelArray[static_cast<std::size_t>(i)].get(); }
    void SpinToEnd() {
        sd->enumStageState = SS::Es_Play | SS::Es_Spin;
        EventBag::Invoke(EnumEvent::EvNgRg_SpinSt);
        // A failed ASSERT leaves only this helper, not the calling test, whose later checks still
        // run.
        ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    }

    ReelGroup_Std* group = nullptr;
};

TEST_F(ReelGroup_AfterAction, EachStageKindGetsItsListsAndChainsInOrder) {
    Start();
    for (const StageKind& c : StageKinds()) {
        ApplyStageKind(*sd, c);
        // Called again for every kind on the same group, so the exact sizes below also show that a
        // rebuild replaces the old lists and does not add to them.
        group->InitAction();
        EXPECT_EQ(Of(group->afterActionNamesNS), c.ns) << c.kind;
        EXPECT_EQ(Of(group->afterActionNamesFS), c.fs) << c.kind;
        EXPECT_EQ(Of(group->setNextNamesNS), c.chainNS) << c.kind;
        EXPECT_EQ(Of(group->setNextNamesFS), c.chainFS) << c.kind;
        EXPECT_EQ(group->afterActionsNS.size(), c.ns.size()) << c.kind;
        EXPECT_EQ(group->SetNextFS.size(), c.chainFS.size()) << c.kind;
        EXPECT_EQ(group->afterActions.size(), c.ns.size()) << c.kind << ": normal spins in force";
    }
}

// The free-spin flag is set before Start, so the group has to pick the free-spin lists during
// set-up without hearing a switch event. Expansion gives one entry in each.
TEST_F(ReelGroup_AfterAction, AStageRestoredInFreeSpinsStartsWithTheFreeSpinPair) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Expand;
    sd->enumStageState = SS::Es_FS;
    Start();
    EXPECT_EQ(group->afterActions.size(), 1u);
    EXPECT_EQ(group->SetNext.size(), 1u);
}

TEST_F(ReelGroup_AfterAction, ARespinHitLocksAtSpinEndAndPacesItsReelsAfterwards) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.respin = 1;
    // The respin feature as a neighbour: this result gives a respin.
    EventBag::AddListening(EnumEvent::EvRs_CheckFSM, [this] {
        sd->SetHitState(HS::Es_RespinHit);
        sd->reelState |= EnumReelState::Es_Locking;
        sd->nextState |= SS::Es_Respin;
    });
    Start();
    // The hit is handed over by the listener during the spin end, and by the time SpinEn is heard
    // the cell is already locked and counted.
    SpinToEnd();
    EXPECT_EQ(sd->lockingCount, 1);
    EXPECT_EQ(sd->arrReelFixed[1][static_cast<std::size_t>(ReelAt(1)->ResultIndex(0))], kLockSymbol);
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    // One reel holds a locked cell: 0.1 s, then the answer on the next frame.
    e.RunFor(0.08);
    EXPECT_EQ(Count("Action"), 0);
    e.RunFor(0.06);
    EXPECT_EQ(Count("Action"), 1);
}

TEST_F(ReelGroup_AfterAction, WithoutLockedCellsNeitherLockingNorRespinWaits) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.locking = 1;
    sd->jsonRule_Engine.rule.ns.symbol.flag.respin = 1;
    // A long locking time makes any wait visible. With no locked cell both actions end at once and
    // the answer comes after a single step.
    sd->optLockingTime = 5;
    Start();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    e.Step();
    EXPECT_EQ(Count("Action"), 1);
}

// Expand moves expandReel into expandReelCurrent and then writes fresh flags for the coming spin.
// With fsCnt 2 the new flag falls on index 1, one below the count, and with fsCnt 0 no reel is
// flagged.
TEST_F(ReelGroup_AfterAction, ExpandHandsTheFlagsOnAndFlagsThePreviousFreeSpinsReel) {
    struct Case {
        int fsCnt, fsMax;
        std::vector<bool> current, next;
    };
    for (const Case& c : {Case{2, 5, {true, false, false}, {false, true, false}},
                          Case{0, 5, {true, false, false}, {false, false, false}},
                          Case{5, 5, {true, false, false}, {false, false, false, false}}}) {
        sd->expandReel = {true, false, false};
        if (c.next.size() == 4) sd->expandReel.push_back(false);
        sd->expandReelCurrent.assign(3, false);
        sd->fsCnt = c.fsCnt;
        sd->fsMax = c.fsMax;
        group->Expand();
        EXPECT_EQ(sd->expandReelCurrent, c.current) << c.fsCnt;
        std::vector<bool> next = c.next;
        if (c.fsCnt == 5) next[4] = true; // the reel after the last one, where the rules have it
        EXPECT_EQ(sd->expandReel, next) << c.fsCnt;
    }
}

TEST_F(ReelGroup_AfterAction, PlayExpandWaitsItsFullTimeEvenWithNoReelFlagged) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Expand;
    gd().reel.autoSpinTi = 0.5f;
    sd->enumStageState = SS::Es_FS;
    sd->expandReelCurrent.assign(3, false);
    Start();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    // The wait follows autoSpinTi: still silent at 0.45 seconds, answered by 0.55, although no
    // reel has anything to play.
    e.RunFor(0.45);
    EXPECT_EQ(Count("Action"), 0);
    e.RunFor(0.1);
    EXPECT_EQ(Count("Action"), 1);
}

TEST_F(ReelGroup_AfterAction, CollectGathersTheCellViewsAndThePlotHearsItsAction) {
    sd->jsonRule_Symbol.collectId = {8};
    sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::Plot;
    sd->resultCollectCurrent[8] = {{2}, {}, {0, 1}};
    Start();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    // Counted without stepping the engine, so the plot's event is raised within the Invoke itself.
    EXPECT_EQ(Count("PlotAction"), 1);
    const auto& cells = sd->resultCollectSlots[8];
    ASSERT_EQ(cells.size(), 3u);
    // Cells are gathered reel by reel and in list order within a reel: row 2 of reel 0 first, then
    // rows 0 and 1 of reel 2.
    EXPECT_EQ(cells[0].get(), ReelAt(0)->GetSlotAction(2));
    EXPECT_EQ(cells[2].get(), ReelAt(2)->GetSlotAction(1));
}

// The plots read the collected cells from the hub when they hear their action, and only this spin's.
TEST_F(ReelGroup_AfterAction, APlotReadsThisSpinsCollectCellsFromTheHubWhenItHearsItsAction) {
    sd->jsonRule_Symbol.collectId = {8, 9};
    sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::Plot;
    Start();
    sd->resultCollectCurrent[8] = {{2}, {}, {0, 1}};
    sd->resultCollectCurrent[9] = {{}, {}, {}};
    // A spin before left cells behind under both symbols.
    sd->resultCollectSlots[8] = {ReelAt(1)->GetSlotAction(1)};
    sd->resultCollectSlots[9] = {ReelAt(0)->GetSlotAction(0), ReelAt(2)->GetSlotAction(2)};
    std::map<int, std::vector<SlotAction*>> read;
    // Copies the cells while the event is being raised, since the lists have to be complete by
    // then and not merely some time later.
    EventBag::AddListening(EnumEvent::EvRgPl_Action, [this, &read] {
        read.clear();
        for (const auto& [symbol, cells] : sd->resultCollectSlots)
            for (const auto& cell : cells) read[symbol].push_back(cell.get());
    });
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    ASSERT_EQ(Count("PlotAction"), 1);
    const std::vector<SlotAction*> expected = {ReelAt(0)->GetSlotAction(2), ReelAt(2)->GetSlotAction(0),
                                               ReelAt(2)->GetSlotAction(1)};
    EXPECT_EQ(read[8], expected);
    // Indexing the map creates an empty list for a missing key, so this holds whether the group
    // keeps symbol 9 with no cells or removes it.
    EXPECT_TRUE(read[9].empty()) << "a symbol that did not land this spin shows no cell";
}

TEST_F(ReelGroup_AfterAction, ARestoreInLockingFreeSpinsPutsTheSavedLocksBackWithoutSpinning) {
    auto& rules = sd->jsonRule_Engine.rule;
    rules.fs.symbol.flag.locking = 1;
    sd->optFSChangeTime = 1;
    sd->fsCnt = 4;
    sd->fsMax = 10;
    Start();
    sd->baseRule = &rules.fs;
    // Set by hand in place of the import event. The free-spin switch uses it up: it puts the locks
    // back, starts no spin and clears the flag again.
    group->isImport = true;
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_TRUE(HasFlag(sd->reelState, EnumReelState::Es_Locking));
    EXPECT_EQ(sd->lockingCount, 1);
    EXPECT_EQ(sd->arrReelFixed[1][static_cast<std::size_t>(ReelAt(1)->ResultIndex(0))], kLockSymbol);
    EXPECT_TRUE(ReelAt(1)->GetSlotAction(0)->isLocked);
    EXPECT_FALSE(group->isImport);
    // Twice the change time of 1 second, so a free spin that was only delayed would have been
    // heard.
    e.RunFor(2);
    EXPECT_EQ(Count("UISpin"), 0) << "a restore starts no free spin by itself";
    EXPECT_EQ(group->afterActions.size(), 1u) << "the free-spin list is in force";

    // Back to normal spins: the locks go and the normal-spin list returns.
    sd->baseRule = &rules.ns;
    // The return takes two events. The fixed rows and the count are cleared by this one, while the
    // locking flag and the list are checked after EvRg_NormalSpinAfter.
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_EQ(sd->lockingCount, 0);
    EXPECT_EQ(sd->arrReelFixed[1], std::vector<int>(5, -1));
    EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    EXPECT_FALSE(HasFlag(sd->reelState, EnumReelState::Es_Locking));
    EXPECT_TRUE(group->afterActions.empty());
}

TEST_F(ReelGroup_AfterAction, ALockFreeSpinStartAfterAnEndedRespinEndsItBeforeLocking) {
    auto& rules = sd->jsonRule_Engine.rule;
    rules.bonusFS.type = EnumBonusFSType::Lock;
    rules.bonusFS.lockSymbol = {kLockSymbol};
    sd->enumStageState = SS::Es_Respin;
    Start();
    // Keeps -1 if the respin end is never raised. A 0 proves that it was raised before any cell
    // was locked, and a 1 would mean the order was reversed.
    int lockedWhenEnded = -1;
    EventBag::AddListening(EnumEvent::EvNgRs_PlayRespinEn, [&] { lockedWhenEnded = sd->lockingCount; });
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_EQ(lockedWhenEnded, 0);
    EXPECT_EQ(sd->lockingCount, 1) << "locked with the free-spin lock symbols";
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
