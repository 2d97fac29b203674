#pragma once
// The payline layout's records: the kernel's.

#include "stage_kernel/reels/paylines/StripData.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::LineData;
using StageKernel::LinesData;
using StageKernel::StripAngle;
using StageKernel::StripData;

} // namespace Tarvo::StageScene_v2::Play
