// The shipped stage 400 as a player meets it: the in-app server with the shipped game data, the stage's
// bundle from the data folder, its scene loaded into the engine and played by taps on the spin button.

#include "stage_v1/StageSceneFixture.h"
#include "stage_v1/WindowRescore.h"
#include "stage_v1/cycle/features/jackpot/Jackpot.h"
#include "stage_v1/generation/hit/Hit_ClassicOneSlotReel.h"
#include "stage_v1/reels/group/ReelGroup_lastReel.h"
#include "stage_v1/reels/reel/Reel_OneSlot.h"

namespace Tarvo::StageScene {
namespace {

using testing::EventBag;
using EnumEvent = Lib::EnumEvent;
using testing::kRestingTaps;

class Stage400Scene : public testing::StageSceneFixture {
protected:
    Stage400Scene() : StageSceneFixture(400) {}
};

TEST_F(Stage400Scene, ComesUpWithoutError) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    StageSceneData* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameId, kStage);
    EXPECT_FALSE(hub->startError.has_value()) << hub->startError->message;
    auto* init = e.FindObjectOfType<StageSceneInit>();
    ASSERT_NE(init, nullptr);
    EXPECT_FALSE(init->bErr);
    EXPECT_NE(hub->gen, nullptr);
    // The one-cell machine: its lines list reels, scored by the one-cell evaluator.
    EXPECT_NE(dynamic_cast<Play::Hit_ClassicOneSlotReel*>(hub->hit.get()), nullptr);
    EXPECT_TRUE(WaitReady());
    // Nine one-cell reels and the jumbo reel of normal spins in the last place, its free-spin twin aside.
    auto* group = e.FindObjectOfType<Play::ReelGroup_lastReel>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->reelArray.size(), 10u);
    for (std::size_t k = 0; k < group->reelArray.size(); ++k) {
        SCOPED_TRACE("reel " + std::to_string(k));
        auto* reel = dynamic_cast<Play::Reel_OneSlot*>(group->reelArray[k].get());
        ASSERT_NE(reel, nullptr);
        EXPECT_EQ(reel->reelId, static_cast<int>(k));
        EXPECT_EQ(reel->slotCount, 1);
        EXPECT_EQ(reel->isExtra, k == 9);
    }
    EXPECT_EQ(group->reelArray.back().get(), group->NSLastReel.get());
    ASSERT_NE(group->FSLastReel.get(), nullptr);
    EXPECT_NE(group->FSLastReel.get(), group->NSLastReel.get());
    EXPECT_EQ(group->FSLastReel->reelId, 9);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// The plot's tuning asks the in-app server for the grades (act 16004) as the stage comes up, and its reply
// reaches the jackpot before the start-up has set the parts up: the two bet-based grades
// are their bet multiples (5 and 10), the four others their shares of the room class's pool, raised to
// its first amount (100,000 pool units, 10,000 coins at level 1): 5 %, 10 %, 20 % and 40 %.
TEST_F(Stage400Scene, TheJackpotShowsItsGradesFromThePoolAndTheBet) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    auto* jackpot = e.FindObjectOfType<Play::Jackpot>();
    ASSERT_NE(jackpot, nullptr);
    using G = StageKernel::EnumJackpotGrade;
    const auto value = [&](G g) {
        const StageKernel::JackpotData* d = jackpot->jackpotData.Find(g);
        return d ? d->value : -1.0f;
    };
    ASSERT_GT(value(G::Mini), 0);
    EXPECT_FLOAT_EQ(value(G::Minor), 2 * value(G::Mini));
    EXPECT_FLOAT_EQ(value(G::Major), 500);
    EXPECT_FLOAT_EQ(value(G::Grand), 1000);
    EXPECT_FLOAT_EQ(value(G::Mega), 2000);
    EXPECT_FLOAT_EQ(value(G::Maxi), 4000);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// Each paid spin takes its stake and credits its win, the free spins it brings their wins with no stake:
// the coins after a spin and all it brought are the coins before it, less its stake, plus those wins.
TEST_F(Stage400Scene, HundredSpinsByTapsKeepTheCoinsRight) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    StageSceneData* hub = Hub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(WaitReady());
    std::int64_t wins = 0;
    int spinsStarted = 0;
    // A spin's win is the last win when the next spin starts (a free spin the stage starts by itself) or
    // when the bar takes a tap again.
    std::int64_t seenWins = 0;
    bool open = false;
    EventBag::AddListening(EnumEvent::Ev_Spin, [&] {
        ++spinsStarted;
        if (open) seenWins += gd().lastWin;
        open = true;
    });
    // A new player's first jackpot comes after forty counted spins (the N-step tuning): its coins are in
    // the spin's win.
    int jackpots = 0;
    EventBag::AddListening(EnumEvent::EvNgJp_PlayJackpotSt, [&] { ++jackpots; });
    // Each spin turns the jumbo reel of its mode in the last place.
    auto* group = e.FindObjectOfType<Play::ReelGroup_lastReel>();
    ASSERT_NE(group, nullptr);
    int freeSpins = 0, wrongLastReel = 0;
    EventBag::AddListening(EnumEvent::EvNgRg_SpinSt, [&] {
        const bool inRun = HasFlag(hub->stageSceneState, Lib::EnumStageSceneState::Es_FS);
        freeSpins += inRun ? 1 : 0;
        if (group->reelArray.back().get() != (inRun ? group->FSLastReel : group->NSLastReel).get()) ++wrongLastReel;
    });
    for (int spin = 0; spin < 100; ++spin) {
        const std::int64_t before = gd().usr.uInfo.coin;
        const std::int64_t stake = Lib::UtilNumber::TruncToLong(gd().betMoney);
        ASSERT_GT(stake, 0);
        seenWins = 0;
        const int started = spinsStarted;
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        ASSERT_EQ(spinsStarted, started + 1) << "spin " << spin << ": the tap started no spin";
        ASSERT_TRUE(WaitReady()) << "spin " << spin << ": the bar did not come back (" << resultsClosed
                                 << " results closed): " << State() << Ring(errors);
        seenWins += gd().lastWin;
        open = false;
        EXPECT_EQ(gd().usr.uInfo.coin, before - stake + seenWins)
            << "spin " << spin << " (" << spinsStarted - started << " spins), stake " << stake << ", wins " << seenWins;
        wins += seenWins;
    }
    EXPECT_GE(spinsStarted, 100);
    EXPECT_GT(wins, 0);
    EXPECT_GE(jackpots, 1);
    EXPECT_GT(freeSpins, 0);
    EXPECT_EQ(wrongLastReel, 0);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// Every window the reels come to rest on, free spins included, is the window the evaluator scored: the
// rules scored again by the test pay each line what the evaluator paid it.
TEST_F(Stage400Scene, EveryRestingWindowPaysWhatTheRulesSay) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    StageSceneData* hub = Hub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(WaitReady());
    auto* group = e.FindObjectOfType<Play::ReelGroup_lastReel>();
    ASSERT_NE(group, nullptr);
    const auto spins = testing::RestingWindows(*group, *hub, kRestingTaps, [&](int spin) {
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        const bool back = WaitReady();
        EXPECT_TRUE(back) << "spin " << spin << ": " << State();
        return back;
    });
    testing::ExpectEveryWindowScoredAlike(testing::RuleScorer(kStage), spins, kRestingTaps, kRestingTaps / 10);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
}

} // namespace
} // namespace Tarvo::StageScene
