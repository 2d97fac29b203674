#include "engine/render/RenderSystem.h"

#include "engine/render/ParticleSystem.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), textures_(engine.serial()) {
    particles_.reserve(32);
    // Captures one pointer, so the engine's per-frame copy of the hook stays off the heap.
    hook_ = engine_.AddFrameHook(FramePhase::Presentation,
                                 [this](float scaled, float unscaled) { Step(scaled, unscaled); });
}

RenderSystem::~RenderSystem() { engine_.RemoveFrameHook(hook_); }

RenderSystem& RenderSystem::Of(Engine& engine) { return engine.System<RenderSystem>(); }

RenderSystem& RenderSystem::Current() { return Of(Engine::Get()); }

void RenderSystem::Track(ParticleSystem* system) {
    if (!system) return;
    for (const auto& r : particles_)
        if (r.Id() == system->Id()) return;
    particles_.emplace_back(system);
}

void RenderSystem::Step(float scaledDelta, float unscaledDelta) {
    bool dead = false;
    for (const auto& r : particles_) {
        if (ParticleSystem* p = r.get()) p->Advance(scaledDelta, unscaledDelta);
        else dead = true;
    }
    if (dead) std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
}

} // namespace engine
