#include "title_lobby/bottombar/BottomButton.h"

#include "core/events/EventBag.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"

namespace Tarvo::LobbyScene {

void BottomButton::OnPointerEnter(const engine::PointerEventData&) {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_IconStop);
    if (playcor) StopCoroutine(playcor);
    playcor = StartCoroutine(Pulse());
}

void BottomButton::OnPointerExit(const engine::PointerEventData&) {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_IconPlay);
    if (playcor) StopCoroutine(playcor);
    playcor = {};
}

engine::Routine BottomButton::Pulse() {
    // Waits for the button to be idle, then pulses at the length of its animation.
    for (;;) {
        engine::Animator* a = buttonAni.get();
        if (!a) co_return;
        if (a->GetCurrentAnimatorStateInfo(0).IsName("New State")) break;
        co_await engine::WaitForSeconds(0.5f);
    }
    if (engine::Animator* a = buttonAni.get()) a->SetTrigger("play");
    co_await engine::NextFrame{};
    engine::Animator* a = buttonAni.get();
    const float length = a ? a->GetCurrentAnimatorStateInfo(0).length : 0;
    if (length <= 0) co_return;
    for (;;) {
        co_await engine::WaitForSeconds(length);
        if (engine::Animator* x = buttonAni.get()) x->SetTrigger("play");
        else co_return;
    }
}

void RegisterBottomButton(engine::ComponentRegistry& registry) {
    registry.Register<BottomButton>("BottomButton", [](engine::ComponentBuilder<BottomButton>& b) {
        b.Field("buttonAni", &BottomButton::buttonAni);
    });
}

} // namespace Tarvo::LobbyScene
