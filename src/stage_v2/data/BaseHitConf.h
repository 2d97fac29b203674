#pragma once
// The forced-hit settings and the stage-wide user state of an engine-v2 stage, in the form every stage keeps.

#include "stage_kernel/records/BaseHitConf.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::BaseHitConf;
using StageKernel::BaseHitEx;
using StageKernel::StageUserState;

} // namespace Tarvo::StageScene_v2
