#pragma once
// The mode display: the number of free spins left while free spins run; when the hub's text is empty
// it plays the normal-spin animation and clears the number once that animation has played. The
// parameter names the engine's stage data hub, whose `displayMent` is the text to show.

#include "core/events/EventBag.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel {

template <class Hub>
class Display : public engine::Component {
public:
    Hub* sData = nullptr;
    engine::Ref<engine::Animator> nsObject;
    engine::Ref<engine::Text> display;
    bool isquitting = false;
    const int nsHash = engine::Animator::StringToHash("NS");
    const int fsHash = engine::Animator::StringToHash("FS");

    void EvUI_Display() {
        engine::Text* text = display.get();
        if (!text || !sData) return;
        engine::Animator* anim = nsObject.get();
        if (sData->displayMent.empty()) {
            if (anim) anim->Play(nsHash);
            StartCoroutine(ClearAfterNS());
        } else {
            text->SetText(sData->displayMent);
            if (anim) anim->Play(fsHash);
        }
    }

protected:
    void Awake() override {
        sData = Hub::Instance();
        Lib::EventBag::AddListening(Lib::EnumEvent::EvUI_Display, this, &Display::EvUI_Display);
    }
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::Routine ClearAfterNS() {
        engine::Ref<Display> self = this;
        // The length of the state the animator plays in this frame.
        const engine::Animator* a = nsObject.get();
        co_await engine::WaitForSeconds(a ? a->GetCurrentAnimatorStateInfo(0).length : 0.0f);
        if (!self) co_return;
        // A later free-spin text is cleared too: the pending clear is not cancelled.
        if (engine::Text* text = self->display.get()) text->SetText("");
    }
};

} // namespace Tarvo::StageKernel
