// The simulator agrees with played sessions on stage 1800: a couple of hundred of its games (the targets'
// archery, shot by taps, and the fourth tree's chest game) played through a session, and many more played
// by the simulator on the same frames, pay the same per game and come as often per paid spin, within the
// played sample's interval. A new player's first cycle runs on its own funding and is left out of both.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_NOBLE_AGREE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TARVO_NOBLE_AGREE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVO_NOBLE_AGREE_SANITIZED 1
#endif
#endif

constexpr int kNobleStage = 1800;
// A sanitizer build is many times slower: it gathers smaller samples, held to their own wider interval.
#ifdef TARVO_NOBLE_AGREE_SANITIZED
constexpr int kPlayedGames = 12;
constexpr int kSimGames = 100;
#else
constexpr int kPlayedGames = 200;
constexpr int kSimGames = 2000;
#endif
constexpr double kNobleSigmas = 4.0;

using NobleTally = testing::Tally;

struct NobleFigures {
    NobleTally pay;   // per game, in the level's coin base (the average bet times the player's level)
    NobleTally games; // per paid spin after the first cycle
};

// What a game's money is counted in: it scales with the average bet and the player's level.
double NobleBase(const StageScene_v2::StageSceneData& sd) {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return static_cast<double>(sd.AvgTotalBet()) * gd->usr.uInfo.lev;
}

bool NobleFirstCycle(const StageScene_v2::StageSceneData& sd) { return sd.nStep >= 0; }

NobleFigures PlayedNobleFigures(const std::filesystem::path& home) {
    NobleFigures out;
    StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = home.string();
    o.seed = 3;
    o.stage = kNobleStage;
    o.clockUtcMs = engine::Clock::ToUnixMs(engine::DateTime{.year = 2026, .month = 12, .day = 27, .hour = 12});
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    StageScene_v2::StageSceneData* hub = session.Hub();
    for (int k = 0; k < 100 * kPlayedGames && out.pay.n < kPlayedGames; ++k) {
        const bool first = NobleFirstCycle(*hub);
        const double base = NobleBase(*hub);
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        if (first) continue;
        if (r->kind == StageScene_v2::SpinReport::Kind::Normal) out.games.Add(r->bonus ? 1 : 0);
        if (r->bonus) out.pay.Add(static_cast<double>(r->bonus->total) / base);
    }
    return out;
}

NobleFigures SimulatedNobleFigures(const std::filesystem::path& home) {
    NobleFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 3;
    o.stage = kNobleStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    for (int k = 0; k < 100 * kSimGames && out.pay.n < kSimGames; ++k) {
        const bool first = NobleFirstCycle(*sim.Hub());
        const double base = NobleBase(*sim.Hub());
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        if (first) continue;
        if (r->kind == SimSpin::Kind::Normal) out.games.Add(r->bonus ? 1 : 0);
        if (r->bonus) out.pay.Add(static_cast<double>(r->bonusWin) / base);
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

void ExpectNobleAgrees(const char* what, const NobleTally& played, const NobleTally& simulated) {
    const double error = std::hypot(played.StdError(), simulated.StdError());
    EXPECT_LE(std::abs(played.Mean() - simulated.Mean()), kNobleSigmas * error + 1e-9)
        << what << ": played " << played.Mean() << " (" << played.n << ") against simulated " << simulated.Mean()
        << " (" << simulated.n << "), standard error " << error;
}

TEST(SimAgreeNobleGlade, ArcheryAndChestGamesPayAndComeAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simnobleagree"};
    const NobleFigures played = PlayedNobleFigures(scratch.path / "play");
    const NobleFigures simulated = SimulatedNobleFigures(scratch.path / "sim");
    ASSERT_GE(played.pay.n, kPlayedGames);
    ASSERT_GE(simulated.pay.n, kSimGames);
    ExpectNobleAgrees("pay per game, in coin bases", played.pay, simulated.pay);
    ExpectNobleAgrees("games per paid spin", played.games, simulated.games);
    EXPECT_GT(played.pay.StdError(), 0);
}

} // namespace
} // namespace Tarvo::Sim
