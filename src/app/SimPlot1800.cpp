#include "app/SimPlot1800.h"

#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;

namespace {
// Ten virtual minutes: an archery that takes longer is stuck.
constexpr int kMaxFrames = 36000;
// The board goes up and back in four seconds: a wait up to that long meets it anywhere on its way.
constexpr int kLongestWait = 4 * 60;
} // namespace

SimPlot1800::SimPlot1800(engine::Engine& engine, std::int32_t seed)
    : engine_(engine), plot_(Find(engine)), rng_(static_cast<std::uint32_t>(seed) ^ 0x1800u) {}

StageScene_v2::Play::Plot1800* SimPlot1800::Find(engine::Engine& engine) {
    return engine.FindObjectOfType<StageScene_v2::Play::Plot1800>();
}

engine::Result<void> SimPlot1800::AfterSpin() {
    StageSceneData* sd = StageSceneData::Instance();
    if (!plot_ || !sd) return engine::Error{"the simulator has no noble plot"};
    const bool spinning = HasFlag(sd->enumStageState, SS::Es_Spin);
    sd->enumStageState |= SS::Es_Spin;
    for (int f = 0; f < kSpinFrames; ++f) engine_.Step();
    if (!spinning) sd->enumStageState &= ~SS::Es_Spin;
    return {};
}

engine::Result<std::int64_t> SimPlot1800::PlayArchery() {
    StageSceneData* sd = StageSceneData::Instance();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    auto* cycle = sd ? dynamic_cast<StageScene_v2::Play::Engine_Std*>(sd->engine.get()) : nullptr;
    const StageScene_v2::Play::Plot_Common* common = plot_ ? plot_->commonPlot.get() : nullptr;
    if (!plot_ || !sd || !gd || !cycle || !common) return engine::Error{"the simulator has no noble plot"};
    sd->enumStageState |= SS::Es_BonusReady;
    sd->bonusAction |= StageScene_v2::EnumBonusAction::Es_Appear;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    const engine::GameObject* game = common->customBonusGame ? common->customBonusGame->gameObject() : nullptr;
    bool highlighted = false, closed = false, started = false;
    int wait = -1, tappedAt = -1;
    std::int64_t paid = 0;
    for (int f = 0; f < kMaxFrames; ++f) {
        // The reels' highlight of the targets ends and the bonus part shows the game.
        if (!highlighted && HasFlag(sd->enumStageState, SS::Es_BonusGame) && game && !game->activeInHierarchy()) {
            highlighted = true;
            EventBag::Invoke(EnumEvent::EvRgBn_PlayHighlightEn);
        }
        if (plot_->isArrowBonus) started = true;
        const engine::GameObject* result = plot_->resultPopup.get();
        if (!closed && plot_->bonusState.end && result && result->activeInHierarchy()) {
            // The close pays through the count-up and through the act: the coins take it once.
            closed = true;
            paid = plot_->bonusState.co;
            const std::int64_t before = gd->usr.uInfo.coin;
            plot_->CloseArrowResult();
            gd->usr.uInfo.coin = before + paid;
        }
        if (closed && started && !plot_->isArrowBonus) {
            // The engine's bonus end queued the cycle's end again; the simulator runs that end itself.
            engine_.Step();
            cycle->actionQueue.clear();
            sd->enumStageState |= SS::Es_Play;
            sd->enumStageState &= ~SS::Es_BonusGame;
            EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
            return paid;
        }
        const engine::Button* shoot = plot_->shoot.get();
        if (shoot && shoot->interactable() && shoot->gameObject()->activeInHierarchy() &&
            tappedAt != plot_->bonusState.lv) {
            if (wait < 0) wait = std::uniform_int_distribution<int>(0, kLongestWait - 1)(rng_);
            if (wait-- == 0) {
                tappedAt = plot_->bonusState.lv;
                plot_->Shoot();
            }
        }
        engine_.Step();
    }
    return engine::Error{"the archery did not end (arrows " + std::to_string(plot_->bonusState.lv) + ", game " +
                         (game && game->activeInHierarchy() ? "up" : "down") + ")"};
}

} // namespace Tarvo::Sim
