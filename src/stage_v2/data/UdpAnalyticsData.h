#pragma once
// The stage's game-log counters, in the form every stage keeps.

#include "stage_kernel/records/UdpAnalyticsData.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::UdpAnalyticsData;

} // namespace Tarvo::StageScene_v2
