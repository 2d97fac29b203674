#pragma once
// The simulator's part of the rocks plot (stage 800): Ali and Kasim walk at once as the reels stop, and
// their games (Ali's jars with the in-app server's count, his gauge and the big bonus it opens, Kasim's
// sacks and the lamps whose fifth pays his gold) are played by the stage's own code. Between spins the
// rocks slide and roll back for the time a played spin leaves them; a slide not over by the next stop
// goes on after it, as it does in play. The gold coin's values only show on the reels: nothing pays
// them, so the simulator leaves the coin list alone.

#include <memory>

#include "app/SimPlot.h"

namespace engine {
class Engine;
}

namespace Tarvo::Sim {

// The rocks' part when the scene's plot has the two rocks, else none.
[[nodiscard]] std::unique_ptr<SimPlotStage> MakeSimPlot800(engine::Engine& engine);

} // namespace Tarvo::Sim
