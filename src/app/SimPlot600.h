#pragma once
// The simulator's part of the guest-train plot (stage 600): between spins the guests walk into the train
// for the time a played spin leaves them, and what is still walking at the next stop walks on after it,
// as in play. A full train's ride, its cars' money and the big bonus after the fourth train play on
// frames as the plot's bonus. A free-spin run starts with the train's multiplier, as the run's look
// tells the plot in play, and its total is paid once, multiplied, at its end.

#include <memory>

#include "app/SimPlot.h"

namespace engine {
class Engine;
}

namespace Tarvo::Sim {

// The train's part when the scene's plot has the guest train, else none.
[[nodiscard]] std::unique_ptr<SimPlotStage> MakeSimPlot600(engine::Engine& engine);

} // namespace Tarvo::Sim
