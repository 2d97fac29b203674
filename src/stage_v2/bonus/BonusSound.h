#pragma once
// The bonus parts play sound through the kernel's steps.

#include "stage_kernel/bonus/BonusSound.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::Bonus::kSoundBonusClip;
using StageKernel::Bonus::kSoundBonusEnd;
using StageKernel::Bonus::kSoundBonusMusic;
using StageKernel::Bonus::kSoundBonusStart;
using StageKernel::Bonus::PlayBonusClip;
using StageKernel::Bonus::PlaySound;
using StageKernel::Bonus::StopBonusMusic;
using StageKernel::Bonus::StopSound;

} // namespace Tarvo::StageScene_v2::Bonus
