#pragma once
// The animator steps of the bonus parts are the kernel's.

#include "stage_kernel/bonus/BonusAnim.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::PickBonus::Activate;
using StageKernel::PickBonus::AnimRef;
using StageKernel::PickBonus::ClearTrigger;
using StageKernel::PickBonus::Hash;
using StageKernel::PickBonus::HasParam;
using StageKernel::PickBonus::HasState;
using StageKernel::PickBonus::IsInt;
using StageKernel::PickBonus::IsTrigger;
using StageKernel::PickBonus::LongestState;
using StageKernel::PickBonus::PlayState;
using StageKernel::PickBonus::SetActive;
using StageKernel::PickBonus::SetBool;
using StageKernel::PickBonus::SetInt;
using StageKernel::PickBonus::StateLength;
using StageKernel::PickBonus::Trigger;
using StageKernel::PickBonus::TriggerOrPlay;

} // namespace Tarvo::StageScene_v2::Bonus
