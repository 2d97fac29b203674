// The guest train sample stage's return band: 300,000 paid spins on each of three fixed seeds, three
// threads, its guests walking and its trains riding on frames. It runs as the ctest
// `sim_guest_train_stage_return_band` (label "sim"), which sets TARVO_SIM_BAND; elsewhere it is skipped.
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

constexpr int kTrainStage = 600;
// The band data/README.md states for the guest train stage.
constexpr double kTrainLow = 0.94;
constexpr double kTrainHigh = 0.99;
constexpr double kTrainSpread = 0.02;
constexpr std::int64_t kTrainSpins = 300000;
constexpr std::int64_t kTrainSanitizedSpins = 4000;

#ifdef TARVO_SIM_SANITIZED
constexpr bool kTrainSanitized = true;
#else
constexpr bool kTrainSanitized = false;
#endif

TEST(SimGuestTrainBand, GuestTrainStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_guest_train_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simtrain"};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kTrainSanitized ? kTrainSanitizedSpins : kTrainSpins;
        o.seed = seed;
        o.stage = kTrainStage;
        o.threads = 3; // a seed and a thread count repeat the figures
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        // Every win is credited on the device and counted in the spins' wins: trains, big bonuses and the
        // free-spin runs' multiplied totals.
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        const auto sent = [&t](int act) {
            const auto it = t.acts.find(act);
            return it == t.acts.end() ? std::int64_t{0} : it->second;
        };
        // Every part comes: trains (their pool asked and paid), the big bonus after every fourth train
        // (asked for and settled), and free-spin runs settled as one total each.
        EXPECT_GT(t.bonuses, 0) << "seed " << seed;
        EXPECT_EQ(sent(Lib::kActBonusSelect), t.bonuses) << "seed " << seed;
        EXPECT_EQ(sent(Lib::kActBonusCoin), t.bonuses) << "seed " << seed;
        EXPECT_GT(sent(Lib::kActBigBonusEnd), 0) << "seed " << seed;
        EXPECT_EQ(sent(Lib::kActBigBonusSelect), sent(Lib::kActBigBonusEnd)) << "seed " << seed;
        // Four trains to a big bonus: each thread's run stops with up to three trains of the next one.
        const std::int64_t beyond = t.bonuses - 4 * sent(Lib::kActBigBonusEnd);
        EXPECT_GE(beyond, 0) << "seed " << seed;
        EXPECT_LE(beyond, 3 * o.threads) << "seed " << seed;
        EXPECT_GT(t.fsTriggers, 0) << "seed " << seed;
        EXPECT_EQ(sent(Lib::kActFreeSpinTotal), t.fsTriggers) << "seed " << seed;
        EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
        if (!kTrainSanitized) {
            EXPECT_GE(ret, kTrainLow) << "seed " << seed;
            EXPECT_LE(ret, kTrainHigh) << "seed " << seed;
        }
    }
    platform::Preferences::SetCurrent(nullptr);
    if (kTrainSanitized) return;
    // The seeds agree with each other: no seed's return strays from the others' mean.
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), kTrainSpread) << "seed " << i + 1 << " returns " << rtp[i];
    }
}

} // namespace
} // namespace Tarvo::Sim
