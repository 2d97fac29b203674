#pragma once
// The evaluator of machines laid out as a grid of one-cell reels: the kernel's one-slot evaluator with
// the line total set after the features have checked the grid.

#include <vector>

#include "stage_kernel/hit/OneSlotEvaluator.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class Hit_ClassicOneSlotReel : public StageKernel::OneSlotEvaluator<HitBase> {
public:
    explicit Hit_ClassicOneSlotReel(StageSceneData& sd);

    [[nodiscard]] const std::vector<int>& HitLineIndex() const override { return hitLineIndex_; }
};

} // namespace Tarvo::StageScene_v2::Play
