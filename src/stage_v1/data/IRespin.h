#pragma once
// The respin part of an engine-v1 stage as the hub and the reels see it: the kernel's, with this engine's
// one kind of respin, which locks cells or reels.

#include "stage_kernel/parts/IRespin.h"

namespace Tarvo::StageScene {

// An engine-v1 respin only locks.
enum class EnumRespinType : int { Lock = 0 };

using StageKernel::IRespinReel;
using StageKernel::IRespinSlot;
using IRespin = StageKernel::IRespin<EnumRespinType>;

} // namespace Tarvo::StageScene
