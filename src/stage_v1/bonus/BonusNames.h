#pragma once
// The names the pick-bonus parts of this engine share: the kernel's kinds, animator steps, sounds and
// aside draw under the game's names, and the acts a game sends that no server answers.

#include <cmath>
#include <limits>

#include "stage_kernel/bonus/BonusAnim.h"
#include "stage_kernel/bonus/BonusEnums.h"
#include "stage_kernel/bonus/BonusRandom.h"
#include "stage_kernel/bonus/BonusSound.h"
#include "stage_kernel/bonus/CoinCountUp.h"

namespace Tarvo::StageScene::Bonus {

using StageKernel::PickBonus::EnumBonusLevelType;
using StageKernel::PickBonus::EnumBonusNextType;
using StageKernel::PickBonus::EnumBonusSelectReward;
using StageKernel::PickBonus::EnumRollType;

using StageKernel::PickBonus::Activate;
using StageKernel::PickBonus::AnimRef;
using StageKernel::PickBonus::AsideDraw;
using StageKernel::PickBonus::ClearTrigger;
using StageKernel::PickBonus::CoinCountUp;
using StageKernel::PickBonus::Hash;
using StageKernel::PickBonus::HasParam;
using StageKernel::PickBonus::HasState;
using StageKernel::PickBonus::IsInt;
using StageKernel::PickBonus::IsTrigger;
using StageKernel::PickBonus::LongestState;
using StageKernel::PickBonus::PlayBonusClip;
using StageKernel::PickBonus::PlaySound;
using StageKernel::PickBonus::PlayState;
using StageKernel::PickBonus::SetActive;
using StageKernel::PickBonus::SetBool;
using StageKernel::PickBonus::SetInt;
using StageKernel::PickBonus::StateLength;
using StageKernel::PickBonus::StopBonusMusic;
using StageKernel::PickBonus::StopSound;
using StageKernel::PickBonus::Trigger;
using StageKernel::PickBonus::TriggerOrPlay;

using StageKernel::PickBonus::kSoundBonusClip;
using StageKernel::PickBonus::kSoundBonusEnd;
using StageKernel::PickBonus::kSoundBonusMusic;
using StageKernel::PickBonus::kSoundBonusStart;

// Acts a pick game sends that the in-app server does not answer: the request goes out, no reply comes.
inline constexpr int kActBonusPaid = 2000;        // a pick game's win paid
inline constexpr int kActMiniJackpotAgain = 5000; // a mini-jackpot game comes back after a restart
inline constexpr int kActMiniJackpotPaid = 6000;  // the mini-jackpot game's win paid

// To the nearest whole coin, halves to even; an amount past the int range is held at its edge, so a huge
// share never wraps, and one that is not a number is none.
inline int Nearest(float v) {
    const float r = std::nearbyint(v);
    if (std::isnan(r)) return 0;
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (r < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

} // namespace Tarvo::StageScene::Bonus
