// A plot stage on the engine's own queue: the stages whose plots it plays through take it when asked, the
// others keep the driver's queue; and the figures of both queues agree (the return, the catches' games per
// paid spin and what they pay) within their intervals, with no error and no stall, over several seeds.
// The two are not the same spin for spin: on the driver's queue the plot's movers are put at their
// targets and tested there, on the own queue they walk there side by side on a player's frames, testing
// as they go, and the plot acts after the next result is drawn, as the reel group raises it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/SimRun.h"
#include "core/events/EventBag.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

#ifdef TARVO_SIM_SANITIZED
constexpr std::int64_t kSpins = 1500;
#else
constexpr std::int64_t kSpins = 20000;
#endif
// The pets' and the bingo card's own queues step a player's frames through their scenes; the ladder's
// candidate blinks between spins on the driver's queue, which plays each spin's frames.
#ifdef TARVO_SIM_SANITIZED
constexpr std::int64_t kPetSpins = 1500, kCardSpins = 500, kLadderSpins = 1500, kTrainSpins = 500;
#else
constexpr std::int64_t kPetSpins = 10000, kCardSpins = 15000, kLadderSpins = 15000, kTrainSpins = kSpins;
#endif
// A sanitized build, many times slower, plays each stage on its first seed only.
#ifdef TARVO_SIM_SANITIZED
constexpr std::uint64_t kLastSeed = 1;
#else
constexpr std::uint64_t kLastSeed = 3;
#endif
constexpr double kSigmas = 4.0;

class SimPlotQueuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PrepareSim(scratch_.path.string());
    }
    void TearDown() override { platform::Preferences::SetCurrent(nullptr); }

    SimTally Run(int stage, std::uint64_t seed, bool ownQueue, std::int64_t spins = kSpins) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch_.path.string();
        o.stage = stage;
        o.seed = seed;
        o.spins = spins;
        o.threads = 1;
        o.ownQueue = ownQueue;
        auto r = RunSim(o);
        EXPECT_TRUE(r) << r.error();
        return r ? r->tally : SimTally{};
    }

    // The stage entered on the engine's own queue where it plays there; none when it does not enter.
    static std::unique_ptr<SimDriver> Enter(int stage, std::int32_t seed) {
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.stage = stage;
        o.seed = seed;
        o.ownQueue = true;
        auto sim = std::make_unique<SimDriver>(o);
        auto entered = sim->Enter();
        EXPECT_TRUE(entered) << entered.error();
        return entered ? std::move(sim) : nullptr;
    }

    testsupport::ScratchDir scratch_{"tarvo-simplotqueues"};
};

// Each estimate within `kSigmas` standard errors of the other, its error read off its 95 % interval.
void ExpectAgrees(const std::string& what, const Estimate& driver, const Estimate& own) {
    const double error = std::hypot((driver.high - driver.low) / (2 * 1.96), (own.high - own.low) / (2 * 1.96));
    EXPECT_LE(std::abs(driver.value - own.value), kSigmas * error + 1e-9)
        << what << ": driver's queue " << driver.value << " [" << driver.low << ", " << driver.high << "], own queue "
        << own.value << " [" << own.low << ", " << own.high << "]";
}

TEST_F(SimPlotQueuesTest, OnlyThePlotsTheOwnQueuePlaysThroughTakeIt) {
    const struct {
        int stage;
        bool own;
    } cases[] = {{100, true},  {300, true},  {600, true}, {200, true},  {1500, true},
                 {1100, true}, {1200, true}, {700, true}, {800, false}, {1800, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        EXPECT_EQ(PlotPlaysOnOwnQueue(c.stage), c.own);
        for (const bool asked : {false, true}) {
            SimOptions o;
            o.dataDir = TARVO_DEFAULT_DATA_DIR;
            o.stage = c.stage;
            o.ownQueue = asked;
            SimDriver sim(o);
            auto entered = sim.Enter();
            ASSERT_TRUE(entered) << entered.error();
            EXPECT_EQ(sim.OnOwnQueue(), asked && c.own) << (asked ? "asked" : "not asked");
        }
    }
}

// The reel group a plot's scene keeps for its reels is left to the headless presenters on the own queue:
// the reels' own stop would book the spin's stop again after the plot's catch and hand the plot a second
// action, and the first free spin it asks for would come before the catch's game. Each spin hands the
// plot one action.
TEST_F(SimPlotQueuesTest, APlotsReelGroupHandsThePlotOneActionASpinOnTheOwnQueue) {
    const std::unique_ptr<SimDriver> sim = Enter(200, 2);
    ASSERT_TRUE(sim);
    ASSERT_TRUE(sim->OnOwnQueue());
    int actions = 0;
    const auto id = Lib::EventBag::AddListening(Lib::EnumEvent::EvRgPl_Action, [&actions] { ++actions; });
    int spins = 0, free = 0;
    for (; spins < 1000; ++spins) {
        auto spin = sim->Spin();
        ASSERT_TRUE(spin) << "spin " << spins << ": " << spin.error();
        free += spin->kind == SimSpin::Kind::Free ? 1 : 0;
    }
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvRgPl_Action, id);
    EXPECT_GT(free, 0);
    EXPECT_EQ(actions, spins);
}

// The tank's dead fish is tapped as soon as its payout can run, never while a free-spin run holds it,
// and the payout credits within the spin that tapped it.
TEST_F(SimPlotQueuesTest, TheTanksDeadFishPaysOutsideFreeSpinRunsInTheSpinThatTapsIt) {
    const std::unique_ptr<SimDriver> sim = Enter(1500, 3);
    ASSERT_TRUE(sim);
    ASSERT_TRUE(sim->OnOwnQueue());
    int payouts = 0, free = 0;
    for (int i = 0; i < 3000; ++i) {
        auto spin = sim->Spin();
        ASSERT_TRUE(spin) << "spin " << i << ": " << spin.error();
        free += spin->kind == SimSpin::Kind::Free ? 1 : 0;
        if (!spin->tankPayout) continue;
        ++payouts;
        EXPECT_NE(spin->kind, SimSpin::Kind::Free) << "spin " << i;
        EXPECT_GT(spin->tankPaid, 0) << "spin " << i;
        EXPECT_LE(spin->tankPaid, spin->win) << "spin " << i;
    }
    EXPECT_GT(free, 0);
    EXPECT_GT(payouts, 0);
}

// The stage's forced hits draw from the clock's millisecond: where the player taps off the frames' beat,
// the spins meet far more of its thousand values than the sixty that one frame a spin walks through.
TEST_F(SimPlotQueuesTest, APlayerOffTheBeatTapsAtAnyMillisecond) {
    const struct {
        int stage;
        std::size_t fewest, most;
    } cases[] = {{1200, 150, 1000}, {100, 1, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        const std::unique_ptr<SimDriver> sim = Enter(c.stage, 5);
        ASSERT_TRUE(sim);
        std::set<std::int64_t> seen;
        for (int i = 0; i < 200; ++i) {
            auto spun = sim->Spin();
            ASSERT_TRUE(spun) << spun.error();
            seen.insert(engine::Clock::UtcNowMs() % 1000);
        }
        EXPECT_GE(seen.size(), c.fewest);
        EXPECT_LE(seen.size(), c.most);
    }
}

// One case a stage and a seed, each in its own process: beside the long simulator runs of the test
// command, each case keeps well inside its time. A stage whose own queue steps many of a player's
// frames (the pets' scenes, the bingo card's finish) plays fewer spins.
struct QueueCase {
    int stage;
    std::uint64_t seed;
    std::int64_t spins = kSpins;
    bool games = true; // the plot's catches start pick games; otherwise it pays by itself (the fish tank)
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << "stage " << c.stage << ", seed " << c.seed; }

class SimPlotQueuesAgree : public SimPlotQueuesTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(SimPlotQueuesAgree, BothQueuesGiveTheSameFiguresWithoutErrorOrStall) {
    const auto [stage, seed, spins, games] = GetParam();
    const SimTally driver = Run(stage, seed, false, spins);
    const SimTally own = Run(stage, seed, true, spins);
    ASSERT_EQ(own.rounds, spins) << (own.firstErrors.empty() ? "" : own.firstErrors[0]);
    EXPECT_EQ(own.errors, 0) << (own.firstErrors.empty() ? "" : own.firstErrors[0]);
    // Every coin the player got is in the spins' wins, and the plot's games came.
    EXPECT_EQ(own.coinsNet, own.win - own.stake);
    if (games) {
        EXPECT_GT(own.bonuses, 0);
        EXPECT_GT(own.plotCatches, 0);
        // Each catch is counted once and starts its game, a catch held over several spins too (the
        // last one's game may still wait as the run ends).
        EXPECT_GE(own.plotCatches, own.bonuses);
        EXPECT_LE(own.plotCatches, own.bonuses + 1);
    } else {
        // Dead fish were tapped and paid, within their spins' wins.
        EXPECT_GT(own.tankPayouts, 0);
        EXPECT_GT(own.tankPaid, 0);
        EXPECT_LE(own.tankPaid, own.win);
    }
    const SimFigures d = Figures(driver), o = Figures(own);
    ExpectAgrees("return", d.rtp, o.rtp);
    ExpectAgrees("games per paid spin", d.bonusRate, o.bonusRate);
    ExpectAgrees("games' pay per stake", d.bonusShare, o.bonusShare);
    ExpectAgrees("free-spin runs per paid spin", d.fsRate, o.fsRate);
}

// Every stage on seeds 1 to `kLastSeed`.
std::vector<QueueCase> QueueCases() {
    const QueueCase stages[] = {{100, 0},
                                {300, 0},
                                {1100, 0, kPetSpins},
                                {700, 0, kCardSpins},
                                {200, 0},
                                {1500, 0, kSpins, false},
                                {1200, 0, kLadderSpins},
                                {600, 0, kTrainSpins}};
    std::vector<QueueCase> cases;
    for (const QueueCase& stage : stages)
        for (std::uint64_t seed = 1; seed <= kLastSeed; ++seed) {
            QueueCase c = stage;
            c.seed = seed;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Plots, SimPlotQueuesAgree, ::testing::ValuesIn(QueueCases()),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             return "stage" + std::to_string(info.param.stage) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
} // namespace Tarvo::Sim
