// The engine-v1 sample stages' return bands: a million paid spins on each of three fixed seeds, every
// seed's return inside the band data/README.md states for the stage, the stage's own features coming
// (stage 400's progressive jackpot and its runs' retriggers, stage 500's multi bonus) and no part
// reporting an error. They run as
// the ctests `sim_v1_jackpot_stage_return_band` and `sim_v1_multi_bonus_stage_return_band` (label "sim"),
// which set TARVO_SIM_BAND; elsewhere they are skipped, as is a stage not yet in the data folder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "SimBand.h"
#include "SimTally.h"
#include "app/SimRun.h"
#include "core/json/StageInfoFile.h"

namespace Tarvo::Sim {
namespace {

// Stage 400's and stage 500's, as data/README.md states them: 96 % designed, a million paid spins a seed
// within 3 points.
constexpr double kJackpotLow = 0.93, kJackpotHigh = 0.99;
constexpr double kMultiBonusLow = 0.93, kMultiBonusHigh = 0.99;
// Whatever the band, a return above this is a runaway.
constexpr double kRunaway = 1.50;
// No seed's return may stand further than this from the mean of the others.
constexpr double kSeedSpread = 0.03;
constexpr std::int64_t kSpins = 1000000;
// A sanitizer build is many times slower: it plays fewer spins and checks only for runaways.
constexpr std::int64_t kSanitizedSpins = 20000;

void HoldsItsBand(int stage, double low, double high, bool jackpots, bool bonuses, bool retriggers = false) {
    if (!Lib::IsStageV1(TARVO_DEFAULT_DATA_DIR, stage))
        GTEST_SKIP() << "stage " << stage << " is not in the data folder";
    const testing::Band band{.stage = stage,
                             .spins = kSpins,
                             .sanitizedSpins = kSanitizedSpins,
                             .low = low,
                             .high = high,
                             .spread = kSeedSpread,
                             .runaway = kRunaway,
                             .seeds = {1, 2, 3},
                             .threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))};
    testing::HoldInBand(band, [&](std::uint64_t seed, const SimTally& t, const SimRunOptions&) {
        EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
        if (jackpots) EXPECT_GT(t.jackpots, 0) << "seed " << seed;
        if (retriggers) EXPECT_GT(t.fsAdded, 0) << "seed " << seed << ": no run was retriggered";
        if (bonuses) EXPECT_GT(t.bonuses, 0) << "seed " << seed;
        EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
    });
}

// The bands data/README.md states for the stages.
TEST(SimV1JackpotBand, JackpotStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_v1_jackpot_stage_return_band";
    HoldsItsBand(400, kJackpotLow, kJackpotHigh, true, false, true);
}

TEST(SimV1MultiBonusBand, MultiBonusStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_v1_multi_bonus_stage_return_band";
    HoldsItsBand(500, kMultiBonusLow, kMultiBonusHigh, false, true);
}

} // namespace
} // namespace Tarvo::Sim
