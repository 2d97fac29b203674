// The plot's part of every spin: the check and action passes after the reels stop, the line check
// through wilds, the movers, gauges and saved coins, the completion test, and the engine's question
// whether a plot bonus is pending.

#include <algorithm>
#include <utility>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/object/Engine.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Base.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/cell/SlotAction.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilMath;
using SS = EnumStageSceneState;
using Change = PlotData::EnumGaugeChange;

// ----- After the reels stopped -----

void Plot_Common::EvRgPl_Action() {
    heldForScatter = false; // a new spin's reels stopped: a held bonus may come now
    StageSceneData* sd = sData.get();
    if (!sd || isBonus || HasFlag(sd->enumStageState, SS::Es_PlotStop)) return;
    ++spinCount;
    Plot_Base* script = customPlot.get();

    for (std::size_t i = 0; i < plotData.size(); ++i) {
        PlotData& row = plotData[i];
        switch (row.plotCheck) {
        case EnumPlotCheck::Collect: {
            if (row.slots.size() < row.collectSymbolId.size()) row.slots.resize(row.collectSymbolId.size(), nullptr);
            for (std::size_t s = 0; s < row.collectSymbolId.size(); ++s) {
                const int id = row.collectSymbolId[s];
                auto& cells = sd->resultCollectSlots[id];
                row.slots[s] = &cells;
                if (!row.moveObject || !row.moveTrans) continue;
                for (const auto& cell : cells) StartCoroutine(CollectEffect(cell, row.moveTrans, id));
            }
            break;
        }
        case EnumPlotCheck::Hit: LineCheck(row, sd); break;
        case EnumPlotCheck::Request:
            LineCheck(row, sd);
            // A misconfigured scene without its script skips the hook instead of failing.
            if (script) script->PlotCheck_Custom(row);
            break;
        case EnumPlotCheck::Social: {
            std::size_t n = 0;
            for (int id : row.collectSymbolId)
                if (auto it = sd->resultCollectSlots.find(id); it != sd->resultCollectSlots.end())
                    n += it->second.size();
            if (n > 0) SocialCheck();
            break;
        }
        case EnumPlotCheck::Etc:
            if (script) script->PlotCheck_Custom(row);
            break;
        case EnumPlotCheck::None:
        case EnumPlotCheck::Appear:
        case EnumPlotCheck::Combination: break;
        }
    }

    for (std::size_t i = 0; i < plotData.size(); ++i) {
        if (plotData[i].plotCheck == EnumPlotCheck::Social) continue;
        RunAction(static_cast<int>(i), false);
    }
}

void Plot_Common::RunAction(int i, bool fromSocial) {
    PlotData* row = Row(i);
    if (!row) return;
    switch (row->plotAction) {
    case EnumPlotAction::Move: MoveActionStart(i); break;
    case EnumPlotAction::Gauge: GaugeAction(i); break;
    case EnumPlotAction::CoinSave:
        if (!fromSocial && !row->collectHits.empty()) StartCoroutine(CoinSave(i));
        break;
    case EnumPlotAction::GaugeEx:
    case EnumPlotAction::Etc:
    case EnumPlotAction::GaugeCountEx:
        if (Plot_Base* script = customPlot.get()) script->PlotAction_Custom(*row);
        break;
    case EnumPlotAction::None:
    case EnumPlotAction::User:
    case EnumPlotAction::GaugeCount: break;
    }
}

engine::Routine Plot_Common::CollectEffect(engine::Ref<SlotAction> cell, engine::Ref<engine::Transform> target,
                                           int symbol) {
    SlotAction* c = cell.get();
    return CollectFlight(c ? c->transform() : nullptr, std::move(target), symbol, true);
}

// ----- Movers -----

void Plot_Common::MoveActionStart(int i) {
    PlotData* row = Row(i);
    if (!row || row->plotCheck != EnumPlotCheck::Collect) return;
    const int n = CellCount(*row);
    const int s = row->socialCnt;
    row->socialCnt = 0;
    if (n + s == 0) return;
    if (row->ma1) {
        if (Plot_Base* script = customPlot.get()) script->StartCoroutine(script->MoveAction(*row, n + s));
    }
    engine::Transform* t = row->moveTrans.get();
    if (!t) return;
    row->currentPos = t->localPosition().x +
                      row->movePerSymbol * static_cast<float>(n + s) *
                          UtilMath::Divide(row->endPos - row->startPos, static_cast<float>(row->collectMax), 0.15f);
    StartWalk(i);
}

// The stage scripts stop only right-hand walkers for a plot stop.
bool Plot_Common::WalkHalted(bool right) const {
    if (!right) return false;
    const StageSceneData* sd = sData.get();
    return !sd || HasFlag(sd->enumStageState, SS::Es_PlotStop);
}

// ----- Gauges -----

void Plot_Common::GaugeAction(int i) {
    StartGauge(i, [this](PlotData& row, float start, bool filling) {
        const float n = static_cast<float>(CellCount(row));
        if (!filling) {
            const float step = row.movePerSymbol * n *
                               UtilMath::Divide(row.gaugeMax, static_cast<float>(row.collectMax), row.gaugeMax / 100);
            return std::min(step, start);
        }
        float step = row.movePerSymbol * n *
                     UtilMath::Divide(row.gaugeMax, static_cast<float>(row.collectMax), row.gaugeMax / 10);
        if (start + step > row.gaugeMax) step = row.gaugeMax - start;
        if (!row.midAction.empty() && row.midActionIdx >= 0 &&
            static_cast<std::size_t>(row.midActionIdx) < row.midAction.size() &&
            UtilMath::Divide(start + step, row.gaugeMax, 0.0f) * 100 >=
                static_cast<float>(row.midAction[static_cast<std::size_t>(row.midActionIdx)])) {
            if (Plot_Base* script = customPlot.get()) script->PlotAction_MidAction(row);
            ++row.midActionIdx;
            if (static_cast<std::size_t>(row.midActionIdx) >= row.midAction.size()) row.midActionIdx = -1;
        }
        return step;
    });
}

// ----- Saved coins -----

engine::Routine Plot_Common::CoinSave(int i) {
    PlotData& row = plotData[static_cast<std::size_t>(i)];
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd || sd->pLastResultSymbol.empty()) co_return;
    int c = 0;
    for (int symbol : sd->pLastResultSymbol[0])
        if (Has(row.collectSymbolId, symbol)) ++c;
    if (c == 0) co_return;
    int add = row.addCoin * c * gd->usr.uInfo.lev;
    const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(row.currentCoin == 0 ? add : row.currentCoin),
                                                    -1);
    add = Lib::UtilNumber::FormattedNumber(add, grade);
    const int previous = row.currentCoin;
    row.currentCoin += add;
    // A misconfigured scene without its script skips the hook instead of failing.
    if (Plot_Base* script = customPlot.get()) co_await script->CollectAction(row);
    float shown = static_cast<float>(previous);
    while (shown < static_cast<float>(row.currentCoin)) {
        if (engine::Text* t = row.saveCoinText.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(shown)));
        co_await engine::NextFrame{};
        shown += engine::Time::smoothDeltaTime() * static_cast<float>(add);
    }
    if (engine::Text* t = row.saveCoinText.get()) t->SetText(Lib::UtilString::MoneyFormat(row.currentCoin));
}

// ----- Completion test and the engine's question -----

// Beside the kernel's conditions: a count of symbols, and a counted gauge's goal.
bool Plot_Common::ConditionHolds(PlotData& row) {
    if (row.plotCondition == EnumPlotCondition::Count) return row.gaugeCurrent >= row.collectMax;
    if (row.plotCondition == EnumPlotCondition::GaugeMax &&
        (row.plotAction == EnumPlotAction::GaugeCount || row.plotAction == EnumPlotAction::GaugeCountEx))
        return row.gaugeChangeType == Change::Increase ? static_cast<float>(row.gaugeCurrent) >= row.gaugeMax
                                                       : row.gaugeCurrent < 1;
    return PlotRows::ConditionHolds(row);
}

bool Plot_Common::NoBonusNow() const {
    const StageSceneData* sd = sData.get();
    return sd && (HasFlag(sd->enumStageState, SS::Es_FS) || sd->IsScatterHit());
}

void Plot_Common::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    if (!sd || (noBonusFs && NoBonusNow())) return;
    // Asked again in the cycle that declined it: not yet, so the cycle can end.
    if (heldForScatter) return;
    for (const PlotData& row : plotData) {
        if (!row.isBonus) continue;
        const bool hasGame = row.targetBonusGame || customBonusGame;
        if (hasGame || (HasFlag(sd->preState, SS::Es_FS) && noBonusFs)) {
            isBonus = true;
            sd->SetHitState(EnumStageHitState::Es_BonusHit);
            sd->enumStageState |= SS::Es_BonusNext;
            return;
        }
    }
}

} // namespace Tarvo::StageScene_v2::Play
