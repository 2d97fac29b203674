#pragma once
// The evaluator of classic stages (pay groups such as "any bar" besides single symbols): the kernel's
// classic evaluator with this engine's narrowing (a reel drops candidates from the front until one its symbol has;
// those behind stay).

#include <vector>

#include "stage_kernel/hit/ClassicEvaluator.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

class Hit_Classic : public StageKernel::ClassicEvaluator<HitBase> {
public:
    explicit Hit_Classic(StageSceneData& sd);

    [[nodiscard]] const std::vector<int>& HitLineIndex() const { return hitLineIndex_; }
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitLineIndex_.size()); }
};

} // namespace Tarvo::StageScene::Play
