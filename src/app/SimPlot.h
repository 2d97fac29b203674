#pragma once
// What the simulator needs of a plot stage besides the stage's own code: the objects its plot keeps from
// the scene and a player's taps on its pick games.

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Input;
}

namespace Tarvo::StageScene_v2::Bonus {
class BonusGame;
}

namespace Tarvo::Sim {

// The top-level objects of a scene's object list that a plot needs: those holding a plot component (on
// themselves or below them), every top-level object their fields refer to, and the pools their scripts
// spawn from by name (the registered components' defaults where the description leaves a name out).
[[nodiscard]] std::set<std::string> PlotObjects(const nlohmann::json& objects);

// The reset after a new player's last first-cycle game ends that cycle in the stage's record, but the
// in-app server's copy takes it only when the player enters the stage again: until then it pays the first
// cycle's pots. A stage part whose long run is the player's later sessions calls this after each bonus,
// and the simulated player comes back as soon as the cycle is over.
void ComeBackAfterFirstCycle();

// A player's taps on a plot's pick games, one a frame: an open result is closed by its Close button;
// otherwise the first object not yet picked of the level in play, while the game takes picks. A popup
// that comes up after a pick is the game's result, and the game is over for the player.
class PickTaps {
public:
    // The next game is a new one for the player.
    void Reset() { tapped_ = resultSeen_ = false; }
    // A popup is up: after a pick, it is the game's result.
    void PopupUp() {
        if (tapped_) resultSeen_ = true;
    }
    // The player's tap, if there is one to make; `bigBonus` is set once the level in play is the game's
    // big-bonus level.
    void Tap(const std::vector<StageScene_v2::Bonus::BonusGame*>& games, engine::Input& input, bool& bigBonus);

private:
    bool tapped_ = false;     // a pick of the game up was tapped
    bool resultSeen_ = false; // and its result came up since
};

// The frames from one spin's stop to the next when a player spins as soon as the bar takes a tap (the
// sample machine's reels at 60 frames a second).
inline constexpr int kPlayerSpinFrames = 127;

} // namespace Tarvo::Sim
