#pragma once
// What a played session reads of the stage in play, whichever engine plays it: the hub's state words and
// counters, the spin cycle's queue and free-spin look, the spin bar's buttons, the coin count-up, and the
// pick games and multi bonus a player taps through. Each engine gives one view over its own hub
// (StageViewOf.h); the session reads nothing of a stage but through it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Engine;
class GameObject;
} // namespace engine

namespace Tarvo::Lib {
class Wheel2;
}

namespace Tarvo::StageKernel {
struct StageCore;
namespace PickBonus {
class BonusGame;
class GameLevel;
} // namespace PickBonus
} // namespace Tarvo::StageKernel

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene_v2 {

class StageSceneData;

// The level of a pick game that takes the player's taps, and a key that tells one level from another.
struct PickLevel {
    int key = -1; // below 0: the game plays no level
    StageKernel::PickBonus::GameLevel* level = nullptr;
};

// A multi bonus as its player sees it: its prize state, its wheel, the pick games it holds and its total.
struct MultiBonusView {
    int state = 0;
    bool wheelTurn = false; // the state is the wheel's
    engine::GameObject* totalResult = nullptr;
    std::int64_t total = 0;
    Lib::Wheel2* wheel = nullptr;
    std::vector<StageKernel::PickBonus::BonusGame*> games; // the prize games, then the retrigger game
    // A result of the bonus that waits for the player's close (its free spins' total): the control to tap.
    engine::GameObject* toClose = nullptr;
};

class StageView {
public:
    virtual ~StageView() = default;
    // The hub it reads.
    [[nodiscard]] virtual const void* Hub() const = 0;

    // The hub's state words and result buffers, as both engines share them.
    [[nodiscard]] virtual StageKernel::StageCore& Core() const = 0;
    [[nodiscard]] virtual int GameId() const = 0;
    [[nodiscard]] virtual int RoomClass() const = 0;
    [[nodiscard]] virtual int FsLeft() const = 0;
    [[nodiscard]] virtual int FsMax() const = 0;
    [[nodiscard]] virtual int ScatterPayCurrent() const = 0;
    [[nodiscard]] virtual int ScatterId() const = 0; // the stage's scatter symbol, -1 when it has none
    [[nodiscard]] virtual int HitState() const = 0;
    [[nodiscard]] virtual int SpinbarState() const = 0;
    // A free-spin run paid as one total as it closes.
    [[nodiscard]] virtual bool RunPaidAsTotal() const = 0;
    // Why the stage did not start; none once it did.
    [[nodiscard]] virtual std::optional<std::string> StartError() const = 0;
    [[nodiscard]] virtual bool SpinbarActive() const = 0;
    // A pick game's objects take taps.
    [[nodiscard]] virtual bool PicksEnabled() const = 0;

    // --- The spin cycle: the spin's own win, the after-spin actions queued, the free-spin look and the
    // free-spin result popup's texts (amount, money, formula) ---
    [[nodiscard]] virtual bool HasCycle() const = 0;
    [[nodiscard]] virtual std::int64_t SpinMoney() const = 0;
    [[nodiscard]] virtual std::size_t QueuedActions() const = 0;
    [[nodiscard]] virtual engine::GameObject* FreeSpinLook() const = 0;
    [[nodiscard]] virtual std::array<std::string, 3> FreeSpinResultTexts() const = 0;
    // A stage whose free-spin run settles with no act of its own (its wins were credited spin by spin):
    // the run's total while its result shows; none otherwise, and on a stage whose run settles by its act.
    [[nodiscard]] virtual std::optional<std::int64_t> RunResultShown() const = 0;
    // The free-spin choices a scatter offers (none when its scatter does not let the player choose).
    [[nodiscard]] virtual int FreeSpinChoices() const = 0;

    // Frames from a tap on the spin button to the spin's start (a bar that raises a free spin a frame late).
    [[nodiscard]] virtual int FramesToSpinStart() const = 0;
    // --- The coin count-up and the spin bar ---
    [[nodiscard]] virtual bool CoinsCounting() const = 0;
    [[nodiscard]] virtual engine::Button* SpinButton() const = 0;
    // The auto menu's counts; none without a bar.
    [[nodiscard]] virtual const std::vector<int>* AutoValues() const = 0;

    // --- Bonus games ---
    // The bonus game's root as the stage's bonus symbol part names it.
    [[nodiscard]] virtual engine::GameObject* BonusRoot() const = 0;
    [[nodiscard]] virtual StageKernel::PickBonus::BonusGame* PickGameOn(engine::GameObject& root) const = 0;
    [[nodiscard]] virtual PickLevel LevelInPlay(const StageKernel::PickBonus::BonusGame& game) const = 0;
    [[nodiscard]] virtual engine::GameObject* BigResult(const StageKernel::PickBonus::BonusGame& game) const = 0;
    [[nodiscard]] virtual std::optional<MultiBonusView> MultiOn(engine::GameObject& root) const = 0;
};

// The view over an engine's hub (engine version 2's, then version 1's).
[[nodiscard]] std::unique_ptr<StageView> MakeStageView(StageSceneData& hub);
[[nodiscard]] std::unique_ptr<StageView> MakeStageView(StageScene::StageSceneData& hub);

} // namespace Tarvo::StageScene_v2
