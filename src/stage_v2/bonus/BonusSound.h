#pragma once
// The bonus parts play sound through the kernel's steps.

#include "stage_kernel/bonus/BonusSound.h"

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::PickBonus::kSoundBonusClip;
using StageKernel::PickBonus::kSoundBonusEnd;
using StageKernel::PickBonus::kSoundBonusMusic;
using StageKernel::PickBonus::kSoundBonusStart;
using StageKernel::PickBonus::PlayBonusClip;
using StageKernel::PickBonus::PlaySound;
using StageKernel::PickBonus::StopBonusMusic;
using StageKernel::PickBonus::StopSound;

} // namespace Tarvo::StageScene_v2::Bonus
