#pragma once
// The analytics and game-log reports of an engine-v2 stage: every stage's, over this engine's hub.

#include "stage_kernel/hub/StageAnalytics.h"
#include "stage_v2/data/StageModelNames.h"

namespace Tarvo::StageScene_v2 {

using StageAnalytics = StageKernel::StageAnalytics<StageModelNames>;

} // namespace Tarvo::StageScene_v2
