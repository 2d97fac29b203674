// The rocks sample stage's return band: a million paid spins on each of three fixed seeds, three threads,
// Ali's and Kasim's games played by the stage's own code. It runs as the ctest `sim_rocks_stage_return_band`
// (label "sim"), which sets TARVO_SIM_BAND; elsewhere it is skipped.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimRun.h"
#include "core/events/ActId.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kRockStage = 800;
// The band data/README.md states for the rocks stage.
constexpr double kRockLow = 0.94;
constexpr double kRockHigh = 0.99;
constexpr double kRockSpread = 0.02;
constexpr std::int64_t kRockSpins = 1000000;
constexpr std::int64_t kRockSanitizedSpins = 4000;

#ifdef TARVO_SIM_SANITIZED
constexpr bool kRockSanitized = true;
#else
constexpr bool kRockSanitized = false;
#endif

TEST(SimRocksBand, RocksStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_rocks_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simrocks"};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kRockSanitized ? kRockSanitizedSpins : kRockSpins;
        o.seed = seed;
        o.stage = kRockStage;
        o.threads = 3; // a seed and a thread count repeat the figures
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        // Every game's coins are credited on the device and counted in the spins' wins.
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        const auto sent = [&t](int act) {
            const auto it = t.acts.find(act);
            return it == t.acts.end() ? std::int64_t{0} : it->second;
        };
        // Every part of the stage comes: Ali's jars (the pick count asked for with the step's money),
        // the big bonus his gauge opens (asked for and settled), Kasim's games whose fifth lamp pays
        // (a bonus payout beyond Ali's), and free spins.
        EXPECT_GT(sent(Lib::kActBonusSelect), 0) << "seed " << seed;
        EXPECT_GT(t.bigBonuses, 0) << "seed " << seed;
        EXPECT_EQ(sent(Lib::kActBigBonusEnd), t.bigBonuses) << "seed " << seed;
        EXPECT_GT(sent(Lib::kActPlotPick), 2 * sent(Lib::kActBonusSelect)) << "seed " << seed << ": no Kasim game";
        EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
        EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
        if (!kRockSanitized) {
            EXPECT_GE(ret, kRockLow) << "seed " << seed;
            EXPECT_LE(ret, kRockHigh) << "seed " << seed;
        }
    }
    platform::Preferences::SetCurrent(nullptr);
    if (kRockSanitized) return;
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), kRockSpread) << "seed " << i + 1 << " returns " << rtp[i];
    }
}

} // namespace
} // namespace Tarvo::Sim
