/*
 * Sets the narrowing option of the kernel's classic evaluator, which does the scoring itself.
 */
#include "stage_v1/generation/hit/Hit_Classic.h"

#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

Hit_Classic::Hit_Classic(StageSceneData& sd) : ClassicEvaluator(sd, {.narrowWhole = false}) {}

} // namespace Tarvo::StageScene::Play
