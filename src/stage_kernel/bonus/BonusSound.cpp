#include "stage_kernel/bonus/BonusSound.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "shared_ui/sound/SoundManager.h"

namespace Tarvo::StageKernel::PickBonus {

using Lib::PlayType;
using Lib::SoundManager;

void PlaySound(int code) { SoundManager::PlayCode(static_cast<PlayType>(code)); }

void StopSound(int code) { SoundManager::StopCode(static_cast<PlayType>(code)); }

void StopBonusMusic() {
    SoundManager::type() = PlayType::BGM_Bonus;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_StopBGM);
}

void PlayBonusClip(int wavId) {
    if (wavId < 0) return;
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->bonusWav = wavId;
    PlaySound(kSoundBonusClip);
}

} // namespace Tarvo::StageKernel::PickBonus
