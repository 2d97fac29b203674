// The bingo sample stage's return band: 64,000 paid spins on each of three fixed seeds, three threads,
// every card played on its frames. It runs as the ctest `sim_bingo_stage_return_band` (label "sim"), which
// sets TARVO_SIM_BAND; elsewhere it is skipped.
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

constexpr int kBingoStage = 700;
// The band data/README.md states for the bingo stage.
constexpr double kBingoLow = 0.93;
constexpr double kBingoHigh = 1.00;
constexpr double kBingoSpread = 0.03;
constexpr std::int64_t kBingoSpins = 64000;
constexpr std::int64_t kBingoSanitizedSpins = 4000;

#ifdef TARVO_SIM_SANITIZED
constexpr bool kBingoSanitized = true;
#else
constexpr bool kBingoSanitized = false;
#endif

TEST(SimBingoBand, BingoStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_bingo_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simbingo"};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kBingoSanitized ? kBingoSanitizedSpins : kBingoSpins;
        o.seed = seed;
        o.stage = kBingoStage;
        o.threads = 3; // a seed and a thread count repeat the figures
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        // The card's coin lines are credited on the device and counted in the spins' wins.
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        const auto sent = [&t](int act) {
            const auto it = t.acts.find(act);
            return it == t.acts.end() ? std::int64_t{0} : it->second;
        };
        // Every part of the card comes: its coin and experience lines, the letters' big bonus (asked for
        // and settled), and free spins.
        EXPECT_GT(sent(Lib::kActPlotCollect), 0) << "seed " << seed;
        EXPECT_GT(t.bonuses, 0) << "seed " << seed;
        EXPECT_EQ(t.bigBonuses, t.bonuses) << "seed " << seed << ": the letters open only the big bonus";
        EXPECT_EQ(sent(Lib::kActBigBonusSelect), t.bonuses) << "seed " << seed;
        EXPECT_EQ(sent(Lib::kActBigBonusEnd), t.bonuses) << "seed " << seed;
        EXPECT_EQ(t.errors, 0) << "seed " << seed << ": " << (t.firstErrors.empty() ? "" : t.firstErrors[0]);
        if (!kBingoSanitized) {
            EXPECT_GE(ret, kBingoLow) << "seed " << seed;
            EXPECT_LE(ret, kBingoHigh) << "seed " << seed;
        }
    }
    platform::Preferences::SetCurrent(nullptr);
    if (kBingoSanitized) return;
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), kBingoSpread) << "seed " << i + 1 << " returns " << rtp[i];
    }
}

} // namespace
} // namespace Tarvo::Sim
