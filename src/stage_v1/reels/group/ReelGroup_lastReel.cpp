#include "stage_v1/reels/group/ReelGroup_lastReel.h"

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/cell/SlotAction.h"

template class Tarvo::StageKernel::ReelGroup_lastReel<Tarvo::StageScene::Play::ReelGroupEngine,
                                                      Tarvo::StageScene::Play::ReelGroup_Std>;

namespace Tarvo::StageScene::Play {

void ReelGroup_lastReel::Respin() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRs_CheckFSM);
    if (HasFlag(sData->hitState, EnumStageHitState::Es_RespinHit)) Locking();
}

void RegisterReelGroup_lastReel(engine::ComponentRegistry& r) {
    r.Register<ReelGroup_lastReel>("v1:ReelGroup_lastReel", [](engine::ComponentBuilder<ReelGroup_lastReel>& b) {
        StageKernel::ReelGroup_lastReelFields(b);
    });
}

} // namespace Tarvo::StageScene::Play
