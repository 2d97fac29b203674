#pragma once
// Stage 1800's plot in the simulator. Its nobles walk, stay and leave on the engine's frames, so each
// spin runs the frames a presented spin takes (the stage counts as spinning meanwhile, so a completion
// that brings the chest game leaves it to the next cycle's end, as one during a spin does). Its archery
// game plays with its own code: the target bonus switches it on, the reel group's highlight end is
// raised as the reels would raise it, each arrow is shot after a wait of the player's own (drawn from the
// simulator's seed, up to one round trip of the board) and the result is closed, which pays it.

#include <cstdint>
#include <random>

#include "engine/base/Result.h"

namespace engine {
class Engine;
}
namespace Tarvo::StageScene_v2::Play {
class Plot1800;
}

namespace Tarvo::Sim {

class SimPlot1800 {
public:
    // The frames of a presented spin after its reels stopped and its queue ran.
    static constexpr int kSpinFrames = 127;

    SimPlot1800(engine::Engine& engine, std::int32_t seed);
    // The stage's plot script, when the scene holds one.
    [[nodiscard]] static StageScene_v2::Play::Plot1800* Find(engine::Engine& engine);

    // The frames after a spin: the nobles walk, the quiver fills and a completion pays into the meter.
    engine::Result<void> AfterSpin();
    // The target bonus: the archery from its start to its payout's end; what it paid.
    engine::Result<std::int64_t> PlayArchery();

private:
    engine::Engine& engine_;
    StageScene_v2::Play::Plot1800* plot_ = nullptr;
    std::mt19937 rng_;
};

} // namespace Tarvo::Sim
