#pragma once
// The standard anticipation kind of this engine, in the four modes: the kernel's.

#include "stage_kernel/reels/anticipation/EffectReel_Std.h"
#include "stage_v2/reels/anticipation/EffectReel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

using EffectReel_Std = StageKernel::EffectReel_Std<AnticipationEngine>;

// Registers EffectReel_Std for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::EffectReel_Std<Tarvo::StageScene_v2::Play::AnticipationEngine>;
