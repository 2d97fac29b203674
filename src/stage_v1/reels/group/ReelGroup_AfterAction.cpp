// The reel group's respin step at the end of a spin.
#include <algorithm>

#include "core/events/EventBag.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"

namespace Tarvo::StageScene::Play {

void ReelGroup_Std::Respin() {
    // The respin feature decides inside this call which reels lock.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRs_CheckFSM);
    if (HasFlag(sData->hitState, EnumStageHitState::Es_RespinHit)) {
        Locking();
    } else if (HasFlag(sData->stageSceneState, EnumStageSceneState::Es_Respin)) {
        for (auto& fixed : sData->arrReelFixed) std::fill(fixed.begin(), fixed.end(), -1);
    }
}

} // namespace Tarvo::StageScene::Play
