/*
 * Drives a ReelGroup_Std with three reels of three rows through the events that other stage parts
 * raise, and checks what it answers. The fixture builds the group, gives it strips with known
 * symbols, records the answering events by name in events and then raises EvRg_Init and
 * EvRg_InitView, so a test body starts with a group at rest. Tests set flags and rules in sd,
 * raise an event or feed input, step the engine and then read the recorded names, sd and the
 * reels. Answers often come a frame or more later, so a check right after an event and one after
 * stepping mean different things.
 */
#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/IPopup.h"
#include "engine/object/Input.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "support/AllocationCounter.h"

// Needed by the two tests that bracket frames with StartCountingAllocations and
// StopCountingAllocations.
TARVO_INSTALL_ALLOCATION_COUNTER()

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

// ClosePopup only counts, so the popup stays pushed until the test takes it off with PopupRemove.
class TestPopup : public engine::Component, public Lib::IPopup {
public:
    int closes = 0;
    void ClosePopup() override { ++closes; }
    void DisablePopup() override {}
};

// A Spin3 respin whose symbol is the money symbol, recording the cells it is handed.
class Spin3Respin : public engine::Component, public IRespin {
public:
    std::vector<SlotAction*> cells;
    void Init() override {}
    [[nodiscard]] EnumRespinType RespinType() const override { return EnumRespinType::Spin3; }
    [[nodiscard]] int RespinSymbolId() const override { return 6; }
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) override {
        // The cast gives null for a slot that is not a SlotAction, and the restore test reads
        // these pointers without a null check.
        cells.push_back(dynamic_cast<SlotAction*>(slot.get()));
    }
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject>) override {
        AddRespinLockSlot(slot);
    }
    void AddRespinLockSlot(engine::Ref<IRespinReel>) override {}
};

// Strip entries run upward. In the strip of 30, index 28 lands on the top row and 26 on the bottom
// one, and in the strip of 33 the top row is index 31, so one entry lies beyond the top row.
class ReelGroup : public ReelFixture {
protected:
    ReelGroup() {
        SetLayout({3, 3, 3}, {30, 33, 36});
        std::vector<int> last = PlainStrip(36);
        last[33] = kTallSymbol; // rests on the top row and reaches above the window
        last[34] = 8;
        last[35] = 9;
        std::vector<int> middle = PlainStrip(33);
        middle[31] = kLockSymbol; // the top row
        std::vector<int> first = PlainStrip(30);
        first[26] = kMoneySymbol; // the bottom row
        first[28] = kMoneySymbol; // the top row
        SetStrip(0, first);
        SetStrip(1, middle);
        SetStrip(2, last);
        engine::GameObject* go = engine::GameObject::Create("ReelGroup");
        // Made a child of the group's object so that the path ReelGroup/ClickArea used by
        // TapObject finds it.
        area = engine::GameObject::Create("ClickArea", go);
        group = go->AddComponent<ReelGroup_Std>();
        for (int i = 0; i < 3; ++i) group->reelArray.emplace_back(MakeReel(i));
        group->effectReel = effect;
        group->NSClickArea = area;
        sd->loadCompleted = true;
        // The bet is multiplied by symbolCoins when money symbols land. On reel 0 the bottom row
        // takes 1.5 x 1000 = 1500 and the top row 2.0 x 1000 = 2000.
        sd->betMoney = 1000;
        sd->symbolCoins = {1.5f, 2.0f};
        // The recorders are in place before the set-up events below, so an answer raised during
        // set-up would show in events as well.
        for (auto [e, name] : {std::pair{EnumEvent::EvRgNg_SpinEn, "SpinEn"},
                               {EnumEvent::EvNg_Action, "Action"},
                               {EnumEvent::EvPop_StageExit, "StageExit"},
                               {EnumEvent::EvNet_PeriodStop, "PeriodStop"},
                               {EnumEvent::EvNet_Send, "Send"},
                               {EnumEvent::Ev_SaveStateNow, "SaveStateNow"},
                               {EnumEvent::EvCa_Skip, "Skip"},
                               {EnumEvent::EvPop_Close, "PopClose"},
                               {EnumEvent::EvUI_Spin, "UISpin"}})
            Hear(e, name);
        EventBag::Invoke(EnumEvent::EvRg_Init);
        EventBag::Invoke(EnumEvent::EvRg_InitView);
    }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // Reads through reelArray on each call, so it gives the reel that holds the place at that
    // moment.
    Reel* ReelAt(int i) const { return group->reelArray[static_cast<std::size_t>(i)].get(); }
    void StartSpin() {
        sd->symbolCoins = {1.5f, 2.0f}; // the coming result's multipliers
        // Assigns the whole state instead of adding to it. Flags a test wants during the spin,
        // such as Es_Bigwin, have to be set after this call or they are lost.
        sd->enumStageState = SS::Es_Play | SS::Es_Spin;
        EventBag::Invoke(EnumEvent::EvNgRg_SpinSt);
    }

    engine::GameObject* area = nullptr;
    ReelGroup_Std* group = nullptr;
};

// The constructor's events have already done the sizing, so the test only reads it. Without bonus
// or scatter symbols each list is as long as its strip: 30, 33 and 36.
TEST_F(ReelGroup, SizesEachStripOnceForTheLongestSpin) {
    EXPECT_EQ(sd->reelCount, 3);
    ASSERT_EQ(sd->arrReelSecondNS.size(), 3u);
    EXPECT_EQ(sd->arrReelSecondNS[0].size(), 30u);
    EXPECT_EQ(sd->arrReelSecondNS[2].size(), 36u);
    EXPECT_EQ(sd->arrReelSecondFS[1].size(), 33u);
}

TEST_F(ReelGroup, WithBonusOrScatterSymbolsEveryStripHoldsTheLongestAnticipation) {
    // The 12 extra entries are added to every strip, the first reel's included: 30 + 12 = 42 and
    // 36 + 12 = 48.
    effect->extra = 12;
    for (EnumStageOption op : {EnumStageOption::Eo_Bonus, EnumStageOption::Eo_Scatter}) {
        sd->opState = op;
        group->SetRuleMax();
        EXPECT_EQ(sd->arrReelSecondNS[0].size(), 42u) << static_cast<int>(op);
        EXPECT_EQ(sd->arrReelSecondFS[2].size(), 48u) << static_cast<int>(op);
        // Sizing has to leave both result lists empty, otherwise the next spin would start with
        // hits that no result gave.
        for (const auto& l : sd->resultBonusCurrent) EXPECT_TRUE(l.empty());
        for (const auto& l : sd->resultScatter) EXPECT_TRUE(l.empty());
    }
}

TEST_F(ReelGroup, ReelsStartTogetherStopInOrderAndTheSpinEndsOnce) {
    StartSpin();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ReelAt(i)->isSpin) << i;
    EXPECT_TRUE(group->isSpin);
    // Holds the first frame on which each reel was seen at rest, with -1 for a reel that has not
    // landed yet.
    std::vector<int> landedAt(3, -1);
    int frame = 0;
    int spinEndFrame = -1;
    // The limit of 400 frames ends the loop if SpinEn never comes. The comparisons below then fail
    // or pass on what was recorded, and the final count catches the missing event.
    while (frame < 400 && spinEndFrame < 0) {
        e.Step();
        ++frame;
        for (int i = 0; i < 3; ++i)
            if (landedAt[static_cast<std::size_t>(i)] < 0 && !ReelAt(i)->isSpin)
                landedAt[static_cast<std::size_t>(i)] = frame;
        if (Count("SpinEn") > 0) spinEndFrame = frame;
    }
    EXPECT_LT(landedAt[0], landedAt[1]);
    EXPECT_LT(landedAt[1], landedAt[2]);
    EXPECT_EQ(effect->checks, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sounds.size(), 3u);
    EXPECT_FALSE(group->isSpin);
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Spin));
    // The next state has to follow once the spin flag is gone, because the back key looks at
    // nextState as well as at the current state.
    EXPECT_EQ(sd->nextState, sd->enumStageState);
    EXPECT_EQ(effect->resets, 1);
    // More frames after the end show that the group does not raise SpinEn again while at rest.
    e.RunFrames(30);
    EXPECT_EQ(Count("SpinEn"), 1);
    // The window shows each strip's tail, with its row copies ready.
    EXPECT_EQ(ReelAt(1)->GetSlotAction(0)->symbolId, kLockSymbol);
    EXPECT_EQ(ReelAt(2)->GetSlotAction(0)->symbolId, kTallSymbol);
    // Rows take the multipliers from the lowest up.
    EXPECT_EQ(ReelAt(0)->GetSlotAction(2)->coinAmount, 1500);
    EXPECT_EQ(ReelAt(0)->GetSlotAction(0)->coinAmount, 2000);
}

// Replaces the group's own after-spin actions with two routines, one locking reel 1 and one
// nudging reel 2. Action may be heard only after both have finished, in list order.
TEST_F(ReelGroup, AfterSpinActionsLockAndNudgeThenAnswerTheEngine) {
    // Both closures capture this and are used again after a co_await, so they have to outlive
    // their coroutines. The list keeps them alive, unlike a temporary lambda.
    group->afterActions = {[this]() -> engine::Routine {
                               Reel* r = ReelAt(1);
                               r->Lock(sd->arrReelFixed[1], std::vector<int>{});
                               co_await r->LockingPlay();
                           },
                           [this]() -> engine::Routine {
                               // The nudge is started and not awaited. The wait of 0.2 seconds
                               // below is what holds the chain back.
                               ReelAt(2)->NudgingPlay();
                               co_await engine::WaitForSeconds(0.2f);
                           }};
    // Five entries per reel are the three rows plus one on each side of the window, and -1 marks a
    // free entry. ResultIndex turns a row into its place in this list.
    sd->arrReelFixed.assign(3, std::vector<int>(5, -1));
    sd->optNudgingTime = 10;
    StartSpin();
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 400));
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    EXPECT_EQ(Count("Action"), 0);
    ASSERT_TRUE(e.RunUntil([this] { return Count("Action") > 0; }, 60));
    EXPECT_EQ(sd->arrReelFixed[1][static_cast<std::size_t>(ReelAt(1)->ResultIndex(0))], kLockSymbol);
    EXPECT_TRUE(ReelAt(1)->GetSlotAction(0)->isLocked);
    SlotAction* tall = ReelAt(2)->GetSlotAction(0);
    EXPECT_TRUE(tall->isNudged);
    // A nudged tall symbol fills the window, so every row has to give the same cell view and not a
    // copy of it.
    for (int r = 0; r < 3; ++r) EXPECT_EQ(ReelAt(2)->GetSlotAction(r), tall);
}

// Even with an empty list the answer is put off by one frame, so the sender is never answered from
// inside its own Invoke.
TEST_F(ReelGroup, NoAfterSpinActionsAnswerOnTheNextFrame) {
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    EXPECT_EQ(Count("Action"), 0);
    e.Step();
    EXPECT_EQ(Count("Action"), 1);
}

TEST_F(ReelGroup, StopEndsEveryRoutineOfTheGroup) {
    // The lambda has to stay without captures. Its closure is a temporary that dies at the end of
    // this statement, while the coroutine made from it lives on.
    const engine::RoutineHandle h = group->StartCoroutine(
        []() -> engine::Routine { co_await engine::WaitForSeconds(10); }());
    ASSERT_TRUE(h.IsRunning());
    group->Stop();
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(ReelGroup, AnEarlyStopWithNoSpinDoesNothingAndOtherwiseLandsReelsInOrder) {
    EventBag::Invoke(EnumEvent::EvRg_SpinStop);
    EXPECT_FALSE(ReelAt(0)->isStopping);
    StartSpin();
    e.RunFrames(10);
    EventBag::Invoke(EnumEvent::EvRg_SpinStop);
    // An early stop shortens the remaining way to 5, 6 and 7 steps for reels 0, 1 and 2. The
    // growing distance keeps the landing order from left to right.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ReelAt(i)->resultSpinCount - ReelAt(i)->spinCount, 5 + i) << i;
    ASSERT_TRUE(e.RunUntil([this] { return Count("SpinEn") > 0; }, 100));
    // Reels stopped early skip the anticipation check that a full spin makes once per reel.
    EXPECT_TRUE(effect->checks.empty());
}

TEST_F(ReelGroup, ReelsHoldStillWhilePausedOrUnderAPopup) {
    StartSpin();
    e.RunFrames(5);
    const int count = ReelAt(0)->spinCount;
    // The position is compared along with the count, since a reel could creep by less than one
    // cell without changing spinCount.
    const float y = CellY(ReelAt(0), 0);
    sd->enumStageState |= SS::Es_Pause;
    e.RunFrames(20);
    EXPECT_EQ(ReelAt(0)->spinCount, count);
    EXPECT_FLOAT_EQ(CellY(ReelAt(0), 0), y);
    sd->enumStageState &= ~SS::Es_Pause;
    e.RunFrames(5);
    EXPECT_GT(ReelAt(0)->spinCount, count);
}

TEST_F(ReelGroup, FramesAllocateNothingWhileTheReelsSpinSteadily) {
    StartSpin();
    e.RunFrames(20); // past the ramp, every cell recycled at least once
    // Checks stay outside the counted stretch, as a failing one would allocate memory for its
    // message.
    tarvo::test::StartCountingAllocations();
    e.RunFrames(40);
    const long allocations = tarvo::test::StopCountingAllocations();
    // Without this the zero below could come from reels that had already stopped.
    EXPECT_TRUE(ReelAt(0)->isSpin);
    EXPECT_EQ(allocations, 0);
}

TEST_F(ReelGroup, BlurredAndTallSymbolsScrollWithoutAllocatingEither) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.fastSymbol = 1;
    // Tall symbols are put at two places in each strip so that they scroll through the window
    // during the counted frames. Both indexes fit the shortest strip of 30.
    for (auto& strip : sd->pReelSecond)
        for (std::size_t i : {12u, 22u}) strip[i] = kTallSymbol;
    // Raised a second time because the reels choose their spin method while the view is set up.
    // The rule flag set above would otherwise have no effect, which the assertion below guards.
    EventBag::Invoke(EnumEvent::EvRg_InitView);
    ASSERT_EQ(ReelAt(0)->Spin, &Reel::SpinTopToBottomFastSymbol);
    StartSpin();
    e.RunFrames(40); // every cell has shown a blurred sprite once
    tarvo::test::StartCountingAllocations();
    e.RunFrames(30);
    const long allocations = tarvo::test::StopCountingAllocations();
    EXPECT_TRUE(ReelAt(0)->isSpin);
    EXPECT_EQ(allocations, 0);
}

// The back key is tried against three situations in order of rank: an open popup takes it, a busy
// stage answers with StageExit, and an idle stage leaves by settling.
TEST_F(ReelGroup, TheBackKeyClosesThePopupAsksToLeaveOrLeaves) {
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<TestPopup>();
    gd().PushPopup(popup);
    e.input().PressBack();
    e.Step();
    EXPECT_EQ(popup->closes, 1);
    EXPECT_TRUE(events.empty());
    (void)gd().PopupRemove(false);

    for (SS busy : {SS::Es_Spin, SS::Es_FS, SS::Es_BonusGame, SS::Es_PlotAction}) {
        events.clear();
        sd->enumStageState = SS::Es_Play | busy;
        e.input().PressBack();
        e.Step();
        EXPECT_EQ(events, std::vector<std::string>{"StageExit"}) << static_cast<int>(busy);
    }
    events.clear();
    sd->enumStageState = SS::Es_Play;
    // The current state is plain play here, so StageExit comes from the respin waiting in
    // nextState alone.
    sd->nextState = SS::Es_Respin;
    e.input().PressBack();
    e.Step();
    EXPECT_EQ(events, std::vector<std::string>{"StageExit"});

    events.clear();
    sd->nextState = SS::Es_Play;
    // The fraction is dropped when the pending amount is paid: 12.7 adds 12 coins.
    sd->nonGetMoney = 12.7f;
    const std::int64_t coins = gd().usr.uInfo.coin;
    std::int64_t coinsAtSend = -1;
    // Takes the balance at the moment of sending. Comparing only the final balance would not show
    // whether the coins were added before or after EvNet_Send.
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { coinsAtSend = gd().usr.uInfo.coin; });
    e.input().PressBack();
    e.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"PeriodStop", "Send", "SaveStateNow"}));
    EXPECT_EQ(gd().actID, 11000);
    EXPECT_EQ(coinsAtSend, coins) << "the pending coins come after the settlement was sent";
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 12);
}

TEST_F(ReelGroup, NothingIsHeardBeforeTheStageHasLoaded) {
    sd->loadCompleted = false;
    StartSpin();
    e.input().PressBack();
    e.input().TouchBegin(0, {10, 10});
    e.RunFrames(5);
    EXPECT_EQ(ReelAt(0)->spinCount, 0);
    EXPECT_TRUE(events.empty());
}

// At rest, the start of a touch gives Skip and its end gives PopClose, so the two halves of one
// tap are checked on separate frames.
TEST_F(ReelGroup, TouchesSkipTheBigWinCountUpOnlyWhileTheReelsRest) {
    sd->enumStageState = SS::Es_Play | SS::Es_Bigwin;
    e.input().TouchBegin(0, {10, 10});
    e.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Skip"});
    e.input().TouchEnd(0, {10, 10});
    e.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Skip", "PopClose"}));

    events.clear();
    StartSpin();
    sd->enumStageState |= SS::Es_Bigwin;
    e.input().TouchBegin(0, {10, 10});
    e.RunFrames(2);
    EXPECT_TRUE(events.empty()) << "touches are not looked at while the reels move";
}

TEST_F(ReelGroup, TapsOnTheClickAreaStartASpinOnlyWhenOneMayStart) {
    struct Case {
        SS state;
        EnumStageHitState hit;
        bool spins;
    };
    const SS ready = SS::Es_Play | SS::Es_Spinbar;
    // Each row changes one thing from the ready state, so a failure points at a single condition.
    const Case cases[] = {
        {ready, EnumStageHitState::Es_None, true},
        {SS::Es_Play, EnumStageHitState::Es_None, false}, // spin bar buttons off
        {ready | SS::Es_Auto, EnumStageHitState::Es_None, false},
        {ready | SS::Es_FS, EnumStageHitState::Es_None, false},
        {ready | SS::Es_Pause, EnumStageHitState::Es_None, false},
        {ready | SS::Es_BonusGame, EnumStageHitState::Es_None, false},
        {ready, EnumStageHitState::Es_RespinHit, false},
        {ready, EnumStageHitState::Es_BonusHit, true}, // a bonus hit counts only on a bonus stage
    };
    for (const Case& c : cases) {
        events.clear();
        sd->enumStageState = c.state;
        sd->hitState = c.hit;
        e.input().TapObject("ReelGroup/ClickArea");
        e.RunFrames(3);
        // A tap on the area raises PopClose in every case, whether or not it may start a spin.
        EXPECT_EQ(Count("PopClose"), 1) << static_cast<int>(c.state);
        EXPECT_EQ(Count("UISpin"), c.spins ? 1 : 0) << static_cast<int>(c.state);
    }
    // Shows that the taps reached the area, so a missing UISpin above came from the conditions and
    // not from a tap that hit nothing.
    EXPECT_TRUE(e.input().missedTaps().empty());

    events.clear();
    // hitState still holds the bonus hit from the last case. Only the stage option changes, and
    // that turns the same tap from a spin into none.
    sd->opState = EnumStageOption::Eo_Bonus;
    e.input().TapObject("ReelGroup/ClickArea");
    e.RunFrames(3);
    EXPECT_EQ(Count("UISpin"), 0) << "a bonus hit on a bonus stage";
    events.clear();
    sd->hitState = EnumStageHitState::Es_None;
    StartSpin();
    // Puts the ready state back after StartSpin, so the flags allow a spin and only the running
    // reels can refuse it.
    sd->enumStageState = ready;
    e.input().TapObject("ReelGroup/ClickArea");
    e.RunFrames(3);
    EXPECT_EQ(Count("UISpin"), 0) << "the reels are running";
    EXPECT_EQ(Count("PopClose"), 1);
}

TEST_F(ReelGroup, TheSwitchToFreeSpinsStartsTheFirstFreeSpinAfterTheChangeTime) {
    struct Case {
        EnumScatterType scatter;
        int fsCnt;
        bool spins;
    };
    const Case cases[] = {
        {EnumScatterType::FSCount, 8, true}, {EnumScatterType::Select, 8, false}, {EnumScatterType::FSCount, 0, false}};
    sd->optFSChangeTime = 1.0f;
    for (const Case& c : cases) {
        events.clear();
        sd->jsonRule_Pay.payNS.scatter.type = c.scatter;
        sd->fsCnt = c.fsCnt;
        EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
        EXPECT_EQ(ReelAt(0)->Spin, ReelAt(0)->SpinFS);
        // The two runs bracket the change time of 1.0: nothing at 0.9 seconds, the spin by 1.2.
        e.RunFor(0.9);
        EXPECT_EQ(Count("UISpin"), 0);
        e.RunFor(0.3);
        EXPECT_EQ(Count("UISpin"), c.spins ? 1 : 0) << static_cast<int>(c.scatter) << " " << c.fsCnt;
    }
}

TEST_F(ReelGroup, FeatureHighlightsLastThreeSecondsAndWinLinesJustUnder) {
    StageSceneData::Grid cells = {{1}, {}, {0, 2}};
    // A pointer to a local grid, which has to outlive both highlight passes below. Each inner list
    // names the rows to light on one reel, so reel 1 stays dark.
    sd->currentPlayData = &cells;
    Hear(EnumEvent::EvRgSc_PlayHighlightEn, "ScEn");
    Hear(EnumEvent::EvRgEp_PlayHighlightEn, "EpEn");
    EventBag::Invoke(EnumEvent::EvScRg_PlayHighlightSt);
    EXPECT_TRUE(ReelAt(2)->GetSlotAction(2)->active->activeSelf());
    e.RunFor(2.95);
    EXPECT_EQ(Count("ScEn"), 0);
    e.RunFor(0.1);
    EXPECT_EQ(Count("ScEn"), 1);
    EXPECT_FALSE(ReelAt(2)->GetSlotAction(2)->gameObject()->activeSelf());

    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    // The win-line pass ends between 2.97 and 3.01 seconds, whereas the feature pass above is only
    // pinned between 2.95 and 3.05.
    e.RunFor(2.97);
    EXPECT_EQ(Count("EpEn"), 0);
    e.RunFor(0.04);
    EXPECT_EQ(Count("EpEn"), 1);
}

TEST_F(ReelGroup, ReelEventsReachEveryReel) {
    sd->symbolTransparency = 0.5f;
    EventBag::Invoke(EnumEvent::EvRg_TransparentOn);
    e.RunFor(1.1);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(ReelAt(i)->GetSlot(1)->normal->color().a, 0.5f) << i;
    EventBag::Invoke(EnumEvent::EvRg_TransparentOff);
    e.RunFor(1.1);
    EXPECT_FLOAT_EQ(ReelAt(2)->GetSlot(1)->normal->color().a, 1.0f);

    SlotAction* held = ReelAt(1)->GetSlotAction(0);
    held->isLocked = true;
    held->gameObject()->SetActive(true);
    EventBag::Invoke(EnumEvent::EvRg_HideLock);
    EXPECT_FALSE(held->gameObject()->activeSelf());
    EventBag::Invoke(EnumEvent::EvRg_RestoreLock);
    EXPECT_TRUE(held->gameObject()->activeSelf());

    // Symbol 11 lands on row 0 of reel 0 and row 2 of reel 2. Those cells take its id but show no
    // sprite, and reel 1 with its empty list keeps its symbols.
    sd->resultCollectCurrent[11] = {{0}, {}, {2}};
    EventBag::Invoke(EnumEvent::EvRg_CollectSlot);
    EXPECT_EQ(ReelAt(0)->GetSlot(0)->symbolId, 11);
    EXPECT_FALSE(ReelAt(0)->GetSlot(0)->normal->sprite().valid());
    EXPECT_EQ(ReelAt(2)->GetSlot(2)->symbolId, 11);
    EXPECT_NE(ReelAt(1)->GetSlot(0)->symbolId, 11);
}

TEST_F(ReelGroup, ListenersGoWithTheGroupUnlessTheApplicationQuits) {
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvNgRg_SpinSt), 1);
    engine::Engine::Get().Destroy(group->gameObject());
    // Destroy takes effect with the next step, so the listener counts are read only after it.
    e.Step();
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvNgRg_SpinSt), 0);
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvRg_ImportCoinSymbol), 0);

    auto* other = engine::GameObject::Create("Other")->AddComponent<ReelGroup_Std>();
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvRg_Init), 1);
    engine::Engine::Get().Quit();
    EXPECT_TRUE(other->isquitting);
    // Once isquitting is set, destroying the group leaves its listeners registered. EvRg_Init must
    // not be raised after this point.
    engine::Engine::Get().Destroy(other->gameObject());
    e.Step();
    EXPECT_EQ(EventBag::ListenerCount(EnumEvent::EvRg_Init), 1);
}

TEST_F(ReelGroup, ARestoredSpin3RespinHoldsItsCoinCellsWithTheirSavedValues) {
    auto* respin = engine::GameObject::Create("Respin")->AddComponent<Spin3Respin>();
    sd->respin = respin;
    EventBag::Invoke(EnumEvent::EvRg_InitImportView);
    EXPECT_TRUE(group->isImport);
    // Reel 0 shows the money symbol on its top and bottom rows.
    ASSERT_EQ(respin->cells.size(), 2u);
    for (SlotAction* a : respin->cells) {
        EXPECT_EQ(a->symbolId, kMoneySymbol);
        EXPECT_TRUE(a->active->activeSelf());
    }
    // The outer entries lie outside the window. Index 1 is the top row and gets 700, index 3 is
    // the bottom row and gets 900.
    sd->arrReelFixedCoin = {{-1, 700, 0, 900, -1}, {}, {}};
    EventBag::Invoke(EnumEvent::EvRg_ImportCoinSymbol);
    EXPECT_EQ(ReelAt(0)->GetSlotAction(0)->coinAmount, 700);
    EXPECT_EQ(ReelAt(0)->GetSlotAction(2)->coinAmount, 900);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
