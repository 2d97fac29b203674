#pragma once
// The five-of-a-kind notice, whichever engine plays it: when the engine reports one it plays the notice's
// sound and shows the notice for the length of its animation. The notice lives on the persistent top canvas
// (the store's animator), so leaving the stage hides it. The engine goes on by itself.
//
// `Part` is the interface by which the engine's start-up initialises its stage parts. Main thread only.

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::StageKernel {

template <class Part>
class Popup_Std : public engine::Component, public Part {
public:
    static constexpr int Sound_5ofKind = 132;
    engine::Ref<engine::Animator> Anim5ofKind;
    bool isquitting = false;

    void Init() override {}
    void Play5ofKind() {
        if (!Anim5ofKind) return;
        StartCoroutine(Play5ofKindCor());
    }

protected:
    // The sound the next EvSn_Play names.
    virtual void SetSoundType(int type) = 0;

    void Awake() override {
        if (const Lib::GlobalData* g = Lib::GlobalData::Instance()) Anim5ofKind = g->anim5ofKind;
        Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_5ofKindNotice, this, &Popup_Std::Play5ofKind);
    }
    void OnDestroy() override {
        if (isquitting) return;
        // The animation belongs to the global object: leaving the stage must not leave it shown.
        if (engine::Animator* a = Anim5ofKind.get()) a->gameObject()->SetActive(false);
    }
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::Routine Play5ofKindCor() {
        SetSoundType(Sound_5ofKind);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
        engine::Ref<engine::Animator> anim = Anim5ofKind;
        if (engine::Animator* a = anim.get()) a->gameObject()->SetActive(true);
        const engine::Animator* a = anim.get();
        co_await engine::WaitForSeconds(a ? a->GetCurrentAnimatorStateInfo(0).length : 0);
        if (engine::Animator* shown = anim.get()) shown->gameObject()->SetActive(false);
    }
};

} // namespace Tarvo::StageKernel
