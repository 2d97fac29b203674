#include "engine/presentation/Presentation.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/ui/UIRaycaster.h"


namespace engine {

Presentation::Presentation(Engine& engine) : engine_(engine) {
    particles_.reserve(32);
    sources_.reserve(32);
    // Captures one pointer, so the engine's per-frame copy of the hook stays off the heap.
    hook_ = engine_.AddFrameHook(FramePhase::Presentation, [this](float scaled, float unscaled) { Step(scaled, unscaled); });
}

Presentation::~Presentation() { engine_.RemoveFrameHook(hook_); }

Presentation* Presentation::Find(Engine& engine) { return engine.FindSystem<Presentation>(); }

Presentation& Presentation::Of(Engine& engine) { return engine.System<Presentation>(); }

Presentation& Presentation::Current() { return Of(Engine::Get()); }

void Presentation::Track(ParticleSystem* system) {
    if (!system) return;
    for (const auto& r : particles_)
        if (r.Id() == system->Id()) return;
    particles_.emplace_back(system);
}

void Presentation::Track(AudioSource* source) {
    if (!source) return;
    for (const auto& r : sources_)
        if (r.Id() == source->Id()) return;
    sources_.emplace_back(source);
}

void Presentation::Step(float scaledDelta, float unscaledDelta) {
    bool dead = false;
    for (const auto& r : particles_) {
        if (ParticleSystem* p = r.get()) p->Advance(scaledDelta, unscaledDelta);
        else dead = true;
    }
    if (dead) std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
    dead = false;
    for (const auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s) dead = true;
        else if (!listenerPaused) s->Advance(unscaledDelta);
    }
    if (dead) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

void Presentation::AddPool(SpawnPool* pool) {
    if (!pool) return;
    RemovePool(pool);
    pools_.push_back({pool->poolName(), pool});
}

void Presentation::RemovePool(const SpawnPool* pool) {
    std::erase_if(pools_, [pool](const NamedPool& n) { return !n.pool || n.pool.Id() == pool->Id(); });
}

SpawnPool* Presentation::FindPool(std::string_view name) const {
    for (auto it = pools_.rbegin(); it != pools_.rend(); ++it)
        if (it->name == name)
            if (SpawnPool* p = it->pool.get()) return p;
    return nullptr;
}

std::vector<SpawnPool*> Presentation::Pools() const {
    std::vector<SpawnPool*> out;
    for (const auto& n : pools_)
        if (SpawnPool* p = n.pool.get()) out.push_back(p);
    return out;
}

void Presentation::InstallRaycaster() {
    if (raycasterInstalled_) return;
    raycasterInstalled_ = true;
    UIRaycaster::Install(engine_);
}

} // namespace engine
