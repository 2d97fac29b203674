#include "stage_v2/reels/reel/Reel_OneSlot.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"

template class Tarvo::StageKernel::Reel_OneSlot<Tarvo::StageScene_v2::Play::ReelEngine,
                                                Tarvo::StageScene_v2::Play::Reel>;

namespace Tarvo::StageScene_v2::Play {

void RegisterReel_OneSlot(engine::ComponentRegistry& r) {
    r.Register<Reel_OneSlot>(
        "Reel_OneSlot", [](engine::ComponentBuilder<Reel_OneSlot>& b) { b.Field("isExtra", &Reel_OneSlot::isExtra); },
        "Reel");
}

} // namespace Tarvo::StageScene_v2::Play
