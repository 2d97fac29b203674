#include "stage_v2/generation/hit/Hit_Classic.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

Hit_Classic::Hit_Classic(StageSceneData& sd) : ClassicEvaluator(sd, {}) {}

} // namespace Tarvo::StageScene_v2::Play
