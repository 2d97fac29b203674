#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    sources_.reserve(32);
    // Captures one pointer, so the engine's per-frame copy of the hook stays off the heap.
    hook_ = engine_.AddFrameHook(FramePhase::Presentation, [this](float, float unscaled) { Step(unscaled); });
}

AudioSystem::~AudioSystem() { engine_.RemoveFrameHook(hook_); }

AudioSystem& AudioSystem::Of(Engine& engine) { return engine.System<AudioSystem>(); }

AudioSystem& AudioSystem::Current() { return Of(Engine::Get()); }

void AudioSystem::Track(AudioSource* source) {
    if (!source) return;
    for (const auto& r : sources_)
        if (r.Id() == source->Id()) return;
    sources_.emplace_back(source);
}

void AudioSystem::Step(float unscaledDelta) {
    bool dead = false;
    for (const auto& r : sources_) {
        AudioSource* s = r.get();
        if (!s) dead = true;
        else if (!listenerPaused) s->Advance(unscaledDelta);
    }
    if (dead) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

} // namespace engine
