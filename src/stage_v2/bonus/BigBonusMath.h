#pragma once
// The rules that decide what a big bonus pays are the kernel's; the big-bonus level, its game, the plots
// and the simulator name them here.

#include "stage_kernel/bonus/BigBonusMath.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::Bonus::BigBonusLadder;
using StageKernel::Bonus::BigBonusPicks;
using StageKernel::Bonus::BigBonusStart;
using StageKernel::Bonus::BigBonusTryRule;
using StageKernel::Bonus::BigPrizeObject;
using StageKernel::Bonus::BigShownAmount;
using StageKernel::Bonus::BigTryAfterMiss;
using StageKernel::Bonus::BigTryAfterWin;
using StageKernel::Bonus::ScaleBigShares;
using StageKernel::Bonus::ShowBigLadder;
using StageKernel::Bonus::SteerBigMiss;
using StageKernel::Bonus::SteerBigWin;

} // namespace Tarvo::StageScene_v2::Bonus
