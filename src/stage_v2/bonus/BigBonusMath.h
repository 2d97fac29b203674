#pragma once
// The rules that decide what a big bonus pays are the kernel's; the big-bonus level, its game, the plots
// and the simulator name them here.

#include "stage_kernel/bonus/BigBonusMath.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::PickBonus::BigBonusLadder;
using StageKernel::PickBonus::BigBonusPicks;
using StageKernel::PickBonus::BigBonusStart;
using StageKernel::PickBonus::BigBonusTryRule;
using StageKernel::PickBonus::BigPrizeObject;
using StageKernel::PickBonus::BigShownAmount;
using StageKernel::PickBonus::BigTryAfterMiss;
using StageKernel::PickBonus::BigTryAfterWin;
using StageKernel::PickBonus::ScaleBigShares;
using StageKernel::PickBonus::ShowBigLadder;
using StageKernel::PickBonus::SteerBigMiss;
using StageKernel::PickBonus::SteerBigWin;

} // namespace Tarvo::StageScene_v2::Bonus
