#include "stage_v2/generation/hit/Hit_ClassicOneSlotReel.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

Hit_ClassicOneSlotReel::Hit_ClassicOneSlotReel(StageSceneData& sd) : OneSlotEvaluator(sd, {}) {}

} // namespace Tarvo::StageScene_v2::Play
