// The simulator agrees with played sessions on the reef tank: the dead fish a session taps and is paid
// for, and the many more the simulator settles headless, pay the same per fish (in the player's level)
// and come as often per paid spin, within the played sample's interval. A new player's first fish runs
// on the first cycle's own tables and is left out of both.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kTankStage = 1500;
// A sanitizer build is many times slower: it plays smaller samples, held to their own wider interval.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedSpins = 600;
constexpr int kSimSpins = 6000;
#else
constexpr int kPlayedSpins = 8000;
constexpr int kSimSpins = 100000;
#endif
constexpr double kTankSigmas = 4.0;

using TankTally = testing::Tally;

struct TankFigures {
    TankTally pay;  // per fish paid out, in coins per player level
    TankTally fish; // fish paid out per paid spin after the first cycle
};

double Level() { return static_cast<double>(Lib::GlobalData::Instance()->usr.uInfo.lev); }

TankFigures PlayedTankFigures(const std::filesystem::path& home) {
    TankFigures out;
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(kTankStage, home, 3);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    const StageScene_v2::StageSceneData* hub = session.Hub();
    for (int k = 0; k < kPlayedSpins; ++k) {
        const bool first = hub->nStep >= 0;
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        if (first) continue;
        if (r->kind == StageScene_v2::SpinReport::Kind::Normal) out.fish.Add(r->plotPaid > 0 ? 1 : 0);
        if (r->plotPaid > 0) out.pay.Add(static_cast<double>(r->plotPaid) / Level());
    }
    return out;
}

TankFigures SimulatedTankFigures(const std::filesystem::path& home) {
    TankFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    o.stage = kTankStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    for (int k = 0; k < kSimSpins; ++k) {
        const bool first = sim.Hub()->nStep >= 0;
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        if (first) continue;
        if (r->kind == SimSpin::Kind::Normal) out.fish.Add(r->tankPayout ? 1 : 0);
        if (r->tankPayout) out.pay.Add(static_cast<double>(r->tankPaid) / Level());
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

TEST(SimAgree, TankFishPayAndComeAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simtankagree"};
    const TankFigures played = PlayedTankFigures(scratch.path / "play");
    const TankFigures simulated = SimulatedTankFigures(scratch.path / "sim");
#ifdef TARVO_SIM_SANITIZED
    // So short a run sees a fish or two: it is played for its faults, and compared only when it saw enough.
    if (played.pay.n < 10 || simulated.pay.n < 100) GTEST_SKIP() << "too few fish in a sanitizer-length run";
#endif
    ASSERT_GE(played.pay.n, 10);
    ASSERT_GE(simulated.pay.n, 100);
    testing::ExpectAgrees("pay per fish, in coins per level", played.pay, simulated.pay, kTankSigmas);
    testing::ExpectAgrees("fish per paid spin", played.fish, simulated.fish, kTankSigmas);
    EXPECT_GT(played.pay.StdError(), 0);
}

} // namespace
} // namespace Tarvo::Sim
