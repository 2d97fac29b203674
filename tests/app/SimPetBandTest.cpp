// The pet parlour's return band: 200,000 paid spins on each of three seeds, its pets brought, cared for
// and collected by their scenes between spins and the pet game picked. Run as the ctest
// `sim_pet_stage_return_band` (label "sim"), which sets TARVO_SIM_BAND; elsewhere skipped.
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
constexpr std::int64_t kPetBandSpins = 6000;
constexpr bool kPetBandSanitized = true;
#else
constexpr std::int64_t kPetBandSpins = 200000;
constexpr bool kPetBandSanitized = false;
#endif
// The band data/README.md states for the pet parlour.
constexpr double kPetLow = 0.94, kPetHigh = 0.99;

TEST(SimPetBand, PetParlourStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_pet_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simband1100"};
    PrepareSim(scratch.path.string());
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kPetBandSpins;
        o.seed = seed;
        o.stage = 1100;
        o.threads = 3; // a seed and a thread count repeat the figures
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed;
        EXPECT_TRUE(t.firstErrors.empty()) << "seed " << seed << ": " << t.firstErrors.front();
        // The fifth grown pet brings the pet game: the collection fills on every seed.
        EXPECT_GT(t.bonuses, 0) << "seed " << seed;
        if (kPetBandSanitized) continue;
        EXPECT_GE(ret, kPetLow) << "seed " << seed;
        EXPECT_LE(ret, kPetHigh) << "seed " << seed;
    }
    platform::Preferences::SetCurrent(nullptr);
}

} // namespace
} // namespace Tarvo::Sim
