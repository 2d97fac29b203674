#pragma once
// The bonus parts draw aside from the stage's result draws with the kernel's draw.

#include "stage_kernel/bonus/BonusRandom.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::PickBonus::AsideDraw;
using StageKernel::PickBonus::UtcMillisecond;

} // namespace Tarvo::StageScene_v2::Bonus
