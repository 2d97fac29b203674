#include "app/harness/StageViewOf.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/cycle/features/bonus/Bonus.h"
#include "stage_v1/cycle/spinbar/SpinBar.h"
#include "stage_v1/cycle/spinbar/SpinBarNew.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {

namespace {

namespace V1 = StageScene;

// Engine version 1's names for the session's view.
struct ViewNames {
    using Hub = V1::StageSceneData;
    using Cycle = V1::Play::Engine_Std;
    using Coins = V1::Play::CoinAni_Std;
    // The stage's bar, or the older bar of the first stages.
    using Bars = std::tuple<V1::SpinBar::SpinBarNew*, V1::SpinBar::SpinBar*>;
    using BonusPart = V1::Play::Bonus;
    using Game = V1::Bonus::BonusGame;
    using Multi = V1::Bonus::MultiBonusController;
    using EnumBonusState = V1::EnumBonusState;
    using EnumScatterType = StageKernel::EnumScatterType;
    // The bar raises a free spin in the frame after the tap.
    static constexpr int kFramesToSpinStart = 2;

    static const auto& FsChoices(const Hub& h) { return h.fsSelect; }
    // The spins of a run were credited one by one; its result popup tells its total.
    static std::optional<std::int64_t> RunResultShown(const Hub& h) {
        const engine::GameObject* popup = h.FSPopup.get();
        if (!popup || !popup->activeInHierarchy() || !Lib::HasFlag(h.stageSceneState, Lib::EnumStageSceneState::Es_FS))
            return std::nullopt;
        return h.fsTotalMoney;
    }
    static engine::Button* SpinButtonOf(V1::SpinBar::SpinBarNew& bar) { return bar.spinButton.get(); }
    static engine::Button* SpinButtonOf(V1::SpinBar::SpinBar& bar) { return bar.spin.get(); }
    // The level that takes the taps: the mini-jackpot game's once it plays, the first of a replayed game.
    static PickLevel LevelInPlay(const Game& game) {
        V1::Bonus::GameLevel* level = game.LevelInPlay();
        if (!level) return {game.currentLevel, nullptr};
        for (std::size_t i = 0; i < game.gameLevels.size(); ++i)
            if (game.gameLevels[i].get() == level) return {static_cast<int>(i), level};
        return {static_cast<int>(game.gameLevels.size()), level};
    }
    static engine::GameObject* BigResult(const Game&) { return nullptr; }
    // The multi bonus's free spins end on the stage's free-spin result, which waits for its close.
    static engine::GameObject* MultiToClose(const Hub& h, const Multi& multi) {
        const engine::GameObject* popup = h.FSPopup.get();
        if (multi.bonusState != Multi::BonusState::FreeSpin || !popup || !popup->activeInHierarchy()) return nullptr;
        const engine::Button* close = popup->GetComponentInChildren<engine::Button>();
        return close ? close->gameObject() : nullptr;
    }
};

} // namespace

std::unique_ptr<StageView> MakeStageView(StageScene::StageSceneData& hub) {
    return std::make_unique<StageViewOf<ViewNames>>(hub);
}

} // namespace Tarvo::StageScene_v2
