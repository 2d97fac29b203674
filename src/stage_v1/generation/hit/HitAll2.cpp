/*
 * Scores all ways through the kernel's evaluator and hands out highlights only while the hub's
 * effectQueue holds wins.
 */
#include "stage_v1/generation/hit/HitAll2.h"

#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

HitAll2::HitAll2(StageSceneData& sd)
    : Ways2Evaluator(sd, {.scorer = {.addPays = true, .fullRunWaysAsSum = false, .wildLeadsOnce = false},
                          .mergeHighlights = false}) {}

void HitAll2::Init() {
    Ways2Evaluator::Init();
    // Takes its size from highlightAllList_, so the base Init runs first.
    highlightList_.assign(highlightAllList_.size(), {});
}

void HitAll2::OnTrace() {
    // Each win is added to TotalPay, so a total left from an earlier scoring would be counted
    // again.
    sData.SetTotalPay(0);
    Ways2Evaluator::OnTrace();
}

int HitAll2::HitCount() const { return static_cast<int>(sData.effectQueue.size()); }

const HitAll2::Grid* HitAll2::GetHighlightPlaySlot(bool isAll) {
    if (sData.effectQueue.empty()) return nullptr;
    if (isAll) return &highlightAllList_;
    return RotateHighlight(false);
}

} // namespace Tarvo::StageScene::Play
