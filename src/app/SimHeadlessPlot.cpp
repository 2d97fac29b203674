#include "app/SimHeadlessPlot.h"

#include <optional>

#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene_v2::StageSceneData;
using StageScene_v2::Bonus::BonusGame;
using Reels = StageScene_v2::Play::ReelGroup_Std;

void HeadlessPlotPresenter::Awake() {
    plot_ = engine::Engine::Get().FindObjectOfType<StageScene_v2::Play::Plot_Common>();
    EventBag::AddListening(EnumEvent::EvNgRg_AfterActionSt, this, &HeadlessPlotPresenter::ReelsStopped);
    EventBag::AddListening(EnumEvent::EvPlay_ChangeFS, this, &HeadlessPlotPresenter::RunStarts);
}

void HeadlessPlotPresenter::RunStarts() {
    if (runStarts) runStarts();
}

void HeadlessPlotPresenter::OnDestroy() { EventBag::ReleaseListening(this); }

void HeadlessPlotPresenter::ReelsStopped() {
    StageSceneData* sd = StageSceneData::Instance();
    if (!sd) return;
    // No reel stands behind the window: the cells carry no place to fly an effect from.
    using Cell = StageScene_v2::Play::ReelGroupEngine::CollectSlots::mapped_type::value_type;
    Reels::CollectBook(sd->resultCollectCurrent, sd->resultCollectSlots,
                       [](std::size_t, int) { return std::optional<Cell>(Cell{}); });
    if (HasFlag(sd->jsonRule_Engine.initOption.flagOption, StageScene_v2::EnumInitFlag::Plot))
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    acted_ = true;
    sinceAction_ = 0;
    Watch();
}

HeadlessPlotPresenter::Spin HeadlessPlotPresenter::TakeSpin() {
    Watch();
    const Spin spin = spin_;
    spin_ = {};
    acted_ = false;
    sinceAction_ = 0;
    return spin;
}

bool HeadlessPlotPresenter::Watch() {
    const StageScene_v2::Play::Plot_Common* plot = plot_.get();
    if (!plot) return GameUp();
    if (plot->isBonus && !wasBonus_) {
        spin_.caught = true;
        ++spin_.catches;
    }
    if (plot->isRestart && !wasRestart_) spin_.escaped = true;
    wasBonus_ = plot->isBonus;
    wasRestart_ = plot->isRestart;
    // A ride and the pick game it leads to are one bonus; pick games one after the other are each one.
    const bool pick = GameUp(), game = pick || PlotBonusRuns();
    if (game) spin_.played = true;
    if (pick && !wasPick_) ++spin_.games;
    wasPick_ = pick;
    return pick;
}

const std::vector<BonusGame*>& HeadlessPlotPresenter::Games() const {
    games_.clear();
    if (const StageScene_v2::Play::Plot_Common* plot = plot_.get())
        for (const auto& row : plot->plotData)
            if (BonusGame* g = row.targetBonusGame.get()) games_.push_back(g);
    if (BonusGame* g = ownGame.get()) games_.push_back(g);
    return games_;
}

bool HeadlessPlotPresenter::GameUp() const {
    // Asked several times a frame: the rows are read in place.
    if (const StageScene_v2::Play::Plot_Common* plot = plot_.get())
        for (const auto& row : plot->plotData)
            if (const BonusGame* g = row.targetBonusGame.get(); g && g->gameObject() && g->gameObject()->activeSelf())
                return true;
    const BonusGame* own = ownGame.get();
    return own && own->gameObject() && own->gameObject()->activeSelf();
}

bool HeadlessPlotPresenter::InGame() const { return GameUp() || PlotBonusRuns(); }

bool HeadlessPlotPresenter::PlotBonusRuns() const {
    const StageSceneData* sd = plotBonusIsGame ? StageSceneData::Instance() : nullptr;
    return sd && HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_BonusGame);
}

void HeadlessPlotPresenter::Update() {
    if (acted_) ++sinceAction_;
    bool up = Watch();
    if (playerTaps) {
        // The stage's own player may have changed what is up.
        playerTaps();
        up = GameUp();
    }
    if (!up) {
        // The next game is a new one for the player.
        taps_.Reset();
        return;
    }
    taps_.Tap(Games(), engine::Engine::Get().input(), spin_.bigBonus);
}

} // namespace Tarvo::Sim
