/*
 * Checks ReelGroup_lastReel, which keeps two reels for its last place and swaps them in reelArray:
 * one for normal spins, one for free spins. The switch events EvRg_FreeSpin, EvRg_NormalSpin and
 * EvRg_NormalSpinAfter change the reel, the rules, the locks and the action lists together, so
 * many tests raise them in that order and compare the state after each. Other tests cover points
 * where this group differs from ReelGroup_Std, such as the missing expansion, the shorter win-line
 * pass and a restore that puts no locks back. Waits are checked by running the engine to just
 * before and just after the expected moment.
 */
#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/group/ReelGroup_lastReel.h"
#include "stage_v2/reels/group/StageKinds.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using LastReelGroup = Play::ReelGroup_lastReel;

// A reel that counts how often its lock animation starts.
class LockCountingReel : public Reel {
public:
    int lockPlays = 0;
    // Not a coroutine itself, so the count goes up at the call, even if nobody ever awaits the
    // routine it passes on.
    engine::Routine LockingPlay() override {
        ++lockPlays;
        return Reel::LockingPlay();
    }
};

// Three reels whose last place holds a normal-spin reel or a free-spin reel.
class ReelGroup_lastReel : public ReelFixture {
protected:
    ReelGroup_lastReel() {
        SetLayout({3, 3, 3}, {30, 33, 36});
        for (int i = 0; i < 3; ++i) SetStrip(i, PlainStrip(30 + 3 * i));
        // One list per reel with the three rows and an entry on each side of the window, all free
        // at -1.
        sd->arrReelFixed.assign(3, std::vector<int>(5, -1));
        engine::GameObject* go = engine::GameObject::Create("ReelGroup");
        group = go->AddComponent<LastReelGroup>();
        for (int i = 0; i < 3; ++i) reels.push_back(MakeReel<LockCountingReel>(i));
        group->reelArray = {reels[0], reels[1], reels[2]};
        nsLast = reels[2];
        // Also built for reel index 2, but kept out of both reels and reelArray. Loops over reels
        // therefore miss it and have to add it themselves.
        fsLast = MakeReel<LockCountingReel>(2);
        group->NSLastReel = nsLast;
        group->FSLastReel = fsLast;
        group->effectReel = effect;
        sd->loadCompleted = true;
        // With free spins left, the switch to free spins starts the first one by itself, which
        // several tests rely on.
        sd->fsCnt = 5;
        for (auto [ev, name] : {std::pair{EnumEvent::EvRgNg_SpinEn, "SpinEn"},
                                {EnumEvent::EvRgEp_PlayHighlightEn, "EpEn"},
                                {EnumEvent::EvUI_Spin, "UISpin"},
                                {EnumEvent::EvNg_Action, "Action"},
                                {EnumEvent::EvNgRs_PlayRespinEn, "RespinEn"}})
            Hear(ev, name);
    }
    // The stage start-up's set-up of the group.
    void Start() {
        // EvRg_Init has to come before EvRg_InitView, and rules that a test changes after this
        // call take effect on the lists only through InitAction.
        EventBag::Invoke(EnumEvent::EvRg_Init);
        EventBag::Invoke(EnumEvent::EvRg_InitView);
    }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    void StartSpin() {
        // Adds to the state, so a free-spin flag set beforehand stays in force during the spin.
        sd->enumStageState |= SS::Es_Play | SS::Es_Spin;
        EventBag::Invoke(EnumEvent::EvNgRg_SpinSt);
    }
    // The end of reelArray is the place that gets swapped, so this tells which of the two last
    // reels is in play.
    [[nodiscard]] Reel* Last() const { return group->reelArray.back().get(); }
    // Covers all four reels: nsLast is the third entry of reels, and fsLast is added separately.
    [[nodiscard]] int LockPlays() const {
        int n = 0;
        for (const LockCountingReel* r : reels) n += r->lockPlays;
        return n + fsLast->lockPlays;
    }
    // Looks at both last reels, whichever is in play. A reel outside the array may have no cell
    // views, hence the null test.
    [[nodiscard]] bool AnyCellLocked() const {
        for (const Reel* r : {static_cast<const Reel*>(reels[0]), static_cast<const Reel*>(reels[1]),
                              static_cast<const Reel*>(fsLast), static_cast<const Reel*>(nsLast)})
            for (int c = 0; c < r->slotCount; ++c)
                if (const SlotAction* a = r->GetSlotAction(c); a && a->isLocked) return true;
        return false;
    }

    LastReelGroup* group = nullptr;
    std::vector<LockCountingReel*> reels;
    LockCountingReel* nsLast = nullptr;
    LockCountingReel* fsLast = nullptr;
};

TEST_F(ReelGroup_lastReel, BothLastReelsStartWithTheLastReelsSymbols) {
    Start();
    EXPECT_EQ(Last(), nsLast);
    EXPECT_EQ(sd->reelCount, 3);
    for (Reel* r : {nsLast, fsLast}) {
        // The free-spin reel is tied to the group and filled although it is not in the array yet,
        // so the later swap needs no further set-up.
        EXPECT_EQ(r->reelGroup, group);
        EXPECT_EQ(StillSprite(Cell(r, 1)), StillSprite(Cell(nsLast, 1)));
    }
}

TEST_F(ReelGroup_lastReel, AfterTheSwitchToFreeSpinsOnlyTheFreeSpinLastReelSpinsAndEndsTheSpin) {
    Start();
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_EQ(Last(), fsLast);
    ASSERT_TRUE(e.RunUntil([this] { return Count("UISpin") > 0; }, 30)) << "the first free spin starts by itself";
    // The switch event alone does not stand for the whole change of state here. The test sets the
    // free-spin flag itself, and StartSpin keeps it.
    sd->enumStageState = SS::Es_FS;
    StartSpin();
    EXPECT_TRUE(fsLast->isSpin);
    EXPECT_FALSE(nsLast->isSpin);
    // Taken before the frames run, so it serves both to show that nsLast stood still and that
    // fsLast moved.
    const float nsTop = CellY(nsLast, 0);
    e.RunFrames(20);
    EXPECT_FLOAT_EQ(CellY(nsLast, 0), nsTop) << "the normal-spin last reel stands still";
    EXPECT_NE(CellY(fsLast, 0), nsTop);
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    EXPECT_FALSE(fsLast->isSpin);
    EXPECT_FALSE(fsLast->isRebound);
    // Reel index 2 is checked once, though two reels carry that index, because only the one in the
    // array takes part.
    EXPECT_EQ(effect->checks, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(nsLast->isRebound);
    EXPECT_EQ(nsLast->spinCount, 0);

    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_EQ(Last(), nsLast);
}

TEST_F(ReelGroup_lastReel, ReelsKeepMovingDuringABonusGame) {
    Start();
    StartSpin();
    e.RunFrames(5);
    const int count = group->reelArray[0]->spinCount;
    // The big-win flag makes a touch worth a Skip, so the silence below comes from the moving
    // reels and not from a state in which touches mean nothing.
    sd->enumStageState |= SS::Es_BonusGame | SS::Es_Bigwin;
    Hear(EnumEvent::EvCa_Skip, "Skip");
    Hear(EnumEvent::EvPop_Close, "PopClose");
    e.input().TouchBegin(0, {10, 10});
    e.RunFrames(5);
    EXPECT_GT(group->reelArray[0]->spinCount, count);
    EXPECT_EQ(Count("Skip") + Count("PopClose"), 0) << "touches are not looked at while the reels move";
    // Releases the first touch while the reels still move, so that the touch after the pause
    // counts as a new one.
    e.input().TouchEnd(0, {10, 10});
    e.Step();
    sd->enumStageState |= SS::Es_Pause;
    const int paused = group->reelArray[0]->spinCount;
    e.input().TouchBegin(0, {10, 10});
    e.RunFrames(5);
    EXPECT_EQ(group->reelArray[0]->spinCount, paused);
    EXPECT_EQ(Count("Skip"), 1) << "held reels look at touches again";
}

TEST_F(ReelGroup_lastReel, TheSpinEndEndsEveryRoutineBeforeTheSpinEndChain) {
    Start();
    engine::RoutineHandle started, before;
    before = group->StartCoroutine([]() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    // Replaces the spin-end chain with one that starts a routine. If the group ended its routines
    // after the chain, this one would be stopped together with the older one.
    group->SetNext = {[this, &started] {
        started = group->StartCoroutine([]() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    }};
    StartSpin();
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    EXPECT_FALSE(before.IsRunning());
    EXPECT_TRUE(started.IsRunning()) << "the chain runs after the group's routines were ended";
    EXPECT_EQ(effect->resets, 1);
}

TEST_F(ReelGroup_lastReel, AWinLinePassStartsCleanAndEndsEveryHighlight) {
    Start();
    const engine::RoutineHandle other = group->StartCoroutine(
        []() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    std::vector<std::vector<int>> play = {{0}, {1}, {2}};
    sd->currentPlayData = &play;
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    // Starting a win-line pass ends unrelated routines of the group too, so nothing that has to
    // survive a pass may run as a coroutine on it.
    EXPECT_FALSE(other.IsRunning());
    EXPECT_TRUE(group->highlightCor.IsRunning());
    e.RunFor(2.85f);
    EXPECT_EQ(Count("EpEn"), 0);
    EXPECT_TRUE(group->highlightCor.IsRunning());
    // The routine finishes first and the answer follows one frame later, which is why the two are
    // checked a step apart.
    ASSERT_TRUE(e.RunUntil([this] { return !group->highlightCor.IsRunning(); }, 10));
    EXPECT_EQ(Count("EpEn"), 0) << "raised for the next frame";
    e.Step();
    EXPECT_EQ(Count("EpEn"), 1);
}

TEST_F(ReelGroup_lastReel, TheRestoreAndCollectEventsAreNotHeard) {
    Start();
    EventBag::Invoke(EnumEvent::EvRg_InitImportView);
    EXPECT_FALSE(group->isImport);
}

TEST_F(ReelGroup_lastReel, ATapStartsASpinEvenWithABonusOrRespinHit) {
    Start();
    sd->enumStageState = SS::Es_Play | SS::Es_Spinbar;
    sd->opState = EnumStageOption::Eo_Bonus;
    // Both hits are set on a bonus stage, a mix for which the standard group starts no spin. Here
    // only conditions such as Es_Auto below hold a tap back.
    sd->hitState = EnumStageHitState::Es_BonusHit | EnumStageHitState::Es_RespinHit;
    group->ClickAreaAction();
    e.Step();
    EXPECT_EQ(Count("UISpin"), 1);
    sd->enumStageState |= SS::Es_Auto;
    group->ClickAreaAction();
    e.Step();
    EXPECT_EQ(Count("UISpin"), 1);
}

TEST_F(ReelGroup_lastReel, NormalSpinDataClearsTheFixedRowsWhenTheFreeSpinsLocked) {
    Start();
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    sd->jsonRule_Engine.rule.bonusFS.lockSymbol = {kLockSymbol};
    sd->optLockingTime = 0.5f;
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    e.RunFrames(2);
    EXPECT_TRUE(HasFlag(sd->reelState, EnumReelState::Es_Locking));
    // Writes locks by hand, so the clearing is tested without depending on which cells the switch
    // itself has locked.
    sd->arrReelFixed[1][2] = kLockSymbol;
    sd->lockedReel.assign(3, true);
    sd->lockingCount = 2;
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_FALSE(HasFlag(sd->reelState, EnumReelState::Es_Locking));
    EXPECT_EQ(sd->arrReelFixed[1][2], -1);
    // The count and the fixed rows are reset together, while lockedReel is left for others to
    // clear.
    EXPECT_EQ(sd->lockingCount, 0);
    EXPECT_TRUE(sd->lockedReel[1]) << "the held-reel flags stay";
    EXPECT_EQ(Last(), nsLast);
    EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    EXPECT_EQ(group->afterActions.size(), group->afterActionsNS.size());
}

TEST_F(ReelGroup_lastReel, EachStageKindGetsTheStandardListsWithoutTheExpansion) {
    // The standard group's lists with the expansion taken out.
    std::vector<StageKind> cases = StageKinds();
    // Works on a copy of the shared table, so the expansion is removed from the expected lists
    // only here.
    for (StageKind& c : cases) {
        c.fs = Without(c.fs, "PlayExpand");
        c.chainFS = Without(c.chainFS, "Expand");
    }
    Start();
    // A second group on the same sd. Calling InitAction on both after each change compares the
    // real lists and not just the table.
    auto* standard = engine::GameObject::Create("Standard")->AddComponent<ReelGroup_Std>();
    for (const StageKind& c : cases) {
        ApplyStageKind(*sd, c);
        for (const bool inFS : {false, true}) {
            // Set before InitAction, because that call also decides which pair of lists is in
            // force.
            sd->enumStageState = inFS ? SS::Es_FS : SS{};
            group->InitAction();
            standard->InitAction();
            EXPECT_EQ(Of(group->afterActionNamesNS), c.ns) << c.kind;
            EXPECT_EQ(Of(group->afterActionNamesFS), c.fs) << c.kind;
            EXPECT_EQ(Of(group->setNextNamesNS), c.chainNS) << c.kind;
            EXPECT_EQ(Of(group->setNextNamesFS), c.chainFS) << c.kind;
            // The standard group's lists, less the expansion.
            EXPECT_EQ(Of(group->afterActionNamesNS), Of(standard->afterActionNamesNS)) << c.kind;
            EXPECT_EQ(Of(group->afterActionNamesFS), Without(Of(standard->afterActionNamesFS), "PlayExpand")) << c.kind;
            EXPECT_EQ(Of(group->setNextNamesNS), Of(standard->setNextNamesNS)) << c.kind;
            EXPECT_EQ(Of(group->setNextNamesFS), Without(Of(standard->setNextNamesFS), "Expand")) << c.kind;
            EXPECT_EQ(group->afterActionsFS.size(), c.fs.size()) << c.kind;
            EXPECT_EQ(group->SetNextFS.size(), c.chainFS.size()) << c.kind;
            EXPECT_EQ(group->afterActions.size(), (inFS ? c.fs : c.ns).size()) << c.kind << " in FS " << inFS;
            EXPECT_EQ(group->SetNext.size(), (inFS ? c.chainFS : c.chainNS).size()) << c.kind << " in FS " << inFS;
        }
    }
}

// Start is not called, so these counts show that listening begins when the component is added and
// does not wait for EvRg_Init.
TEST_F(ReelGroup_lastReel, ItHearsEighteenEventsAndDropsThemWhenDestroyed) {
    const EnumEvent notHeard[] = {EnumEvent::EvRg_InitImportView, EnumEvent::EvRg_CollectSlot,
                                  EnumEvent::EvRg_ImportCoinSymbol};
    const EnumEvent heard[] = {EnumEvent::EvRg_Init,
                               EnumEvent::EvRg_InitView,
                               EnumEvent::EvNgRg_SpinSt,
                               EnumEvent::EvRg_SpinStop,
                               EnumEvent::EvRg_FreeSpin,
                               EnumEvent::EvRg_NormalSpin,
                               EnumEvent::EvRg_NormalSpinAfter,
                               EnumEvent::EvNgRg_AfterActionSt,
                               EnumEvent::EvEpRg_PlayHighlightSt,
                               EnumEvent::EvJpRg_PlayHighlightSt,
                               EnumEvent::EvBnRg_PlayHighlightSt,
                               EnumEvent::EvScRg_PlayHighlightSt,
                               EnumEvent::EvRg_StopHighlight,
                               EnumEvent::EvRg_SetSpinCount,
                               EnumEvent::EvRg_HideLock,
                               EnumEvent::EvRg_RestoreLock,
                               EnumEvent::EvRg_TransparentOn,
                               EnumEvent::EvRg_TransparentOff};
    for (EnumEvent ev : heard) EXPECT_EQ(EventBag::ListenerCount(ev), 1) << static_cast<int>(ev);
    for (EnumEvent ev : notHeard) EXPECT_EQ(EventBag::ListenerCount(ev), 0) << static_cast<int>(ev);
    engine::Engine::Get().Destroy(group->gameObject());
    // The listeners go when the destroyed object is taken down in the next step.
    e.Step();
    for (EnumEvent ev : heard) EXPECT_EQ(EventBag::ListenerCount(ev), 0) << static_cast<int>(ev);
}

TEST_F(ReelGroup_lastReel, NormalSpinDataPutsTheNormalLastReelBackAndTheNormalRulesDecideTheUnlock) {
    struct Case {
        const char* kind;
        int nsLocking, fsLocking;
        EnumBonusFSType fsType;
        bool unlocks;
    };
    // The unlock comes from the normal-spin locking flag or a locking free-spin game. A locking
    // flag in the free-spin rules alone leaves the locks in place, as the second row shows.
    const Case cases[] = {
        {"plain", 0, 0, EnumBonusFSType{}, false},
        // The standard group would test the free-spin rules it still holds here.
        {"only free spins lock", 0, 1, EnumBonusFSType{}, false},
        {"normal spins lock", 1, 0, EnumBonusFSType{}, true},
        {"locking free-spin game", 0, 0, EnumBonusFSType::Lock, true},
    };
    auto& rules = sd->jsonRule_Engine.rule;
    sd->optFSChangeTime = 0.1f;
    sd->optLockingTime = 0.1f;
    Start();
    const std::vector<int> coins = {-1, 300, -1, -1, -1};
    for (const Case& c : cases) {
        rules.ns.symbol.flag.locking = c.nsLocking;
        rules.fs.symbol.flag.locking = c.fsLocking;
        rules.bonusFS.type = c.fsType;
        rules.bonusFS.lockSymbol = {kLockSymbol};
        group->InitAction();
        sd->baseRule = &rules.fs;
        EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
        // Long enough for the change time and the locking time of 0.1 each, so no waiting step of
        // the switch can write locks after the values set below.
        e.RunFor(0.5);
        ASSERT_EQ(Last(), fsLast) << c.kind;
        sd->reelState |= EnumReelState::Es_Locking;
        // Wipes what the switch itself locked, so each case starts the way back with the same two
        // fixed cells.
        for (auto& row : sd->arrReelFixed) std::fill(row.begin(), row.end(), -1);
        sd->arrReelFixed[1][2] = kLockSymbol;
        sd->arrReelFixed[2][1] = kLockSymbol;
        sd->arrReelFixedCoin.assign(3, coins);
        sd->lockingCount = 2;

        // The hub's rules are pointed at normal play before the event, since the group takes its
        // own baseRule over while handling it.
        sd->baseRule = &rules.ns;
        EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
        EXPECT_EQ(Last(), nsLast) << c.kind;
        EXPECT_EQ(group->baseRule.symbol.flag.locking, c.nsLocking) << c.kind;
        EXPECT_EQ(HasFlag(sd->reelState, EnumReelState::Es_Locking), !c.unlocks) << c.kind;
        EXPECT_EQ(sd->arrReelFixed[1][2], c.unlocks ? -1 : kLockSymbol) << c.kind;
        EXPECT_EQ(sd->arrReelFixed[2][1], c.unlocks ? -1 : kLockSymbol) << c.kind;
        EXPECT_EQ(sd->lockingCount, c.unlocks ? 0 : 2) << c.kind;
        // Only the symbol rows are wiped. The saved coin amounts survive even in the cases that
        // unlock.
        EXPECT_EQ(sd->arrReelFixedCoin[1], coins) << c.kind << ": the coin rows stay";
        EXPECT_EQ(group->afterActions.size(), group->afterActionsNS.size()) << c.kind;
        EXPECT_EQ(group->SetNext.size(), group->SetNextNS.size()) << c.kind;
        // Completes the return, so that the next case does not begin halfway between the two
        // modes.
        EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    }
}

TEST_F(ReelGroup_lastReel, AWinLinePassEndsEveryHighlightAfterTwoPointNineSeconds) {
    Start();
    StageSceneData::Grid cells = {{1}, {}, {0, 2}};
    const StageSceneData::Grid next = {{1}, {}, {2}};
    // A queued next result shares row 2 of the last reel with the current one. This group turns
    // off every highlight all the same, the shared cell included.
    sd->effectQueue.push_back(&next); // the standard group would keep these cells lit
    sd->currentPlayData = &cells;
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    EXPECT_TRUE(Last()->GetSlotAction(2)->active->activeSelf());
    // The runs bracket 2.9 seconds: still lit at 2.86, answered and dark by 2.94.
    e.RunFor(2.86);
    EXPECT_EQ(Count("EpEn"), 0);
    EXPECT_TRUE(Last()->GetSlotAction(2)->active->activeSelf());
    EXPECT_TRUE(group->reelArray[0]->GetSlotAction(1)->active->activeSelf());
    e.RunFor(0.08);
    EXPECT_EQ(Count("EpEn"), 1);
    EXPECT_FALSE(group->highlightCor.IsRunning());
    for (int cell : {0, 2}) EXPECT_FALSE(Last()->GetSlotAction(cell)->gameObject()->activeSelf()) << cell;
    EXPECT_FALSE(group->reelArray[0]->GetSlotAction(1)->gameObject()->activeSelf());
    // The queue points to a local grid, so it is emptied before that grid goes out of scope.
    sd->effectQueue.clear();
}

TEST_F(ReelGroup_lastReel, ARestoredFreeSpinSwitchRelocksNothingAndStartsTheFirstSpinAfterTheChangeTime) {
    struct Case {
        const char* kind;
        int fsCnt;
        EnumScatterType scatter;
        bool bonusGame;
        int gameId;
        bool spins;
    };
    // A first spin needs spins left, a scatter type other than Select and no bonus game. The
    // stages with gameId 400 and 500 start it in spite of a bonus game.
    const Case cases[] = {
        {"spins left", 5, EnumScatterType::FSCount, false, 100, true},
        {"one spin left", 1, EnumScatterType::FSCount, false, 100, true},
        {"no spin left", 0, EnumScatterType::FSCount, false, 100, false},
        {"select scatter", 5, EnumScatterType::Select, false, 100, false},
        {"bonus game", 5, EnumScatterType::FSCount, true, 100, false},
        {"bonus game of stage 500", 5, EnumScatterType::FSCount, true, 500, true},
        {"bonus game of stage 400", 5, EnumScatterType::FSCount, true, 400, true},
    };
    auto& rules = sd->jsonRule_Engine.rule;
    rules.fs.symbol.flag.locking = 1;
    sd->lockSymbolList = {kLockSymbol};
    sd->optFSChangeTime = 1;
    sd->enumStageState = SS::Es_FS;
    Start();
    // This group does not listen to the import event, so the switch below has to behave as it
    // would without a restore.
    EventBag::Invoke(EnumEvent::EvRg_InitImportView); // the hub restoring a stage with locks
    bool lockShown = false;
    // Uses fsLast in place of nsLast because these three reels are the ones in play after the
    // switch. Without a lock symbol on show, finding nothing locked would prove nothing.
    for (Reel* r : {group->reelArray[0].get(), group->reelArray[1].get(), static_cast<Reel*>(fsLast)})
        for (int c = 0; c < r->slotCount; ++c)
            if (const SlotAction* a = r->GetSlotAction(c)) lockShown = lockShown || a->symbolId == kLockSymbol;
    ASSERT_TRUE(lockShown) << "a relock would have a cell to lock";
    for (const Case& c : cases) {
        sd->fsCnt = c.fsCnt;
        sd->jsonRule_Pay.payNS.scatter.type = c.scatter;
        sd->enumStageState = c.bonusGame ? SS::Es_FS | SS::Es_BonusGame : SS::Es_FS;
        sd->gameId = c.gameId;
        sd->baseRule = &rules.fs;
        events.clear();
        // The cases follow one another without a return to normal spins, so the event is also
        // raised with the free-spin reel already in place.
        EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
        EXPECT_EQ(Last(), fsLast) << c.kind;
        // Locking is in force for the coming spins although no cell is locked yet, so the flag and
        // the count have to be read separately.
        EXPECT_TRUE(HasFlag(sd->reelState, EnumReelState::Es_Locking)) << c.kind;
        EXPECT_EQ(sd->lockingCount, 0) << c.kind;
        for (const auto& row : sd->arrReelFixed) EXPECT_EQ(row, std::vector<int>(5, -1)) << c.kind;
        EXPECT_FALSE(AnyCellLocked()) << c.kind;
        e.RunFor(0.95);
        EXPECT_EQ(Count("UISpin"), 0) << c.kind;
        // Brings the total to 1.05 seconds, just past the change time of 1.
        e.RunFor(0.1);
        EXPECT_EQ(Count("UISpin"), c.spins ? 1 : 0) << c.kind;
    }
    sd->gameId = 100;
}

TEST_F(ReelGroup_lastReel, LockingAndRespinTakeTheLockingTimeOnceCellsAreLocked) {
    struct Case {
        const char* kind;
        bool respin, hit;
        int locked;
        bool lockingInForce;
        double seconds;
        int lockPlays;
    };
    // Seconds of 0 mean an answer on the next frame. Locking waits the locking time of 0.5 and
    // plays on all three reels, but only if locking is in force. A respin hit plays just the reels
    // that hold locks and adds 0.1 for the one here: 0.5 + 0.1 = 0.6.
    const Case cases[] = {
        {"locking, nothing locked", false, false, 0, true, 0, 0},
        {"locking not in force", false, false, 2, false, 0.5, 0},
        {"locking in force", false, false, 2, true, 0.5, 3},
        {"respin without a hit", true, false, 2, true, 0, 0},
        {"respin hit, nothing locked", true, true, 0, true, 0, 0},
        {"respin hit, locking not in force", true, true, 2, false, 0.5, 0},
        {"respin hit, one reel holds locks", true, true, 2, true, 0.6, 1},
    };
    sd->optLockingTime = 0.5f;
    Start();
    auto& flag = sd->jsonRule_Engine.rule.ns.symbol.flag;
    // Only reel 1 holds a locked cell, which separates the respin's single animation from
    // locking's three.
    reels[1]->lockedSlots = {0};
    for (const Case& c : cases) {
        flag.locking = c.respin ? 0 : 1;
        flag.respin = c.respin ? 1 : 0;
        // Rebuilds the list from the flags just set, so each case runs either the locking or the
        // respin action and not both.
        group->InitAction();
        sd->hitState = c.hit ? HS::Es_RespinHit : HS{};
        sd->lockingCount = c.locked;
        sd->reelState = c.lockingInForce ? EnumReelState::Es_Locking : EnumReelState{};
        for (LockCountingReel* r : reels) r->lockPlays = 0;
        events.clear();
        EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
        if (c.seconds == 0) {
            e.Step();
            EXPECT_EQ(Count("Action"), 1) << c.kind << " ends at once";
        } else {
            // Stops 0.05 short of the expected time and then goes 0.05 past it, so the wait may be
            // neither shorter nor longer than the table says.
            e.RunFor(c.seconds - 0.05);
            EXPECT_EQ(Count("Action"), 0) << c.kind;
            e.RunFor(0.1);
            EXPECT_EQ(Count("Action"), 1) << c.kind;
        }
        EXPECT_EQ(LockPlays(), c.lockPlays) << c.kind;
        EXPECT_EQ(HasFlag(sd->reelState, EnumReelState::Es_Locking), c.lockingInForce) << c.kind;
    }
}

TEST_F(ReelGroup_lastReel, ALockingFreeSpinGameLocksEveryReelWithoutWaitingForTheAnimations) {
    auto& rules = sd->jsonRule_Engine.rule;
    rules.bonusFS.type = EnumBonusFSType::Lock;
    rules.bonusFS.lockSymbol = {kLockSymbol};
    sd->optFSChangeTime = 1;
    sd->optLockingTime = 0.5f;
    // A respin ran and ended without a new hit.
    sd->enumStageState = SS::Es_Respin;
    // Puts a scatter on row 1 of reel 1, the cell whose fixing is checked after the change time.
    sd->resultScatterCurrent = {{}, {1}, {}};
    Start();
    sd->baseRule = &rules.fs;
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    // Locking waits for the change time of 1 second, so nothing may be fixed or played before it.
    e.RunFor(0.95);
    EXPECT_EQ(sd->lockingCount, 0);
    EXPECT_EQ(LockPlays(), 0);
    e.RunFor(0.1);
    const int scatter = reels[1]->GetSlotAction(1)->symbolId;
    // The cell is fixed with the symbol it shows, except that a change symbol is stored as 9.
    EXPECT_EQ(sd->arrReelFixed[1][static_cast<std::size_t>(reels[1]->ResultIndex(1))],
              scatter == kChangeSymbol ? 9 : scatter)
        << "the scatter cell is fixed for the free spins";
    EXPECT_GT(sd->lockingCount, 0);
    EXPECT_TRUE(AnyCellLocked()) << "the free-spin lock symbols lock";
    // Each reel in the array plays once, with fsLast in the last place. The normal-spin reel has
    // already left and must not play.
    for (LockCountingReel* r : {reels[0], reels[1], fsLast}) EXPECT_EQ(r->lockPlays, 1);
    EXPECT_EQ(nsLast->lockPlays, 0);
    // The ended respin is not announced here, whereas the standard group raises this event before
    // it locks.
    EXPECT_EQ(Count("RespinEn"), 0);
    // Change time and locking time; the lock animations' own wait runs beside them.
    e.RunFor(0.35);
    // The total is now 0.95 + 0.1 + 0.35 = 1.4 seconds, short of change time plus locking time, 1
    // + 0.5. The next run takes it to 1.55.
    EXPECT_EQ(Count("UISpin"), 0);
    e.RunFor(0.15);
    EXPECT_EQ(Count("UISpin"), 1);
}

TEST_F(ReelGroup_lastReel, TheLastReelLeavingTheArrayLosesItsHighlightsAndCellViews) {
    Start();
    auto cellViews = [](const Reel* r) {
        int n = 0;
        for (int c = 0; c < r->slotCount; ++c) n += r->GetSlotAction(c) ? 1 : 0;
        return n;
    };
    StageSceneData::Grid cells = {{}, {}, {0, 1}};
    sd->currentPlayData = &cells;
    EventBag::Invoke(EnumEvent::EvBnRg_PlayHighlightSt);
    ASSERT_EQ(cellViews(nsLast), 3);
    ASSERT_TRUE(nsLast->GetSlotAction(0)->active->activeSelf());
    // Kept as a pointer because the reel gives up its cell views in the switch, after which
    // GetSlotAction can no longer reach this one.
    SlotAction* lit = nsLast->GetSlotAction(0);
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_EQ(cellViews(nsLast), 0);
    EXPECT_FALSE(lit->gameObject()->activeSelf());

    // Waits for the first free spin to be asked for, so the change is over before the test starts
    // the spin itself.
    ASSERT_TRUE(e.RunUntil([this] { return Count("UISpin") > 0; }, 30));
    sd->enumStageState = SS::Es_FS;
    StartSpin();
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    e.Step();
    ASSERT_EQ(cellViews(fsLast), 3) << "the free-spin last reel took its cell views with its first spin";
    // The two directions differ. The normal-spin reel loses its views during the switch to free
    // spins, but the free-spin reel keeps them until EvRg_NormalSpinAfter.
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_EQ(cellViews(fsLast), 3) << "kept until normal play resumes";
    EventBag::Invoke(EnumEvent::EvRg_NormalSpinAfter);
    EXPECT_EQ(cellViews(fsLast), 0);
    EXPECT_EQ(Last(), nsLast);
}

TEST_F(ReelGroup_lastReel, CollectGathersTheCellsOfTheLatestScoring) {
    sd->jsonRule_Symbol.collectId = {8};
    sd->resultCollect[8] = {{2}, {}, {0, 1}};
    // Both sources give three cells, so the count alone cannot tell them apart. Only the
    // comparison of the single cells shows that resultCollect was read.
    sd->resultCollectCurrent[8] = {{0}, {0}, {0}}; // the standard group's source
    Start();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    const auto& cells = sd->resultCollectSlots[8];
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].get(), reels[0]->GetSlotAction(2));
    EXPECT_EQ(cells[1].get(), nsLast->GetSlotAction(0));
    EXPECT_EQ(cells[2].get(), nsLast->GetSlotAction(1));
    e.Step();
    EXPECT_EQ(Count("Action"), 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
