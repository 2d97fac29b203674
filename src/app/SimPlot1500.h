#pragma once
// The simulator's part of stage 1500's fish tank. After each spin's queue the tank settles with its own
// code before the next spin: the fish eats every food in the tank at once, in the order they came, and
// the frames run until its gauges, its growth, the max fish's coins, its death, the tap on the dead
// fish, the payout and the new fish's start have played; the gold turtle's swim and drops play the same
// way. A dead fish in free spins is left until the run is over, as its payout waits for that.

#include <cstdint>
#include <memory>

#include "engine/base/Result.h"
#include "engine/object/Ref.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace engine {
class Engine;
}
namespace Tarvo::Sim {

class SimPlot1500 {
public:
    // What the tank did in one spin.
    struct Settled {
        std::int64_t paid = 0;   // what its payout credited
        bool paidOut = false;    // a dead fish was paid out
        bool maxFish = false;    // the fish was a max fish at the spin's end
        bool turtle = false;     // the gold turtle crossed the tank
        std::int64_t frames = 0; // the frames the tank took
    };

    // The stage's tank, when the stage has one whose tuning switched it on.
    [[nodiscard]] static std::unique_ptr<SimPlot1500> Find(engine::Engine& engine);
    SimPlot1500(engine::Engine& engine, StageScene_v2::Play::Plot1500& tank) : engine_(engine), tank_(&tank) {}

    // The spin's queue has run: the tank settles before the next spin.
    engine::Result<Settled> Settle();

    // Frames the tank may take in one spin before the simulator gives up on it (ten virtual minutes).
    static constexpr int kMaxFrames = 36000;

private:
    [[nodiscard]] bool Calm() const;
    void EndShows();

    engine::Engine& engine_;
    engine::Ref<StageScene_v2::Play::Plot1500> tank_; // the scene's tank; empty once it went
};

} // namespace Tarvo::Sim
