/*
 * Passes the stage's feature switches to the kernel frame at each call, so a changed switch counts
 * from the next call on.
 */
#include "stage_v1/generation/hit/HitBase.h"

#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

void HitBase::CheckFeatures() { RaiseFeatureChecks(sData.isJackpot, sData.isBonus, sData.isScatter); }

void HitBase::CollectCount() { CountCollect(sData.isCollect); }

void HitBase::CopyFeatureResults(bool withBonus) {
    CopyFeatures(sData.isCollect, sData.isJackpot, sData.isScatter, withBonus && sData.isBonus);
}

} // namespace Tarvo::StageScene::Play
