#include "stage_v2/generation/hit/HitAll2.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

HitAll2::HitAll2(StageSceneData& sd) : Ways2Evaluator(sd, {}) {}

} // namespace Tarvo::StageScene_v2::Play
