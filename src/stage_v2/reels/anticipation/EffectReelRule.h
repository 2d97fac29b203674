#pragma once
// The two ways the anticipation judges whether a bonus or scatter trigger is still possible once a reel
// has landed: the kernel's.

#include "stage_kernel/reels/anticipation/EffectReelRule.h"

namespace Tarvo::StageScene_v2::Play {

using StageKernel::AllHighlightRule;
using StageKernel::IEffectReelRule;
using StageKernel::RuleCheck;
using StageKernel::ThreeHighlightRule;

} // namespace Tarvo::StageScene_v2::Play
