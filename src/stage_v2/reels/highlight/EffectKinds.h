#pragma once
// The three kinds of cell highlight an Effect adds to its object when it wakes: the kernel's, the panel
// kind reading this engine's hub.

#include "stage_v2/reels/highlight/Effect.h"

namespace Tarvo::StageScene_v2::Play {

using Effect_Panel = StageKernel::Effect_Panel<StageSceneData>;
using StageKernel::Effect_Particle;
using StageKernel::Effect_Prefab;

} // namespace Tarvo::StageScene_v2::Play
