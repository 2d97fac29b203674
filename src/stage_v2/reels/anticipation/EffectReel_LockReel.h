#pragma once
// The anticipation of stages made of one-cell reels that lock whole: the kernel's.

#include "stage_kernel/reels/anticipation/EffectReel_LockReel.h"
#include "stage_v2/reels/anticipation/EffectReel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

using EffectReel_LockReel = StageKernel::EffectReel_LockReel<AnticipationEngine>;

// Registers EffectReel_LockReel for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel_LockReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::EffectReel_LockReel<Tarvo::StageScene_v2::Play::AnticipationEngine>;
