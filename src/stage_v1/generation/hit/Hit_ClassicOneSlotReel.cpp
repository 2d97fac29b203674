/*
 * Sets when the kernel's one-slot evaluator totals the lines; the scoring stays in the kernel.
 */
#include "stage_v1/generation/hit/Hit_ClassicOneSlotReel.h"

#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

Hit_ClassicOneSlotReel::Hit_ClassicOneSlotReel(StageSceneData& sd)
    : OneSlotEvaluator(sd, {.totalBeforeFeatures = true}) {}

} // namespace Tarvo::StageScene::Play
