#include "stage_v1/cycle/features/notice/Popup_Std.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/sound/SoundManager.h"

namespace Tarvo::StageScene::Play {

void Popup_Std::SetSoundType(int type) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(type); }

engine::Routine Bigwin::MegaWin() { return Play(megawinHash); }
engine::Routine Bigwin::UltraWin() { return Play(ultrawinHash); }

engine::Routine Bigwin::Play(int trigger) {
    for (const auto& p : resetParticles)
        if (engine::ParticleSystem* ps = p.get()) ps->gameObject()->SetActive(false);
    co_await engine::NextFrame{};
    if (engine::Animator* a = winAnimator.get()) a->SetTrigger(trigger);
}

void RegisterPopup_Std(engine::ComponentRegistry& r) {
    r.Register<Popup_Std>("v1:Popup_Std", [](engine::ComponentBuilder<Popup_Std>&) {});
}

void RegisterBigwin(engine::ComponentRegistry& r) {
    r.Register<Bigwin>("v1:Bigwin", [](engine::ComponentBuilder<Bigwin>& b) {
        b.Field("winAnimator", &Bigwin::winAnimator).Field("resetParticles", &Bigwin::resetParticles);
    });
}

void RegisterCollect_Std(engine::ComponentRegistry& r) {
    r.Register<Collect_Std>("v1:Collect_Std", [](engine::ComponentBuilder<Collect_Std>&) {});
}

} // namespace Tarvo::StageScene::Play
