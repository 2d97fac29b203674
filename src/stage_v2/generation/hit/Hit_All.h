#pragma once
// The evaluator of all-ways stages: the kernel's all-ways evaluator with this engine's rules (a run
// starts with the first pay group of the symbol on the first reel and takes cells through shared pay
// groups; the ways are counted over every reel of the run).

#include "stage_kernel/hit/WaysEvaluator.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_All : public StageKernel::WaysEvaluator<HitBase> {
public:
    explicit Hit_All(StageSceneData& sd);
};

} // namespace Tarvo::StageScene_v2::Play
