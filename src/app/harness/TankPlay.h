#pragma once
// A player at stage 1500's fish tank, for sessions: taps go through the screen, as a finger's would, onto
// the tank's tap areas. Now and then (seeded) the player taps a good food to send the fish there first,
// or the swimming fish to hurry it; a dead fish is tapped as soon as it starts to float up, which pays
// what the tank saved.

#include <cstdint>

#include "engine/base/Random.h"

namespace engine {
class Engine;
}

namespace Tarvo::StageScene_v2 {

// What the tank pays as it settles a dead fish (its saved and bonus coins, asked while it sends act
// 11500); 0 on a stage without the tank.
[[nodiscard]] std::int64_t TankPayout(engine::Engine& engine);

class TankPlayer {
public:
    explicit TankPlayer(std::int32_t seed) : rnd_(seed) {}

    // One look at the tank, called once a frame; true when it tapped something this frame. Nothing
    // happens on a stage without the tank.
    bool Look(engine::Engine& engine);

    [[nodiscard]] int foodTaps() const { return foodTaps_; }
    [[nodiscard]] int fishTaps() const { return fishTaps_; }
    [[nodiscard]] int deadFishTaps() const { return deadFishTaps_; }

    // Frames between two looks at the tank (half a second at the engine's step).
    static constexpr int kLookEvery = 30;

private:
    engine::SysRandom rnd_;
    int frame_ = 0;
    int foodTaps_ = 0, fishTaps_ = 0, deadFishTaps_ = 0;
};

} // namespace Tarvo::StageScene_v2
