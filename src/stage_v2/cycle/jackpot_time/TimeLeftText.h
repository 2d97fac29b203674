#pragma once
// The countdown text of a timed jackpot: the kernel's.

#include "stage_kernel/cycle/jackpot_time/TimeLeftText.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::TimeLeftText;

} // namespace Tarvo::StageScene_v2
