// The simulator agrees with played sessions on stage 1800: a couple of hundred of its games (the targets'
// archery, shot by taps, and the fourth tree's chest game) played through a session, and many more played
// by the simulator on the engine's own queue, its player's taps as a player's, pay the same per game and
// come as often per paid spin, within the played sample's interval. A new player's first cycle runs on its
// own funding and is left out of both.
#include <gtest/gtest.h>

#include "SimPlotGames.h"
#include "SimTally.h"
#include "engine/base/Log.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kNobleStage = 1800;
// A sanitizer build is many times slower: it gathers smaller samples, held to their own wider interval.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedGames = 12;
constexpr int kSimGames = 100;
#else
constexpr int kPlayedGames = 200;
constexpr int kSimGames = 2000;
#endif
constexpr double kNobleSigmas = 4.0;

TEST(SimAgreeNobleGlade, ArcheryAndChestGamesPayAndComeAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simnobleagree"};
    const auto played = testing::PlayedPlotGames(kNobleStage, kPlayedGames, scratch.path / "play");
    const auto simulated = testing::SimulatedPlotGames(kNobleStage, kSimGames, scratch.path / "sim");
    ASSERT_GE(played.pay.n, kPlayedGames);
    ASSERT_GE(simulated.pay.n, kSimGames);
    testing::ExpectAgrees("pay per game, in coin bases", played.pay, simulated.pay, kNobleSigmas);
    testing::ExpectAgrees("games per paid spin", played.games, simulated.games, kNobleSigmas);
    EXPECT_GT(played.pay.StdError(), 0);
}

} // namespace
} // namespace Tarvo::Sim
