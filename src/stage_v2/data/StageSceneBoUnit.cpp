// Boost-point modes and level bags: on stages whose level rows come from bags, the player's boost points
// pick the mode, and each threshold the points fall to keeps or draws the level row from that mode's bag.
// The bags live in the player record and in each room class's stage record, so a room class catches up
// with the draws the player made elsewhere.

#include "stage_v2/data/StageModelNames.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

int StageSceneData::BoostPointMode() const { return StageBoost::BoostPointMode(*this); }

void StageSceneData::SetBoUnit() { StageBoost::SetBoUnit(*this); }

void StageSceneData::SetBoostLevNew() { StageBoost::SetBoostLevNew(*this); }

} // namespace Tarvo::StageScene_v2
