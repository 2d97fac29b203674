// The simulator agrees with played sessions on the plot sample: a few hundred of stage 100's pick games
// tapped through by a session, and many more played headless by the simulator, pay the same per game and
// come as often per paid spin, within the played sample's interval. A new player's first cycle runs on
// its own funding and is left out of both.
#include <gtest/gtest.h>

#include "SimPlotGames.h"
#include "SimTally.h"
#include "engine/base/Log.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kPlotStage = 100;
// A sanitizer build is many times slower: it gathers smaller samples, held to their own wider interval.
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedGames = 15;
constexpr int kSimGames = 150;
#else
constexpr int kPlayedGames = 250;
constexpr int kSimGames = 4000;
#endif
constexpr double kPlotSigmas = 4.0;

// The plot's movers walk and its games are tapped on the stage's own routines.
TEST(SimAgree, PlotGamesPayAndComeAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simplotagree"};
    const auto played = testing::PlayedPlotGames(kPlotStage, kPlayedGames, scratch.path / "play");
    ASSERT_GE(played.pay.n, kPlayedGames);
    EXPECT_GT(played.pay.StdError(), 0);
    const auto simulated = testing::SimulatedPlotGames(kPlotStage, kSimGames, scratch.path / "sim");
    ASSERT_GE(simulated.pay.n, kSimGames);
    testing::ExpectAgrees("pay per game, in coin bases", played.pay, simulated.pay, kPlotSigmas);
    testing::ExpectAgrees("games per paid spin", played.games, simulated.games, kPlotSigmas);
}

} // namespace
} // namespace Tarvo::Sim
