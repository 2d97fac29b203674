#pragma once
// The simulator's part of the bingo card: a spin's card action, the lines it draws and what they pay,
// a finished card's panel and the next card's deal run on the engine's frames until the card rests, with
// the coins of the coin lines counted as the device credits them (act 16007). The fifth letter leaves its
// bonus pending for the cycle's end, as the played stage does.

#include <cstdint>

#include "core/events/EventBag.h"
#include "engine/base/Result.h"

namespace engine {
class Engine;
}

namespace Tarvo::StageScene_v2::Play {
class Plot700;
}

namespace Tarvo::Sim {

class SimPlot700 {
public:
    SimPlot700(engine::Engine& engine, StageScene_v2::Play::Plot700& card);
    ~SimPlot700();
    SimPlot700(const SimPlot700&) = delete;
    SimPlot700& operator=(const SimPlot700&) = delete;

    // Runs the frames of the card action the reels' action pass started, until the card rests; `paid` grows
    // by the coins its coin lines credited meanwhile and `frames` by the frames it took.
    engine::Result<void> Settle(std::int64_t& paid, std::int64_t& frames);

    // Whether the card rests: no card action draws, no line result is still to be credited, and the card
    // is live, or finished with its bonus pending and its letters cleared.
    [[nodiscard]] bool Resting() const;

    // Frames a card may take before the simulator gives up on it (ten virtual minutes).
    static constexpr int kMaxFrames = 36000;

private:
    engine::Engine& engine_;
    StageScene_v2::Play::Plot700& card_;
    std::int64_t paid_ = 0;
    double lastLine_ = -1; // when the last line was drawn: its result credits a while later
    Lib::EventBag::ListenerId sent_{}, drawn_{};
};

} // namespace Tarvo::Sim
