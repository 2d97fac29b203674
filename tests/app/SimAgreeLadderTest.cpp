// The simulator agrees with played sessions on the ladder draw: per paid spin the rungs built, the coins
// the pots take in, the safes counted and the safe games, and per safe game what it paid, within the
// played sample's interval. A new player's first cycle runs on its own pots and safes and is left out of
// both. The runs' total that a safe game shares out builds up from nothing over a session, so the
// simulator plays many sessions as long as the played one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1200/Plot1200.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kLadderStage = 1200;
// A sanitizer build is many times slower: it plays smaller samples and compares only what they saw.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedSpins = 800;
constexpr int kSimSessions = 8;
#else
constexpr int kPlayedSpins = 5000;
constexpr int kSimSessions = 14;
#endif
constexpr double kLadderSigmas = 4.0;

using LadderTally = testing::Tally;
using StageScene_v2::Play::Plot1200;

struct LadderFigures {
    LadderTally rungs; // rungs built per paid spin
    LadderTally coins; // coins the pots took in per paid spin
    LadderTally safes; // safes counted per paid spin
    LadderTally games; // safe games per paid spin
    LadderTally pay;   // what each safe game paid
};

// What the ladder holds after a spin.
struct LadderState {
    std::size_t rungs = 0;
    std::int64_t pots = 0;
    int safes = 0;
    int maxSafes = 0;
};

LadderState Read(const Plot1200& ladder) {
    LadderState s;
    s.rungs = ladder.currentLeftSteps.size() + ladder.currentRightSteps.size();
    if (const auto* plot = ladder.commonPlot.get())
        for (std::size_t i = 0; i < plot->plotData.size() && i < 3; ++i) s.pots += plot->plotData[i].currentCoin;
    s.safes = ladder.safeCnt;
    s.maxSafes = ladder.maxSafeCnt;
    return s;
}

// One spin's part of the figures, from the ladder before and after it.
void Count(LadderFigures& f, const LadderState& before, const LadderState& after, bool game, double paid) {
    f.rungs.Add(after.rungs > before.rungs ? 1 : 0);
    // A run empties the pots: what they hold then came in since.
    f.coins.Add(static_cast<double>(after.pots >= before.pots ? after.pots - before.pots : after.pots));
    // The last safe of a cycle opens the game, whose reset starts the count again from nothing.
    const int safes = after.safes >= before.safes ? after.safes - before.safes
                                                  : std::max(0, after.maxSafes - before.safes) + after.safes;
    f.safes.Add(static_cast<double>(safes));
    f.games.Add(game ? 1 : 0);
    if (game) f.pay.Add(paid);
}

LadderFigures PlayedLadderFigures(const std::filesystem::path& home) {
    LadderFigures out;
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(kLadderStage, home, 5);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    const StageScene_v2::StageSceneData* hub = session.Hub();
    const Plot1200* ladder = session.Engine().FindObjectOfType<Plot1200>();
    EXPECT_NE(ladder, nullptr);
    if (!ladder) return out;
    for (int k = 0; k < kPlayedSpins; ++k) {
        const bool first = hub->nStep >= 0;
        const LadderState before = Read(*ladder);
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        if (first || hub->nStep >= 0) continue;
        const bool game = r->bonus.has_value();
        Count(out, before, Read(*ladder), game, game ? static_cast<double>(r->bonus->total) : 0);
    }
    return out;
}

LadderFigures SimulatedLadderFigures(const std::filesystem::path& home) {
    LadderFigures out;
    PrepareSim(home.string());
    for (int session = 0; session < kSimSessions; ++session) {
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.seed = 5 + session;
        o.stage = kLadderStage;
        SimDriver sim(o);
        auto entered = sim.Enter();
        EXPECT_TRUE(entered) << entered.error();
        if (!entered) return out;
        const Plot1200* ladder = engine::Engine::Get().FindObjectOfType<Plot1200>();
        EXPECT_NE(ladder, nullptr);
        if (!ladder) return out;
        for (int k = 0; k < kPlayedSpins; ++k) {
            const bool first = sim.Hub()->nStep >= 0;
            const LadderState before = Read(*ladder);
            auto r = sim.Spin();
            EXPECT_TRUE(r) << r.error();
            if (!r) break;
            if (first || sim.Hub()->nStep >= 0) continue;
            Count(out, before, Read(*ladder), r->bonus, static_cast<double>(r->bonusWin));
        }
    }
    return out;
}

TEST(SimAgree, LadderRungsPotsSafesAndSafeGamesComeAndPayAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simladderagree"};
    const LadderFigures played = PlayedLadderFigures(scratch.path / "play");
    const LadderFigures simulated = SimulatedLadderFigures(scratch.path / "sim");
#ifdef TARVO_SIM_SANITIZED
    // So short a run sees a game or none: it is played for its faults, and compared only when it saw some.
    if (played.pay.n < 3 || simulated.pay.n < 10) GTEST_SKIP() << "too few safe games in a sanitizer-length run";
#endif
    ASSERT_GE(played.pay.n, 3);
    ASSERT_GE(simulated.pay.n, 30);
    testing::ExpectAgrees("rungs per paid spin", played.rungs, simulated.rungs, kLadderSigmas);
    testing::ExpectAgrees("pot coins per paid spin", played.coins, simulated.coins, kLadderSigmas);
    testing::ExpectAgrees("safes per paid spin", played.safes, simulated.safes, kLadderSigmas);
    testing::ExpectAgrees("safe games per paid spin", played.games, simulated.games, kLadderSigmas);
    testing::ExpectAgrees("pay per safe game", played.pay, simulated.pay, kLadderSigmas);
    EXPECT_GT(played.coins.StdError(), 0);
}

} // namespace
} // namespace Tarvo::Sim
