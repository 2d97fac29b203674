#pragma once
// The grid checks of this engine's evaluators, generator options and features: the kernel's, on this
// engine's hub.

#include "stage_kernel/hit/HitChecks.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
using StageKernel::PayRule;
} // namespace Tarvo::StageScene_v2

namespace Tarvo::StageScene_v2::Play {

class Hit : public StageKernel::HitChecks<StageSceneData> {
public:
    Hit() = delete;
};

} // namespace Tarvo::StageScene_v2::Play
