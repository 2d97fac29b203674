#include "stage_v2/reels/anticipation/EffectReel_2Hit.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::EffectReel_2Hit<Tarvo::StageScene_v2::Play::AnticipationEngine>;

namespace Tarvo::StageScene_v2::Play {

void RegisterEffectReel_2Hit(engine::ComponentRegistry& r) {
    r.Register<EffectReel_2Hit>("EffectReel_2Hit", {}, "EffectReel");
}

} // namespace Tarvo::StageScene_v2::Play
