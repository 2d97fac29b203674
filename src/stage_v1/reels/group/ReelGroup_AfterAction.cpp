// The reel group's respin step at the end of a spin.
#include <algorithm>

#include "core/events/EventBag.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"

namespace Tarvo::StageScene::Play {

void ReelGroup_Std::Respin() {
    // The respin feature decides inside this call which reels lock.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRs_CheckFSM);
    if (HasFlag(sData->hitState, EnumStageHitState::Es_RespinHit)) Locking();
    else ReleaseHeldCells(*sData);
}

void ReelGroup_Std::ReleaseHeldCells(StageSceneData& sd) {
    if (!HasFlag(sd.stageSceneState, EnumStageSceneState::Es_Respin)) return;
    for (auto& fixed : sd.arrReelFixed) std::fill(fixed.begin(), fixed.end(), -1);
}

void ReelGroup_Std::HoldStoppedCells(StageSceneData& sd) {
    if (!HasFlag(sd.reelState, EnumReelState::Es_Locking)) return;
    const auto& symbols = sd.jsonRule_Symbol.symbols;
    const auto& reels = sd.baseRule ? sd.baseRule->reel : sd.jsonRule_Engine.rule.ns.reel;
    if (sd.arrReelFixed.size() < sd.pReelFirst.size()) sd.arrReelFixed.resize(sd.pReelFirst.size());
    for (std::size_t i = 0; i < sd.pReelFirst.size(); ++i) {
        const auto& window = sd.pReelFirst[i];
        auto& fixed = sd.arrReelFixed[i];
        if (fixed.size() < window.size()) fixed.resize(window.size(), -1);
        const int visible = i < reels.stripSlotCnt.size() ? reels.stripSlotCnt[i] : 0;
        for (int k = reels.top; k < reels.top + visible && static_cast<std::size_t>(k) < window.size(); ++k) {
            const int id = window[static_cast<std::size_t>(k)];
            const bool locks = id >= 0 && static_cast<std::size_t>(id) < symbols.size() &&
                               HasFlag(symbols[static_cast<std::size_t>(id)].type, EnumSymbolType::Locking);
            auto& cell = fixed[static_cast<std::size_t>(k)];
            if (!locks || cell != -1) continue;
            cell = id;
            ++sd.lockingCount;
        }
    }
}

} // namespace Tarvo::StageScene::Play
