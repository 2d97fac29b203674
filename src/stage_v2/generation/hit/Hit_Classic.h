#pragma once
// The evaluator of classic stages (pay groups such as "any bar" besides single symbols): the kernel's
// classic evaluator with this engine's narrowing (a reel drops every group its symbol lacks).

#include <vector>

#include "stage_kernel/hit/ClassicEvaluator.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_Classic : public StageKernel::ClassicEvaluator<HitBase> {
public:
    explicit Hit_Classic(StageSceneData& sd);

    [[nodiscard]] const std::vector<int>& HitLineIndex() const override { return hitLineIndex_; }
};

} // namespace Tarvo::StageScene_v2::Play
