#pragma once
// The simulator's part of the ballpark plot (stage 200): between spins the ball game's scenes run until
// the next batter is ready, as a player who spins again at once gives them a spin's time to. A play that
// lands while no batter is ready is lost, in play and here alike. A new player's first cycle over, the
// simulated player enters the ballpark again, so that the in-app server pays its later pots.

#include <memory>

#include "app/SimPlot.h"

namespace engine {
class Engine;
}

namespace Tarvo::Sim {

// The ballpark's part when the scene's plot has the ball game, else none.
[[nodiscard]] std::unique_ptr<SimPlotStage> MakeSimPlot200(engine::Engine& engine);

} // namespace Tarvo::Sim
