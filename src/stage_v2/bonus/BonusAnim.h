#pragma once
// The animator steps of the bonus parts are the kernel's.

#include "stage_kernel/bonus/BonusAnim.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::Bonus::Activate;
using StageKernel::Bonus::AnimRef;
using StageKernel::Bonus::ClearTrigger;
using StageKernel::Bonus::Hash;
using StageKernel::Bonus::HasParam;
using StageKernel::Bonus::HasState;
using StageKernel::Bonus::IsInt;
using StageKernel::Bonus::IsTrigger;
using StageKernel::Bonus::LongestState;
using StageKernel::Bonus::PlayState;
using StageKernel::Bonus::SetActive;
using StageKernel::Bonus::SetBool;
using StageKernel::Bonus::SetInt;
using StageKernel::Bonus::StateLength;
using StageKernel::Bonus::Trigger;
using StageKernel::Bonus::TriggerOrPlay;

} // namespace Tarvo::StageScene_v2::Bonus
