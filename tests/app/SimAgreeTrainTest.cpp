// The simulator agrees with a played session on the guest train: trains, big bonuses and free-spin runs
// come as often per paid spin, and a train and a run (its total times the train's multiplier) pay the
// same in coins per player level, within the two samples' standard errors. A new player's first cycle runs on its own
// guest counts and funding and is left out of both.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage600/Plot600.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kTrainStage = 600;
// A sanitizer build is many times slower: it plays smaller samples, held to their own wider interval.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedSpins = 600;
constexpr int kSimSpins = 6000;
#else
constexpr int kPlayedSpins = 8000;
constexpr int kSimSpins = 100000;
#endif
constexpr double kTrainSigmas = 4.0;

using TrainTally = testing::Tally;

struct TrainFigures {
    TrainTally trains; // trains paid per paid spin
    TrainTally bigs;   // big bonuses settled per paid spin
    TrainTally runs;   // free-spin runs won per paid spin
    TrainTally pay;    // per train, its cars' money in coins per player level
    TrainTally runPay; // per free-spin run, its multiplied total in coins per player level
    TrainTally multi;  // per free-spin run that won, its total over what its spins won
};

double Level() { return static_cast<double>(Lib::GlobalData::Instance()->usr.uInfo.lev); }

int Count(const std::vector<int>& acts, std::size_t from, int act) {
    return static_cast<int>(std::count(acts.begin() + static_cast<std::ptrdiff_t>(from), acts.end(), act));
}

// What one spin added to the figures; `runTotal` is the total of a run it settled (-1: none told).
void AddSpin(TrainFigures& out, bool paid, bool runWon, const std::vector<int>& acts, std::size_t from,
             std::int64_t runTotal) {
    const int trains = Count(acts, from, Lib::kActBonusCoin);
    const int bigs = Count(acts, from, Lib::kActBigBonusEnd);
    const auto* train = engine::Engine::Get().FindObjectOfType<StageScene_v2::Play::Plot600>();
    if (paid) {
        out.trains.Add(trains);
        out.bigs.Add(bigs);
        out.runs.Add(runWon ? 1 : 0);
    }
    // One train a spin at most: its cars' money is what the plot planned and paid.
    if (trains == 1 && train) out.pay.Add(static_cast<double>(train->resultMoney) / Level());
    if (Count(acts, from, Lib::kActFreeSpinTotal) != 1 || runTotal < 0) return;
    out.runPay.Add(static_cast<double>(runTotal) / Level());
    // The train's multiplier of the run: the plot keeps what the spins won before it.
    if (train && train->fsoldmoney > 0)
        out.multi.Add(static_cast<double>(runTotal) / static_cast<double>(train->fsoldmoney));
}

TrainFigures PlayedTrainFigures(const std::filesystem::path& home) {
    TrainFigures out;
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(kTrainStage, home, 3);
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
        const bool paid = r->kind == StageScene_v2::SpinReport::Kind::Normal;
        AddSpin(out, paid, paid && r->fsWon > 0, r->acts, 0, r->fsEnd ? r->fsEnd->total : -1);
    }
    return out;
}

TrainFigures SimulatedTrainFigures(const std::filesystem::path& home) {
    TrainFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    o.stage = kTrainStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    for (int k = 0; k < kSimSpins; ++k) {
        const bool first = sim.Hub()->nStep >= 0;
        const std::size_t before = sim.Acts().size();
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        if (first) continue;
        // The run's settlement names its total, the train's multiplier applied.
        AddSpin(out, r->kind == SimSpin::Kind::Normal, r->fsStarted > 0, sim.Acts(), before,
                static_cast<std::int64_t>(Lib::GlobalData::Instance()->changeCoin));
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

TEST(SimAgree, GuestTrainsBigBonusesAndRunsComeAndPayAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simtrainagree"};
    const TrainFigures played = PlayedTrainFigures(scratch.path / "play");
    const TrainFigures simulated = SimulatedTrainFigures(scratch.path / "sim");
#ifdef TARVO_SIM_SANITIZED
    // So short a run sees a few trains: it is played for its faults, and compared only when it saw enough.
    if (played.pay.n < 10 || simulated.pay.n < 100 || played.multi.n < 5 || simulated.multi.n < 20)
        GTEST_SKIP() << "too few trains or runs in a sanitizer-length run";
#endif
    ASSERT_GE(played.pay.n, 10);
    ASSERT_GE(simulated.pay.n, 100);
    ASSERT_GE(played.multi.n, 5);
    ASSERT_GE(simulated.multi.n, 20);
    testing::ExpectAgrees("trains per paid spin", played.trains, simulated.trains, kTrainSigmas);
    testing::ExpectAgrees("big bonuses per paid spin", played.bigs, simulated.bigs, kTrainSigmas);
    testing::ExpectAgrees("free-spin runs per paid spin", played.runs, simulated.runs, kTrainSigmas);
    testing::ExpectAgrees("pay per train, in coins per level", played.pay, simulated.pay, kTrainSigmas);
    testing::ExpectAgrees("pay per free-spin run, in coins per level", played.runPay, simulated.runPay, kTrainSigmas);
    testing::ExpectAgrees("multiplier of a free-spin run", played.multi, simulated.multi, kTrainSigmas);
    EXPECT_GT(played.multi.Mean(), 1.05);
    // Each sample saw every part: a big bonus after the fourth train, and runs.
    EXPECT_GT(played.bigs.Mean(), 0);
    EXPECT_GT(played.runs.Mean(), 0);
    EXPECT_GT(simulated.bigs.Mean(), 0);
    EXPECT_GT(simulated.runs.Mean(), 0);
}

} // namespace
} // namespace Tarvo::Sim
