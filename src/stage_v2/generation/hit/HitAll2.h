#pragma once
// A second all-ways evaluator that no hit type selects: the kernel's second all-ways evaluator with this
// engine's rules: TotalPay keeps the pay of the last win found (pay x the product of its row counts,
// or, for a symbol on every reel, pay x the sum of the row counts of all reels but the last), and a
// cell that several wins share is highlighted once.

#include "stage_kernel/hit/Ways2Evaluator.h"
#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

class HitAll2 : public StageKernel::Ways2Evaluator<HitBase> {
public:
    explicit HitAll2(StageSceneData& sd);

    [[nodiscard]] int HitCount() const { return static_cast<int>(scorer_.hitList().size()); }
};

} // namespace Tarvo::StageScene_v2::Play
