#pragma once
// The presenter of a plot stage played without a screen, beside the headless presenter of the stage's
// cycle (SimHeadlessV2.h). It does what the left-out reels and the player do for the plot: after the
// reels stop, the reel group's collect cells (none with a reel behind it) and the plot's action as the
// reel group raises it; a pick game the plot starts is tapped as a player taps it, one object after the
// other, and its result closed by its close button. The plot, its movers, its scenes and its games run
// their own routines on the engine's frames.
//
// One per simulated stage, on the object of the headless presenter; main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/SimPlot.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Bonus {
class BonusGame;
}

namespace Tarvo::Sim {

class HeadlessPlotPresenter : public engine::Component {
public:
    // What the plot did since the last `TakeSpin`: a row completed into its bonus or into an escape, a
    // pick game came up, and whether one of them played its big-bonus level.
    struct Spin {
        bool caught = false;
        bool escaped = false;
        bool played = false;
        bool bigBonus = false;
        int catches = 0; // rows completed into a bonus, one after the other
        int games = 0;   // pick games come up, one after the other
    };

    // The scene's plot; null until one is found.
    [[nodiscard]] StageScene_v2::Play::Plot_Common* Plot() const { return plot_.get(); }
    // A pick game of the plot is up (shown, or its result still open).
    [[nodiscard]] bool GameUp() const;
    // A game is on: a pick game up, or the plot's own bonus that counts as one.
    [[nodiscard]] bool InGame() const;
    // What the plot did since the last call, and a fresh record from here.
    [[nodiscard]] Spin TakeSpin();
    // The collect cells and the plot's action of the stopped reels (the reel group's last steps).
    void ReelsStopped();
    // The reels stopped and the plot heard its action since the last `TakeSpin`, and the frames since.
    [[nodiscard]] bool Acted() const { return acted_; }
    [[nodiscard]] int FramesSinceAction() const { return sinceAction_; }

    // A pick game of the plot's script beside its rows' (a big bonus after its last level): tapped as
    // theirs are.
    engine::Ref<StageScene_v2::Bonus::BonusGame> ownGame;
    // What the run's left-out look calls on the plot as free spins begin; none when empty.
    std::function<void()> runStarts;
    // The plot's own bonus that no pick game shows (a train's ride) is a game too: from the stage's bonus
    // mark to its end.
    bool plotBonusIsGame = false;
    // The player's taps on a game of the plot's own that no pick game's taps play (an archery's shots),
    // once a frame; none when empty.
    std::function<void()> playerTaps;
    // The run's seed: the player's own waits draw from it.
    std::int32_t seed = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The pick games the plot may start: its rows'. The list is the presenter's own until the next call.
    [[nodiscard]] const std::vector<StageScene_v2::Bonus::BonusGame*>& Games() const;
    // The plot's own bonus (a ride) runs, where it counts as a game.
    [[nodiscard]] bool PlotBonusRuns() const;
    // Keeps what the plot did this frame; whether a pick game is up.
    bool Watch();
    void RunStarts();

    engine::Ref<StageScene_v2::Play::Plot_Common> plot_;
    Spin spin_;
    bool wasBonus_ = false, wasRestart_ = false, wasPick_ = false;
    bool acted_ = false;
    int sinceAction_ = 0;
    PickTaps taps_;
    mutable std::vector<StageScene_v2::Bonus::BonusGame*> games_;
};

} // namespace Tarvo::Sim
