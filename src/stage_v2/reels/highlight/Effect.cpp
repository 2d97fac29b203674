#include "stage_v2/reels/highlight/Effect.h"

#include "core/store/GlobalData.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_v2/reels/highlight/EffectKinds.h"

namespace Tarvo::StageScene_v2::Play {

void Effect::Awake() {
    engine::GameObject* go = gameObject();
    switch (type) {
    case EnumEffectType::Particle:
    case EnumEffectType::Particle1: {
        auto* e = go->AddComponent<Effect_Particle>();
        e->particle1 = particle1;
        e->particle2 = particle2;
        effect = e;
        break;
    }
    case EnumEffectType::Panel: {
        auto* e = go->AddComponent<Effect_Panel>();
        e->backPanel = backPanel;
        effect = e;
        break;
    }
    case EnumEffectType::Prefab: {
        auto* e = go->AddComponent<Effect_Prefab>();
        if (thisAnimation) e->thisAnimation = thisAnimation;
        effect = e;
        break;
    }
    }
    go->SetActive(false);
}

void Effect::Init(engine::Transform* parent, engine::Vector3 position) {
    if (IEffect* e = effect.get()) e->Init(parent, position);
}

void Effect::StartHighlight() {
    if (isPlaying) return;
    isPlaying = true;
    if (IEffect* e = effect.get()) e->StartHighlight();
}

void Effect::StopHighlight() {
    isPlaying = false;
    if (IEffect* e = effect.get()) e->StopHighlight();
}

float Effect::ToWorld(float v) const {
    if (type != EnumEffectType::Particle1) return v;
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    return g ? v * g->OrthoSizeInv : v;
}

float Effect::Width() const {
    const IEffect* e = effect.get();
    return e ? e->Width() : 0;
}

void Effect::Width(float w) {
    if (IEffect* e = effect.get()) e->Width(ToWorld(w));
}

float Effect::Height() const {
    const IEffect* e = effect.get();
    return e ? e->Height() : 0;
}

void Effect::Height(float h) {
    if (IEffect* e = effect.get()) e->Height(ToWorld(h));
}

engine::Transform* Effect::trans() {
    IEffect* e = effect.get();
    return e ? e->trans() : transform();
}

void Effect::ShowBackPanel(bool show) {
    if (engine::SpriteRenderer* b = backPanel.get()) b->gameObject()->SetActive(show);
}

void RegisterEffect(engine::ComponentRegistry& r) {
    r.Register<Effect>("Effect", [](engine::ComponentBuilder<Effect>& b) {
        b.Field("type", &Effect::type)
            .Field("particle1", &Effect::particle1)
            .Field("particle2", &Effect::particle2)
            .Field("backPanel", &Effect::backPanel)
            .Field("thisAnimation", &Effect::thisAnimation);
    });
}

} // namespace Tarvo::StageScene_v2::Play
