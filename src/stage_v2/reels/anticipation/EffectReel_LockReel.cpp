#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::EffectReel_LockReel<Tarvo::StageScene_v2::Play::AnticipationEngine>;

namespace Tarvo::StageScene_v2::Play {

void RegisterEffectReel_LockReel(engine::ComponentRegistry& r) {
    r.Register<EffectReel_LockReel>("EffectReel_LockReel", {}, "EffectReel");
}

} // namespace Tarvo::StageScene_v2::Play
