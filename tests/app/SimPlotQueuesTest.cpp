// A plot stage on the engine's own queue: the stages whose plots it plays through take it when asked, the
// others keep the driver's queue; and the figures of both queues agree (the return, the catches' games per
// paid spin and what they pay) within their intervals, with no error and no stall, over several seeds.
// The two are not the same spin for spin: on the driver's queue the plot's movers are put at their
// targets and tested there, on the own queue they walk there side by side on a player's frames, testing
// as they go, and the plot acts after the next result is drawn, as the reel group raises it.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/SimDriver.h"
#include "app/SimRun.h"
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
constexpr double kSigmas = 4.0;

class SimPlotQueuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PrepareSim(scratch_.path.string());
    }
    void TearDown() override { platform::Preferences::SetCurrent(nullptr); }

    SimTally Run(int stage, std::uint64_t seed, bool ownQueue) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch_.path.string();
        o.stage = stage;
        o.seed = seed;
        o.spins = kSpins;
        o.threads = 1;
        o.ownQueue = ownQueue;
        auto r = RunSim(o);
        EXPECT_TRUE(r) << r.error();
        return r ? r->tally : SimTally{};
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
    } cases[] = {{100, true},  {300, true},   {600, true},   {200, false},
                 {800, false}, {1100, false}, {1200, false}, {700, false}};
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

// One case a stage and a seed, each in its own process: beside the long simulator runs of the test
// command, each case keeps well inside its time.
struct QueueCase {
    int stage;
    std::uint64_t seed;
};
void PrintTo(const QueueCase& c, std::ostream* os) { *os << "stage " << c.stage << ", seed " << c.seed; }

class SimPlotQueuesAgree : public SimPlotQueuesTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(SimPlotQueuesAgree, BothQueuesGiveTheSameFiguresWithoutErrorOrStall) {
    const auto [stage, seed] = GetParam();
    const SimTally driver = Run(stage, seed, false);
    const SimTally own = Run(stage, seed, true);
    ASSERT_EQ(own.rounds, kSpins) << (own.firstErrors.empty() ? "" : own.firstErrors[0]);
    EXPECT_EQ(own.errors, 0) << (own.firstErrors.empty() ? "" : own.firstErrors[0]);
    // Every coin the player got is in the spins' wins, and the plot's games came.
    EXPECT_EQ(own.coinsNet, own.win - own.stake);
    EXPECT_GT(own.bonuses, 0);
    EXPECT_GT(own.plotCatches, 0);
    // Each catch is counted once and starts its game, a catch held over several spins too (the
    // last one's game may still wait as the run ends).
    EXPECT_GE(own.plotCatches, own.bonuses);
    EXPECT_LE(own.plotCatches, own.bonuses + 1);
    const SimFigures d = Figures(driver), o = Figures(own);
    ExpectAgrees("return", d.rtp, o.rtp);
    ExpectAgrees("games per paid spin", d.bonusRate, o.bonusRate);
    ExpectAgrees("games' pay per stake", d.bonusShare, o.bonusShare);
    ExpectAgrees("free-spin runs per paid spin", d.fsRate, o.fsRate);
}

INSTANTIATE_TEST_SUITE_P(Plots, SimPlotQueuesAgree,
                         ::testing::Values(QueueCase{100, 1}, QueueCase{100, 2}, QueueCase{100, 3}, QueueCase{300, 1},
                                           QueueCase{300, 2}, QueueCase{300, 3}, QueueCase{600, 1}, QueueCase{600, 2},
                                           QueueCase{600, 3}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                             return "stage" + std::to_string(info.param.stage) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
} // namespace Tarvo::Sim
