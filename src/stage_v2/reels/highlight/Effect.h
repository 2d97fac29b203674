#pragma once
// The highlight drawn over a cell, a whole reel or a panel: the kernel's, with this engine's hub as the
// panel kind's source of sprites.

#include "stage_kernel/reels/highlight/Effect.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

using StageKernel::EnumEffectType;
using StageKernel::IEffect;

class Effect : public StageKernel::Effect<StageSceneData> {};

// Registers Effect for scene descriptions (part of RegisterReelComponents).
void RegisterEffect(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::Effect<Tarvo::StageScene_v2::StageSceneData>;
extern template class Tarvo::StageKernel::Effect_Panel<Tarvo::StageScene_v2::StageSceneData>;
