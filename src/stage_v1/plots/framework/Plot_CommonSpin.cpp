// The plot's part of every spin: the check and action passes after the reels stop, the collect effects,
// the markers and gauges, and the engine's question whether a plot bonus is due.

#include <algorithm>
#include <utility>

#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Base.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

using Dir = PlotData::EnumDirection;

// ----- After the reels stopped -----

void Plot_Common::EvRgPl_Action() {
    StageSceneData* sd = sData.get();
    if (!sd || isBonus) return;
    for (PlotData& row : plotData) {
        switch (row.plotCheck) {
        case EnumPlotCheck::Social: SocialCheck(); break;
        case EnumPlotCheck::Hit: LineCheck(row, sd); break;
        case EnumPlotCheck::Collect:
            if (row.slots.size() < row.collectSymbolId.size()) row.slots.resize(row.collectSymbolId.size(), nullptr);
            for (std::size_t s = 0; s < row.collectSymbolId.size(); ++s)
                row.slots[s] = &sd->resultCollectSlots[row.collectSymbolId[s]];
            if (!row.moveObject) break;
            for (std::size_t s = 0; s < row.collectSymbolId.size(); ++s)
                for (const auto& cell : *row.slots[s])
                    if (cell)
                        StartCoroutine(
                            CollectEffect(cell->transform(), row.moveObject->transform(), row.collectSymbolId[s]));
            break;
        default: break;
        }
    }
    Plot_Base* script = customPlot.get();
    for (std::size_t i = 0; i < plotData.size(); ++i) {
        switch (plotData[i].plotAction) {
        case EnumPlotAction::Move: MoveActionStart(static_cast<int>(i)); break;
        case EnumPlotAction::Gauge: GaugeAction(static_cast<int>(i)); break;
        case EnumPlotAction::GaugeEx:
        case EnumPlotAction::Etc:
            if (script) script->PlotAction_Custom(plotData[i]);
            break;
        default: break;
        }
    }
}

engine::Routine Plot_Common::CollectEffect(engine::Ref<engine::Transform> from, engine::Ref<engine::Transform> target,
                                           int symbol) {
    return CollectFlight(std::move(from), std::move(target), symbol, false);
}

// ----- Markers -----

void Plot_Common::MoveActionStart(int i) {
    PlotData* row = Row(i);
    if (!row || row->slots.empty()) return;
    const int val = CellCount(*row);
    if (row->ma1) {
        if (Plot_Base* script = customPlot.get()) script->StartCoroutine(script->MoveAction(*row, val));
    }
    engine::Transform* t = row->moveTrans.get();
    if (!t) return;
    const float x = t->localPosition().x;
    row->currentPos = MoveTarget(x, row->startPos, row->endPos, val, row->collectMax);
    // A marker already at its target stays where it is rather than taking a step past it.
    if (row->moveDirection == Dir::Right ? row->currentPos <= x : row->currentPos >= x) return;
    StartWalk(i);
}

// ----- Gauges -----

// An emptying gauge mirrors the filling one: it shrinks by the share of the symbols collected.
void Plot_Common::GaugeAction(int i) {
    StartGauge(i, [](PlotData& row, float start, bool filling) {
        float amount = GaugeStep(row.gaugeMax, CellCount(row), row.collectMax);
        if (!filling) return std::min(amount, start);
        if (start + amount > row.gaugeMax) amount = row.gaugeMax - start;
        return amount;
    });
}

// ----- The engine's question -----

void Plot_Common::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    for (const PlotData& row : plotData) {
        if (!row.isBonus) continue;
        isBonus = true;
        sd->SetHitState(StageKernel::EnumStageHitState::Es_BonusHit);
        sd->stageState |= Lib::EnumStageSceneState::Es_BonusNext;
        return;
    }
}

} // namespace Tarvo::StageScene::Play
