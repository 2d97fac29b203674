// The ladder-draw sample stage's return band: 600,000 paid spins on each of three fixed seeds, three
// threads, every ladder built, run down and its safe game picked. It runs as the ctest
// `sim_ladder_stage_return_band` (label "sim"), which sets TARVO_SIM_BAND; elsewhere it is skipped.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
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

constexpr int kLadderStage = 1200;
// The band data/README.md states for the ladder stage.
constexpr double kLadderLow = 0.94;
constexpr double kLadderHigh = 0.99;
constexpr double kLadderSpread = 0.03;
constexpr std::int64_t kLadderSpins = 600000;
constexpr std::int64_t kLadderSanitizedSpins = 6000;
constexpr int kThreads = 3;
// The reels the plot refers to come up without their symbols' pool: one report per reel and thread.
constexpr std::int64_t kReelReports = 5 * kThreads;

#ifdef TARVO_SIM_SANITIZED
constexpr bool kLadderSanitized = true;
#else
constexpr bool kLadderSanitized = false;
#endif

TEST(SimLadderBand, LadderStageStaysInsideItsReturnBandOnEverySeed) {
    if (!std::getenv("TARVO_SIM_BAND")) GTEST_SKIP() << "run by the ctest sim_ladder_stage_return_band";
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simladder"};
    PrepareSim(scratch.path.string());
    std::vector<double> rtp;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SimRunOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = scratch.path.string();
        o.spins = kLadderSanitized ? kLadderSanitizedSpins : kLadderSpins;
        o.seed = seed;
        o.stage = kLadderStage;
        o.threads = kThreads; // a seed and a thread count repeat the figures
        auto r = RunSim(o);
        ASSERT_TRUE(r) << "seed " << seed << ": " << r.error();
        const SimTally& t = r->tally;
        ASSERT_GT(t.stake, 0);
        const double ret = static_cast<double>(t.win) / static_cast<double>(t.stake);
        rtp.push_back(ret);
        EXPECT_EQ(t.coinsNet, t.win - t.stake) << "seed " << seed << ": coins credited outside the wins";
        const auto sent = [&t](int act) {
            const auto it = t.acts.find(act);
            return it == t.acts.end() ? std::int64_t{0} : it->second;
        };
        // Every safe game asks for its money (a game still due at a thread's end is not played) and is
        // settled, but one on an empty total, which pays nothing and settles nothing.
        EXPECT_GT(t.bonuses, 0) << "seed " << seed;
        EXPECT_GE(sent(Lib::kActBigBonusSelect), t.bonuses) << "seed " << seed;
        EXPECT_LE(sent(Lib::kActBigBonusSelect), t.bonuses + kThreads) << "seed " << seed;
        EXPECT_LE(sent(Lib::kActBigBonusEnd), t.bonuses) << "seed " << seed;
        EXPECT_GE(sent(Lib::kActBigBonusEnd) * 100, t.bonuses * 99) << "seed " << seed;
        EXPECT_EQ(t.errors, kReelReports) << "seed " << seed;
        for (const std::string& e : t.firstErrors)
            EXPECT_NE(e.find("\"slotAction\" pool"), std::string::npos) << "seed " << seed << ": " << e;
        if (!kLadderSanitized) {
            EXPECT_GE(ret, kLadderLow) << "seed " << seed;
            EXPECT_LE(ret, kLadderHigh) << "seed " << seed;
        }
    }
    platform::Preferences::SetCurrent(nullptr);
    if (kLadderSanitized) return;
    for (std::size_t i = 0; i < rtp.size(); ++i) {
        double others = 0;
        for (std::size_t j = 0; j < rtp.size(); ++j)
            if (j != i) others += rtp[j];
        others /= static_cast<double>(rtp.size() - 1);
        EXPECT_LE(std::abs(rtp[i] - others), kLadderSpread) << "seed " << i + 1 << " returns " << rtp[i];
    }
}

} // namespace
} // namespace Tarvo::Sim
