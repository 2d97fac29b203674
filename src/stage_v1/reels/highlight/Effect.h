#pragma once
// The highlight drawn over a cell, a whole reel or a panel of an engine-v1 stage: the kernel's, with this
// engine's hub as the panel kind's source of sprites.

#include "stage_kernel/reels/highlight/Effect.h"
#include "stage_kernel/reels/highlight/Effect_Panel.h"
#include "stage_kernel/reels/highlight/Effect_Particle.h"
#include "stage_kernel/reels/highlight/Effect_Prefab.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

using StageKernel::EnumEffectType;
using StageKernel::IEffect;

class Effect : public StageKernel::Effect<StageSceneData> {};

using Effect_Panel = StageKernel::Effect_Panel<StageSceneData>;
using StageKernel::Effect_Particle;
using StageKernel::Effect_Prefab;

// Registers Effect under the scope "v1" (part of RegisterStageV1Components).
void RegisterEffect(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::Effect<Tarvo::StageScene::StageSceneData>;
extern template class Tarvo::StageKernel::Effect_Panel<Tarvo::StageScene::StageSceneData>;
