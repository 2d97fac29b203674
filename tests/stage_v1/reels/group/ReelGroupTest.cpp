// The engine-v1 reel group: set-up, spin, fast stop, back key, taps, after-spin lists, respin locks,
// highlights and the switches between normal and free spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "core/store/IPopup.h"
#include "engine/object/Input.h"
#include "stage_v1/reels/ReelFixture.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"
#include "stage_v1/reels/group/ReelGroup_lastReel.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

// Counts the close requests it gets and does nothing else, so a test can tell whether a back key
// press reached the popup.
class TestPopup : public engine::Component, public Lib::IPopup {
public:
    int closes = 0;
    void ClosePopup() override { ++closes; }
    void DisablePopup() override {}
};

// Builds one three-reel stage for either group class, so tests of the two groups differ by the
// class and not by the set-up. The strips have different lengths (30, 33, 36), which makes a
// mix-up between reels show in a size check.
template <class Group>
class GroupFixture : public V1ReelFixture {
protected:
    GroupFixture() {
        SetLayout({3, 3, 3}, {30, 33, 36});
        for (int i = 0; i < 3; ++i) SetStrip(i, PlainStrip(30 + 3 * i));
        sd->baseRule = &sd->jsonRule_Engine.rule.ns;
        engine::GameObject* go = engine::GameObject::Create("ReelGroup");
        area = engine::GameObject::Create("ClickArea", go);
        group = go->AddComponent<Group>();
        for (int i = 0; i < 3; ++i) group->reelArray.emplace_back(MakeReel(i));
        group->effectReel = effect;
        group->NSClickArea = area;
        // Set by hand because no real loading runs here. While it is false the group neither moves
        // its reels nor answers the back key.
        sd->loadCompleted = true;
        // The listeners go in before the set-up events below, so whatever those raise is recorded
        // too. Tests that compare the whole list therefore clear it first. Each closure owns a
        // copy of its name.
        for (auto [ev, name] : {std::pair{EnumEvent::EvRgNg_SpinEn, "SpinEn"},
                                {EnumEvent::EvNg_Action, "Action"},
                                {EnumEvent::EvPop_StageExit, "StageExit"},
                                {EnumEvent::EvNet_PeriodStop, "PeriodStop"},
                                {EnumEvent::EvNet_Send, "Send"},
                                {EnumEvent::Ev_SaveStateNow, "SaveStateNow"},
                                {EnumEvent::EvCa_Skip, "Skip"},
                                {EnumEvent::EvPop_Close, "PopClose"},
                                {EnumEvent::EvUI_Spin, "UISpin"},
                                {EnumEvent::EvRgEp_PlayHighlightEn, "HighlightEn"},
                                {EnumEvent::EvRgSc_PlayHighlightEn, "ScatterHighlightEn"}})
            EventBag::AddListening(ev, [this, n = std::string(name)] { events.push_back(n); });
        EventBag::Invoke(EnumEvent::EvRg_Init);
        EventBag::Invoke(EnumEvent::EvRg_InitView);
    }
    // Counts since the last clear of the list, not since the start of the test.
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    Reel* ReelAt(int i) const { return group->reelArray[static_cast<std::size_t>(i)].get(); }
    // Assigns the state instead of adding to it, so a flag left by an earlier round, such as a
    // pause, is gone. The event is handled inside Invoke: the reels already report isSpin when
    // this returns.
    void StartSpin() {
        sd->stageSceneState = SS::Es_Play | SS::Es_Spin;
        EventBag::Invoke(EnumEvent::EvNgRg_SpinSt);
    }
    // The key press is read during a frame, so the step belongs to it; on return the group has
    // already reacted.
    void PressBack() {
        e.input().PressBack();
        e.Step();
    }

    engine::GameObject* area = nullptr;
    Group* group = nullptr;
    std::vector<std::string> events;
};

using ReelGroup = GroupFixture<ReelGroup_Std>;
using LastReelGroup = GroupFixture<ReelGroup_lastReel>;

TEST_F(ReelGroup, SetUpCountsTheReelsAndSizesEachStrip) {
    EXPECT_EQ(sd->reelCount, 3);
    ASSERT_EQ(sd->arrReelSecondNS.size(), 3u);
    EXPECT_EQ(sd->arrReelSecondNS[0].size(), 30u);
    EXPECT_EQ(sd->arrReelSecondNS[2].size(), 36u);
    // Slots count from the bottom of the view. A window has five entries: one above the view,
    // three in it and one below, so slot 0 is entry 3 and slot 1 is entry 2.
    EXPECT_EQ(sd->arrReelSecondFS[1].size(), 33u);
    // The symbols of the first window are placed on every reel.
    EXPECT_EQ(ReelAt(2)->GetSlotAction(0)->symbolId, sd->pReelFirst[2][3]);
}

TEST_F(ReelGroup, ReelsStartTogetherLandInOrderAndTheSpinEndsOnceAFrameLater) {
    StartSpin();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ReelAt(i)->isSpin) << i;
    // -1 means not landed yet; the first frame in which a reel is seen at rest is written once and
    // then kept.
    std::vector<int> landedAt(3, -1);
    int endedAt = -1;
    // The 600 frames are a limit against hanging. If the end event never comes, endedAt stays -1
    // and the comparison with the last landing fails.
    for (int f = 0; f < 600 && endedAt < 0; ++f) {
        e.Step();
        for (int i = 0; i < 3; ++i)
            if (landedAt[static_cast<std::size_t>(i)] < 0 && !ReelAt(i)->isSpin)
                landedAt[static_cast<std::size_t>(i)] = f;
        if (Count("SpinEn") > 0) endedAt = f;
    }
    EXPECT_LT(landedAt[0], landedAt[1]);
    EXPECT_LT(landedAt[1], landedAt[2]);
    EXPECT_GT(endedAt, landedAt[2]);
    EXPECT_EQ(Count("SpinEn"), 1);
    EXPECT_FALSE(group->isSpin);
    EXPECT_FALSE(HasFlag(sd->stageSceneState, SS::Es_Spin));
    EXPECT_EQ(effect->resets, 1);
    // Each reel was checked for an effect once, in landing order. A fast stop leaves this list
    // empty.
    EXPECT_EQ(effect->checks, (std::vector<int>{0, 1, 2}));
}

TEST_F(ReelGroup, AFastStopLandsEveryReelInIdOrder) {
    StartSpin();
    // A few frames first, so that the stop reaches reels that are already turning.
    e.RunFrames(5);
    EventBag::Invoke(EnumEvent::EvRg_SpinStop);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ReelAt(i)->isStopping) << i;
    std::vector<int> landedAt(3, -1);
    // Runs all 300 frames instead of leaving at the first end event, so a second SpinEn would be
    // counted as well.
    for (int f = 0; f < 300; ++f) {
        e.Step();
        for (int i = 0; i < 3; ++i)
            if (landedAt[static_cast<std::size_t>(i)] < 0 && !ReelAt(i)->isSpin)
                landedAt[static_cast<std::size_t>(i)] = f;
    }
    EXPECT_LT(landedAt[0], landedAt[1]);
    EXPECT_LT(landedAt[1], landedAt[2]);
    EXPECT_EQ(Count("SpinEn"), 1);
    EXPECT_TRUE(effect->checks.empty());
}

TEST_F(ReelGroup, ABonusGameOrAPauseHoldsTheReels) {
    for (SS hold : {SS::Es_BonusGame, SS::Es_Pause}) {
        StartSpin();
        sd->stageSceneState |= hold;
        // Read after the hold flag is set and before any frame runs, so the 30 held frames must
        // not add a single step to it.
        const int before = ReelAt(0)->spinCount;
        e.RunFrames(30);
        EXPECT_EQ(ReelAt(0)->spinCount, before) << static_cast<int>(hold);
        sd->stageSceneState &= ~hold;
        // Gives the released spin time to land, so that the next flag is tried on a fresh spin.
        e.RunFrames(400);
    }
}

// The counterpart of the test above: under the same flag this group's reels keep turning.
TEST_F(LastReelGroup, ABonusGameDoesNotHoldTheseReels) {
    StartSpin();
    sd->stageSceneState |= SS::Es_BonusGame;
    e.RunFrames(30);
    EXPECT_GT(ReelAt(0)->spinCount, 0);
}

TEST_F(ReelGroup, WithAPopupOpenTheBackKeyClosesOnlyThePopupEvenWhileSpinning) {
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<TestPopup>();
    gd().PushPopup(popup);
    StartSpin();
    // Drops what the spin start may have raised, so the list shows the effect of the key alone.
    // Es_Spin is set, which without a popup would raise StageExit.
    events.clear();
    PressBack();
    EXPECT_EQ(popup->closes, 1);
    EXPECT_TRUE(events.empty());
}

// A stage is busy through its current state or through what comes next: state is added to Es_Play,
// while next goes to nextState. The last row has no busy flag now and still counts, because a
// respin is due.
struct BusyCase {
    SS state;
    SS next;
};

TEST_F(ReelGroup, TheBackKeyOnABusyStageAsksToLeave) {
    for (const BusyCase c : {BusyCase{SS::Es_Spin, SS::Es_None},
                             {SS::Es_FS, SS::Es_None},
                             {SS::Es_BonusGame, SS::Es_None},
                             {SS::Es_PlotAction, SS::Es_None},
                             {SS::Es_None, SS::Es_Respin}}) {
        events.clear();
        sd->stageSceneState = SS::Es_Play | c.state;
        sd->nextState = c.next;
        PressBack();
        // The whole list is compared, so a busy stage must not stop the period, send or save on
        // this key press.
        EXPECT_EQ(events, std::vector<std::string>{"StageExit"})
            << static_cast<int>(c.state) << " " << static_cast<int>(c.next);
    }
}

// The pending win is in the batch the server settles; the settlement sets the coins to the settled
// total. Credited before the settlement it counts once: with the reply, and without one.
TEST_F(ReelGroup, LeavingAnIdleStageCreditsThePendingWinOnce) {
    for (bool reply : {true, false}) {
        events.clear();
        sd->stageSceneState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        gd().usr.uInfo.coin = 1000; // the bet already taken
        // The fraction is dropped: 1000 + 500.7 is credited as 1500. A credit made after the reply
        // would give 1500 + 500 = 2000, and a credit that waited for the reply would be lost when
        // none comes.
        sd->nonGetMoney = 500.7f;
        const std::int64_t settled = 1500; // the server's coins: the win included
        std::int64_t coinsAtSend = -1;
        // Stands in for the server and notes the coins at the moment of sending, which shows the
        // order of credit and settlement that the final total alone would hide.
        const auto id = EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
            coinsAtSend = gd().usr.uInfo.coin;
            if (reply && gd().actID == 11000) gd().usr.uInfo.coin = settled;
        });
        PressBack();
        // The closure holds references to locals of this loop pass, so it has to go before the
        // pass ends; left registered, it would run on dead variables in the next one.
        EventBag::RemoveListening(EnumEvent::EvNet_Send, id);
        EXPECT_EQ(events, (std::vector<std::string>{"PeriodStop", "Send", "SaveStateNow"})) << reply;
        EXPECT_EQ(gd().actID, 11000);
        EXPECT_EQ(coinsAtSend, 1500) << "the pending coins are credited before the settlement";
        EXPECT_EQ(gd().usr.uInfo.coin, 1500) << reply;
        // Cleared with the credit, so the same win cannot be added again later.
        EXPECT_EQ(sd->nonGetMoney, 0.0f);
        EXPECT_TRUE(log_.Contains("non get coin 1500"));
    }
}

TEST_F(LastReelGroup, LeavingCreditsThePendingWinOnceWithoutAWarning) {
    gd().usr.uInfo.coin = 1000;
    sd->nonGetMoney = 20.0f;
    // The reply sets 1020, the same total as the early credit of 1000 + 20; a second credit would
    // show as 1040.
    const auto id = EventBag::AddListening(EnumEvent::EvNet_Send, [&] { gd().usr.uInfo.coin = 1020; });
    PressBack();
    EventBag::RemoveListening(EnumEvent::EvNet_Send, id);
    EXPECT_EQ(gd().usr.uInfo.coin, 1020);
    EXPECT_FALSE(log_.Contains("non get coin"));
}

TEST_F(ReelGroup, NothingIsHeardBeforeTheStageHasLoaded) {
    sd->loadCompleted = false;
    StartSpin();
    // Cleared after the start event, so the check below covers the key press and the five frames.
    events.clear();
    e.input().PressBack();
    e.RunFrames(5);
    EXPECT_EQ(ReelAt(0)->spinCount, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(ReelGroup, ATouchWhileTheReelsRestSkipsTheBigWinAndClosesMenus) {
    sd->stageSceneState = SS::Es_Play | SS::Es_Bigwin;
    e.input().TouchBegin(0, {10, 10});
    e.Step();
    // The second frame leaves room for an event that is raised one frame after the touch.
    e.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Skip", "PopClose"}));
}

// Two expected results, because the groups disagree in one row: a respin hit blocks the standard
// group and not the last-reel group.
struct TapCase {
    const char* name;
    SS state;
    HS hit;
    bool spinning;
    bool spins;     // the standard group
    bool spinsLast; // the last-reel group
};

// The first row is the idle stage that spins in both groups. Each row after it changes one
// condition of that row, so a failing name points to the condition that is wrong.
constexpr TapCase kTaps[] = {
    {"idle with the bar", SS::Es_Spinbar, HS::Es_None, false, true, true},
    {"without the bar", SS::Es_None, HS::Es_None, false, false, false},
    {"auto play", SS::Es_Spinbar | SS::Es_Auto, HS::Es_None, false, false, false},
    {"free spins", SS::Es_Spinbar | SS::Es_FS, HS::Es_None, false, false, false},
    {"bonus game", SS::Es_Spinbar | SS::Es_BonusGame, HS::Es_None, false, false, false},
    {"pause", SS::Es_Spinbar | SS::Es_Pause, HS::Es_None, false, false, false},
    {"respin hit", SS::Es_Spinbar, HS::Es_RespinHit, false, false, true},
    {"spinning", SS::Es_Spinbar, HS::Es_None, true, false, false},
};

TEST_F(ReelGroup, ATapOnTheReelsStartsASpinOnlyWhenTheStageIsIdle) {
    for (const TapCase& c : kTaps) {
        events.clear();
        sd->stageSceneState = c.state;
        sd->hitState = c.hit;
        // The flag is set directly, with no reel turning: the tap is judged by the group's own
        // isSpin.
        group->isSpin = c.spinning;
        group->ClickAreaAction();
        EXPECT_TRUE(events.empty()) << c.name << ": both are heard a frame later";
        e.Step();
        // Menus close on every tap in the table, even where the spin is refused.
        EXPECT_EQ(Count("PopClose"), 1) << c.name;
        EXPECT_EQ(Count("UISpin"), c.spins ? 1 : 0) << c.name;
    }
}

TEST_F(LastReelGroup, ATapOnTheReelsIgnoresARespinHit) {
    for (const TapCase& c : kTaps) {
        events.clear();
        sd->stageSceneState = c.state;
        sd->hitState = c.hit;
        group->isSpin = c.spinning;
        group->ClickAreaAction();
        e.Step();
        EXPECT_EQ(Count("UISpin"), c.spinsLast ? 1 : 0) << c.name;
    }
}

// The first fields are the rule switches; the four lists are the names expected from them. ns and
// fs hold the steps after a spin, nextNS and nextFS those that prepare the next one.
struct ListCase {
    const char* name;
    int nudging, locking, respin;
    bool change, collect, plot, expand;
    std::vector<std::string> ns, fs, nextNS, nextFS;
};

TEST_F(ReelGroup, TheAfterSpinListsFollowTheRules) {
    // The "every flag" row fixes the order: nudging, change, locking, expand, collect, plot,
    // respin, with expand in the free-spin lists alone. The next lists put Respin before Locking.
    // The other rows show that a step appears without its neighbours.
    const std::vector<ListCase> cases = {
        {"none", 0, 0, 0, false, false, false, false, {}, {}, {}, {}},
        {"every flag",
         1,
         1,
         1,
         true,
         true,
         true,
         true,
         {"PlayNudging", "PlayChange", "PlayLocking", "PlayCollect", "PlayPlot", "PlayRespin"},
         {"PlayNudging", "PlayChange", "PlayLocking", "PlayExpand", "PlayCollect", "PlayPlot", "PlayRespin"},
         {"Respin", "Locking"},
         {"Respin", "Locking", "Expand"}},
        {"expand only", 0, 0, 0, false, false, false, true, {}, {"PlayExpand"}, {}, {"Expand"}},
        {"change and plot",
         0,
         0,
         0,
         true,
         false,
         true,
         false,
         {"PlayChange", "PlayPlot"},
         {"PlayChange", "PlayPlot"},
         {},
         {}},
        {"respin", 0, 0, 1, false, false, false, false, {"PlayRespin"}, {"PlayRespin"}, {"Respin"}, {"Respin"}},
    };
    // Turns the names into strings so that they compare by text; comparing const char* would
    // compare addresses.
    auto names = [](const std::vector<const char*>& v) { return std::vector<std::string>(v.begin(), v.end()); };
    for (const ListCase& c : cases) {
        // Both rules get the same flags, so the expansion is the one source of difference between
        // the normal and the free-spin lists.
        for (auto* item : {&sd->jsonRule_Engine.rule.ns, &sd->jsonRule_Engine.rule.fs}) {
            item->symbol.flag.nudging = c.nudging;
            item->symbol.flag.locking = c.locking;
            item->symbol.flag.respin = c.respin;
        }
        sd->ChangeSymbol = c.change;
        sd->jsonRule_Symbol.collectId = c.collect ? std::vector<int>{8} : std::vector<int>{};
        sd->jsonRule_Engine.initOption.flagOption = c.plot ? EnumInitFlag::Plot : EnumInitFlag::None;
        sd->jsonRule_Engine.rule.bonusFS.type = c.expand ? EnumBonusFSType::Expand : EnumBonusFSType::Normal;
        // Called again on the same group for each case, so the lists must be rebuilt: a name left
        // from the row before would fail the comparison.
        group->InitAction();
        EXPECT_EQ(names(group->afterActionNamesNS), c.ns) << c.name;
        EXPECT_EQ(names(group->afterActionNamesFS), c.fs) << c.name;
        EXPECT_EQ(names(group->setNextNamesNS), c.nextNS) << c.name;
        EXPECT_EQ(names(group->setNextNamesFS), c.nextFS) << c.name;
        // baseRule still points at the normal rule. With every flag set the normal list has six
        // names and the free-spin list seven, so the size tells which of them was taken.
        EXPECT_EQ(group->afterActions.size(), c.ns.size()) << c.name;
    }
}

TEST_F(LastReelGroup, TheFreeSpinListsHaveNoExpansion) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Expand;
    group->InitAction();
    EXPECT_TRUE(group->afterActionNamesFS.empty());
    EXPECT_TRUE(group->setNextNamesFS.empty());
}

TEST_F(ReelGroup, AnEmptyListAnswersOnTheNextFrame) {
    group->InitAction();
    ASSERT_TRUE(group->afterActions.empty());
    events.clear();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    // The answer must not come from inside Invoke: the caller finishes its own work before Action
    // arrives.
    EXPECT_TRUE(events.empty());
    e.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Action"});
}

TEST_F(ReelGroup, ANudgeFlaggedWithoutANudgingSymbolEndsAtOnce) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.nudging = 1;
    // A nudge time is set on purpose: with nothing to nudge it must not be waited for.
    gd().reel.nudgingTi = 2;
    group->InitAction();
    events.clear();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    e.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Action"});
}

// Two reels hold locked cells after a respin hit: their lock animations start 0.1 s apart, in order.
TEST_F(ReelGroup, RespinLocksStartATenthOfASecondApartInReelOrder) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.respin = 1;
    group->InitAction();
    for (int i : {0, 2}) {
        // Entry 2 is the middle row in view, which is slot 1 below.
        sd->pReelFirst[static_cast<std::size_t>(i)] = {0, 1, kLockSymbol, 2, 3};
        ReelAt(i)->StartCoroutine(ReelAt(i)->SetSlotAction(sd->pReelFirst[static_cast<std::size_t>(i)]));
        ASSERT_EQ(ReelAt(i)->Lock(sd->arrReelFixed[static_cast<std::size_t>(i)], std::vector<int>{}), 1);
    }
    sd->hitState = HS::Es_RespinHit;
    sd->reelState = EnumReelState::Es_Locking;
    SlotAction* first = ReelAt(0)->GetSlotAction(1);
    SlotAction* last = ReelAt(2)->GetSlotAction(1);
    events.clear();
    EventBag::Invoke(EnumEvent::EvNgRg_AfterActionSt);
    // The first lock animation starts inside Invoke, before any frame has run.
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_FALSE(last->gameObject()->activeSelf());
    int frames = 0;
    // Reel 1 holds nothing and must not add a wait of its own: a tenth for each reel passed would
    // make this 12 frames, not 6.
    while (!last->gameObject()->activeSelf() && frames < 60) {
        e.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 6); // 0.1 s at 1/60 s a frame
    e.RunFrames(8);
    EXPECT_EQ(Count("Action"), 1);
}

TEST_F(ReelGroup, TheLastWinHighlightStaysOnAndAnotherStopsAllButTheNextRows) {
    // A grid lists the rows to light for each reel; an empty entry lights none there. The hub
    // keeps pointers to these grids, so they have to outlive the frames that play them.
    StageSceneData::Grid play = {{0}, {0}, {0}};
    StageSceneData::Grid next = {{0}, {}, {}};
    sd->currentPlayData = &play;
    // With no win queued there is nothing to make room for, so the cells stay lit after the end
    // event.
    sd->effectQueue.clear();
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    e.RunFrames(180);
    EXPECT_EQ(Count("HighlightEn"), 1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ReelAt(i)->GetSlotAction(0)->active->activeSelf()) << i;

    events.clear();
    // The queued win needs row 0 of reel 0 and nothing on reel 1, so at the end the first stays
    // lit and the second goes dark.
    sd->effectQueue.push_back(&next);
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    e.RunFrames(180);
    EXPECT_EQ(Count("HighlightEn"), 1);
    EXPECT_TRUE(ReelAt(0)->GetSlotAction(0)->active->activeSelf());
    EXPECT_FALSE(ReelAt(1)->GetSlotAction(0)->active->activeSelf());
}

TEST_F(ReelGroup, StoppingAFeatureHighlightEndsItWithoutItsFinishEvent) {
    StageSceneData::Grid play = {{0}, {}, {}};
    sd->currentPlayData = &play;
    EventBag::Invoke(EnumEvent::EvScRg_PlayHighlightSt);
    e.RunFrames(60);
    EventBag::Invoke(EnumEvent::EvRg_StopHighlight);
    // Long enough for a routine that survived the stop to reach its end and raise the event.
    e.RunFrames(200);
    EXPECT_EQ(Count("ScatterHighlightEn"), 0);
    EXPECT_FALSE(ReelAt(0)->GetSlotAction(0)->active->activeSelf());
}

// The reel that expands next follows the free spins left: more left than reels must not reach past the
// reel array.
TEST_F(ReelGroup, TheExpandStepStaysInsideTheReels) {
    sd->expandReel.assign(3, false);
    sd->expandReelCurrent.assign(3, false);
    // The reel marked is the count minus one: 3 marks reel 2 and 2 marks reel 1. 7 and 4 would
    // mean reels 6 and 3, which do not exist, so nothing is marked, and 0 marks nothing either.
    for (int left : {7, 4, 3, 2, 0}) {
        sd->fsCnt = left;
        sd->fsMax = 10;
        // Cleared for each count, so a mark from the one before cannot pass for a new one.
        std::fill(sd->expandReel.begin(), sd->expandReel.end(), false);
        group->Expand();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sd->expandReel[static_cast<std::size_t>(i)], left != 0 && i == left - 1) << left << " " << i;
    }
}

TEST_F(ReelGroup, FreeSpinsStartTheFirstSpinAfterTheChangeTime) {
    // Half a second is 30 frames: no spin may be asked for by frame 25, and exactly one by frame
    // 40.
    sd->FSChangeTime = 0.5f;
    sd->fsCnt = 5;
    sd->baseRule = &sd->jsonRule_Engine.rule.fs;
    events.clear();
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    e.RunFrames(25);
    EXPECT_EQ(Count("UISpin"), 0);
    e.RunFrames(15);
    EXPECT_EQ(Count("UISpin"), 1);
}

TEST_F(ReelGroup, RestoringFreeSpinsNeitherWaitsNorStartsASpin) {
    sd->FSChangeTime = 0.5f;
    sd->fsCnt = 5;
    sd->fsMax = 8;
    EventBag::Invoke(EnumEvent::EvRg_InitImportView);
    events.clear();
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    // The restore mark is used up inside the free-spin event itself, so it does not carry over to
    // a later one.
    EXPECT_FALSE(group->isImport);
    // Twice the change time, so a spin that was merely delayed would be seen too.
    e.RunFrames(60);
    EXPECT_EQ(Count("UISpin"), 0);
}

// Without reels the hub's own books hold what the reels' respin step holds: the stopped locking symbols
// of the rows in view, not those above or below them, and no cell held before is held again.
TEST_F(ReelGroup, TheHeldCellsOfARespinAreTheSameWithoutReels) {
    const int L = kLockSymbol;
    // Entries 1 to 3 are in view. Reel 0 gives its entry 2 and reel 1 its entry 1, while reel 1's
    // entries 0 and 4 lie outside. Reel 2's entry 3 is in view but is already held.
    const std::vector<std::vector<int>> windows = {{0, 1, L, 2, 3}, {L, L, 2, 3, L}, {0, 1, 2, L, 3}};
    sd->reelState = EnumReelState::Es_Locking;
    sd->hitState = HS::Es_RespinHit;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        sd->pReelFirst[i] = windows[i];
        ReelAt(static_cast<int>(i))->StartCoroutine(ReelAt(static_cast<int>(i))->SetSlotAction(sd->pReelFirst[i]));
    }
    // Reel 2's cell was held by the spin before.
    sd->arrReelFixed[2][3] = L;
    // Both ways start from this copy, otherwise the second would find the cells of the first
    // already held.
    const auto before = sd->arrReelFixed;
    group->Locking();
    const auto byReels = sd->arrReelFixed;
    // Without this, two ways that both held nothing would compare as equal.
    ASSERT_NE(byReels, before);
    sd->arrReelFixed = before;
    sd->lockingCount = 0;
    ReelGroup_Std::HoldStoppedCells(*sd);
    EXPECT_EQ(sd->arrReelFixed, byReels);
    EXPECT_EQ(sd->lockingCount, 2); // reel 0's middle row and reel 1's top row
    // A second stop of the same windows holds nothing more; a stop without the locking state holds none.
    ReelGroup_Std::HoldStoppedCells(*sd);
    EXPECT_EQ(sd->lockingCount, 2);
    sd->arrReelFixed = before;
    sd->reelState = EnumReelState::Es_None;
    ReelGroup_Std::HoldStoppedCells(*sd);
    EXPECT_EQ(sd->arrReelFixed, before);
}

// The run's end lets every held cell go, and only in a respin.
TEST_F(ReelGroup, HeldCellsGoWhenTheRespinRunEnds) {
    for (const auto& [state, released] : {std::pair{SS::Es_Respin, true}, std::pair{SS::Es_Play, false}}) {
        // Set again in each pass, because the respin pass before has let the cell go; -1 is the
        // mark of a free cell.
        sd->arrReelFixed[1][2] = kLockSymbol;
        sd->stageSceneState = state;
        ReelGroup_Std::ReleaseHeldCells(*sd);
        EXPECT_EQ(sd->arrReelFixed[1][2], released ? -1 : kLockSymbol) << static_cast<int>(state);
    }
}

TEST_F(ReelGroup, AfterLockingFreeSpinsTheNextSpinUnlocksEveryReelFirst) {
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::Lock;
    sd->pReelFirst[0] = {0, 1, kLockSymbol, 2, 3};
    ReelAt(0)->StartCoroutine(ReelAt(0)->SetSlotAction(sd->pReelFirst[0]));
    ASSERT_EQ(ReelAt(0)->Lock(sd->arrReelFixed[0], std::vector<int>{}), 1);
    SlotAction* held = ReelAt(0)->GetSlotAction(1);
    // Tells the group that the spin before was a free spin; together with the Lock type this makes
    // the next start unlock the reels.
    sd->preState = SS::Es_FS;
    StartSpin();
    // Checked without running a frame: the unlocking is done before the start event returns.
    EXPECT_FALSE(held->isLocked);
    EXPECT_EQ(sd->lockingCount, 0);
}

TEST_F(LastReelGroup, FreeSpinsSwapTheLastReelAndBack) {
    Reel* nsLast = ReelAt(2);
    Reel* fsLast = MakeReel(2);
    group->NSLastReel = nsLast;
    group->FSLastReel = fsLast;
    // The fixture raised this before the two last reels were assigned, so it is raised again to
    // set the view up with them.
    EventBag::Invoke(EnumEvent::EvRg_InitView);
    // Shows that the reel has symbols now; otherwise finding none after the swap would prove
    // nothing.
    ASSERT_NE(nsLast->GetSlotAction(0), nullptr);
    // The rule is switched by hand before each event, so that group and hub agree on the mode.
    sd->baseRule = &sd->jsonRule_Engine.rule.fs;
    EventBag::Invoke(EnumEvent::EvRg_FreeSpin);
    EXPECT_EQ(group->reelArray.back(), engine::Ref<Reel>(fsLast));
    EXPECT_EQ(nsLast->GetSlotAction(0), nullptr) << "the outgoing last reel's symbols are cleared";
    sd->baseRule = &sd->jsonRule_Engine.rule.ns;
    EventBag::Invoke(EnumEvent::EvRg_NormalSpin);
    EXPECT_EQ(group->reelArray.back(), engine::Ref<Reel>(nsLast));
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
