// The burger shop sample stage's return band: 200,000 paid spins on each of three seeds, its guests,
// burgers and pick games played by their scenes between spins. Run as the ctest
// `sim_sample_burger_stage_return_band` (label "sim"), which sets TARVO_SIM_BAND; elsewhere skipped.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "SimTally.h"
#include "app/SimRun.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

#ifdef TARVO_SIM_SANITIZED
constexpr std::int64_t kShopBandSpins = 10000;
constexpr bool kShopBandSanitized = true;
#else
constexpr std::int64_t kShopBandSpins = 200000;
constexpr bool kShopBandSanitized = false;
#endif
// The band data/README.md states for the burger shop.
constexpr double kShopLow = 0.94, kShopHigh = 0.99;

TEST(SimShopBand, ShopStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_sample_burger_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simband300"};
    PrepareSim(scratch.path.string());
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kShopBandSpins;
        o.seed = seed;
        o.stage = 300;
        o.threads = 3; // a seed and a thread count repeat the figures
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        // Every coin the player got is in the wins: the guests' rewards the scenes credit between spins too.
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed;
        // The simulator's scene keeps no pool of animated symbols for the reels, which only show them.
        for (const std::string& e : t.firstErrors)
            EXPECT_NE(e.find("no \"slotAction\" pool"), std::string::npos) << "seed " << seed << ": " << e;
        // Finished burgers pay their rewards, and enough of them bring the pick games.
        EXPECT_GT(t.bonuses, 0) << "seed " << seed;
        EXPECT_GT(t.plotPay, 0) << "seed " << seed;
        if (kShopBandSanitized) continue;
        EXPECT_GE(ret, kShopLow) << "seed " << seed;
        EXPECT_LE(ret, kShopHigh) << "seed " << seed;
    }
    platform::Preferences::SetCurrent(nullptr);
}

} // namespace
} // namespace Tarvo::Sim
