#pragma once
// The analytics and game-log reports of an engine-v1 stage: every stage's, over this engine's hub.

#include "stage_kernel/hub/StageAnalytics.h"
#include "stage_v1/data/StageModelNames.h"

namespace Tarvo::StageScene {

using StageAnalytics = StageKernel::StageAnalytics<StageModelNames>;

} // namespace Tarvo::StageScene
