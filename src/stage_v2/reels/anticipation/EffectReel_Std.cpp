#include "stage_v2/reels/anticipation/EffectReel_Std.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::EffectReel_Std<Tarvo::StageScene_v2::Play::AnticipationEngine>;

namespace Tarvo::StageScene_v2::Play {

void RegisterEffectReel_Std(engine::ComponentRegistry& r) {
    r.Register<EffectReel_Std>("EffectReel_Std", {}, "EffectReel");
}

} // namespace Tarvo::StageScene_v2::Play
