#include "stage_kernel/StageCore.h"

#include "core/base/UtilEnum.h"
#include "core/util/UtilNumber.h"

namespace Tarvo::StageKernel {

using Lib::EnumStageSceneState;
using Lib::UtilEnum;

bool StageCore::CheckState(EnumStageSceneState state) const {
    if (state == EnumStageSceneState::Es_Respin) return UtilEnum::HasState(nextState, state);
    return UtilEnum::HasState(stageState, state);
}

void StageCore::SetHitState(EnumStageHitState state) {
    hitState |= state;
    hitFlag |= state;
}

void StageCore::RemoveHitState(EnumStageHitState state) {
    hitState &= ~state;
    hitFlag &= ~state;
}

bool StageCore::CheckHitFlag(EnumStageHitState state) {
    const bool has = UtilEnum::HasState(hitFlag, state);
    hitFlag &= ~state;
    return has;
}

bool StageCore::IsScatterHit() const { return UtilEnum::HasState(hitState, EnumStageHitState::Es_ScatterCurrent); }

int StageCore::GetBetMoney() const { return Lib::UtilNumber::TruncToInt(betMoney); }

} // namespace Tarvo::StageKernel
