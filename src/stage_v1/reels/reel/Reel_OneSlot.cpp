#include "stage_v1/reels/reel/Reel_OneSlot.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"

template class Tarvo::StageKernel::Reel_OneSlot<Tarvo::StageScene::Play::ReelEngine, Tarvo::StageScene::Play::Reel>;

namespace Tarvo::StageScene::Play {

void RegisterReel_OneSlot(engine::ComponentRegistry& r) {
    r.Register<Reel_OneSlot>(
        "v1:Reel_OneSlot",
        [](engine::ComponentBuilder<Reel_OneSlot>& b) { b.Field("isExtra", &Reel_OneSlot::isExtra); }, "v1:Reel");
}

} // namespace Tarvo::StageScene::Play
