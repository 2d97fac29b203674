#pragma once
// The simulator's part of a plot stage: the plot and the games its rows start play with their own code,
// in the presented stage's order. After the reels stop, the plot's collect cells are filled from the window
// and it hears its action as the reel group raises it; its movers reach their targets at once and their
// completion is tested as they arrive. The scenes between spins (an escape, a catch and its pick game, the
// reset and the level start) run on the engine's frames until the plot is settled, the pick game tapped
// as a player taps it and its settlement counted in where the count-up would credit it.
//
// Between spins a stage's own part (SimPlotStage) says whether its scenes still have something to do: they
// run on frames for as long as a played spin leaves them, and the rest of the frames' waits are dropped.
//
// A later plot stage needs nothing here beyond its scene (a plot component with its rows, the stage's
// script, and the pick games its rows name, kept with the objects they refer to) as long as its rows walk
// and its games are row games with a result that closes by its "Close" child. Gauges, saved coins and a
// stage's own pick game (`customBonusGame`) still need settling here: their routines stop after each spin
// (stage 1800's strip and archery run on frames in SimPlot1800.h).

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "engine/base/Random.h"
#include "engine/base/Result.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {
class AssetBundle;
class Component;
class Engine;
class Input;
} // namespace engine

namespace Tarvo::StageScene_v2 {
class StageSceneData;
namespace Bonus {
class BonusGame;
}
namespace Play {
class Engine_Std;
class Plot_Common;
} // namespace Play
} // namespace Tarvo::StageScene_v2

namespace Tarvo::Sim {

class SimPlot700;
class SimPlot1800;

// The top-level objects of a scene's object list that a plot needs: those holding a plot component (on
// themselves or below them), every top-level object their fields refer to, and the pools their scripts
// spawn from by name (the registered components' defaults where the description leaves a name out).
[[nodiscard]] std::set<std::string> PlotObjects(const nlohmann::json& objects);

// The sprite sheets of a stage bundle into the atlas: a plot's movers are as wide as their pictures.
[[nodiscard]] engine::Result<void> LoadBundleSprites(const engine::AssetBundle& bundle, const std::string& name);

// The reset after a new player's last first-cycle game ends that cycle in the stage's record, but the
// in-app server's copy takes it only when the player enters the stage again: until then it pays the first
// cycle's pots. A stage part whose long run is the player's later sessions calls this after each bonus,
// and the simulated player comes back as soon as the cycle is over.
void ComeBackAfterFirstCycle();

// The stage script's or the plot framework's routines still run: their scenes (a walk, a slide, a
// completion) have something left to do.
[[nodiscard]] bool ScenesRun(engine::Engine& engine, const engine::Component& script, const engine::Component& plot);

// A plot stage's own part of the simulator: what its scenes wait for between spins.
class SimPlotStage {
public:
    virtual ~SimPlotStage() = default;
    // The stage script's scenes still have something to do (a batter coming up, a burger being built).
    [[nodiscard]] virtual bool Busy() const = 0;
    // The plot's check and action passes come after the spin's pay and the draw of the next result (the
    // reels' last steps), not before them: a plot that has the generator place its symbol reads its own
    // state of before the spin.
    [[nodiscard]] virtual bool PassAfterDraw() const { return false; }
    // A bonus and the plot's reset after it are over.
    virtual void AfterBonus() {}
    // The stage takes no spin until its scenes are through (a paused stage, a new train rolling in): the
    // player waits for them past a spin's time.
    [[nodiscard]] virtual bool HoldsSpin() const { return false; }
    // A pick game the stage script starts by itself (no row names it), tapped as a row's game is.
    [[nodiscard]] virtual StageScene_v2::Bonus::BonusGame* OwnGame() const { return nullptr; }
};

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

class SimPlot {
public:
    // What the plot did in one spin.
    struct SpinPlay {
        bool caught = false;       // a row completed into its bonus
        bool escaped = false;      // a row completed into a restart
        bool played = false;       // a row's pick game played
        bool bigBonus = false;     // that game was its big-bonus level
        std::int64_t paid = 0;     // what the game's settlement credited
        std::int64_t plotPaid = 0; // what the plot credited by itself after the reels (a card's coin lines)
        std::int64_t plotPay = 0;  // what the plot's scenes credited between spins (consolations, rewards)
        std::int64_t frames = 0;   // the frames the scenes took
    };

    SimPlot(engine::Engine& engine, std::int32_t seed);
    ~SimPlot();
    SimPlot(const SimPlot&) = delete;
    SimPlot& operator=(const SimPlot&) = delete;

    // Finds the scene's plot and lets its level start play out; the error names what failed.
    engine::Result<void> Enter();
    [[nodiscard]] StageScene_v2::Play::Plot_Common* Plot() const { return plot_; }

    // The reels stopped (still spinning in the stage's state): the plot's check and action passes, the
    // movers at their targets, their completion, and an escape's scene to its end.
    engine::Result<void> AfterReels(SpinPlay& play);
    // The cycle holds the bonus action a stage part's plot asked for while the stage stood idle.
    [[nodiscard]] bool BonusAsked() const;
    // The plot holds a completed row's bonus, due or waiting.
    [[nodiscard]] bool HoldsBonus() const;
    // The cycle ended and asked the plot: true when it holds a bonus to start now.
    [[nodiscard]] bool BonusDue() const;
    // The plot's bonus start, its pick game tapped through and settled, the reset and the next level's start.
    engine::Result<void> PlayBonus(SpinPlay& play);
    // A plot whose pieces live on the engine's frames (stage 1800, SimPlot1800.h): its spins run their
    // presented frames instead of stopping what waits for frames.
    [[nodiscard]] bool RunsOnFrames() const { return nobles_ != nullptr; }
    // The stage part's order: AfterReels comes after the spin's end drew the next result.
    [[nodiscard]] bool PassAfterDraw() const { return stage_ && stage_->PassAfterDraw(); }
    engine::Result<void> AfterSpin();

    // The time from one spin's stop to the next: the plot's scenes run for as long as a played spin
    // leaves them (or until its stage part has nothing left to do), then every other wait is dropped.
    engine::Result<void> BetweenSpins(SpinPlay& play);
    // A completion that asked for its bonus as the stage stood idle: the frames until the cycle queued
    // it (the driver plays it then). Answers the frames stepped.
    int AwaitAsk(SpinPlay& play);
    // Drops what waits for a frame, but the stage script's scenes, which go on at the next stop.
    void DropWaits();

    // Frames a scene may take before the simulator gives up on it (ten virtual minutes).
    static constexpr int kMaxFrames = 36000;
    // The frames from one spin's stop to the next when a player spins as soon as the bar takes a tap
    // (the sample machine's reels at 60 frames a second).
    static constexpr int kSpinFrames = 127;
    // The frames an idle stage takes to queue the bonus its plot asked for.
    static constexpr int kAskFrames = 4;

private:
    void CountUp();
    [[nodiscard]] std::vector<engine::ObjectId> Kept(bool events) const;
    [[nodiscard]] bool GameUp() const;
    // The pick games the plot may start: its rows' and its stage script's own.
    // The list is the plot's own until the next call.
    [[nodiscard]] const std::vector<StageScene_v2::Bonus::BonusGame*>& Games() const;
    // The hub's spin cycle, if it is the standard one.
    [[nodiscard]] StageScene_v2::Play::Engine_Std* Cycle() const;

    engine::Engine& engine_;
    engine::SysRandom rnd_;
    StageScene_v2::Play::Plot_Common* plot_ = nullptr;
    std::unique_ptr<SimPlotStage> stage_; // the stage script's own part, if it has one
    SpinPlay* play_ = nullptr;            // the spin whose scenes run
    bool bonusEnded_ = false;
    bool resetSeen_ = false;
    PickTaps taps_;
    std::vector<std::pair<Lib::EnumEvent, Lib::EventBag::ListenerId>> listeners_;
    std::unique_ptr<SimPlot700> bingo_;                           // stage 700's card, settled on frames after each spin
    std::unique_ptr<SimPlot1800> nobles_;                         // stage 1800's strip and archery
    mutable std::vector<StageScene_v2::Bonus::BonusGame*> games_; // Games()' list
    mutable engine::ObjectId cycleSeen_;                          // the hub's cycle as Cycle() last saw it
    mutable engine::Ref<StageScene_v2::Play::Engine_Std> cycle_;
};

} // namespace Tarvo::Sim
