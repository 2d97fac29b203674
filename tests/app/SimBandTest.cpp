// The sample stages' return bands: a million paid spins on each of three fixed seeds (the plot sample
// 200,000). They run as the ctests `sim_sample_stage_return_band`, `sim_sample_pick_bonus_stage_return_band`,
// `sim_sample_multi_bonus_stage_return_band` and `sim_sample_plot_stage_return_band` (label "sim"), which
// set TARVO_SIM_BAND; elsewhere they are skipped.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimRun.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

// The band data/README.md states for the sample stage.
constexpr double kReturnLow = 0.93;
constexpr double kReturnHigh = 1.00;
// Whatever the band, a return above this is a runaway.
constexpr double kRunaway = 1.50;
// No seed's return may stand further than this from the mean of the others.
constexpr double kSeedSpread = 0.03;
constexpr std::uint64_t kSeeds[] = {1, 2, 3};
constexpr std::int64_t kSpins = 1000000;
// The plot sample plays its scenes on frames: fewer spins keep its band quick.
constexpr std::int64_t kPlotSpins = 200000;
// A sanitizer build is many times slower: it plays fewer spins and checks only for runaways.
constexpr std::int64_t kSanitizedSpins = 20000;

#ifdef TARVO_SIM_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Plays the stage on every seed and holds each return inside the band; `bonus`: the stage's pick bonus
// must come and settle without a refusal; `multi`: it is a multi bonus whose every planned prize (coins,
// tickets, the pick game) comes.
void HoldsItsBand(int stage, bool bonus, bool multi = false, bool plot = false) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simband"};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : kSeeds) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kSanitized ? kSanitizedSpins : plot ? kPlotSpins : kSpins;
        o.seed = seed;
        o.stage = stage;
        o.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        EXPECT_LE(ret, kRunaway) << "seed " << seed << " runs away: coins " << t.coinsNet << " over " << t.rounds
                                 << " paid spins";
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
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
        if (!kSanitized) {
            EXPECT_GE(ret, kReturnLow) << "seed " << seed;
            EXPECT_LE(ret, kReturnHigh) << "seed " << seed;
        }
    }
    if (kSanitized) return;
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), kSeedSpread)
            << "seed " << kSeeds[i] << " returns " << rtp[i] << ", the others " << others;
    }
    platform::Preferences::SetCurrent(nullptr);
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
