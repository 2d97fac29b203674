#pragma once
// The respin part of an engine-v2 stage as the hub, the reels and the scatter see it: the kernel's, with
// this engine's kinds of respin.

#include "stage_kernel/parts/IRespin.h"
#include "stage_v2/data/StageParts.h"

namespace Tarvo::StageScene_v2 {

enum class EnumRespinType : int { Lock = 0, Spin3 = 1 };

using StageKernel::IRespinReel;
using StageKernel::IRespinSlot;
using IRespin = StageKernel::IRespin<EnumRespinType>;

} // namespace Tarvo::StageScene_v2
