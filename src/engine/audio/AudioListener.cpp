#include "engine/audio/AudioListener.h"

#include "engine/presentation/Presentation.h"

#include <cmath>

namespace engine {

float AudioListener::volume() { return Presentation::Current().listenerVolume; }

void AudioListener::SetVolume(float v) {
    if (!std::isfinite(v)) v = 0;
    Presentation::Current().listenerVolume = v < 0 ? 0 : (v > 1 ? 1 : v);
}

bool AudioListener::pause() { return Presentation::Current().listenerPaused; }

void AudioListener::SetPause(bool paused) { Presentation::Current().listenerPaused = paused; }

} // namespace engine
