#include "shared_ui/sound/SoundButton.h"

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"
#include "shared_ui/sound/SoundComponents.h"
#include "shared_ui/sound/SoundManager.h"

namespace Tarvo::Lib {

void SoundButton::Awake() {
    engine::Button* b = GetComponent<engine::Button>();
    button = b;
    if (!b) return;
    // The button lives on this object, so the listener goes with it.
    b->onClick.AddListener([self = engine::Ref<SoundButton>(this)] {
        if (SoundButton* s = self.get()) s->PlaySound();
    });
}

void SoundButton::PlaySound() {
    SoundManager::button() = button;
    EventBag::Invoke(EnumEvent::EvSn_Button);
}

void RegisterSoundButton(engine::ComponentRegistry& registry) {
    registry.Register<SoundButton>("SoundButton", [](engine::ComponentBuilder<SoundButton>& b) {
        b.Field("button", &SoundButton::button);
        b.Method("PlaySound", &SoundButton::PlaySound);
    });
}

} // namespace Tarvo::Lib
