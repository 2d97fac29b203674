#include "app/harness/StageViewOf.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/cycle/features/bonus/Bonus.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {

namespace {

// Engine version 2's names for the session's view.
struct ViewNames {
    using Hub = StageSceneData;
    using Cycle = Play::Engine_Std;
    using Coins = Play::CoinAni_Std;
    using Bars = std::tuple<SpinBar*>;
    using BonusPart = Play::Bonus;
    using Game = Bonus::BonusGame;
    using Multi = Bonus::MultiBonusController;
    using EnumBonusState = StageScene_v2::EnumBonusState;
    using EnumScatterType = StageScene_v2::EnumScatterType;
    // The bar raises the spin in the frame of the tap.
    static constexpr int kFramesToSpinStart = 1;

    static const auto& FsChoices(const Hub& h) { return h.optFsSelect; }
    // A run settles its total with act 11100, heard on the bus.
    static std::optional<std::int64_t> RunResultShown(const Hub&) { return std::nullopt; }
    static engine::Button* SpinButtonOf(SpinBar& bar) { return bar.spinButton.get(); }
    // The level the game's current index names.
    static PickLevel LevelInPlay(const Game& game) {
        const int k = game.currentLevel;
        if (k < 0 || static_cast<std::size_t>(k) >= game.gameLevels.size()) return {k, nullptr};
        return {k, game.gameLevels[static_cast<std::size_t>(k)].get()};
    }
    static engine::GameObject* BigResult(const Game& game) { return game.bigbonusResultPopup.get(); }
    // The multi bonus closes its free spins' result by itself.
    static engine::GameObject* MultiToClose(const Hub&, const Multi&) { return nullptr; }
};

} // namespace

std::unique_ptr<StageView> MakeStageView(StageSceneData& hub) { return std::make_unique<StageViewOf<ViewNames>>(hub); }

} // namespace Tarvo::StageScene_v2
