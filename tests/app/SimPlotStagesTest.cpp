// The plot stages in the simulator: every one the lobby offers enters, and plays long runs on several
// seeds with no error and no stall, its plot's catches starting their games and every coin the player
// got in the spins' wins. The plot's movers walk on a player's frames, testing as they go, and the plot
// acts after the next result is drawn, as the reel group raises it.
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
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

#ifdef TARVO_SIM_SANITIZED
constexpr std::int64_t kSpins = 1500;
#else
constexpr std::int64_t kSpins = 20000;
#endif
// The pets' scenes and the bingo card's finish step a player's frames, and the ladder's candidate blinks
// between spins.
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

class SimPlotStagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PrepareSim(scratch_.path.string());
    }
    void TearDown() override { platform::Preferences::SetCurrent(nullptr); }

    SimTally Run(int stage, std::uint64_t seed, std::int64_t spins) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch_.path.string();
        o.stage = stage;
        o.seed = seed;
        o.spins = spins;
        o.threads = 1;
        auto r = RunSim(o);
        EXPECT_TRUE(r) << r.error();
        return r ? r->tally : SimTally{};
    }

    // The stage entered; none when it does not enter.
    static std::unique_ptr<SimDriver> Enter(int stage, std::int32_t seed) {
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.stage = stage;
        o.seed = seed;
        auto sim = std::make_unique<SimDriver>(o);
        auto entered = sim->Enter();
        EXPECT_TRUE(entered) << entered.error();
        return entered ? std::move(sim) : nullptr;
    }

    testsupport::ScratchDir scratch_{"tarvo-simplotqueues"};
};

// Every plot stage the lobby offers enters with its plot.
TEST_F(SimPlotStagesTest, EveryPlotStageEntersWithItsPlot) {
    for (const int stage : {100, 200, 300, 600, 700, 800, 1100, 1200, 1500, 1800}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        EXPECT_TRUE(PlotStagePlays(stage));
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.stage = stage;
        SimDriver sim(o);
        auto entered = sim.Enter();
        ASSERT_TRUE(entered) << entered.error();
        EXPECT_NE(engine::Engine::Get().FindObjectOfType<StageScene_v2::Play::Plot_Common>(), nullptr);
    }
    EXPECT_FALSE(PlotStagePlays(1300)) << "the plain sample has no plot";
}

// The reel group a plot's scene keeps for its reels is left to the headless presenters on the own queue:
// the reels' own stop would book the spin's stop again after the plot's catch and hand the plot a second
// action, and the first free spin it asks for would come before the catch's game. Each spin hands the
// plot one action.
TEST_F(SimPlotStagesTest, APlotsReelGroupHandsThePlotOneActionASpinOnTheOwnQueue) {
    const std::unique_ptr<SimDriver> sim = Enter(200, 2);
    ASSERT_TRUE(sim);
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
TEST_F(SimPlotStagesTest, TheTanksDeadFishPaysOutsideFreeSpinRunsInTheSpinThatTapsIt) {
    const std::unique_ptr<SimDriver> sim = Enter(1500, 3);
    ASSERT_TRUE(sim);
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
TEST_F(SimPlotStagesTest, APlayerOffTheBeatTapsAtAnyMillisecond) {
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
    bool games = true;     // the plot's catches start pick games; otherwise it pays by itself (the fish tank)
    bool ownGames = false; // the stage's script starts games of its own besides (the glade's archery)
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << "stage " << c.stage << ", seed " << c.seed; }

class SimPlotStagePlays : public SimPlotStagesTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(SimPlotStagePlays, WithoutErrorOrStall) {
    const auto [stage, seed, spins, games, ownGames] = GetParam();
    const SimTally own = Run(stage, seed, spins);
    ASSERT_EQ(own.rounds, spins) << (own.firstErrors.empty() ? "" : own.firstErrors[0]);
    EXPECT_EQ(own.errors, 0) << (own.firstErrors.empty() ? "" : own.firstErrors[0]);
    // Every coin the player got is in the spins' wins, and the plot's games came.
    EXPECT_EQ(own.coinsNet, own.win - own.stake);
    if (games) {
        EXPECT_GT(own.bonuses, 0);
        EXPECT_GT(own.plotCatches, 0);
        // Each catch is counted once and starts its game, a catch held over several spins too (the
        // last one's game may still wait as the run ends); the script's own games come on top.
        if (ownGames) {
            EXPECT_GT(own.bonuses, own.plotCatches + 1);
        } else {
            EXPECT_GE(own.plotCatches, own.bonuses);
            EXPECT_LE(own.plotCatches, own.bonuses + 1);
        }
    } else {
        // Dead fish were tapped and paid, within their spins' wins.
        EXPECT_GT(own.tankPayouts, 0);
        EXPECT_GT(own.tankPaid, 0);
        EXPECT_LE(own.tankPaid, own.win);
    }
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
                                {600, 0, kTrainSpins},
                                {800, 0},
                                {1800, 0, kSpins, true, true}};
    std::vector<QueueCase> cases;
    for (const QueueCase& stage : stages)
        for (std::uint64_t seed = 1; seed <= kLastSeed; ++seed) {
            QueueCase c = stage;
            c.seed = seed;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Plots, SimPlotStagePlays, ::testing::ValuesIn(QueueCases()),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             return "stage" + std::to_string(info.param.stage) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
} // namespace Tarvo::Sim
