#pragma once
// Restarts a particle effect whenever it is switched on and speeds its live particles up each frame by
// `ratio` (compounding) until the effect's time passes its duration.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"

namespace Tarvo::Lib {

class ParticleAccel : public engine::Component {
public:
    ParticleAccel() = default;

    engine::Ref<engine::ParticleSystem> particleSys;
    float ratio = 1.1f;
    std::vector<engine::ParticleSystem::Particle> particles; // sized to the effect's most particles
    float duration = 0;

    void Restart();

protected:
    void Awake() override;
    void OnEnable() override { Restart(); }
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine PlayNextFrame();
};

} // namespace Tarvo::Lib
