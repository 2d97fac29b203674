// The plot state in the saved stage state (the plot string), its restore when the stage is entered
// again, and the hand-over of the stage's plot tuning to the script.

#include <string>
#include <utility>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotSavedState.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
using Json = Plot_Common::Json;

using namespace StageKernel::PlotStateText;
namespace SavedState = StageKernel::PlotSavedState;

// ----- Export -----

Json Plot_Common::ExportJson() {
    Json root = Json::object();
    Json rows = Json::array();
    for (const PlotData& row : plotData) {
        Json o = Json::object();
        const engine::Transform* t = row.moveTrans.get();
        o["currentpos"] = Vec3(t ? t->localPosition() : engine::Vector3{});
        o["currentcoin"] = row.currentCoin;
        const engine::SpriteRenderer* g = row.gauge.get();
        o["gaugeval"] = Vec2(g ? g->size() : engine::Vector2{});
        o["gaugecurrent"] = row.gaugeCurrent;
        o["midAction"] = row.midActionIdx;
        o["isbonus"] = row.isBonus || row.bonusPlay;
        o["waiting"] = row.waiting;
        rows.push_back(std::move(o));
    }
    root["plotData"] = std::move(rows);
    root["bonusLevel"] = bonusLevel;
    root["isBonus"] = isBonus;
    root["spincount"] = spinCount;
    if (Plot_Base* script = customPlot.get()) {
        Json custom = script->Export();
        if (!custom.is_null()) root["custom"] = std::move(custom);
    }
    return root;
}

std::string Plot_Common::ExportText() {
    std::string out;
    ExportText(out);
    return out;
}

void Plot_Common::ExportText(std::string& out) {
    ExportParts(nextParts_);
    PutPlotText(out, nextParts_);
}

void Plot_Common::ExportParts(PlotTextParts& parts) {
    parts.rows.resize(plotData.size());
    for (std::size_t i = 0; i < plotData.size(); ++i) {
        const PlotData& row = plotData[i];
        PlotTextParts::Row& r = parts.rows[i];
        const engine::Transform* t = row.moveTrans.get();
        r.currentpos = t ? t->localPosition() : engine::Vector3{};
        r.currentcoin = row.currentCoin;
        const engine::SpriteRenderer* g = row.gauge.get();
        r.gaugeval = g ? g->size() : engine::Vector2{};
        r.gaugecurrent = row.gaugeCurrent;
        r.midAction = row.midActionIdx;
        r.isbonus = row.isBonus || row.bonusPlay;
        r.waiting = row.waiting;
    }
    parts.bonusLevel = bonusLevel;
    parts.isBonus = isBonus;
    parts.spincount = spinCount;
    parts.custom.clear();
    // The script's export runs at the save, as it may change the hub as it saves.
    Plot_Base* script = customPlot.get();
    parts.hasCustom = script && script->PutExport(parts.custom);
}

void Plot_Common::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    // Written aside and swapped in whole: a script part that cannot be written leaves the last text.
    if (sd->plotTextOnRead) {
        ExportParts(nextParts_);
        std::swap(sd->plotParts, nextParts_);
        sd->plotTextOwed = true;
        return;
    }
    ExportText(nextText_);
    sd->plotString.swap(nextText_);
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
    StageKernel::SavedPlot saved;
    std::string refused;
    try {
        saved = SavedState::Read(text, plotData, SavedState::ExtraRows::Refuse);
        if (const Plot_Base* script = customPlot.get())
            if (std::string problem = script->ImportProblem(saved.custom.value_or(Json())); !problem.empty())
                refused = "custom: " + problem;
    } catch (const Fail& f) {
        refused = f.message;
    } catch (const Json::exception& e) {
        refused = std::string("custom: ") + e.what();
    }
    if (!refused.empty()) {
        // Nothing of a refused text is taken: the plot starts as it does for a new player, with its intro,
        // which sets its first level up (the stage's start-up left that to the import).
        StageKernel::SendPlotImportError(sd->gameId, refused, text);
        StartCoroutine(GameStart());
        ProgressAdd(0.2f);
        co_return;
    }

    const int letters = static_cast<int>(bonusLetters.size());
    ApplySaved(saved);
    bonusIdx = saved.bonusLevel >= letters ? saved.bonusLevel - letters : saved.bonusLevel;
    if (saved.spincount) spinCount = *saved.spincount;
    for (std::size_t i = 0; i < saved.plotData.size(); ++i) {
        PlotData& row = plotData[i];
        const StageKernel::SavedPlotRow& r = saved.plotData[i];
        if (engine::Text* label = row.saveCoinText.get()) label->SetText(Lib::UtilString::MoneyFormat(row.currentCoin));
        if (r.gaugecurrent) row.gaugeCurrent = *r.gaugecurrent;
        if (r.midAction) row.midActionIdx = *r.midAction;
        if (r.waiting) row.waiting = *r.waiting;
    }
    if (Plot_Base* script = customPlot.get()) {
        try {
            script->Import(saved.custom.value_or(Json()));
        } catch (const std::exception& e) {
            // A value the script's checks let through: reported, and the stage still comes up.
            StageKernel::SendPlotImportError(sd->gameId, std::string("custom: ") + e.what(), text);
        }
        for (const PlotData& row : plotData)
            if (row.isBonus && row.targetBonusGame) isBonus = true;
    }

    // A pending bonus comes back through the engine, a second after the stage is up.
    if (isBonus && !HasFlag(sd->enumStageState, SS::Es_BonusGame)) {
        if (HasFlag(sd->enumStageState, SS::Es_FS) && sd->fsCnt == 0) {
            EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
        } else {
            for (const PlotData& row : plotData) {
                if (!row.isBonus || row.plotComplete == EnumPlotComplete::Restart) continue;
                sd->SetHitState(HS::Es_BonusHit);
                sd->enumStageState |= SS::Es_BonusNext;
                ProgressAdd(0.2f);
                sd->enumStageState &= ~SS::Es_Play;
                co_await engine::WaitForSeconds(waitsecond);
                if (StageSceneData* s = sData.get()) {
                    s->bonusAction |= EnumBonusAction::Es_Appear;
                    s->enumStageState &= ~SS::Es_BonusReady;
                }
                EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
                co_return;
            }
        }
        ProgressAdd(0.2f);
        co_return;
    }

    // A pick game saved while it ran restores itself; its row is the one that played.
    if (sd->bonusSaveState && isBonus) {
        if (PlotData* row = FirstPending()) {
            StartRowGame(*row);
            ShowOwner(row->moveObject, false);
        }
        ProgressAdd(0.2f);
        co_return;
    }

    bool initial = true;
    for (std::size_t i = 0; i < plotData.size() && initial; ++i) {
        PlotData& row = plotData[i];
        if (!MoverAtStart(row)) initial = false;
        if (row.currentCoin >= 1 || row.gaugeCurrent >= 1) initial = false;
        if (initial && row.gauge) {
            if (row.plotComplete == EnumPlotComplete::CollectRestart && row.waiting) {
                co_await BonusOnCor(static_cast<int>(i), 0);
                row.waiting = false;
            }
            if (!GaugeAtStart(row)) initial = false;
        }
    }
    if (bonusLevel > 0 && !levelInitState) initial = false;
    if (sd->fsSaveState) initial = false;
    Plot_Base* script = customPlot.get();
    if (initial && script) initial = script->IsInitState();

    if (initial) {
        StartCoroutine(GameStart());
    } else {
        if (StageSceneData* s = sData.get()) {
            s->enumStageState &= ~SS::Es_PlotStop;
            s->nextState &= ~SS::Es_PlotStop;
        }
        if (script) co_await script->ImportCor();
    }
    ProgressAdd(0.2f);
}

// ----- Tuning -----

void Plot_Common::EvPl_ExternalData() {
    if (Plot_Base* script = customPlot.get()) script->SetExternal();
}

} // namespace Tarvo::StageScene_v2::Play
