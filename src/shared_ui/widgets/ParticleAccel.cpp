/*
 * Takes a particle system through a stop, a one-frame gap and a fresh start, then scales its
 * particles' velocities on each update while it plays. Awake sizes the buffer and stores the
 * duration that Update relies on. Without a particle system the steps do nothing.
 */
#include "shared_ui/widgets/ParticleAccel.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {

void ParticleAccel::Awake() {
    if (!particleSys) particleSys = GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = particleSys.get()) {
        // max keeps a negative count from turning into a huge size in the cast.
        particles.resize(static_cast<std::size_t>(std::max(0, p->main().maxParticles)));
        duration = p->main().duration;
    }
}

void ParticleAccel::Restart() {
    engine::ParticleSystem* p = particleSys.get();
    if (!p) return;
    p->Clear(true);
    // Emission stays off until PlayNextFrame turns it back on, just before it plays the effect
    // again.
    p->emission().enabled = false;
    p->Stop(true);
    StartCoroutine(PlayNextFrame());
}

engine::Routine ParticleAccel::PlayNextFrame() {
    co_await engine::NextFrame{};
    engine::ParticleSystem* p = particleSys.get();
    if (!p) co_return;
    p->Simulate(0, true, true);
    p->emission().enabled = true;
    p->Play(true);
}

void ParticleAccel::Update() {
    engine::ParticleSystem* p = particleSys.get();
    if (!p || !p->isPlaying() || p->time() >= duration) return;
    const int n = p->GetParticles(particles);
    for (int i = 0; i < n; ++i) {
        auto& v = particles[static_cast<std::size_t>(i)].velocity;
        // Works on the velocity the last update wrote back: at 1.1, ten updates give about 2.59
        // times the speed if nothing else changes it.
        v = {v.x * ratio, v.y * ratio, v.z * ratio};
    }
    p->SetParticles(particles, n);
}

void ParticleAccel::OnDisable() {
    engine::ParticleSystem* p = particleSys.get();
    if (!p) return;
    p->Clear(true);
    p->emission().enabled = false;
    p->Stop(true);
}

void RegisterParticleAccel(engine::ComponentRegistry& registry) {
    registry.Register<ParticleAccel>("ParticleAccel", [](engine::ComponentBuilder<ParticleAccel>& b) {
        b.Field("particleSys", &ParticleAccel::particleSys).Field("ratio", &ParticleAccel::ratio);
        b.Method("Restart", &ParticleAccel::Restart);
    });
}

} // namespace Tarvo::Lib
