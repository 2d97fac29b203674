#pragma once
// The highlight drawn over a cell, a whole reel or a panel. Its kind is chosen in the scene; when it
// wakes it adds the kind's implementation to its own object and hides itself. Callers place it (Init),
// size it (Width, Height), show it once until stopped (StartHighlight) and hide it (StopHighlight).

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

enum class EnumEffectType : int { Particle = 0, Particle1 = 1, Panel = 2, Prefab = 3 };

class IEffect {
public:
    virtual ~IEffect() = default;
    virtual void Init(engine::Transform* parent, engine::Vector3 position) = 0;
    virtual void StartHighlight() = 0;
    virtual void StopHighlight() = 0;
    [[nodiscard]] virtual float Width() const = 0;
    virtual void Width(float w) = 0;
    [[nodiscard]] virtual float Height() const = 0;
    virtual void Height(float h) = 0;
    [[nodiscard]] virtual engine::Transform* trans() = 0;
};

class Effect : public engine::Component {
public:
    EnumEffectType type = EnumEffectType::Particle;
    engine::Ref<IEffect> effect;
    engine::Ref<engine::ParticleSystem> particle1, particle2;
    engine::Ref<engine::SpriteRenderer> backPanel;
    engine::Ref<engine::Animator> thisAnimation;
    bool isPlaying = false;

    void Init(engine::Transform* parent, engine::Vector3 position);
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

// Registers Effect for scene descriptions (part of RegisterReelComponents).
void RegisterEffect(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
