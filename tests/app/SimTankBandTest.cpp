// The reef-tank sample stage's return band: 150,000 paid spins on each of three fixed seeds, its tank
// settled by the simulator after every spin. It runs as the ctest `sim_sample_tank_stage_return_band`
// (label "sim"), which sets TARVO_SIM_BAND; elsewhere it is skipped.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/SimRun.h"
#include "engine/base/Log.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kTankStage = 1500;
// The band data/README.md states for the stage, over this many spins a seed.
constexpr double kTankReturnLow = 0.92;
constexpr double kTankReturnHigh = 1.00;
constexpr double kTankRunaway = 1.50;
constexpr std::uint64_t kTankSeeds[] = {1, 2, 3};
constexpr std::int64_t kTankSpins = 150000;
constexpr std::int64_t kTankSanitizedSpins = 3000;
#ifdef TARVO_SIM_SANITIZED
constexpr bool kTankSanitized = true;
#else
constexpr bool kTankSanitized = false;
#endif

TEST(SimTankBand, ReefTankStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_tank_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simtankband"};
    PrepareSim(scratch.path.string());
    for (std::uint64_t seed : kTankSeeds) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kTankSanitized ? kTankSanitizedSpins : kTankSpins;
        o.seed = seed;
        o.stage = kTankStage;
        o.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        EXPECT_LE(ret, kTankRunaway) << "seed " << seed;
        // The tank's payouts are counted in the wins exactly as the count-up credited them.
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
        // Dead fish are paid out, and free spins come (with the turtle).
        EXPECT_GT(t.tankPayouts, 0) << "seed " << seed;
        EXPECT_GT(t.tankPaid, 0) << "seed " << seed;
        EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
        if (!kTankSanitized) {
            EXPECT_GE(ret, kTankReturnLow) << "seed " << seed;
            EXPECT_LE(ret, kTankReturnHigh) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace Tarvo::Sim
