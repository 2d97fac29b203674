#pragma once
// The kinds a pick-bonus game is built from are the kernel's; the stage's parts name them in Lib.

#include "stage_kernel/bonus/BonusEnums.h"

namespace Tarvo::Lib {

using StageKernel::PickBonus::EnumBonusLevelType;
using StageKernel::PickBonus::EnumBonusNextType;
using StageKernel::PickBonus::EnumBonusSelectReward;
using StageKernel::PickBonus::EnumRollType;

} // namespace Tarvo::Lib
