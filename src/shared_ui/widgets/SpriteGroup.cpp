#include "shared_ui/widgets/SpriteGroup.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void SpriteGroup::Awake() {
    renderers.clear();
    sprMeshes.clear();
    for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) renderers.emplace_back(r);
    for (auto* m : gameObject()->GetComponentsInChildren<engine::SpriteSkin>(true)) sprMeshes.emplace_back(m);
    sprCount = static_cast<int>(renderers.size());
    meshCount = static_cast<int>(sprMeshes.size());
}

void SpriteGroup::Apply(float value) {
    for (int i = 0; i < sprCount && static_cast<std::size_t>(i) < renderers.size(); ++i)
        if (auto* r = renderers[static_cast<std::size_t>(i)].get()) r->SetAlpha(value);
    for (int i = 0; i < meshCount && static_cast<std::size_t>(i) < sprMeshes.size(); ++i)
        if (auto* m = sprMeshes[static_cast<std::size_t>(i)].get()) m->color.a = value;
}

void SpriteGroup::ChangeAlphaStart() { StartCoroutine(ChangeAlpha()); }

void SpriteGroup::ChangeAlphaStop() { StopAllCoroutines(); }

engine::Routine SpriteGroup::ChangeAlpha() {
    for (;;) {
        Apply(_alpha);
        co_await engine::NextFrame{};
    }
}

void SpriteGroup::FadeOut(float duration) { StartCoroutine(FadeOutRoutine(duration)); }

engine::Routine SpriteGroup::FadeOutRoutine(float duration) {
    // Routines run after the frame's update, so the faded value is what shows.
    float t = 0;
    while (t < 1) {
        t += duration > 0 ? engine::Time::smoothDeltaTime() / duration : 1.0f;
        Apply(_alpha - t);
        co_await engine::NextFrame{};
    }
    Apply(0);
    gameObject()->SetActive(false);
}

void RegisterSpriteGroup(engine::ComponentRegistry& registry) {
    registry.Register<SpriteGroup>("SpriteGroup", [](engine::ComponentBuilder<SpriteGroup>& b) {
        b.Field("_alpha", &SpriteGroup::_alpha);
        b.Method("ChangeAlphaStart", &SpriteGroup::ChangeAlphaStart)
            .Method("ChangeAlphaStop", &SpriteGroup::ChangeAlphaStop)
            .Method("FadeOut", &SpriteGroup::FadeOut);
    });
}

} // namespace Tarvo::Lib
