#pragma once
// What a one-cell reel tells the lock-reel anticipation: the kernel's. The lock-reel variant of the
// anticipation implements it; the reels, above the anticipation, call it.

#include "stage_kernel/reels/reel/IReelLockAnticipation.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::IReelLockAnticipation;

} // namespace Tarvo::StageScene_v2::Play
