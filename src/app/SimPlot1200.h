#pragma once
// The simulator's part of the ladder draw (stage 1200): between spins the ladder's scenes run as a
// played spin leaves them, and while the rogue runs down the ladder the stage holds the next spin
// (the stage is paused), so the run, its pot and its safe play out before the player can spin again.

#include <memory>

#include "app/SimPlot.h"

namespace engine {
class Engine;
}

namespace Tarvo::Sim {

// The ladder's part when the scene's plot is the ladder draw, else none.
[[nodiscard]] std::unique_ptr<SimPlotStage> MakeSimPlot1200(engine::Engine& engine);

} // namespace Tarvo::Sim
