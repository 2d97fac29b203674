#pragma once
// The kinds a pick-bonus game is built from are the kernel's; the stage's parts name them in Lib.

#include "stage_kernel/bonus/BonusEnums.h"

namespace Tarvo::Lib {

using StageKernel::Bonus::EnumBonusLevelType;
using StageKernel::Bonus::EnumBonusNextType;
using StageKernel::Bonus::EnumBonusSelectReward;
using StageKernel::Bonus::EnumRollType;

} // namespace Tarvo::Lib
