// Stage 1800's return band: 120,000 paid spins on each of three fixed seeds, its nobles on frames, its
// archery shot and its chest game picked. It runs as the ctest `sim_noble_glade_return_band` (label
// "sim"), which sets TARVO_SIM_BAND; elsewhere it is skipped.
#include <algorithm>
#include <cmath>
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

// The band data/README.md states for stage 1800 over this many spins.
constexpr double kNobleLow = 0.93;
constexpr double kNobleHigh = 1.00;
constexpr double kNobleSpread = 0.035; // no seed further than this from the mean of the others
constexpr std::uint64_t kNobleSeeds[] = {1, 2, 3};
constexpr std::int64_t kNobleSpins = 120000;
// A sanitizer build is many times slower: it plays a short run of each seed for its faults, not its band.
constexpr std::int64_t kNobleSanitizedSpins = 3000;
#ifdef TARVO_SIM_SANITIZED
constexpr bool kNobleSanitized = true;
#else
constexpr bool kNobleSanitized = false;
#endif

TEST(SimNobleGladeBand, NobleStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_noble_glade_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simband1800"};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : kNobleSeeds) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kNobleSanitized ? kNobleSanitizedSpins : kNobleSpins;
        o.seed = seed;
        o.stage = 1800;
        o.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        // The archery is paid by its act and its count-up: the coins must take it once.
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        // Both games come: the targets' archery and the fourth tree's chest (the plot's catches).
        EXPECT_GT(t.plotCatches, 0) << "seed " << seed;
        EXPECT_GT(t.bonuses, t.plotCatches) << "seed " << seed << ": no archery";
        if (!kNobleSanitized) {
            EXPECT_GE(ret, kNobleLow) << "seed " << seed;
            EXPECT_LE(ret, kNobleHigh) << "seed " << seed;
        }
    }
    if (kNobleSanitized) {
        platform::Preferences::SetCurrent(nullptr);
        return;
    }
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), kNobleSpread)
            << "seed " << kNobleSeeds[i] << " returns " << rtp[i] << ", the others " << others;
    }
    platform::Preferences::SetCurrent(nullptr);
}

} // namespace
} // namespace Tarvo::Sim
