#pragma once
// The particle kind of cell highlight: two emitters that run round the cell's border until stopped.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "stage_kernel/reels/highlight/IEffect.h"

namespace Tarvo::StageKernel {

class Effect_Particle : public engine::Component, public IEffect {
public:
    engine::Ref<engine::ParticleSystem> particle1, particle2;
    engine::RoutineHandle effect1Cor, effect2Cor;
    bool isPlaying = false;
    float width = 0, height = 0;

    void Init(engine::Transform* parent, engine::Vector3 position) override;
    void StartHighlight() override;
    void StopHighlight() override;
    [[nodiscard]] float Width() const override { return width; }
    void Width(float w) override { width = w; }
    [[nodiscard]] float Height() const override { return height; }
    void Height(float h) override { height = h; }
    [[nodiscard]] engine::Transform* trans() override { return transform(); }

private:
    // One emitter's loop: first leg vertical (up, or down with `sign` -1), then horizontal.
    engine::Routine Path(engine::Ref<engine::ParticleSystem> emitter, float sign);
    // One leg: `rate` of the leg per second, ending on the frame that reaches its end.
    static engine::Routine Leg(engine::Ref<engine::ParticleSystem> emitter, engine::Vector3 from, engine::Vector3 to,
                               float rate);
    engine::ParticleSystem* MakeEmitter(engine::Vector3 at);
};

} // namespace Tarvo::StageKernel
