/*
 * Turns an animation event into a sound request held in shared state: the index goes to
 * GlobalData, the play code to SoundManager, then EvSn_Play is raised. One relay calls PlayWave
 * directly; the other goes through a routine that can wait for its type.
 */
#include "shared_ui/widgets/AnimSoundEvent.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void PlayWave(WaveUseType type, int index) {
    GlobalData* gd = GlobalData::Instance();
    switch (type) {
    case WaveUseType::None: return;
    case WaveUseType::BonusWav:
        // Without a GlobalData instance the index is dropped, but the code is still set and the
        // event still raised.
        if (gd) gd->bonusWav = index;
        SoundManager::type() = PlayType::Sound_Bonus;
        break;
    case WaveUseType::PlotWav:
        if (gd) gd->plotWav = index;
        SoundManager::type() = PlayType::Sound_Plot;
        break;
    case WaveUseType::SymbolWav:
        if (gd) gd->symbolWav = index;
        SoundManager::type() = PlayType::Sound_Symbol;
        break;
    }
    // Raised last, so index and code are already in place: PlotWav with 4 leaves plotWav at 4 and
    // the code at Sound_Plot.
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void AnimSoundEvent_new::PlaySound(int index) { StartCoroutine(PlaySoundRoutine(index)); }

engine::Routine AnimSoundEvent_new::PlaySoundRoutine(int index) {
    if (type == WaveUseType::None) {
        co_await engine::NextFrame{};
        // Read again after the frame, so a kind set meanwhile plays; None ends the routine
        // silently.
        if (type == WaveUseType::None) co_return;
    }
    PlayWave(type, index);
}

void RegisterAnimSoundEvent(engine::ComponentRegistry& registry) {
    registry.Register<AnimSoundEvent>("AnimSoundEvent", [](engine::ComponentBuilder<AnimSoundEvent>& b) {
        b.Field("type", &AnimSoundEvent::type).Field("wavId", &AnimSoundEvent::wavId);
        b.Method("PlaySound", &AnimSoundEvent::PlaySound);
    });
    registry.Register<AnimSoundEvent_new>("AnimSoundEvent_new", [](engine::ComponentBuilder<AnimSoundEvent_new>& b) {
        b.Field("type", &AnimSoundEvent_new::type);
        b.Method("PlaySound", &AnimSoundEvent_new::PlaySound);
    });
}

} // namespace Tarvo::Lib
