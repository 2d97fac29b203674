#pragma once
// The anticipation kind that waits only from the second symbol reel on: the kernel's.

#include "stage_kernel/reels/anticipation/EffectReel_2Hit.h"
#include "stage_v2/reels/anticipation/EffectReel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

using EffectReel_2Hit = StageKernel::EffectReel_2Hit<AnticipationEngine>;

// Registers EffectReel_2Hit for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel_2Hit(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::EffectReel_2Hit<Tarvo::StageScene_v2::Play::AnticipationEngine>;
