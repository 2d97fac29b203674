/*
 * Scores all-ways wins through the kernel's evaluator and reports them from the hub's effectQueue,
 * with a line list that stays empty.
 */
#include "stage_v1/generation/hit/Hit_All.h"

#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

Hit_All::Hit_All(StageSceneData& sd) : WaysEvaluator(sd, {.byGroups = false, .waysOverLastReel = false}) {}

const Hit_All::Grid* Hit_All::GetHighlightPlaySlot(bool isAll) {
    if (sData.effectQueue.empty()) return nullptr;
    return WaysEvaluator::GetHighlightPlaySlot(isAll);
}

int Hit_All::HitCount() const { return static_cast<int>(sData.effectQueue.size()); }

const std::vector<int>& Hit_All::HitLineIndex() const {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::vector<int> none;
    return none;
}

} // namespace Tarvo::StageScene::Play
