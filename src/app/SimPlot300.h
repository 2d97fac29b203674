#pragma once
// The simulator's part of the burger-shop plot (stage 300): between spins the shop's scenes (a layer
// falling, a finished burger, its reward, a guest leaving) run for the time a played spin leaves them;
// what is not done by the next stop goes on after it, as it does in play. A new player's first cycle over,
// the simulated player enters the shop again, so that the in-app server pays its later pots.

#include <memory>

#include "app/SimPlot.h"

namespace engine {
class Engine;
}

namespace Tarvo::Sim {

// The shop's part when the scene's plot has the burger shop, else none.
[[nodiscard]] std::unique_ptr<SimPlotStage> MakeSimPlot300(engine::Engine& engine);

} // namespace Tarvo::Sim
