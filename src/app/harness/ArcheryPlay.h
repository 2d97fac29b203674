#pragma once
// The player's side of stage 1800's archery game: once the shoot button takes a tap the player waits a
// moment of their own (drawn from the session's seed, up to one round trip of the board) and taps it;
// once the result shows they read it and close it.

#include <cstdint>
#include <random>
#include <string>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Tarvo::StageScene_v2 {

struct BonusPlay;
namespace Play {
class Plot1800;
}

class ArcheryTaps {
public:
    explicit ArcheryTaps(std::int32_t seed);

    // The archery plot whose game `root` is; none for any other game.
    [[nodiscard]] static Play::Plot1800* PlotOf(engine::Engine& engine, const engine::GameObject* root);

    // One frame of play: a tap when one is due, each arrow's score into the level's reveals ("0" for a
    // miss), the total once the result shows. `fresh`: a new game (or a restored one) is up. True once
    // the result was closed.
    bool Step(engine::Engine& engine, Play::Plot1800& plot, BonusPlay& out, bool fresh);

private:
    std::mt19937 rng_;
    int wait_ = -1;      // frames before the next tap; -1 while none is drawn
    int tappedAt_ = -1;  // the arrow the last tap shot
    int upSinceTap_ = 0; // frames the button stayed up since that tap
    int shots_ = 0;      // arrows noted
    int total_ = 0;      // the game's total as last noted
};

} // namespace Tarvo::StageScene_v2
