#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/ComponentRegistry.h"

#include <cmath>

namespace engine {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume; }

void AudioListener::SetVolume(float v) {
    if (!std::isfinite(v)) v = 0;
    AudioSystem::Current().listenerVolume = v < 0 ? 0 : (v > 1 ? 1 : v);
}

bool AudioListener::pause() { return AudioSystem::Current().listenerPaused; }

void AudioListener::SetPause(bool paused) { AudioSystem::Current().listenerPaused = paused; }

void RegisterAudioListener(ComponentRegistry& registry) { registry.Register<AudioListener>("AudioListener"); }

} // namespace engine
