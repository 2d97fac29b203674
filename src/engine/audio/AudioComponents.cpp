#include "engine/audio/AudioComponents.h"

#include "engine/object/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() { RegisterAudioComponents(ComponentRegistry::Global()); }

void RegisterAudioComponents(ComponentRegistry& registry) {
    RegisterAudioSource(registry);
    RegisterAudioListener(registry);
}

} // namespace engine
