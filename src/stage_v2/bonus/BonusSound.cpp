#include "stage_v2/bonus/BonusSound.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;

namespace {
void SetType(int code) {
    if (StageSceneData* sd = StageSceneData::Instance(); sd && sd->features.setSoundType)
        sd->features.setSoundType(code);
}
} // namespace

void PlaySound(int code) {
    SetType(code);
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void StopSound(int code) {
    SetType(code);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
}

void StopBonusMusic() {
    SetType(kSoundBonusMusic);
    EventBag::Invoke(EnumEvent::EvSn_StopBGM);
}

void PlayBonusClip(int wavId) {
    if (wavId < 0) return;
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->bonusWav = wavId;
    PlaySound(kSoundBonusClip);
}

} // namespace Tarvo::StageScene_v2::Bonus
