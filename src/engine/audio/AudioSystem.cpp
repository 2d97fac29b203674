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
    if (!source || source->stepped_) return;
    source->stepped_ = true;
    sources_.emplace_back(source);
}

void AudioSystem::Step(float unscaledDelta) {
    bool drop = false;
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].get();
        if (!s) {
            drop = true;
            continue;
        }
        if (!listenerPaused) s->Advance(unscaledDelta);
        if (!s->busy()) {
            s->stepped_ = false;
            drop = true;
        }
    }
    if (drop) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r || !r->stepped_; });
}

} // namespace engine
