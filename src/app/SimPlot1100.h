#pragma once
// The simulator's part of the pet-care plot (stage 1100): between spins the pet's scenes run for as long
// as a played spin leaves them, so a want shows, a level grows and a grown pet walks into the collection
// in the time a player who spins again at once gives them. The plot's pass comes after the spin's pay and
// the draw of the next result, as the reels hand it over: the symbol the generator places for the plot
// is the one the pet wanted before this spin was seen.

#include <memory>

#include "app/SimPlot.h"

namespace engine {
class Engine;
}

namespace Tarvo::Sim {

// The pet stage's part when the scene's plot cares for pets, else none.
[[nodiscard]] std::unique_ptr<SimPlotStage> MakeSimPlot1100(engine::Engine& engine);

} // namespace Tarvo::Sim
