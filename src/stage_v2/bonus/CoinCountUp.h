#pragma once
// The bonus games' count-up is the kernel's.

#include "stage_kernel/bonus/CoinCountUp.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::PickBonus::CoinCountUp;

} // namespace Tarvo::StageScene_v2::Bonus
