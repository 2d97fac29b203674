#pragma once
// The reel group as this engine's reels and anticipation see it: the kernel's. It sits with the
// anticipation, the lowest folder that calls the group; the group implements it.

#include "stage_kernel/reels/group/IReelGroup.h"
#include "stage_kernel/reels/reel/IReelLockAnticipation.h"

namespace Tarvo::StageScene::Play {

using StageKernel::IReelGroup;
using StageKernel::IReelLockAnticipation;

} // namespace Tarvo::StageScene::Play
