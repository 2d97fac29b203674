// The sample stages' return bands: a million paid spins on each of three fixed seeds (the plot sample
// 200,000). They run as the ctests `sim_sample_stage_return_band`, `sim_sample_pick_bonus_stage_return_band`,
// `sim_sample_multi_bonus_stage_return_band` and `sim_sample_plot_stage_return_band` (label "sim"), which
// set TARVO_SIM_BAND; elsewhere they are skipped.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "SimBand.h"
#include "SimTally.h"
#include "app/SimRun.h"

namespace Tarvo::Sim {
namespace {

// The band data/README.md states for the sample stage.
constexpr double kReturnLow = 0.93;
constexpr double kReturnHigh = 1.00;
// Whatever the band, a return above this is a runaway.
constexpr double kRunaway = 1.50;
// No seed's return may stand further than this from the mean of the others.
constexpr double kSeedSpread = 0.03;
constexpr std::int64_t kSpins = 1000000;
// The plot sample plays its scenes on frames: fewer spins keep its band quick.
constexpr std::int64_t kPlotSpins = 200000;
// A sanitizer build is many times slower: it plays fewer spins and checks only for runaways.
constexpr std::int64_t kSanitizedSpins = 20000;

// Plays the stage on every seed and holds each return inside the band; `bonus`: the stage's pick bonus
// must come and settle without a refusal; `multi`: it is a multi bonus whose every planned prize (coins,
// tickets, the pick game) comes.
void HoldsItsBand(int stage, bool bonus, bool multi = false, bool plot = false) {
    const testing::Band band{.stage = stage,
                             .spins = plot ? kPlotSpins : kSpins,
                             .sanitizedSpins = kSanitizedSpins,
                             .low = kReturnLow,
                             .high = kReturnHigh,
                             .spread = kSeedSpread,
                             .runaway = kRunaway,
                             .seeds = {1, 2, 3},
                             .threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))};
    testing::HoldInBand(band, [&](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
        if (bonus) {
            EXPECT_GT(t.bonuses, 0) << "seed " << seed;
            EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
        }
        if (multi) {
            for (const std::size_t kind : {0u, 1u, 3u})
                EXPECT_GT(t.prizes[kind], 0) << "seed " << seed << ", kind " << kind;
            // The steered retrigger game always goes on to the wheel: the plan ends the bonus on that slot,
            // which holds no coin.
            EXPECT_EQ(t.consolation, 0) << "seed " << seed;
        }
        if (plot) {
            // Every part of the chase comes: the catches with their games, the big bonus, the escapes.
            EXPECT_EQ(t.plotCatches, t.bonuses) << "seed " << seed;
            EXPECT_GT(t.bigBonuses, 0) << "seed " << seed;
            EXPECT_GT(t.plotEscapes, 0) << "seed " << seed;
        }
    });
}

TEST(SimBand, SampleStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_stage_return_band";
    HoldsItsBand(1300, false);
}

TEST(SimBonusBand, PickBonusStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_pick_bonus_stage_return_band";
    HoldsItsBand(900, true);
}

TEST(SimMultiBonusBand, MultiBonusStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_multi_bonus_stage_return_band";
    HoldsItsBand(1000, true, true);
}

TEST(SimPlotBand, PlotStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_plot_stage_return_band";
    HoldsItsBand(100, true, false, true);
}

} // namespace
} // namespace Tarvo::Sim
