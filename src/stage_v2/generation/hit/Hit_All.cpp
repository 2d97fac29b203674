#include "stage_v2/generation/hit/Hit_All.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

Hit_All::Hit_All(StageSceneData& sd) : WaysEvaluator(sd, {}) {}

} // namespace Tarvo::StageScene_v2::Play
