/*
 * Sets two options of the kernel's line evaluator and exposes the hub's allPlayLineData by
 * reference, not a copy.
 */
#include "stage_v1/generation/hit/Hit_Line.h"

#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

Hit_Line::Hit_Line(StageSceneData& sd) : LineEvaluator(sd, {.fullLengthWithoutPay = true, .markShortBy = 1}) {}

const std::vector<int>& Hit_Line::HitLineIndex() const { return sData.allPlayLineData; }

} // namespace Tarvo::StageScene::Play
