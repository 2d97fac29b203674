// The simulator agrees with played sessions on the ballpark stage: per paid spin, as many ball games won
// (their bonus's money asked for), lost and drawn (their consolations), and as many of the pick games
// settled, whether the game ends at once on an out or a run later in the scenes.
#include <gtest/gtest.h>

#include "SimAgree200Common.h"
#include "SimTally.h"
#include "core/events/ActId.h"
#include "engine/base/Log.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

#ifdef TARVO_SIM_SANITIZED
constexpr int kBallparkPlayedSpins = 600;
constexpr int kBallparkSimSpins = 10000; // the games after a new player's first cycle
constexpr int kBallparkCountedSpins = 1; // a new player's first games take most of such a sample
#else
constexpr int kBallparkPlayedSpins = 2500;
constexpr int kBallparkSimSpins = 60000;
constexpr int kBallparkCountedSpins = 1000;
#endif

TEST(SimAgree, BallGamesEndAndPayAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simagree200"};
    const testing::KindNames names = {{"won", {Lib::kActPlotDraw, -1}},
                                      {"won at the top", {Lib::kActBigBonusSelect, -1}},
                                      {"lost", {Lib::kActPlotCoin, 201}},
                                      {"drawn", {Lib::kActPlotCoin, 202}},
                                      {"pick games settled", {Lib::kActBonusCoin, -1}}};
    const auto played = testing::PlayedActFigures(200, scratch.path / "play", 5, kBallparkPlayedSpins, names);
    const auto simulated = testing::SimulatedActFigures(200, scratch.path / "sim", 5, kBallparkSimSpins, names);
#ifdef TARVO_SIM_SANITIZED
    // So short a played sample can lie wholly in a new player's first games, which are left out: there
    // both runs are checked to play without a fault, and compared only when some spins counted.
    if (played.perSpin.empty() || simulated.perSpin.empty())
        GTEST_SKIP() << "every played or simulated spin fell in the first games";
#endif
    ASSERT_FALSE(simulated.perSpin.empty()) << "every simulated spin fell in the first games";
    ASSERT_GE(played.perSpin.at("lost").n, kBallparkCountedSpins);
    // A played sample this size sees games end, and the simulator sees every ending.
    EXPECT_GT(simulated.perSpin.at("won").Mean(), 0);
    EXPECT_GT(simulated.perSpin.at("lost").Mean() + simulated.perSpin.at("drawn").Mean(), 0);
    testing::ExpectActsAgree(played, simulated, 4.0);
}

} // namespace
} // namespace Tarvo::Sim
