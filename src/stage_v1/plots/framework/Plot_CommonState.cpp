// The plot state in the saved stage state (the plot string) and its restore when the stage is entered
// again.

#include <algorithm>
#include <optional>
#include <string>

#include "core/events/EventBag.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotSavedState.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;
using Json = Plot_Common::Json;

namespace SavedState = StageKernel::PlotSavedState;
using StageKernel::SavedPlot;
using StageKernel::SavedPlotRow;

// ----- Export -----

Json Plot_Common::ExportJson() {
    SavedPlot saved;
    for (const PlotData& row : plotData) {
        SavedPlotRow& o = saved.plotData.emplace_back();
        const engine::Transform* t = row.moveTrans.get();
        o.currentpos.emplace(t ? t->localPosition() : engine::Vector3{});
        o.currentcoin = row.currentCoin;
        const engine::SpriteRenderer* g = row.gauge.get();
        o.gaugeval.emplace(g ? g->size() : engine::Vector2{});
        o.isbonus = row.isBonus || row.bonusPlay;
    }
    saved.bonusLevel = bonusLevel;
    saved.isBonus = isBonus;
    if (Plot_Base* script = customPlot.get()) {
        if (Json custom = script->Export(); !custom.is_null()) saved.custom = std::move(custom);
    }
    return SavedState::Write(saved);
}

void Plot_Common::Ev_ExportPlot() {
    if (StageSceneData* sd = sData.get()) sd->plotString = ExportJson().dump();
}

// ----- Import -----

void Plot_Common::Ev_ImportPlot() { StartCoroutine(ImportCor()); }

engine::Routine Plot_Common::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    if (sd->plotString.empty()) {
        ProgressAdd(0.2f);
        co_return;
    }
    const std::string text = sd->plotString;
    SavedPlot saved;
    try {
        // Saved rows beyond the scene's rows and letters beyond its letters are left out.
        saved = SavedState::Read(text, plotData, SavedState::ExtraRows::Leave);
        saved.bonusLevel = std::clamp(saved.bonusLevel, 0, static_cast<int>(bonusLetters.size()));
        if (Plot_Base* script = customPlot.get(); script && saved.custom) script->Import(*saved.custom);
    } catch (const StageKernel::PlotStateText::Fail& f) {
        StageKernel::SendPlotImportError(sd->gameId, f.message, text);
        ProgressAdd(0.2f);
        co_return;
    } catch (const std::exception& e) {
        StageKernel::SendPlotImportError(sd->gameId, e.what(), text);
        ProgressAdd(0.2f);
        co_return;
    }
    ApplySaved(saved);

    if (isBonus) {
        PlotData* pending = FirstPending();
        if (pending && !HasFlag(sd->stageState, SS::Es_BonusGame)) {
            // A pending bonus comes back through the engine, a second after the stage is up.
            sd->SetHitState(HS::Es_BonusHit);
            sd->stageState |= SS::Es_BonusNext;
            sd->stageState &= ~SS::Es_Play;
            co_await engine::WaitForSeconds(waitsecond);
            if (StageSceneData* s = sData.get()) s->stageState &= ~SS::Es_BonusReady;
            EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
        } else if (pending) {
            // The bonus game restores itself; its row is the one that plays.
            StartRowGame(*pending);
            ShowOwner(pending->moveObject, false);
        }
        ProgressAdd(0.2f);
        co_return;
    }

    bool initial = bonusLevel < 1;
    for (const PlotData& row : plotData) {
        if (!MoverAtStart(row) || row.currentCoin > 0) initial = false;
        if (row.gauge && !GaugeAtStart(row)) initial = false;
    }
    if (Plot_Base* script = customPlot.get(); initial && script) initial = script->IsInitState();
    if (initial) StartCoroutine(GameStart());
    ProgressAdd(0.2f);
}

} // namespace Tarvo::StageScene::Play
