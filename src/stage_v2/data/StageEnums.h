#pragma once
// The flag words and plain states through which an engine-v2 stage's parts coordinate on the data hub, in
// the form every stage keeps.

#include "core/base/FlagWord.h"
#include "core/store/EnumStageSceneState.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/records/StageEnums.h"
#include "stage_v2/data/StageFlags.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumStageSceneState;
using Lib::EnumWinLevel;

using StageKernel::EnumStageHitState;

using StageKernel::EnumAfterSpinState;
using StageKernel::EnumBonusAction;
using StageKernel::EnumBonusState;
using StageKernel::EnumGenState;
using StageKernel::EnumReelState;
using StageKernel::EnumSpinbarAction;
using StageKernel::EnumSpinbarState;
using StageKernel::EnumStageOption;

} // namespace Tarvo::StageScene_v2
