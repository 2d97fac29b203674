#pragma once
// The engine-v1 evaluator of payline stages (hit type 1): the kernel's payline evaluator with this
// engine's rules: a line matched on every reel is a full-length win even when it pays nothing, and the
// jackpot's marking leaves the last cell of a symbol's run unmarked.

#include <vector>

#include "stage_kernel/hit/LineEvaluator.h"
#include "stage_v1/generation/hit/HitBase.h"

namespace Tarvo::StageScene::Play {

using HitNode = StageKernel::HitNode;

class Hit_Line : public StageKernel::LineEvaluator<HitBase> {
public:
    // Listens to the bus at once.
    explicit Hit_Line(StageSceneData& sd);

    // The hub's list of the winning lines on screen.
    [[nodiscard]] const std::vector<int>& HitLineIndex() const;

    // What the second line node reads and writes: the paylines' rows, the pay rows and the cells each
    // line's result covers.
    [[nodiscard]] const std::vector<std::vector<int>>& Lines() const { return scorer_.lines(); }
    [[nodiscard]] int LinePay(int id, int k) const { return Pay(id, k); }
    [[nodiscard]] std::vector<int>& HitAmounts() { return hitAmountList_; }
    [[nodiscard]] StageSceneData& Data() { return sData; }
};

} // namespace Tarvo::StageScene::Play
