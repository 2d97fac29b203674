#pragma once
// The highlight drawn over a cell, a whole reel or a panel. Its kind is chosen in the scene; when it
// wakes it adds the kind's implementation to its own object and hides itself. Callers place it (Init),
// size it (Width, Height), show it once until stopped (StartHighlight) and hide it (StopHighlight).
// The hub parameter is the engine's stage data hub, where the panel kind finds its sprites.

#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "stage_kernel/reels/highlight/Effect_Panel.h"
#include "stage_kernel/reels/highlight/Effect_Particle.h"
#include "stage_kernel/reels/highlight/Effect_Prefab.h"
#include "stage_kernel/reels/highlight/IEffect.h"

namespace Tarvo::StageKernel {

enum class EnumEffectType : int { Particle = 0, Particle1 = 1, Panel = 2, Prefab = 3 };

template <class Hub>
class Effect : public engine::Component {
public:
    EnumEffectType type = EnumEffectType::Particle;
    engine::Ref<IEffect> effect;
    engine::Ref<engine::ParticleSystem> particle1, particle2;
    engine::Ref<engine::SpriteRenderer> backPanel;
    engine::Ref<engine::Animator> thisAnimation;
    bool isPlaying = false;

    void Init(engine::Transform* parent, engine::Vector3 position);
    // Takes the size of its own rectangle (when it has one) and stands at the origin without a parent: a
    // highlight set up once around a panel that does not move, such as a bonus's running total.
    void InitAtOrigin();
    // Nothing while already playing.
    void StartHighlight();
    // Always reaches the kind, so a stopped panel or prefab is hidden again.
    void StopHighlight();
    [[nodiscard]] float Width() const;
    // A Particle1 effect takes canvas units and keeps world units.
    void Width(float w);
    [[nodiscard]] float Height() const;
    void Height(float h);
    [[nodiscard]] engine::Transform* trans();
    // The reels show the back panel only behind symbols that ask for one.
    void ShowBackPanel(bool show);

protected:
    void Awake() override;

private:
    [[nodiscard]] float ToWorld(float v) const;
};

template <class Hub>
void Effect<Hub>::Awake() {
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
        auto* e = go->AddComponent<Effect_Panel<Hub>>();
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

template <class Hub>
void Effect<Hub>::Init(engine::Transform* parent, engine::Vector3 position) {
    if (IEffect* e = effect.get()) e->Init(parent, position);
}

template <class Hub>
void Effect<Hub>::InitAtOrigin() {
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(transform())) {
        Width(rect->width());
        Height(rect->height());
    }
    Init(nullptr, engine::Vector3{0, 0, 0});
}

template <class Hub>
void Effect<Hub>::StartHighlight() {
    if (isPlaying) return;
    isPlaying = true;
    if (IEffect* e = effect.get()) e->StartHighlight();
}

template <class Hub>
void Effect<Hub>::StopHighlight() {
    isPlaying = false;
    if (IEffect* e = effect.get()) e->StopHighlight();
}

template <class Hub>
float Effect<Hub>::ToWorld(float v) const {
    if (type != EnumEffectType::Particle1) return v;
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    return g ? v * g->OrthoSizeInv : v;
}

template <class Hub>
float Effect<Hub>::Width() const {
    const IEffect* e = effect.get();
    return e ? e->Width() : 0;
}

template <class Hub>
void Effect<Hub>::Width(float w) {
    if (IEffect* e = effect.get()) e->Width(ToWorld(w));
}

template <class Hub>
float Effect<Hub>::Height() const {
    const IEffect* e = effect.get();
    return e ? e->Height() : 0;
}

template <class Hub>
void Effect<Hub>::Height(float h) {
    if (IEffect* e = effect.get()) e->Height(ToWorld(h));
}

template <class Hub>
engine::Transform* Effect<Hub>::trans() {
    IEffect* e = effect.get();
    return e ? e->trans() : transform();
}

template <class Hub>
void Effect<Hub>::ShowBackPanel(bool show) {
    if (engine::SpriteRenderer* b = backPanel.get()) b->gameObject()->SetActive(show);
}

} // namespace Tarvo::StageKernel
